// 流量曲线: the rating table of a section and its curves (depth, velocity and
// Froude number against discharge), over a range of discharges or of normal
// depths. The section is another page's: the channel of 断面计算 or the
// section of 天然断面, read from that page's inputs as the study keeps them,
// so this page follows its edits. The table is the library's
// (analysis/channel_model.h ratingTable, analysis/all_depths.h), computed
// row by row off the GUI thread with a progress bar and a way to stop.
#pragma once

#include <QFutureWatcher>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "workbench/page.h"
#include "analysis/channel/rating.h"
#include "analysis/core/units.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace velmora::workbench {

class ChartView;

class RatingPage : public WorkbenchPage {
    Q_OBJECT
public:
    explicit RatingPage(QWidget* parent = nullptr);
    ~RatingPage() override;

    std::string key() const override { return "rating"; }
    QString title() const override { return pageTitle(); }
    StudyProblem check(const nlohmann::json& inputs) const override { return checkInputs(inputs); }
    // The same without a page: the window lists and checks pages it has not built yet.
    static QString pageTitle();
    static StudyProblem checkInputs(const nlohmann::json& inputs);
    void load(const nlohmann::json& inputs) override;
    nlohmann::json save() const override;
    // The inputs as typed, as the study keeps them.
    RatingInputs collect() const;
    bool inUse() const override;
    void writeReport(ReportBuilder& report) const override;

    struct Results {
        std::vector<RatingRow> rows;
        bool byDepth = false;
        const Units* units = &SI_UNITS;
        QString source;  // the section, in words
    };
    // The last table computed to its end.
    const std::optional<Results>& results() const { return results_; }
    // Whether a table is being computed.
    bool busy() const;
    // Waits for the table being computed, if any, and shows it.
    void settle();

    void recompute();
    void cancel();

    // What one table needs (rating_page.cpp).
    struct Job;

private:
    // The menus' entries, as the page and the report name them.
    static QStringList sourceNames();
    static QStringList byNames();
    void finished();
    void showResults();
    void drawCurve();
    void watchSources();
    class WorkbenchPage* sourcePage(const char* key) const;
    QString rangeUnit(bool byDepth, bool channel) const;
    QString sourceName() const;

    QComboBox* source_;
    QComboBox* by_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* steps_;
    QLabel* fromLabel_;
    QLabel* toLabel_;
    QLabel* fromUnit_;  // m³/s or m, as the range is of discharges or depths
    QLabel* toUnit_;
    QLabel* fromProblem_;
    QLabel* toProblem_;
    QLabel* stepsProblem_;
    QLabel* message_;
    QLabel* stale_;
    QWidget* resultsPanel_;  // greyed while the inputs give no results of their own
    QProgressBar* progress_;
    QPushButton* stop_;
    QTableWidget* table_;
    QComboBox* curve_;
    ChartView* chart_;
    QFutureWatcher<Results>* watcher_;
    std::optional<Results> results_;
    bool watching_ = false;
    bool pending_ = false;  // a table started whose end is not yet shown
};

}  // namespace velmora::workbench
