// The 断面计算 page driven through its boxes, its numbers against the
// library's for the same case.
#include <QUndoStack>
#include <array>
#include <string>

#include "workbench/fields.h"
#include "analysis/channel/flow.h"
#include "analysis/core/labels.h"
#include "analysis/core/quantity_text.h"
#include "io/model.h"
#include "engine/text_number.h"
#include "tests/workbench/workbench_fixture.h"

namespace velmora::workbench::testing {
namespace {

struct ChannelCase {
    int section;  // combo index: 0 rect ... 5 circle
    std::array<const char*, 6> inputs;  // Q n F i m theta0
    int geometry, units, method;
};

class ChannelPageTest : public WorkbenchFixture, public ::testing::WithParamInterface<ChannelCase> {};

QString withUnit(const std::string& v, std::string_view unit)
{
    return QString::fromStdString(v) + QLatin1Char(' ') + QString::fromUtf8(unit.data(), static_cast<int>(unit.size()));
}

TEST_P(ChannelPageTest, ShowsTheLibrarysNumbers)
{
    const ChannelCase& c = GetParam();
    pick(QStringLiteral("section"), c.section);
    pick(QStringLiteral("geometry"), c.geometry);
    pick(QStringLiteral("units"), c.units);
    pick(QStringLiteral("method"), c.method);
    for (int k = 0; k < 6; ++k)
        if (box(QString::fromLatin1(io::INPUT_NAMES[k].data()))->isEnabled())
            type(QString::fromLatin1(io::INPUT_NAMES[k].data()), QString::fromLatin1(c.inputs[k]));

    // the same case straight through the library
    io::CaseInput in;
    const std::string code = std::to_string(c.section + 1);
    in.section = code;
    in.alpha = "";  // the library's default
    for (int k = 0; k < 6; ++k) in.values[k] = c.inputs[k];
    io::ModelOptions o;
    o.geometry = c.geometry ? "exact" : "classic";
    o.units = c.units ? "us" : "si";
    o.method = c.method ? "converged" : "classic";
    Model model;
    std::string detail;
    ASSERT_EQ(io::readModel(o, model, detail), ErrorKind::None);
    io::CaseResult r;
    io::solveCase(in, model, r);
    ASSERT_TRUE(r.ok()) << r.message(Language::English);
    const Units& u = *model.units;
    const FlowState normal =
        r.geometry ? describeFlow(*r.geometry, r.state, r.state.h0) : describeFlow(r.state, r.state.h0);
    const FlowState critical =
        r.geometry ? describeFlow(*r.geometry, r.state, r.state.hk) : describeFlow(r.state, r.state.hk);

    EXPECT_EQ(value("hk"), withUnit(r.texts.hk, u.length));
    // a slope to four significant figures, where the classic text has four decimals
    EXPECT_EQ(value("ik"), QString::fromStdString(quantityText(Quantity::Slope, r.state.ik)));
    EXPECT_EQ(value("h0"), withUnit(r.texts.h0, u.length));
    EXPECT_EQ(value("V0"), withUnit(formatResult(normal.V), u.velocity));
    EXPECT_EQ(value("Fr0"), QString::fromStdString(formatResult(normal.Fr)));
    EXPECT_EQ(value("E0"), withUnit(formatResult(normal.E), u.length));
    EXPECT_EQ(value("Vk"), withUnit(formatResult(critical.V), u.velocity));
    EXPECT_EQ(value("Ek"), withUnit(formatResult(critical.E), u.length));
    EXPECT_EQ(value("slope").toStdString(), regimeName(slopeRegime(r.state), Language::Chinese));
    EXPECT_EQ(value("regime").toStdString(), regimeName(flowRegime(normal.Fr), Language::Chinese));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("message"))->isVisibleTo(window.get()));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ChannelPageTest,
    ::testing::Values(ChannelCase{0, {"8", "0.014", "3", "0.0008", "", ""}, 0, 0, 0},
                      ChannelCase{1, {"30", "0.025", "5", "0.0004", "1.5", ""}, 0, 0, 0},
                      ChannelCase{1, {"30", "0.025", "5", "0.0004", "1.5", ""}, 1, 0, 1},
                      ChannelCase{2, {"2", "0.013", "", "0.01", "1", ""}, 0, 0, 0},
                      ChannelCase{3, {"5", "0.02", "0.8", "0.002", "", ""}, 1, 0, 0},
                      ChannelCase{4, {"1.2", "0.014", "0.6", "0.003", "", "180"}, 0, 0, 0},
                      ChannelCase{5, {"1", "0.013", "0.8", "0.001", "", ""}, 0, 0, 0},
                      ChannelCase{1, {"400", "0.03", "20", "0.0005", "2", ""}, 0, 1, 0}));

