#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analysis/core/labels.h"
#include "analysis/core/number_text.h"
#include "analysis/core/quantity_text.h"
#include "analysis/structures/structure_words.h"
#include "analysis/text/flow_text.h"
#include "engine/solver.h"
#include "tests/support/channel.h"

namespace velmora {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct NumberCase {
    double value;
    const char *four, *fourOrBlank, *six, *sixOrBlank, *five, *shortest;
};

const NumberCase numberCases[] = {
    {0.6209, "0.6209", "0.6209", "0.6209", "0.6209", "0.6209", "0.6209"},
    {10.00034, "10.0003", "10.0003", "10.0003", "10.0003", "10", "10.00034"},
    {763.3249, "763.3249", "763.3249", "763.325", "763.325", "763.32", "763.3249"},
    {0.0178934, "0.0179", "0.0179", "0.0178934", "0.0178934", "0.017893", "0.0178934"},
    {1e-5, "0.0000", "0.0000", "1e-05", "1e-05", "1e-05", "1e-05"},
    // from 1e15 on four decimals would spell out digits no computation carries
    {1e300, "1e+300", "", "1e+300", "1e+300", "1e+300", "1e+300"},
    {-2.5, "-2.5000", "-2.5000", "-2.5", "-2.5", "-2.5", "-2.5"},
    {NaN, "nan", "", "nan", "", "nan", "nan"},
    {INF, "inf", "", "inf", "", "inf", "inf"},
};

TEST(NumberText, EachKindOfNumberHasItsOneRule)
{
    for (const NumberCase& c : numberCases) {
        SCOPED_TRACE(c.shortest);
        EXPECT_EQ(fourDecimals(c.value), c.four);
        if (std::isfinite(c.value) && std::fabs(c.value) < 1e15) EXPECT_EQ(fourDecimalsOrBlank(c.value), c.fourOrBlank);
        else if (!std::isfinite(c.value)) EXPECT_EQ(fourDecimalsOrBlank(c.value), "");
        EXPECT_EQ(sixDigits(c.value), c.six);
        EXPECT_EQ(sixDigitsOrBlank(c.value), c.sixOrBlank);
        EXPECT_EQ(fiveDigits(c.value), c.five);
        EXPECT_EQ(shortestText(c.value), c.shortest);
    }
}

TEST(NumberText, AResultOutOfRangeIsSaidSo)
{
    EXPECT_EQ(fourDecimalsOrOutOfRange(1.83399, Language::English), "1.8340");
    for (const Language lang : {Language::English, Language::Chinese})
        for (const double v : {NaN, INF, -INF}) EXPECT_EQ(fourDecimalsOrOutOfRange(v, lang), label(Label::OutOfRange, lang));
}

// One rule per kind of quantity: computed values to the kind's decimals,
// typed ones (and those stepped from them) without trailing zeros.
struct QuantityCase {
    Quantity kind;
    double value;
    const char *computed, *typed;
};

const QuantityCase quantityCases[] = {
    {Quantity::Length, 2000, "2000.0000", "2000"},
    {Quantity::Length, 0.6000000000000001, "0.6000", "0.6"},
    {Quantity::Length, 6.894634, "6.8946", "6.8946"},
    {Quantity::Length, -0.00001, "0.0000", "0"},  // no "-0" for a value that rounds to nothing
    {Quantity::Length, -2.5, "-2.5000", "-2.5"},
    {Quantity::Discharge, 50, "50.0000", "50"},
    {Quantity::Discharge, 0.51513, "0.5151", "0.5151"},
    {Quantity::Velocity, 1.322, "1.3220", "1.322"},
    {Quantity::Area, 12.25, "12.2500", "12.25"},
    {Quantity::Ratio, 0.239868, "0.2399", "0.2399"},
    {Quantity::Ratio, 0.24043, "0.2404", "0.2404"},
    // slopes keep four significant figures however small, and never fewer than four decimals
    {Quantity::Slope, 0.000312905, "0.0003129", "0.0003129"},
    {Quantity::Slope, 0.0005, "0.0005000", "0.0005"},
    {Quantity::Slope, 0.02345678, "0.02346", "0.02346"},
    {Quantity::Slope, 0.5, "0.5000", "0.5"},
    {Quantity::Slope, -0.001, "-0.001000", "-0.001"},
    {Quantity::Slope, 0, "0.0000", "0"},
    {Quantity::Roughness, 0.014, "0.01400", "0.014"},
    {Quantity::Roughness, 0.0275, "0.02750", "0.0275"},
    // beyond 1e15 fixed decimals would spell out digits no computation carries
    {Quantity::Discharge, 1e300, "1e+300", "1e+300"},
    {Quantity::Length, NaN, "\u2014", "\u2014"},
    {Quantity::Slope, INF, "\u2014", "\u2014"},
};

TEST(NumberText, EachQuantityHasOneFormat)
{
    for (const QuantityCase& c : quantityCases) {
        SCOPED_TRACE(std::string(c.computed) + " " + shortestText(c.value));
        EXPECT_EQ(quantityText(c.kind, c.value), c.computed);
        EXPECT_EQ(typedQuantityText(c.kind, c.value), c.typed);
    }
}

TEST(NumberText, AUnitFollowsAfterOneSpaceAndNeverAfterADash)
{
    EXPECT_EQ(quantityText(Quantity::Discharge, 3.13, "m\u00b3/s"), "3.1300 m\u00b3/s");
    EXPECT_EQ(typedQuantityText(Quantity::Discharge, 50, "m\u00b3/s"), "50 m\u00b3/s");
    EXPECT_EQ(quantityText(Quantity::Ratio, 0.5, ""), "0.5000");
    EXPECT_EQ(quantityText(Quantity::Length, NaN, "m"), "\u2014");
}

TEST(NumberText, AnEnglishSentenceShownAloneStartsWithACapital)
{
    const std::pair<const char*, const char*> cases[] = {
        {"critical depth hk = 1.3590 m", "Critical depth hk = 1.3590 m"},
        {"  regime: free", "  Regime: free"},
        {"(hydraulic jump) swept out", "(Hydraulic jump) swept out"},
        {"M1  x = 0 to 10 m", "M1  x = 0 to 10 m"},  // a name leads: left as it is
        {"临界水深 hk = 1.3590 m", "临界水深 hk = 1.3590 m"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(sentenceText(in), out) << in;
}

std::string line(const std::string& block, int k)
{
    std::size_t from = 0;
    for (int j = 0; j < k; ++j) from = block.find('\n', from) + 1;
    return block.substr(from, block.find('\n', from) - from);
}

// The rectangle of the hand-worked flow (F = 2 m, Q = 10 m3/s, alpha = 1.05,
// n = 0.014, i = 0.001): at h0 = 2.7263 m, V = 1.83399 m/s, Fr = 0.36357,
// E = 2.90649 m. At the critical depth of a rectangle Fr = 1 and
// E = 1.5 hk, hk = (alpha q^2 / g)^(1/3) = (1.05 x 25 / 9.8)^(1/3) = 1.38878 m:
// E = 2.08317 m (the energy's minimum, so the depth's last digits do not move it).
TEST(FlowText, BlockAgreesWithTheHandWorkedRectangle)
{
    CalcState s = testing::recordOf({1, 10, 0.014, 2, 0.001, 0, 0});
    ASSERT_EQ(mmx(s), ErrorKind::None);
    const std::string block = flowBlock(caseFlow(s), Language::English);
    EXPECT_EQ(line(block, 0), "at h0: velocity V = 1.8340 m/s, Froude number Fr = 0.3636, specific energy E = 2.9065 m");
    // V = Q / (F hk) carries the depth's last digits, which the classic search leaves open
    const std::string atCritical = line(block, 1);
    EXPECT_EQ(atCritical.rfind("at hk: velocity V = 3.600", 0), 0u) << atCritical;
    EXPECT_TRUE(atCritical.ends_with(" m/s, Froude number Fr = 1.0000, specific energy E = 2.0832 m")) << atCritical;
    EXPECT_EQ(line(block, 2), "bed slope: mild; flow at h0: subcritical");
    EXPECT_EQ(block.size(), line(block, 0).size() + line(block, 1).size() + line(block, 2).size() + 3);
}

// Where no normal depth was found there is no flow at it: on a flat bed, and
// on a record that carries the calculator's "no normal depth" (-1.00005)
// whatever its slope; described at -1.00005 m the flow would be a velocity
// against the current and a negative energy.
TEST(FlowText, NoFlowAtANormalDepthThatWasNotFound)
{
    CalcState flat = testing::recordOf({1, 10, 0.014, 2, 0, 0, 0});
    ASSERT_EQ(mmx(flat), ErrorKind::None);
    CalcState sentinel = testing::recordOf({1, 10, 0.014, 2, 0.001, 0, 0});
    ASSERT_EQ(mmx(sentinel), ErrorKind::None);
    sentinel.h0 = NORMAL_DEPTH_NONE;
    for (const CalcState& s : {flat, sentinel}) {
        const CaseFlow f = caseFlow(s);
        EXPECT_FALSE(f.hasNormal);
        const std::string block = flowBlock(f, Language::English);
        EXPECT_EQ(block.find("at h0"), std::string::npos) << block;
        EXPECT_EQ(block.find("flow at h0"), std::string::npos) << block;
        EXPECT_EQ(line(block, 0).rfind("at hk: ", 0), 0u) << block;
    }
    EXPECT_EQ(line(flowBlock(caseFlow(flat), Language::English), 1), "bed slope: flat or adverse");
}

struct CoefficientCase {
    const char* key;
    bool culvert;
    analysis::CoefficientUnit unit;
    bool named;
};

const CoefficientCase coefficientCases[] = {
    {"m", false, analysis::CoefficientUnit::None, true},
    {"Cc", false, analysis::CoefficientUnit::None, true},
    {"H0", false, analysis::CoefficientUnit::Length, true},
    {"v0", false, analysis::CoefficientUnit::Velocity, true},
    {"A", false, analysis::CoefficientUnit::Area, true},
    {"e_over_H", false, analysis::CoefficientUnit::None, false},
    // a weir's or gate's head is reported apart, a culvert's H is its loss
    {"H", false, analysis::CoefficientUnit::None, false},
    {"H", true, analysis::CoefficientUnit::Length, false},
    {"HWi", true, analysis::CoefficientUnit::Length, true},
    {"V", true, analysis::CoefficientUnit::Velocity, false},
    {"ke", true, analysis::CoefficientUnit::None, true},
};

TEST(StructureWords, CoefficientsHaveOneNameAndUnitEverywhere)
{
    for (const CoefficientCase& c : coefficientCases) {
        SCOPED_TRACE(std::string(c.key) + (c.culvert ? " (culvert)" : ""));
        EXPECT_EQ(analysis::coefficientUnit(c.key, c.culvert), c.unit);
        EXPECT_EQ(analysis::coefficientLabel(c.key, c.culvert).has_value(), c.named);
    }
    EXPECT_EQ(analysis::regimeWords("inlet-control", Language::English),
              label(Label::CulvertInletControl, Language::English));
    EXPECT_EQ(analysis::regimeWords("gate-flow-submerged", Language::Chinese),
              label(Label::RegimeGateFlowSubmerged, Language::Chinese));
    EXPECT_EQ(analysis::regimeWords("free", Language::English), label(Label::RegimeFree, Language::English));
}

}  // namespace
}  // namespace velmora
