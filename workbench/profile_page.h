// 水面曲线: the gradually varied profile of a prismatic reach between its
// controls, as `velmora-calc profile` computes it (io/calc_case.h for the
// channel, analysis/profile_case.h and analysis/profile.h for the profile):
// the longitudinal drawing and the table of stations. The channel is the
// page's own or the one on the 断面计算 page.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "io/calc_case.h"
#include "analysis/sections/classic_section.h"
#include "io/model.h"
#include "workbench/page.h"
#include "analysis/profiles/profile.h"
#include "workbench/structure_inputs.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableView;

namespace velmora::workbench {

class ChartView;
struct ChannelBoxes;
class StationModel;

class ProfilePage : public WorkbenchPage {
    Q_OBJECT
public:
    explicit ProfilePage(QWidget* parent = nullptr);
    ~ProfilePage() override;

    std::string key() const override { return "profile"; }
    QString title() const override { return pageTitle(); }
    StudyProblem check(const nlohmann::json& inputs) const override { return checkInputs(inputs); }
    // The same without a page: the window lists and checks pages it has not built yet.
    static QString pageTitle();
    static StudyProblem checkInputs(const nlohmann::json& inputs);
    void load(const nlohmann::json& inputs) override;
    nlohmann::json save() const override;
    // The inputs as typed, as the study keeps them.
    ProfileInputs collect() const;
    bool inUse() const override;
    void writeReport(ReportBuilder& report) const override;

    // The last good profile with all it rests on: the section must outlive
    // the profile, and the table and the drawing read it after the run.
    struct Computed {
        io::CaseResult result;
        Model model;
        std::optional<ClassicSection> classic;
        WaterProfile profile;
        double length = 0, step = 0;
        StationGrid grid{1, 1};
    };
    const std::shared_ptr<const Computed>& computed() const { return computed_; }

    void recompute();

private:
    // the channel's widgets, filled and collected by one rule with the other page's
    ChannelBoxes channelBoxes() const;
    // the constructor's steps
    QWidget* buildChannelInputs(QWidget* left);
    QWidget* buildReach(QWidget* left);
    QWidget* buildEnd(QWidget* left, int end);
    void buildResults(QWidget* right);
    void bindForUndo();
    void addBox(QGridLayout* g, int& row, QLineEdit*& box, QLabel*& name, QLabel*& unit, QLabel*& problem,
                const QString& key, const QString& tip);

    void updateLabels();
    bool linked() const;
    // The channel's case and model: from the boxes here or from the 断面计算 page.
    bool channelCase(io::CaseInput& input, std::array<std::string, io::INPUT_COUNT>& texts, std::string& section,
                     std::string& alpha, Model& model, QString& problem);
    nlohmann::json channelPageInputs() const;
    void showResults();
    QString summaryText(const Computed& c, Language lang) const;
    static QString inputName(int input, SectionKind kind);
    static QString inputUnit(int input, SectionKind kind, const Units& units);
    static QStringList sectionNames();
    static QStringList geometryNames();
    static QStringList unitNames();
    static QStringList methodNames();
    void fail(const QString& message);

    QCheckBox* useChannel_;
    QLabel* linkedNote_;
    QComboBox* section_;
    std::array<QLineEdit*, io::INPUT_COUNT> inputs_{};
    std::array<QLabel*, io::INPUT_COUNT> names_{};
    std::array<QLabel*, io::INPUT_COUNT> units_{};
    std::array<QLabel*, io::INPUT_COUNT> problems_{};
    QComboBox* alpha_;
    QComboBox* geometry_;
    QComboBox* unitSystem_;
    QComboBox* method_;
    // length, step, downstream depth, upstream depth
    std::array<QLineEdit*, 4> reach_{};
    std::array<QLabel*, 4> reachUnits_{};
    std::array<QLabel*, 4> reachProblems_{};
    // Each end held by a depth (the box above) or a structure: downstream
    // 0 depth, 1 weir, 2 gate; upstream 0 depth, 1 gate.
    struct End {
        QComboBox* choice = nullptr;
        QWidget* panel = nullptr;
        QGridLayout* panelLayout = nullptr;
        // made when an end is first given a structure: most profiles have none, and the window starts sooner
        StructureInputs* structure = nullptr;
        QLineEdit* value = nullptr;  // downstream: the tailwater; upstream: the gate's head (may be blank)
        QLabel* valueName = nullptr;
        QLabel* valueUnit = nullptr;
        QLabel* problem = nullptr;
    };
    std::array<End, 2> ends_{};  // downstream, upstream
    bool structureAt(int end) const;
    StructureInputs& ensureStructure(int end);
    void updateEnds();
    QLabel* message_;
    QLabel* stale_;
    QWidget* resultsPanel_;  // greyed while the inputs give no results of their own
    QLabel* summary_;
    ChartView* view_;
    QTableView* table_;
    StationModel* stations_;
    std::shared_ptr<const Computed> computed_;
    bool connectedToChannel_ = false;
};

}  // namespace velmora::workbench
