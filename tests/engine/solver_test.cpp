#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/section_limits.h"
#include "engine/sections.h"
#include "engine/solver.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

// A section code and the six texts as typed.
struct Inputs {
    double code;
    const char* Q;
    const char* n;
    const char* F;
    const char* i;
    const char* m;
    const char* theta0;
};

void PrintTo(const Inputs& c, std::ostream* os)
{
    *os << "section " << c.code << " Q=" << c.Q << " n=" << c.n << " F=" << c.F << " i=" << c.i << " m=" << c.m
        << " theta0=" << c.theta0;
}

DepthTexts computeFor(const Inputs& c, double alphaChoice = 0)
{
    CalcState s;
    if (alphaChoice != 0) chooseAlpha(s, alphaChoice);
    selectSection(s, c.code);
    return computeDepths(s, {c.Q, c.n, c.F, c.i, c.m, c.theta0});
}

struct Case : Inputs {
    const char* hk;
    const char* ik;
    const char* h0;
};

// "code2_row1" and so on, so a failing row is easy to find in the table
template <class Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info)
{
    return "code" + std::to_string(static_cast<int>(info.param.code)) + "_row" + std::to_string(info.index);
}

// Results the classic method prints, digit for digit.
const Case classicCases[] = {
    {1, "10", "0.014", "2", "0.001", "", "", "1.3888", "0.0052", "2.7263"},
    {2, "10", "0.014", "2", "0.001", "1.5", "", "1.0620", "0.0024", "1.3180"},
    {3, "10", "0.014", "", "0.001", "1.5", "", "1.5695", "0.0025", "1.8685"},
    {5, "1", "0.014", "1", "0.001", "", "180", "0.4723", "0.0033", "0.6429"},
    // F h0 = 1.008: the parabola's perimeter series still describes the section
    {4, "2", "0.014", "1", "0.001", "", "", "0.7755", "0.0032", "1.0083"},
    {2, "10", "0.014", "2", "0", "1.5", "", "1.0620", "0.0024", "-1.0001"},
    {2, "10", "0.014", "2", "-0.002", "1.5", "", "1.0620", "0.0024", "-1.0001"},
};

// Where the classic iterations leave the physical range, the answer is still
// the physical one.
const Case mendedCases[] = {
    // Newton from 0.3 overflows for so small a critical depth
    {1, "0.01", "0.014", "2", "0.001", "", "", "0.0139", "0.0078", "0.0258"},
    // Newton from 0.3 lands on the negative root -4.0273
    {2, "0.637361", "0.0218864", "8.22832", "-0.001", "2", "", "0.0857", "0.0103", "-1.0001"},
    // a circle above half full, and a U section with a 270 degree arc
    {6, "0.5", "0.014", "0.5", "0.001", "", "", "0.4040", "0.0043", "0.6225"},
    {5, "3", "0.014", "1", "0.001", "", "270", "0.8333", "0.0034", "1.1991"},
    // a pipe just below its greatest discharge (0.757324 m3/s at 0.9382 m)
    {6, "0.75732", "0.014", "0.5", "0.001", "", "", "0.5019", "0.0046", "0.9373"},
};

// The displayed texts of each table row, digit for digit.
class Results : public ::testing::TestWithParam<Case> {};

TEST_P(Results, ShowTheseTexts)
{
    const Case& c = GetParam();
    const DepthTexts r = computeFor(c);
    ASSERT_TRUE(r.ok()) << errorText(r.error, Language::English);
    EXPECT_EQ(r.hk, c.hk);
    EXPECT_EQ(r.ik, c.ik);
    EXPECT_EQ(r.h0, c.h0);
}

INSTANTIATE_TEST_SUITE_P(Classic, Results, ::testing::ValuesIn(classicCases), rowName<Case>);
INSTANTIATE_TEST_SUITE_P(Mended, Results, ::testing::ValuesIn(mendedCases), rowName<Case>);

struct ErrorCase : Inputs {
    ErrorKind error;
};

