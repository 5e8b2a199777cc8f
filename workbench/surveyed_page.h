// 天然断面: a section given by surveyed points (station, elevation, n), typed,
// pasted from a spreadsheet or read from a CSV file, with bank stations that
// divide it; every critical depth (each minimum of the specific energy) and
// every normal depth, the flow at them, the section drawn and the curve
// E(h) with its minima. Every number comes from the library
// (io/surveyed_input.h, analysis/all_depths.h); the section is solved at
// each edit on the GUI thread, as a 200-point section solves in well under
// a millisecond (bench/bench_workbench_surveyed.cpp).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/channel/all_depths.h"
#include "workbench/page.h"
#include "workbench/surveyed_inputs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace velmora {
struct Chart;
}

namespace velmora::workbench {

class ChartView;

class SurveyedPage : public WorkbenchPage {
    Q_OBJECT
public:
    explicit SurveyedPage(QWidget* parent = nullptr);

    std::string key() const override { return "surveyed"; }
    QString title() const override { return pageTitle(); }
    StudyProblem check(const nlohmann::json& inputs) const override { return checkInputs(inputs); }
    // The same without a page: the window lists and checks pages it has not built yet.
    static QString pageTitle();
    static StudyProblem checkInputs(const nlohmann::json& inputs);
    void load(const nlohmann::json& inputs) override;
    nlohmann::json save() const override;
    // The inputs as typed, as the study keeps them.
    SurveyedInputs collect() const;
    bool inUse() const override;
    void writeReport(ReportBuilder& report) const override;

    // The last good results, for the report and the tests.
    struct Results {
        SurveyedCase input;
        std::shared_ptr<const SurveyedSection> section;
        SectionSolution solution;
        FlowState normal, critical;
        SlopeRegime slope = SlopeRegime::None;
        FlowRegime normalRegime = FlowRegime::Subcritical;
        QStringList notices;  // the walls the water stands against
    };
    const std::optional<Results>& results() const { return results_; }

    void recompute();

    // The table's edits, as the keys and buttons make them; each is one step
    // of undo. pasteRows puts tab- or comma-separated rows at the current row
    // and refuses the whole paste, naming the row, when one is not a point.
    bool pasteRows(const QString& text);
    void insertRow();
    void removeRows();
    bool importPoints(const QString& path);
    bool exportPoints(const QString& path);
    QTableWidget* pointsTable() const { return table_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The unit systems' names, as the menu and the report give them.
    static QStringList unitNames();
    // The specific-energy curve of results, as the page and the report draw it.
    Chart energyCurve(const Results& r) const;
    using Rows = QList<QStringList>;
    Rows tableRows() const;
    void setTableRows(const Rows& rows);
    // Replaces the table's rows as one step of undo, named `what`.
    void changeRows(const Rows& rows, const QString& what);
    std::vector<PointRow> pointRowsOf() const;
    void showProblem(const QString& text);
    void showResults();
    void drawSection();
    void drawEnergy();
    QString lengthUnit() const;

    QTableWidget* table_;
    QLineEdit* n_;
    QLineEdit* bankLeft_;
    QLineEdit* bankRight_;
    QLineEdit* Q_;
    QLineEdit* i_;
    QLineEdit* g_;
    QLineEdit* alpha_;
    QCheckBox* alphaFromParts_;
    QComboBox* units_;
    QHash<QLineEdit*, QLabel*> problems_;
    QHash<QLineEdit*, QLabel*> captions_;  // those with a unit, which follows the units chosen
    QLabel* pointsProblem_;
    QLabel* message_;
    QLabel* stale_;
    QWidget* resultsBox_;
    QHash<QString, QLabel*> values_;  // "hk", "ik", "h0", "V0", "Fr0", "E0", "slope", "regime"
    QTableWidget* depths_;
    QLabel* notices_;
    ChartView* sectionView_;
    ChartView* energyView_;
    std::optional<Results> results_;
    friend class RowsCommand;
};

}  // namespace velmora::workbench