TEST_F(ChannelPageTest, GarbageInABoxIsRefusedAndTheLastResultsStay)
{
    pick(QStringLiteral("section"), 0);
    type(QStringLiteral("Q"), QStringLiteral("8"));
    type(QStringLiteral("n"), QStringLiteral("0.014"));
    type(QStringLiteral("F"), QStringLiteral("3"));
    type(QStringLiteral("i"), QStringLiteral("0.0008"));
    const QString hk = value("hk");
    ASSERT_FALSE(hk.isEmpty());
    const QString message = QString::fromStdString(errorText(ErrorKind::UnreadableDischarge, Language::Chinese));
    for (const QString& garbage : {QStringLiteral("8m3/s"), QStringLiteral("abc"), QStringLiteral("８"),
                                   QStringLiteral("1e999"), QStringLiteral("nan"), QStringLiteral("\t;DROP")}) {
        box(QStringLiteral("Q"))->selectAll();
        box(QStringLiteral("Q"))->insert(garbage);  // as pasted
        EXPECT_TRUE(fieldMarked(box(QStringLiteral("Q")))) << garbage.toStdString();
        EXPECT_EQ(value("hk"), hk) << garbage.toStdString();
        EXPECT_TRUE(find<QLabel>(QStringLiteral("QProblem"))->isVisibleTo(window.get()));
        EXPECT_FALSE(find<QLabel>(QStringLiteral("QProblem"))->text().isEmpty());
    }
    type(QStringLiteral("Q"), QStringLiteral("abc"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("QProblem"))->text(), message);
    type(QStringLiteral("Q"), QStringLiteral("16"));
    EXPECT_FALSE(fieldMarked(box(QStringLiteral("Q"))));
    EXPECT_NE(value("hk"), hk);
}

TEST_F(ChannelPageTest, AComputationErrorKeepsTheLastResults)
{
    pick(QStringLiteral("section"), 0);
    type(QStringLiteral("Q"), QStringLiteral("8"));
    type(QStringLiteral("n"), QStringLiteral("0.014"));
    type(QStringLiteral("F"), QStringLiteral("3"));
    type(QStringLiteral("i"), QStringLiteral("0.0008"));
    const QString h0 = value("h0");
    type(QStringLiteral("n"), QStringLiteral("0"));
    EXPECT_EQ(value("h0"), h0);
    EXPECT_EQ(find<QLabel>(QStringLiteral("message"))->text().toStdString(),
              errorText(ErrorKind::ZeroRoughness, Language::Chinese));
}

TEST_F(ChannelPageTest, ResultsOfARefusedInputAreGreyedUntilAGoodOne)
{
    pick(QStringLiteral("section"), 0);
    type(QStringLiteral("Q"), QStringLiteral("8"));
    type(QStringLiteral("n"), QStringLiteral("0.014"));
    type(QStringLiteral("F"), QStringLiteral("3"));
    type(QStringLiteral("i"), QStringLiteral("0.0008"));
    QLabel* hk = find<QLabel>(QStringLiteral("result_hk"));
    QLabel* stale = find<QLabel>(QStringLiteral("stale"));
    const QString lastGood = QString::fromStdString(errorText(ErrorKind::ResultsOfLastGoodInput, Language::Chinese));
    ASSERT_TRUE(hk->isEnabled());
    EXPECT_FALSE(stale->isVisibleTo(window.get()));
    // a box that does not read, then one the computation refuses
    for (const auto& [name, text] : {std::pair{"Q", "abc"}, {"n", "0"}}) {
        const QString before = box(QString::fromLatin1(name))->text();
        type(QString::fromLatin1(name), QString::fromLatin1(text));
        EXPECT_FALSE(hk->isEnabled()) << name;
        EXPECT_TRUE(stale->isVisibleTo(window.get())) << name;
        EXPECT_EQ(stale->text(), lastGood) << name;
        type(QString::fromLatin1(name), before);
        EXPECT_TRUE(hk->isEnabled()) << name;
        EXPECT_FALSE(stale->isVisibleTo(window.get())) << name;
    }
}

