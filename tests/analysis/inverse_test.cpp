#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/channel.h"
#include "analysis/channel/inverse.h"
#include "engine/solver.h"

namespace velmora {
namespace {

using testing::Channel;

CalcState record(const Channel& c) { return testing::recordOf(c); }


struct RoundTrip {
    const char* name;
    Channel c;
    double depth;  // below the critical depth makes the answer a steep channel
};

const RoundTrip roundTrips[] = {
    {"rectangle_mild", {1, 10, 0.014, 2, 0.001, 0, 0}, 2.5},
    {"rectangle_steep", {1, 10, 0.014, 2, 0.001, 0, 0}, 0.8},
    {"trapezoid", {2, 10, 0.014, 2, 0.001, 1.5, 0}, 1.1},
    {"triangle", {3, 10, 0.014, 0, 0.001, 1.5, 0}, 1.9},
    {"parabola", {4, 2, 0.014, 0.5, 0.0005, 0, 0}, 1.0},
    {"u180", {5, 1, 0.014, 1, 0.001, 0, 180}, 0.7},
    {"u270_in_arc", {5, 3, 0.014, 1, 0.001, 0, 270}, 1.3},
    {"circle", {6, 0.5, 0.014, 0.5, 0.001, 0, 0}, 0.6},
    {"circle_shallow", {6, 0.05, 0.013, 0.8, 0.002, 0, 0}, 0.12},
    // just below the depth of greatest discharge, 0.9382 m
    {"circle_near_capacity", {6, 0.757, 0.014, 0.5, 0.001, 0, 0}, 0.937},
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class InverseRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Whatever is solved for, the engine run afresh on the record with that value
// gives the depth back.
TEST_P(InverseRoundTrip, EngineGivesTheDepthBack)
{
    const RoundTrip& t = GetParam();
    for (Unknown what : {Unknown::Discharge, Unknown::Slope, Unknown::Roughness, Unknown::SectionParameter}) {
        if (what == Unknown::SectionParameter && t.c.code == 3) continue;
        const InverseResult r = solveForNormalDepth(record(t.c), what, t.depth);
        ASSERT_TRUE(r.ok()) << "unknown " << int(what) << ": " << errorText(r.error, Language::English)
                            << " (why " << int(r.why) << ")";
        EXPECT_GT(r.value, 0);
        CalcState fresh = record(t.c);
        unknownField(fresh, what) = r.value;
        ASSERT_EQ(mmx(fresh), ErrorKind::None) << "unknown " << int(what);
        EXPECT_NEAR(fresh.h0, t.depth, 1e-5) << "unknown " << int(what) << " = " << r.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InverseRoundTrip, ::testing::ValuesIn(roundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Inverse, RecoversTheInputsOfAComputedChannel)
{
    const Channel c{2, 10, 0.014, 2, 0.001, 1.5, 0};
    CalcState s = record(c);
    ASSERT_EQ(mmx(s), ErrorKind::None);
    const struct {
        Unknown what;
        double expected;
    } cases[] = {{Unknown::Discharge, c.Q}, {Unknown::Slope, c.i}, {Unknown::Roughness, c.n},
                 {Unknown::SectionParameter, c.F}};
    for (const auto& k : cases) {
        CalcState other = record(c);
        unknownField(other, k.what) = 0;  // the unknown's own value is not read
        const InverseResult r = solveForNormalDepth(other, k.what, s.h0);
        ASSERT_TRUE(r.ok()) << int(k.what);
        // the engine's normal depth is good to about 1e-8 m here
        EXPECT_NEAR(r.value, k.expected, 1e-6 * k.expected) << int(k.what);
    }
}

TEST(Inverse, ParabolaCoefficientStaysWhereTheSeriesHolds)
{
    // With the series perimeter Q(F) at a fixed depth falls to a least value
    // at F h = 1.51 and rises again; only F h below (1 + sqrt 3)/2 describes
    // a channel, and there Q(F) falls throughout.
    const InverseResult r = solveForNormalDepth(record({4, 2, 0.014, 0, 0.0005, 0, 0}), Unknown::SectionParameter, 1.0);
    ASSERT_TRUE(r.ok());
    EXPECT_LT(r.value * 1.0, 1.366);
    EXPECT_NEAR(r.value, 0.5, 0.01);
    // 1.25 m3/s would take F h of about 1.42 at this depth
    const InverseResult small =
        solveForNormalDepth(record({4, 1.25, 0.014, 0, 0.0005, 0, 0}), Unknown::SectionParameter, 1.0);
    EXPECT_EQ(small.why, InverseFailure::NoParabolaCoefficient);
}

struct Failure {
    const char* name;
    Channel c;
    Unknown what;
    double depth;
    InverseFailure why;
    ErrorKind error;
};

const Failure failures[] = {
    {"triangle_has_no_parameter", {3, 10, 0.014, 0, 0.001, 1.5, 0}, Unknown::SectionParameter, 1,
     InverseFailure::TriangleHasNoParameter, ErrorKind::TriangleHasNoParameter},
    // the side slopes alone carry about 14 m3/s at 2 m
    {"width_would_be_negative", {2, 1, 0.014, 0, 0.001, 1.5, 0}, Unknown::SectionParameter, 2,
     InverseFailure::NegativeWidth, ErrorKind::WidthWouldBeNegative},
    // the smallest pipe still below its depth of greatest discharge at 1 m
    // (radius 0.533 m) carries about 1.1 m3/s
    {"no_radius", {6, 0.01, 0.014, 0, 0.001, 0, 0}, Unknown::SectionParameter, 1, InverseFailure::NoRadius,
     ErrorKind::NoRadius},
    {"parabola_discharge_too_small", {4, 0.01, 0.014, 0, 0.001, 0, 0}, Unknown::SectionParameter, 1,
     InverseFailure::NoParabolaCoefficient, ErrorKind::NoParabolaCoefficient},
    {"pipe_full", {6, 0.5, 0.014, 0.5, 0.001, 0, 0}, Unknown::Discharge, 1.0, InverseFailure::DepthAboveSection,
     ErrorKind::DepthAboveSection},
    {"pipe_above_greatest_discharge", {6, 0.5, 0.014, 0.5, 0.001, 0, 0}, Unknown::Roughness, 0.96,
     InverseFailure::DepthAboveCapacity, ErrorKind::DepthAboveCapacity},
    {"parabola_past_series", {4, 2, 0.014, 1, 0.001, 0, 0}, Unknown::Slope, 2.7, InverseFailure::DepthAboveSection,
     ErrorKind::DepthAboveSection},
    // the series perimeter still has a length at F h = 1.4, but it already shrinks with depth
    {"parabola_past_series_limit", {4, 2, 0.014, 1, 0.001, 0, 0}, Unknown::Discharge, 1.4,
     InverseFailure::DepthAboveSection, ErrorKind::DepthAboveSection},
    {"flat_slope", {1, 10, 0.014, 2, 0, 0, 0}, Unknown::Discharge, 1, InverseFailure::FlatOrAdverseSlope,
     ErrorKind::FlatOrAdverseSlope},
    {"adverse_slope", {2, 10, 0.014, 0, -0.001, 1.5, 0}, Unknown::SectionParameter, 1,
     InverseFailure::FlatOrAdverseSlope, ErrorKind::FlatOrAdverseSlope},
    {"zero_depth", {1, 10, 0.014, 2, 0.001, 0, 0}, Unknown::Slope, 0, InverseFailure::DepthNotPositive,
     ErrorKind::DepthNotPositive},
    {"zero_roughness", {1, 10, 0, 2, 0.001, 0, 0}, Unknown::Discharge, 1, InverseFailure::InvalidInput,
     ErrorKind::ZeroRoughness},
    {"negative_discharge", {1, -10, 0.014, 2, 0.001, 0, 0}, Unknown::Slope, 1, InverseFailure::InvalidInput,
     ErrorKind::NegativeDischarge},
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class InverseFailures : public ::testing::TestWithParam<Failure> {};

TEST_P(InverseFailures, NameTheCause)
{
    const Failure& f = GetParam();
    const InverseResult r = solveForNormalDepth(record(f.c), f.what, f.depth);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.why, f.why);
    EXPECT_EQ(r.error, f.error);
}

INSTANTIATE_TEST_SUITE_P(Table, InverseFailures, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(InverseInput, TheUnknownsOwnValueIsIgnoredEvenIfUnreadable)
{
    CalcState s;
    selectSection(s, 2);
    s.Q = std::numeric_limits<double>::infinity();  // what "1e400" reads as
    s.n = 0.014;
    s.F = 2;
    s.m = 1.5;
    s.i = 0.001;
    const InverseResult r = solveForNormalDepth(s, Unknown::Discharge, 1.3180);
    ASSERT_TRUE(r.ok()) << errorKey(r.error);
    EXPECT_NEAR(r.value, 10, 0.01);
}

}  // namespace
}  // namespace velmora
