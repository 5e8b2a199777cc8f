// 河道: a river reach of surveyed cross-sections and its profiles, by the
// standard step of analysis/reach.h, as `velmora-calc reach` computes it.
// The inputs are the reach file's (analysis/reach_file.h): the page builds
// that file's JSON from its boxes and reads it with the same reader, so a
// file opened into the page and the page's own inputs mean the same thing;
// what the page has no box for (levees, ineffective areas, loss
// coefficients, flow changes) is carried along as the file gave it.
// The computation runs on a worker thread and can be cancelled.
#pragma once

#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "workbench/page.h"
#include "analysis/reach/reach.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QThread;
class QTimer;

namespace velmora::workbench {

class ChartView;
class InputsCommand;
class SectionEditor;

class ReachPage : public WorkbenchPage {
    Q_OBJECT
public:
    explicit ReachPage(QWidget* parent = nullptr);
    ~ReachPage() override;

    std::string key() const override { return "reach"; }
    QString title() const override { return pageTitle(); }
    StudyProblem check(const nlohmann::json& inputs) const override { return checkInputs(inputs); }
    // The same without a page: the window lists and checks pages it has not built yet.
    static QString pageTitle();
    static StudyProblem checkInputs(const nlohmann::json& inputs);
    void load(const nlohmann::json& inputs) override;
    nlohmann::json save() const override;
    // The inputs as typed, as the study keeps them.
    ReachInputs collect() const;
    bool inUse() const override;
    void writeReport(ReportBuilder& report) const override;
    bool reportsFromInputs() const override { return true; }
    void writeReportFrom(ReportBuilder& report, const nlohmann::json& inputs) const override;

    // A reach file read into the page; false with the message shown.
    bool openReachFile(const QString& path);

    // The reach as the boxes describe it, or why there is none (the boxes at
    // fault marked), read by the reach file's reader from the boxes' document.
    std::optional<ReachInput> currentInput(QString& problem);

    // Starts the computation on a worker thread (false where the inputs are
    // wrong, the message shown); cancel() asks it to stop.
    bool compute();
    void cancel();
    bool running() const { return worker_ != nullptr; }

    struct Results {
        std::shared_ptr<const RiverReach> reach;
        std::vector<ReachProfile> profiles;
        QString unit;
    };
    const std::optional<Results>& results() const { return results_; }

signals:
    // The worker is done: finished, failed or cancelled.
    void computed();

private:
    // the constructor's steps
    QLayout* buildOptions(QWidget* left);
    QWidget* buildSections(QWidget* left);
    QWidget* buildProfiles(QWidget* left);
    QLayout* buildRun(QWidget* left);
    QWidget* buildResults(QWidget* split);
    void bindForUndo();
    // What one step of undo puts back: the inputs, the section editors that
    // held them (the same widgets, so that the edits recorded in their boxes
    // still undo), and the results shown with them.
    struct Snapshot {
        nlohmann::json inputs;
        std::vector<QPointer<SectionEditor>> editors;
        std::optional<Results> results;
        bool stale = false;
        int current = -1;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& s);
    // Makes `change` (sections or rows put in or taken out, a file read) one
    // step of undo named `what`.
    void step(const QString& what, const std::function<void()>& change);
    // Puts the inputs into the boxes, section k into editors[k] where there
    // is one; the editors shown before are kept aside for undo.
    void setInputs(const nlohmann::json& inputs, const std::vector<QPointer<SectionEditor>>& editors);
    SectionEditor* newEditor();
    void attach(SectionEditor* e);
    void stopWorker();
    void clearResults();
    void presentResults();
    void removeSection();
    void renumber();
    void finished();
    void showResults();
    void showSection();
    void inputsEdited();
    void setProfileHeaders(const Units& u);
    QString sectionTableTitle() const;

    QComboBox* units_;
    QComboBox* regime_;
    QLineEdit* g_;
    QLabel* gProblem_;
    QListWidget* sectionList_;
    QStackedWidget* editors_;
    std::vector<SectionEditor*> sections_;
    QTableWidget* profiles_;
    QPushButton* computeButton_;
    QPushButton* cancelButton_;
    QProgressBar* progress_;
    QLabel* message_;
    QLabel* stale_;
    QWidget* resultsPanel_;
    ChartView* longView_;
    QComboBox* shownSection_;
    ChartView* sectionView_;
    QComboBox* shownProfile_;
    QTableWidget* table_;
    nlohmann::json extra_ = nlohmann::json::object();  // the file's keys the page has no box for

    std::optional<Results> results_;
    // the running computation
    struct Job;
    std::shared_ptr<Job> job_;
    QThread* worker_ = nullptr;
    QTimer* poll_;

    friend class InputsCommand;
};

}  // namespace velmora::workbench
