// 断面计算: one channel of the six shapes, its critical and normal depths and
// the flow at both, live as the inputs change, the section drawn to scale,
// the specific-energy curve, and the one input that gives a chosen normal
// depth. Every number comes from the library (io/model.h, analysis/flow.h).
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <optional>

#include "io/calc_case.h"
#include "analysis/channel/flow.h"
#include "io/model.h"
#include "workbench/page.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace velmora::workbench {

class ChartView;
struct ChannelBoxes;

class ChannelPage : public WorkbenchPage {
    Q_OBJECT
public:
    explicit ChannelPage(QWidget* parent = nullptr);

    std::string key() const override { return "channel"; }
    QString title() const override { return pageTitle(); }
    StudyProblem check(const nlohmann::json& inputs) const override { return checkInputs(inputs); }
    // The same without a page: the window lists and checks pages it has not built yet.
    static QString pageTitle();
    static StudyProblem checkInputs(const nlohmann::json& inputs);
    void load(const nlohmann::json& inputs) override;
    nlohmann::json save() const override;
    // The inputs as typed, as the study keeps them.
    ChannelInputs collect() const;
    bool inUse() const override;
    void writeReport(ReportBuilder& report) const override;

    // The last good results, for the report and the tests.
    struct Results {
        io::CaseResult result;
        Model model;
        bool hasNormal = false;
        FlowState normal, critical;
        SlopeRegime slope = SlopeRegime::None;
        FlowRegime normalRegime = FlowRegime::Subcritical;
        QString note;  // the series note, where there is one
        // the solved-for unknown, where a depth is given and it was found
        std::optional<double> solved;
        io::CaseResult solvedCase;
    };
    const std::optional<Results>& results() const { return results_; }

    // Recomputes from the boxes; the last good results stay where a box is wrong.
    void recompute();

private:
    // the channel's widgets, filled and collected by one rule with the other page's
    ChannelBoxes channelBoxes() const;
    // the constructor's steps
    QWidget* buildChannelInputs(QWidget* left);
    QWidget* buildModelChoices(QWidget* left);
    QWidget* buildInverse(QWidget* left);
    void buildResults(QWidget* right);
    void bindForUndo();

    void updateLabels();
    Model currentModel() const;
    void showResults();
    void solveFor(Results& r, const io::CaseInput& base);
    void drawEnergy(const Results& r);
    QString inputName(int input) const;
    QString inputUnit(int input, const Units& u) const;

    QComboBox* section_;
    std::array<QLineEdit*, io::INPUT_COUNT> inputs_{};
    std::array<QLabel*, io::INPUT_COUNT> names_{};
    std::array<QLabel*, io::INPUT_COUNT> units_{};
    std::array<QLabel*, io::INPUT_COUNT> problems_{};
    QComboBox* alpha_;
    QComboBox* geometry_;
    QComboBox* unitSystem_;
    QComboBox* method_;
    QComboBox* unknown_;
    QLineEdit* depth_;
    QLabel* depthProblem_;
    QLabel* solvedValue_;
    QLabel* message_;
    QLabel* stale_;
    QWidget* resultsPanel_;
    QHash<QString, QLabel*> values_;  // "hk", "ik", "h0", "V0", "Fr0", "E0", "Vk", "Ek", "slope", "regime"
    QLabel* note_;
    ChartView* sectionView_;
    ChartView* energyView_;
    std::optional<Results> results_;
};

}  // namespace velmora::workbench
