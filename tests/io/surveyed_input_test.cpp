// The surveyed inputs the command line and the Python module share: the
// checks of the ground, and solving for the unknown that gives a normal depth.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "io/failure.h"
#include "io/surveyed_input.h"

namespace velmora::io {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A rectangle 2 m wide and 5 m deep, walls included; lines 2 to 5 of a file.
PointsFile rectangle(bool withN)
{
    PointsFile f;
    f.points = {{0, 5, withN ? 0.014 : NaN}, {0, 0, withN ? 0.014 : NaN}, {2, 0, withN ? 0.014 : NaN}, {2, 5, NaN}};
    f.lines = {2, 3, 4, 5};
    f.hasN = withN;
    return f;
}

ErrorKind refusal(PointsFile f, std::optional<double> n, bool anyN = false)
{
    try {
        surveyedGround(std::move(f), n, anyN);
    } catch (const Failure& e) {
        return e.kind();
    }
    return ErrorKind::None;
}

TEST(SurveyedGround, CheckedAsAPointsFile)
{
    EXPECT_EQ(refusal(rectangle(true), 0.02), ErrorKind::SurveyRoughnessTwice);
    EXPECT_EQ(refusal(rectangle(false), 0.0), ErrorKind::ZeroRoughness);
    EXPECT_EQ(refusal(rectangle(false), -0.01), ErrorKind::NegativeRoughness);
    EXPECT_EQ(refusal(rectangle(false), std::nullopt), ErrorKind::SurveyRoughnessMissing);
    EXPECT_EQ(refusal(rectangle(true), std::nullopt, true), ErrorKind::SurveyRoughnessNotUniform);
    EXPECT_EQ(refusal(rectangle(false), std::nullopt, true), ErrorKind::None);
    PointsFile overhang = rectangle(true);
    overhang.points[2].station = -1;
    try {
        surveyedGround(overhang, std::nullopt);
        ADD_FAILURE();
    } catch (const Failure& e) {
        EXPECT_EQ(e.kind(), ErrorKind::SurveyOverhang);
        EXPECT_EQ(e.detail(), "4");  // the line of the point
    }
    SurveyedGround g = surveyedGround(rectangle(false), 0.014);
    EXPECT_TRUE(g.uniformN);
    EXPECT_THROW(divideAtBanks(g, {1, 3}, "1,3"), Failure);
    EXPECT_THROW(banksFromText("1;2"), Failure);
    EXPECT_EQ(banksFromText(" +0.5 , 1.5\n").right, 1.5);
}

// Q = K sqrt(i) at the depth, i = (Q / K)^2, n = K1 sqrt(i) / Q with K1 the
// conveyance at n = 1; each case solved again gives the depth back.
TEST(SurveyedInverse, EachUnknownGivesTheDepthBack)
{
    const SurveyedGround g = surveyedGround(rectangle(false), 0.014);
    const double A = 2, P = 4, K = A * std::pow(A / P, 2.0 / 3) / 0.014;
    SectionCase c;
    c.Q = 5;
    c.i = 0.001;
    c.alpha = 1.05;
    const struct {
        Unknown what;
        double expected;
    } cases[] = {{Unknown::Discharge, K * std::sqrt(0.001)},
                 {Unknown::Slope, (5 / K) * (5 / K)},
                 {Unknown::Roughness, 0.014 * K * std::sqrt(0.001) / 5}};
    for (const auto& k : cases) {
        const SurveyedInverse r = solveSurveyedFor(g, true, k.what, 1, c);
        ASSERT_EQ(r.error, ErrorKind::None) << static_cast<int>(k.what);
        EXPECT_NEAR(r.value, k.expected, 1e-12 * k.expected);
        ASSERT_EQ(r.solution.normals.size(), 1u);
        EXPECT_NEAR(r.solution.h0(), 1, 1e-9);
    }
    EXPECT_EQ(solveSurveyedFor(g, true, Unknown::Discharge, 0, c).error, ErrorKind::DepthNotPositive);
    c.i = 0;
    EXPECT_EQ(solveSurveyedFor(g, true, Unknown::Roughness, 1, c).error, ErrorKind::FlatOrAdverseSlope);
    const SurveyedGround own = surveyedGround(rectangle(true), std::nullopt);
    EXPECT_EQ(solveSurveyedFor(own, true, Unknown::Roughness, 1, c).error, ErrorKind::SurveyRoughnessNotUniform);
}

// In US units the rectangle is in feet and n is the 1.486 formula's: the
// conveyance is 1.486 A R^(2/3) / n, the parts keep n as typed, and n
// solved for comes back as typed.
TEST(SurveyedInverse, UsUnitsTakeManningsFactorAndGiveNAsTyped)
{
    const SurveyedGround g = surveyedGround(rectangle(false), 0.014, false, US_UNITS);
    const auto section = sectionOf(g, true);
    EXPECT_EQ(&section->units(), &US_UNITS);
    EXPECT_EQ(section->parts().front().n, 0.014);
    const double A = 2, P = 4, K = 1.486 * A * std::pow(A / P, 2.0 / 3) / 0.014;
    EXPECT_NEAR(section->at(1).K, K, 1e-12 * K);
    SectionCase c;
    c.Q = K * std::sqrt(0.001);
    c.i = 0.001;
    c.g = US_UNITS.gravity;
    c.alpha = 1.05;
    const SurveyedInverse q = solveSurveyedFor(g, true, Unknown::Discharge, 1, c);
    ASSERT_EQ(q.error, ErrorKind::None);
    EXPECT_NEAR(q.value, c.Q, 1e-12 * c.Q);
    const SurveyedInverse n = solveSurveyedFor(g, true, Unknown::Roughness, 1, c);
    ASSERT_EQ(n.error, ErrorKind::None);
    EXPECT_NEAR(n.value, 0.014, 1e-15);
    EXPECT_EQ(n.section->parts().front().n, n.value);
    EXPECT_NEAR(n.solution.h0(), 1, 1e-9);
}

}  // namespace
}  // namespace velmora::io