// A roughness outside what engineers use is computed but said beside its box.
TEST_F(ChannelPageTest, AnUnusualRoughnessIsSaidBesideItsBox)
{
    pick(QStringLiteral("section"), 0);
    type(QStringLiteral("Q"), QStringLiteral("8"));
    type(QStringLiteral("F"), QStringLiteral("3"));
    type(QStringLiteral("i"), QStringLiteral("0.0008"));
    const std::vector<std::pair<const char*, bool>> cases{
        {"40", true}, {"0.25", true}, {"0.005", true}, {"0.2", false}, {"0.008", false}, {"0.014", false}, {"0.14", false}};
    for (const auto& [n, warned] : cases) {
        type(QStringLiteral("n"), QString::fromLatin1(n));
        QLabel* beside = find<QLabel>(QStringLiteral("nProblem"));
        EXPECT_EQ(beside->isVisibleTo(window.get()), warned) << n;
        EXPECT_FALSE(fieldMarked(box(QStringLiteral("n")))) << n;
        EXPECT_FALSE(value("hk").isEmpty()) << n;
        EXPECT_TRUE(find<QLabel>(QStringLiteral("result_hk"))->isEnabled()) << n;
        if (warned) {
            EXPECT_EQ(beside->text().toStdString(),
                      errorText(ErrorKind::RoughnessUnusual, Language::Chinese, {n, "0.008", "0.2"}));
        }
    }
}

TEST_F(ChannelPageTest, UndoAndRedoOfAnEditRestoreTheResults)
{
    pick(QStringLiteral("section"), 0);
    type(QStringLiteral("Q"), QStringLiteral("8"));
    type(QStringLiteral("n"), QStringLiteral("0.014"));
    type(QStringLiteral("F"), QStringLiteral("3"));
    type(QStringLiteral("i"), QStringLiteral("0.0008"));
    const QString h0 = value("h0");
    window->undoStack()->setClean();
    type(QStringLiteral("Q"), QStringLiteral("12.5"));  // several keys, one command
    const QString h0After = value("h0");
    ASSERT_NE(h0After, h0);
    EXPECT_TRUE(window->isWindowModified());
    window->undoStack()->undo();
    EXPECT_EQ(box(QStringLiteral("Q"))->text(), QStringLiteral("8"));
    EXPECT_EQ(value("h0"), h0);
    EXPECT_FALSE(window->isWindowModified());
    window->undoStack()->redo();
    EXPECT_EQ(box(QStringLiteral("Q"))->text(), QStringLiteral("12.5"));
    EXPECT_EQ(value("h0"), h0After);

    // a combo box too
    pick(QStringLiteral("units"), 1);
    const QString hkUs = value("hk");
    window->undoStack()->undo();
    EXPECT_EQ(find<QComboBox>(QStringLiteral("units"))->currentIndex(), 0);
    EXPECT_NE(value("hk"), hkUs);
}

TEST_F(ChannelPageTest, SolvesForEachUnknownAsTheLibraryDoes)
{
    pick(QStringLiteral("section"), 1);
    const std::array<const char*, 6> inputs{"30", "0.025", "5", "0.0004", "1.5", ""};
    for (int k = 0; k < 6; ++k)
        if (*inputs[k]) type(QString::fromLatin1(io::INPUT_NAMES[k].data()), QString::fromLatin1(inputs[k]));
    type(QStringLiteral("depth"), QStringLiteral("2.5"));
    const std::array<Unknown, 4> unknowns{Unknown::Discharge, Unknown::Slope, Unknown::Roughness,
                                          Unknown::SectionParameter};
    const std::array<io::Input, 4> which{io::Input::Q, io::Input::I, io::Input::N, io::Input::F};
    for (int u = 0; u < 4; ++u) {
        pick(QStringLiteral("unknown"), u);
        io::CaseInput in;
        in.section = "2";
        in.alpha = "";  // the library's default
        for (int k = 0; k < 6; ++k) in.values[k] = inputs[k];
        in.values[which[u]] = {};
        io::CaseResult r;
        const std::optional<double> v = io::solveForCase(in, Model{}, unknowns[u], 2.5, r);
        ASSERT_TRUE(v) << u;
        const QString shown = find<QLabel>(QStringLiteral("solvedValue"))->text();
        // each unknown written as its kind is everywhere: Q and F to four decimals, i and n to four figures
        const std::array<std::string, 4> expected{quantityText(Quantity::Discharge, *v, "m\u00b3/s"),
                                                  quantityText(Quantity::Slope, *v), quantityText(Quantity::Roughness, *v),
                                                  quantityText(Quantity::Length, *v, "m")};
        EXPECT_TRUE(shown.endsWith(QStringLiteral(" = ") + QString::fromStdString(expected[static_cast<std::size_t>(u)])))
            << shown.toStdString();
    }
}

}  // namespace
}  // namespace velmora::workbench::testing
