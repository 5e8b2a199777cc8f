#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/channel.h"
#include "analysis/channel/flow.h"
#include "engine/solver.h"

namespace velmora {
namespace {

CalcState channel(double code, double Q, double n, double F, double i, double m = 0, double theta0 = 0)
{
    return testing::recordOf({code, Q, n, F, i, m, theta0});
}

struct HandCase {
    const char* name;
    CalcState s;
    double h, A, chi, R, B, V, Fr, E;
};

// Worked by hand with alpha = 1.05, g = 9.8, Q = 10 m3/s, at the normal depths
// the engine shows for these channels.
const HandCase handCases[] = {
    // Rectangle F = 2, h = 2.7263: A = 2 x 2.7263 = 5.4526, chi = 2 + 2 x 2.7263
    // = 7.4526, R = 5.4526 / 7.4526 = 0.73164, B = 2, V = 10 / 5.4526 = 1.83399,
    // Fr^2 = 1.05 x 100 x 2 / (9.8 x 5.4526^3) = 210 / 1588.682 = 0.132185,
    // Fr = 0.36357, E = 2.7263 + 1.05 x 1.83399^2 / 19.6 = 2.7263 + 0.18019 = 2.90649.
    {"rectangle", channel(1, 10, 0.014, 2, 0.001), 2.7263, 5.4526, 7.4526, 0.73164, 2, 1.83399, 0.36357, 2.90649},
    // Trapezoid F = 2, m = 1.5, h = 1.3180: A = 1.318 x (2 + 1.5 x 1.318) = 5.24169,
    // chi = 2 + 2 x 1.318 x sqrt(3.25) = 6.75212, R = 0.77630, B = 2 + 3 x 1.318
    // = 5.954, V = 10 / 5.24169 = 1.90778, Fr^2 = 1.05 x 100 x 5.954 / (9.8 x
    // 5.24169^3) = 625.17 / 1411.364 = 0.442955, Fr = 0.66555, E = 1.318 + 1.05 x
    // 1.90778^2 / 19.6 = 1.318 + 0.19498 = 1.51298.
    {"trapezoid", channel(2, 10, 0.014, 2, 0.001, 1.5), 1.3180, 5.24169, 6.75212, 0.77630, 5.954, 1.90778, 0.66555,
     1.51298},
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandWorked : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, MatchesTheHandComputation)
{
    const HandCase& c = GetParam();
    const FlowState f = describeFlow(c.s, c.h);
    EXPECT_EQ(f.h, c.h);
    EXPECT_NEAR(f.A, c.A, 1e-5);
    EXPECT_NEAR(f.chi, c.chi, 1e-5);
    EXPECT_NEAR(f.R, c.R, 1e-5);
    EXPECT_NEAR(f.B, c.B, 1e-9);
    EXPECT_NEAR(f.V, c.V, 1e-5);
    EXPECT_NEAR(f.Fr, c.Fr, 1e-5);
    EXPECT_NEAR(f.E, c.E, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Table, HandWorked, ::testing::ValuesIn(handCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Q^2 and A^3 are each beyond the range of a double, the Froude number is
// not: rectangle F = 1e10, h = 1e140, Q = 1e155, A = 1e150, B = 1e10, so
// Fr^2 = 1.05 x 1e310 x 1e10 / (9.8 x 1e450) = 1.07143e-130.
TEST(Froude, FiniteWhereItsSquareWouldOverflow)
{
    const FlowState f = describeFlow(channel(1, 1e155, 0.014, 1e10, 0.001), 1e140);
    EXPECT_NEAR(f.Fr / std::sqrt(1.05 / 9.8 * 1e-130), 1, 1e-12);
    EXPECT_NEAR(f.V, 1e5, 1e-9);
}

struct SolvedCase {
    const char* name;
    CalcState s;
    SlopeRegime slope;
};

// One channel of each kind, mild and steep.
const SolvedCase solvedCases[] = {
    {"rectangle_mild", channel(1, 10, 0.014, 2, 0.001), SlopeRegime::Mild},
    {"rectangle_steep", channel(1, 10, 0.014, 2, 0.02), SlopeRegime::Steep},
    {"trapezoid_mild", channel(2, 10, 0.014, 2, 0.001, 1.5), SlopeRegime::Mild},
    {"triangle_steep", channel(3, 10, 0.014, 0, 0.01, 1.5), SlopeRegime::Steep},
    {"parabola_mild", channel(4, 2, 0.014, 0.5, 0.0005), SlopeRegime::Mild},
    {"u_mild", channel(5, 1, 0.014, 1, 0.001, 0, 180), SlopeRegime::Mild},
    {"circle_steep", channel(6, 0.5, 0.014, 0.5, 0.01), SlopeRegime::Steep},
    {"flat", channel(2, 10, 0.014, 2, 0, 1.5), SlopeRegime::None},
    {"adverse", channel(2, 10, 0.014, 2, -0.002, 1.5), SlopeRegime::None},
};

void PrintTo(const SolvedCase& c, std::ostream* os) { *os << c.name; }

class Solved : public ::testing::TestWithParam<SolvedCase> {};

TEST_P(Solved, FroudeIsOneAtTheCriticalDepth)
{
    CalcState s = GetParam().s;
    ASSERT_EQ(mmx(s), ErrorKind::None);
    const FlowState f = describeFlow(s, s.hk);
    EXPECT_NEAR(f.Fr, 1, 1e-5);
    EXPECT_EQ(flowRegime(f.Fr), FlowRegime::Critical);
    // and the specific energy is least there
    EXPECT_LT(f.E, describeFlow(s, s.hk * 0.97).E);
    EXPECT_LT(f.E, describeFlow(s, s.hk * 1.03).E);
}

TEST_P(Solved, SlopeRegimeAgreesWithTheFlowAtTheNormalDepth)
{
    CalcState s = GetParam().s;
    ASSERT_EQ(mmx(s), ErrorKind::None);
    const SlopeRegime slope = slopeRegime(s);
    EXPECT_EQ(slope, GetParam().slope);
    if (slope == SlopeRegime::None) return;
    const FlowRegime flow = flowRegime(describeFlow(s, s.h0).Fr);
    EXPECT_EQ(flow, slope == SlopeRegime::Mild ? FlowRegime::Subcritical : FlowRegime::Supercritical);
    EXPECT_EQ(s.h0 > s.hk, slope == SlopeRegime::Mild);
}

INSTANTIATE_TEST_SUITE_P(Table, Solved, ::testing::ValuesIn(solvedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlopeRegime, CriticalWithinTheBandOnly)
{
    CalcState s = channel(1, 10, 0.014, 2, 0.001);
    ASSERT_EQ(mmx(s), ErrorKind::None);
    const double ik = s.ik;
    const struct {
        double i;
        SlopeRegime expected;
    } cases[] = {
        {ik, SlopeRegime::Critical},
        {ik * (1 + 0.9 * CRITICAL_BAND), SlopeRegime::Critical},
        {ik * (1 - 0.9 * CRITICAL_BAND), SlopeRegime::Critical},
        {ik * (1 + 2 * CRITICAL_BAND), SlopeRegime::Steep},
        {ik * (1 - 2 * CRITICAL_BAND), SlopeRegime::Mild},
    };
    for (const auto& c : cases) {
        s.i = c.i;
        EXPECT_EQ(slopeRegime(s), c.expected) << "i = " << c.i << ", ik = " << ik;
    }
}

TEST(RegimeNames, AreDistinctInBothLanguages)
{
    for (Language lang : {Language::Chinese, Language::English}) {
        EXPECT_NE(regimeName(SlopeRegime::Mild, lang), regimeName(SlopeRegime::Steep, lang));
        EXPECT_NE(regimeName(FlowRegime::Subcritical, lang), regimeName(FlowRegime::Supercritical, lang));
    }
    EXPECT_EQ(regimeName(SlopeRegime::Steep, Language::Chinese), "陡坡");
    EXPECT_EQ(regimeName(FlowRegime::Supercritical, Language::English), "supercritical");
}

}  // namespace
}  // namespace velmora