const ErrorCase errorCases[] = {
    {1, "", "0.014", "2", "0.001", "", "", ErrorKind::ZeroDischarge},
    {1, "10", "", "2", "0.001", "", "", ErrorKind::ZeroRoughness},
    {1, "10", "0.014", "", "0.001", "", "", ErrorKind::MissingSectionParameter},
    {2, "10", "0.014", "", "0.001", "", "", ErrorKind::MissingSectionParameter},
    {3, "10", "0.014", "2", "0.001", "", "", ErrorKind::MissingSideSlope},
    {3, "10", "0.014", "2", "0.001", "-1", "", ErrorKind::NegativeSideSlope},
    {4, "1", "0.014", "", "0.001", "", "", ErrorKind::MissingSectionParameter},
    {5, "1", "0.014", "1", "0.001", "", "", ErrorKind::MissingArcAngle},
    // the classic formulas would give numbers for these sections that cannot exist
    {5, "1", "0.014", "1", "0.001", "", "400", ErrorKind::ArcAngleOutOfRange},
    {5, "1", "0.014", "1", "0.001", "", "-180", ErrorKind::ArcAngleOutOfRange},
    {1, "10", "0.014", "-2", "0.001", "", "", ErrorKind::NegativeSectionParameter},
    {2, "10", "0.014", "2", "0.001", "-0.5", "", ErrorKind::NegativeSideSlope},
    {6, "1", "0.014", "-0.5", "0.001", "", "", ErrorKind::NegativeSectionParameter},
    {1, "-10", "0.014", "2", "0.001", "", "", ErrorKind::NegativeDischarge},
    {1, "10", "-0.014", "2", "0.001", "", "", ErrorKind::NegativeRoughness},
    // the same on a flat or adverse bed, where no normal depth is sought
    {1, "-10", "0.014", "2", "0", "", "", ErrorKind::NegativeDischarge},
    {6, "-1", "0.014", "2", "-0.001", "", "", ErrorKind::NegativeDischarge},
    {2, "10", "-0.014", "2", "0", "1.5", "", ErrorKind::NegativeRoughness},
    {1, "-10", "-0.014", "2", "-0.001", "", "", ErrorKind::NegativeDischarge},
    {1, "1e999", "0.014", "2", "0.001", "", "", ErrorKind::NumberTooLarge},
    {1, "10", "0.014", "2", "0.001", "", "1e400", ErrorKind::NumberTooLarge},
    // a 1 m pipe at 1:1000 carries at most about 0.75 m3/s
    {6, "1", "0.014", "0.5", "0.001", "", "", ErrorKind::PipeOverCapacity},
    // the parabola's perimeter series is gone at this critical depth
    {4, "50", "0.014", "1", "0.001", "", "", ErrorKind::SeriesOutOfRange},
    // the series still has a length at these depths but shrinks as the water
    // rises: at the critical depth (F hk = 1.73), at the normal depth alone
    // (F hk = 1.30, F h0 = 2.12)
    {4, "10", "0.014", "1", "0.001", "", "", ErrorKind::SeriesOutOfRange},
    {4, "1", "0.025", "2", "0.0005", "", "", ErrorKind::SeriesOutOfRange},
    // with several inputs missing, the first in the order they are typed
    {1, "", "", "", "", "", "", ErrorKind::ZeroDischarge},
    {3, "", "", "", "", "", "", ErrorKind::ZeroDischarge},
    {5, "", "", "", "", "", "", ErrorKind::ZeroDischarge},
    {6, "", "0.014", "", "0.001", "", "", ErrorKind::ZeroDischarge},
    {2, "10", "", "", "0.001", "", "", ErrorKind::ZeroRoughness},
    {5, "1", "0", "1", "0.001", "", "", ErrorKind::ZeroRoughness},
    {2, "10", "0.014", "-2", "0.001", "", "", ErrorKind::NegativeSectionParameter},
    {3, "10", "0.014", "", "0.001", "", "", ErrorKind::MissingSideSlope},
    {5, "1", "0.014", "", "0.001", "", "", ErrorKind::MissingSectionParameter},
};

class ErrorResults : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorResults, NameTheLikelyCause)
{
    const ErrorCase& c = GetParam();
    const DepthTexts r = computeFor(c);
    EXPECT_EQ(errorKey(r.error), errorKey(c.error));
    EXPECT_TRUE(r.hk.empty() && r.ik.empty() && r.h0.empty());
}

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    PrintTo(static_cast<const Inputs&>(c), os);
    *os << " -> " << errorKey(c.error);
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorResults, ::testing::ValuesIn(errorCases), rowName<ErrorCase>);

