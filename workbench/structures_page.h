// 建筑物: a weir, gate, orifice or culvert as `velmora-calc weir|gate|orifice|
// culvert` computes it (analysis/weir.h, analysis/culvert.h): the discharge
// at a head or the head for a discharge, how the water passes, every
// coefficient the law took, and the performance over a range of heads (of
// discharges for a culvert, with its inlet- and outlet-control headwaters).
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

#include "workbench/page.h"
#include "analysis/structures/structure.h"
#include "workbench/structure_inputs.h"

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

class StructuresPage : public WorkbenchPage {
    Q_OBJECT
public:
    explicit StructuresPage(QWidget* parent = nullptr);
    ~StructuresPage() override;

    std::string key() const override { return "structures"; }
    QString title() const override { return pageTitle(); }
    StudyProblem check(const nlohmann::json& inputs) const override { return checkInputs(inputs); }
    // The same without a page: the window lists and checks pages it has not built yet.
    static QString pageTitle();
    static StudyProblem checkInputs(const nlohmann::json& inputs);
    void load(const nlohmann::json& inputs) override;
    nlohmann::json save() const override;
    // The inputs as typed, as the study keeps them.
    StructuresInputs collect() const;
    bool inUse() const override;
    void writeReport(ReportBuilder& report) const override;

    // The last good result with the law it came from.
    struct Computed {
        StructureInputs::Kind kind = StructureInputs::Weir;
        bool vNotch = false;
        std::shared_ptr<const analysis::Structure> structure;
        analysis::StructureFlow flow;
        double opening = 0;  // a gate's
        // the performance: over heads, or over discharges for a culvert
        std::vector<analysis::StructureFlow> rows;
        const Units* units = &SI_UNITS;
    };
    const std::shared_ptr<const Computed>& computed() const { return computed_; }

    void recompute();

private:
    // The menus' entries, as the page and the report name them.
    static QStringList solveNames();
    static QStringList unitNames();
    enum { HEAD, Q, TAILWATER, FROM, TO, STEPS, BOX_COUNT };
    void updateCaptions();
    QString boxName(int k) const;
    const Units& units() const;
    void fail(const QString& message);
    void showResults();
    QString headLine(const Computed& c, Language lang) const;
    QString regimeLine(const Computed& c, Language lang) const;
    QList<QStringList> coefficientRows(const Computed& c, Language lang) const;
    QStringList tableHeader(const Computed& c) const;
    QList<QStringList> tableRows(const Computed& c, Language lang) const;
    Chart chartOf(const Computed& c, Language lang) const;

    StructureInputs* inputs_;
    QComboBox* unitSystem_;
    QComboBox* solve_;
    QCheckBox* extrapolate_;
    std::array<QLineEdit*, BOX_COUNT> boxes_{};
    std::array<QLabel*, BOX_COUNT> names_{};
    std::array<QLabel*, BOX_COUNT> unitLabels_{};
    std::array<QLabel*, BOX_COUNT> problems_{};
    QLabel* message_;
    QLabel* stale_;
    QWidget* resultsPanel_;  // greyed while the inputs give no results of their own
    QLabel* regime_;
    QLabel* result_;
    QTableWidget* coefficients_;
    QTableWidget* table_;
    ChartView* chart_;
    std::shared_ptr<const Computed> computed_;
};

}  // namespace velmora::workbench
