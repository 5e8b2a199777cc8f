// 洪水演进: a flood routed or a dam broken along a channel or the 河道
// page's river, by the unsteady solver of analysis/unsteady, as
// `velmora-calc unsteady` computes it. The page's inputs make the unsteady
// file's value (io/flood_file.h), which the file's reader turns into the run,
// so every rule and message is the command line's. The run goes on a worker
// thread and can be stopped; the results are kept with the inputs they are
// of. Beside the run, Ritter's instantaneous breach of a rectangular
// reservoir.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "io/flood_file.h"
#include "io/unsteady_file.h"
#include "workbench/page.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTableWidget;
class QThread;
class QTimer;
class QWidget;

namespace velmora::workbench {

class ChartView;

class FloodPage : public WorkbenchPage {
    Q_OBJECT
public:
    explicit FloodPage(QWidget* parent = nullptr);
    ~FloodPage() override;

    std::string key() const override { return "flood"; }
    QString title() const override { return pageTitle(); }
    StudyProblem check(const nlohmann::json& inputs) const override { return checkInputs(inputs); }
    static QString pageTitle();
    static StudyProblem checkInputs(const nlohmann::json& inputs);
    void load(const nlohmann::json& inputs) override;
    nlohmann::json save() const override;
    io::FloodInputs collect() const;
    bool inUse() const override;
    void writeReport(ReportBuilder& report) const override;
    bool reportsFromInputs() const override { return true; }
    void writeReportFrom(ReportBuilder& report, const nlohmann::json& inputs) const override;
    void writeReportFromStudy(ReportBuilder& report, const nlohmann::json& inputs,
                              const nlohmann::json& pages) const override;

    // The run the inputs describe, read by the unsteady file's reader, or
    // the catalogue's message why there is none. `pages`: the study's pages
    // whose channel or river the inputs may name.
    struct Case {
        UnsteadyCase run;
        const Units* units = &SI_UNITS;
    };
    static std::variant<Case, QString> caseOf(const io::FloodInputs& in, const nlohmann::json& channelPage,
                                              const ReachInputs& reach, Language lang);

    // Starts the run on a worker thread (false where the inputs are refused,
    // the message shown); stop() asks it to end.
    bool compute();
    void stop();
    bool running() const { return worker_ != nullptr; }

    struct Results {
        std::shared_ptr<const UnsteadyCase> run;
        std::shared_ptr<const UnsteadyResult> result;
        const Units* units = &SI_UNITS;
        nlohmann::json inputs;  // what they are of
    };
    const std::optional<Results>& results() const { return results_; }
    // The summary shown, as the library writes it.
    QString summaryText() const;
    // The profile of the slider's time shown.
    void showTime(int index);

signals:
    // The worker is done: finished, failed or stopped.
    void computed();

private:
    struct Job;
    void inputsEdited();
    void updateEnabled();
    void updateBreach();
    void finished();
    void presentResults();
    void markFault(const io::FloodBoxFault& fault, const QString& message);
    void clearMarks();
    nlohmann::json channelPageInputs() const;
    ReachInputs reachPageInputs() const;
    // The caption of the box or table a page key names.
    static QString boxName(const std::string& key);

    struct End {
        QComboBox* kind;
        QLineEdit* value;
        QLabel* valueName;
        QTableWidget* table;
    };

    QComboBox* source_;
    QComboBox* units_;
    QComboBox* shape_;
    QLineEdit *F_, *m_, *theta0_, *n_, *slope_, *length_, *dx_, *cells_, *g_;
    QLabel *FName_, *mName_, *thetaName_, *nName_, *slopeName_;
    QComboBox* grid_;
    QLineEdit *duration_, *outputTimes_, *outputEvery_, *stations_;
    QComboBox* initial_;
    QLineEdit *x0_, *hUp_, *hDown_, *depth_, *discharge_, *steadyQ_, *level_;
    QWidget* initialPanels_[4];
    End ends_[2];
    QTableWidget* lateral_;
    QPushButton* computeButton_;
    QPushButton* stopButton_;
    QProgressBar* progress_;
    QLabel* message_;
    QLabel* stale_;
    QWidget* resultsPanel_;
    QSlider* slider_;
    QPushButton* play_;
    QLabel* timeLabel_;
    QTimer* player_;
    ChartView* profileView_;
    ChartView* dischargeView_;
    ChartView* levelView_;
    QPlainTextEdit* summary_;
    QLineEdit *breachWidth_, *breachDepth_;
    QLabel* breachResult_;

    std::optional<Results> results_;
    std::shared_ptr<Job> job_;
    QThread* worker_ = nullptr;
    QTimer* poll_;
};

}  // namespace velmora::workbench