// Near a pipe's greatest discharge the discharge hardly changes with depth;
// every discharge up to it still gets the depth that carries it, below the
// depth of greatest discharge.
TEST(CircleNearCapacity, EveryDischargeUpToTheGreatestGetsItsDepth)
{
    CalcState pipe;
    selectSection(pipe, 6);
    pipe.n = 0.014;
    pipe.F = 0.5;
    pipe.i = 0.001;
    const auto discharge = [&](double h) {
        CalcState s = pipe;
        s.h = h;
        mx1(s);
        return (s.A * s.C) * std::sqrt(s.R * s.i);
    };
    const double top = circleCapacityDepth(pipe.F);
    const double greatest = discharge(top);
    for (int k = 1; k <= 9; ++k) {
        CalcState s = pipe;
        s.Q = greatest * (1 - std::pow(10.0, -k));
        ASSERT_EQ(mmx(s), ErrorKind::None) << "1 - 1e-" << k;
        EXPECT_LT(s.h0, top) << "1 - 1e-" << k;
        EXPECT_NEAR(discharge(s.h0) / s.Q, 1, 1e-12) << "1 - 1e-" << k;
    }
}

TEST(ComputeDepths, BeforeAnySectionIsChosenAsksForOne)
{
    CalcState s;
    const DepthTexts r = computeDepths(s, {"10", "0.014", "2", "0.001", "", ""});
    EXPECT_EQ(r.error, ErrorKind::NoSection);
    // even with a coefficient picked, the section still has to be chosen
    chooseAlpha(s, 1.1);
    EXPECT_EQ(computeDepths(s, {"10", "0.014", "2", "0.001", "", ""}).error, ErrorKind::NoSection);
}

TEST(ComputeDepths, MenuCoefficientSurvivesTheSectionChoice)
{
    const Inputs rect{1, "10", "0.014", "2", "0.001", "", ""};
    const DepthTexts plain = computeFor(rect), one = computeFor(rect, 1), oneTen = computeFor(rect, 1.1),
                     same = computeFor(rect, 1.05);
    // hk = (alpha Q^2 / (g F^2))^(1/3)
    EXPECT_EQ(oneTen.hk, formatResult(std::cbrt(1.1 * 100 / (9.8 * 4))));
    EXPECT_EQ(one.hk, formatResult(std::cbrt(1.0 * 100 / (9.8 * 4))));
    EXPECT_EQ(same.hk, plain.hk);
    EXPECT_NE(oneTen.hk, plain.hk);

    // a value the menu does not offer is not copied over the default
    CalcState s;
    chooseAlpha(s, 1.2);
    selectSection(s, 1);
    EXPECT_EQ(computeDepths(s, {"10", "0.014", "2", "0.001", "", ""}).hk, plain.hk);
}

TEST(ComputeDepths, SlopeEqualToCriticalGivesTheCriticalDepth)
{
    CalcState s;
    selectSection(s, 2);
    ASSERT_TRUE(computeDepths(s, {"10", "0.014", "2", "0.001", "1.5", ""}).ok());
    const double hk = s.hk;
    char slope[40];
    std::snprintf(slope, sizeof slope, "%.17g", s.ik);
    const DepthTexts r = computeDepths(s, {"10", "0.014", "2", slope, "1.5", ""});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(s.h0, hk);
}

TEST(ComputeDepths, MildAndSteepSlopesBracketTheCriticalDepth)
{
    CalcState s;
    selectSection(s, 1);
    ASSERT_TRUE(computeDepths(s, {"10", "0.014", "2", "0.001", "", ""}).ok());
    EXPECT_GT(s.h0, s.hk);  // mild
    ASSERT_TRUE(computeDepths(s, {"10", "0.014", "2", "0.05", "", ""}).ok());
    EXPECT_LT(s.h0, s.hk);  // steep
}

TEST(ComputeDepths, InputsAreReadByTheLeadingNumberRule)
{
    const Case typed{2, "10m3/s", "0.014 ", " 2 m", "1e-3", "1.5:1", "", "1.0620", "0.0024", "1.3180"};
    const DepthTexts r = computeFor(typed);
    EXPECT_EQ(r.hk, typed.hk);
    EXPECT_EQ(r.h0, typed.h0);
}

}  // namespace
}  // namespace velmora
