// The converged depths: against closed forms where a shape has one, against
// their own equations evaluated in extended precision with the geometry
// written out again here, against the classic method to its tolerance, the
// refusals, and the array form against the single one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "tests/support/channel.h"
#include "analysis/channel/channel_model.h"
#include "analysis/channel/converged.h"
#include "analysis/channel/inverse.h"
#include "engine/sections.h"
#include "engine/solver.h"

namespace velmora {
namespace {

using testing::Channel;
using testing::recordOf;

constexpr double EPS = std::numeric_limits<double>::epsilon();

CalcState solved(const Channel& c, Geometry geometry = Geometry::Classic, double alpha = DEFAULT_ALPHA)
{
    CalcState s = recordOf(c);
    s.alpha = alpha;
    EXPECT_EQ(solveConverged(s, geometry), ErrorKind::None) << "section " << c.code << " Q=" << c.Q;
    return s;
}

TEST(Converged, RectangleCriticalDepthIsTheCubeRootOfUnitDischarge)
{
    for (const auto& [Q, F, alpha] : {std::tuple{10.0, 2.0, 1.05}, {0.004, 0.3, 1.0}, {480.0, 25.0, 1.1}}) {
        const CalcState s = solved({1, Q, 0.014, F, 0.001}, Geometry::Classic, alpha);
        const double q = Q / F;
        EXPECT_NEAR(s.hk, std::cbrt(alpha * q * q / GRAVITY), 4 * EPS * s.hk) << Q;
    }
}

TEST(Converged, TriangleCriticalDepthInClosedForm)
{
    // m h^2 cubed = alpha Q^2 2 m h / g
    for (const auto& [Q, m] : {std::pair{1.0, 1.5}, {0.02, 0.5}, {300.0, 3.0}}) {
        const CalcState s = solved({3, Q, 0.014, 0, 0.001, m});
        EXPECT_NEAR(s.hk, std::pow(2 * DEFAULT_ALPHA * Q * Q / (GRAVITY * m * m), 0.2), 4 * EPS * s.hk) << Q;
    }
}

TEST(Converged, ParabolaCriticalDepthInClosedFormInBothGeometries)
{
    // A = 4/3 h sqrt(h/F), B = 2 sqrt(h/F): A^3 / B = 32 h^4 / (27 F)
    for (const Geometry geometry : {Geometry::Classic, Geometry::Exact})
        for (const auto& [Q, F] : {std::pair{2.0, 1.0}, {0.05, 3.0}, {40.0, 0.2}}) {
            const CalcState s = solved({4, Q, 0.014, F, 0}, geometry);  // a flat bed: hk alone
            const double hk = std::pow(27 * DEFAULT_ALPHA * Q * Q * F / (32 * GRAVITY), 0.25);
            EXPECT_NEAR(s.hk, hk, 4 * EPS * hk) << Q;
        }
}

TEST(Converged, RectangleNormalDepthSatisfiesItsFixedPointAndTheWideLimit)
{
    // K n = F h (F h / (F + 2 h))^(2/3) gives h = (q n / sqrt(i))^(3/5) (1 + 2 h / F)^(2/5),
    // which tends to the wide-channel depth (q n / sqrt(i))^(3/5) as F grows
    for (double F : {1.0, 10.0, 1e3, 1e6}) {
        const double q = 2.5, n = 0.02, i = 0.0004;
        const CalcState s = solved({1, q * F, n, F, i});
        const double wide = std::pow(q * n / std::sqrt(i), 0.6);
        EXPECT_NEAR(s.h0, wide * std::pow(1 + 2 * s.h0 / F, 0.4), 4 * EPS * s.h0) << F;
        // to first order in h / F: h = wide (1 + 0.8 wide / F)
        if (F >= 1e3) {
            EXPECT_NEAR(s.h0 / wide - 1, 0.8 * wide / F, 0.01 * 0.8 * wide / F + 8 * EPS) << F;
        }
    }
}

// A pipe flowing full carries Q = pi r^2 (r/2)^(2/3) sqrt(i) / n; part full
// it carries as much at about 0.81 of its diameter, and at most about 1.076
// times as much, at 0.938 of its diameter.
TEST(Converged, PipeCarriesItsFullFlowBelowTheCrown)
{
    const double r = 0.6, n = 0.013, i = 0.002;
    const double full = std::numbers::pi * r * r * std::cbrt(r * r / 4) * std::sqrt(i) / n;
    const CalcState s = solved({6, full, n, r, i}, Geometry::Exact);
    EXPECT_GT(s.h0 / (2 * r), 0.80);
    EXPECT_LT(s.h0 / (2 * r), 0.83);
    EXPECT_GT(solved({6, 1.07 * full, n, r, i}, Geometry::Exact).h0 / (2 * r), 0.9);

    CalcState over = recordOf({6, 1.08 * full, n, r, i});
    EXPECT_EQ(solveConverged(over, Geometry::Exact), ErrorKind::PipeOverCapacity);
}

// The geometry written out again, in extended precision: area, width and
// wetted perimeter at depth h, the classic formulas with the calculator's
// pis or the exact ones.
struct Extended {
    long double A, B, chi;
};

Extended extended(const CalcState& s, Geometry geometry, long double h)
{
    const bool exact = geometry == Geometry::Exact;
    const long double F = s.F, m = s.m, pi = std::numbers::pi_v<long double>;
    switch (sectionKindOf(s)) {
    case SectionKind::Trapezoid: return {h * (F + m * h), F + 2 * m * h, F + 2 * h * std::sqrt(1 + m * m)};
    case SectionKind::Triangle: return {m * h * h, 2 * m * h, 2 * h * std::sqrt(1 + m * m)};
    case SectionKind::Parabola: {
        const long double B = 2 * std::sqrt(h / F), u = F * h, t = 2 * std::sqrt(u);
        const long double chi = exact ? (t * std::sqrt(1 + t * t) + std::asinh(t)) / (2 * F)
                                      : B * (1 + 2 * u / 3 - 0.4L * u * u);
        return {2 * B * h / 3, B, chi};
    }
    case SectionKind::Circle:
    case SectionKind::UShape: {
        const long double pi5 = exact ? pi : PI_5, pi9 = exact ? pi : PI_9, pi11 = exact ? pi : PI_11;
        if (sectionKindOf(s) == SectionKind::UShape) {
            const long double half = s.theta0 / 2.0L;
            const long double top = (1 - std::cos(half * pi11 / 180)) * F;
            const long double width = 2 * F * std::sin(half * pi9 / 180);
            if (h >= top) {
                const long double A0 = exact ? F * F / 2 * (2 * half * pi / 180 - std::sin(2 * half * pi / 180))
                                             : s.theta0 / 360.0L * pi5 * F * F - (F - top) * width / 2;
                return {A0 + (h - top) * width, width, s.theta0 / 360.0L * 2 * pi5 * F + 2 * (h - top)};
            }
        }
        const long double theta = 2 * std::acos(1 - h / F);  // the wetted angle in radians
        return {F * F / 2 * (pi5 / pi9 * theta - std::sin(theta)), 2 * std::sqrt(h * (2 * F - h)),
                pi5 / pi9 * F * theta};
    }
    case SectionKind::Rectangle: break;
    }
    return {F * h, F, F + 2 * h};
}

// How far, in units in the last place of the depth, h lies from the root of
// the equation whose left side is value(h) and right side target: the
// residual's relative size over the value's growth d ln(value) / d ln(h).
template <class Value>
double ulpsFromRoot(Value value, long double target, double h)
{
    const long double at = value(h), step = 1e-7L;
    const long double growth = (std::log(value(h * (1 + step))) - std::log(at)) / step;
    return static_cast<double>(std::fabs(at - target) / target / std::fabs(growth) / EPS);
}

// A realistic channel of each section, sized for its discharge as a designer
// would size it.
CalcState randomChannel(int code, std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const auto logUniform = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit(rng)); };
    CalcState s = recordOf({static_cast<double>(code), logUniform(0.003, 500), 0.011 + 0.024 * unit(rng), 0,
                            logUniform(1e-5, 0.05)});
    s.alpha = unit(rng) < 0.5 ? DEFAULT_ALPHA : 1 + 0.1 * unit(rng);
    const double width = std::clamp((0.6 + 1.9 * unit(rng)) * std::pow(s.Q, 0.4), 0.2, 40.0);
    switch (code) {
    case 1: s.F = width; break;
    case 2: s.F = width, s.m = 0.5 + 2.5 * unit(rng); break;
    case 3: s.m = 0.5 + 2.5 * unit(rng); break;
    case 4: s.F = 1 / (std::clamp(0.5 * std::pow(s.Q, 0.35), 0.1, 8.0) * (1 + 3 * unit(rng))); break;
    case 5: s.F = width / 2, s.theta0 = unit(rng) < 0.5 ? 180 : 60 + 120 * unit(rng); break;
    case 6: {  // a pipe 1.1 to 1.8 times the diameter that would run full
        const double full = std::pow(s.Q * s.n * std::pow(4.0, 5.0 / 3) / (std::numbers::pi * std::sqrt(s.i)), 0.375);
        s.F = full * (1.1 + 0.7 * unit(rng)) / 2;
        break;
    }
    }
    return s;
}

TEST(Converged, EveryDepthIsTheRootOfItsEquationToAFewUlps)
{
    std::mt19937_64 rng(20240611);
    for (const Geometry geometry : {Geometry::Classic, Geometry::Exact})
        for (int code = 1; code <= 6; ++code) {
            int solvedCount = 0;
            for (int k = 0; k < 600; ++k) {
                const CalcState input = randomChannel(code, rng);
                CalcState s = input;
                const ErrorKind e = solveConverged(s, geometry);
                if (e == ErrorKind::SeriesOutOfRange && code == 4 && geometry == Geometry::Classic) continue;
                ASSERT_EQ(e, ErrorKind::None) << "section " << code << " Q=" << input.Q << " F=" << input.F;
                ++solvedCount;
                const auto conveyance = [&](long double h) {
                    const Extended x = extended(s, geometry, h);
                    return x.A * std::cbrt(x.A * x.A / (x.chi * x.chi)) / s.n;
                };
                const auto demand = [&](long double h) {
                    const Extended x = extended(s, geometry, h);
                    return x.A * x.A * x.A / x.B;
                };
                const long double alphaQ2 = static_cast<long double>(s.alpha) * s.Q * s.Q;
                EXPECT_LE(ulpsFromRoot(demand, alphaQ2 / s.g, s.hk), 8) << "hk, section " << code << " Q=" << s.Q;
                EXPECT_LE(ulpsFromRoot(conveyance, s.Q / std::sqrt(static_cast<long double>(s.i)), s.h0), 8)
                    << "h0, section " << code << " Q=" << s.Q;
                const long double K = conveyance(s.hk), ik = s.Q / K * (s.Q / K);
                EXPECT_LE(std::fabs(s.ik - ik) / ik, 32 * EPS) << "ik, section " << code << " Q=" << s.Q;
            }
            EXPECT_GT(solvedCount, 400) << code;
        }
}

TEST(Converged, AgreesWithTheClassicMethodToItsTolerance)
{
    std::mt19937_64 rng(7);
    for (int code = 1; code <= 6; ++code)
        for (int k = 0; k < 500; ++k) {
            CalcState classic = randomChannel(code, rng), converged = classic;
            const ErrorKind e = mmx(classic);
            ASSERT_EQ(solveConverged(converged, Geometry::Classic), e) << "section " << code << " Q=" << classic.Q;
            if (e != ErrorKind::None) continue;
            // the classic iterations stop once a step is below 1e-5 m; the
            // error left is of the order of that last step
            EXPECT_NEAR(converged.hk, classic.hk, 3 * TOLERANCE) << code;
            EXPECT_NEAR(converged.h0, classic.h0, 3 * TOLERANCE) << code;
            // the classic critical slope is taken one Newton step before hk
            EXPECT_NEAR(converged.ik, classic.ik, 1e-3 * classic.ik) << code;
        }
}

TEST(Converged, RefusesWhatTheClassicMethodRefuses)
{
    const double pipeFull = std::numbers::pi * 0.25 * std::cbrt(0.25 / 4) * std::sqrt(0.001) / 0.013;
    const struct {
        Channel channel;
        ErrorKind expected;
    } cases[] = {
        {{2, 0, 0.014, 2, 0.001, 1.5}, ErrorKind::ZeroDischarge},
        {{2, 10, 0, 2, 0.001, 1.5}, ErrorKind::ZeroRoughness},
        {{2, -10, 0.014, 2, 0.001, 1.5}, ErrorKind::NegativeDischarge},
        {{2, -10, 0.014, 2, 0, 1.5}, ErrorKind::NegativeDischarge},
        {{2, 10, -0.014, 2, 0.001, 1.5}, ErrorKind::NegativeRoughness},
        {{1, 10, 0.014, 0, 0.001}, ErrorKind::MissingSectionParameter},
        {{3, 10, 0.014, 2, 0.001, 0}, ErrorKind::MissingSideSlope},
        {{5, 1, 0.014, 1, 0.001, 0, 0}, ErrorKind::MissingArcAngle},
        {{6, 1.1 * pipeFull, 0.013, 0.5, 0.001}, ErrorKind::PipeOverCapacity},
        {{6, 1000, 0.013, 0.5, 0.001}, ErrorKind::PipeOverCapacity},  // critical at the crown
        {{4, 1, 0.025, 2, 0.0005}, ErrorKind::SeriesOutOfRange},       // h0 above F h = 1.366
        {{4, 50, 0.014, 2, 0.01}, ErrorKind::SeriesOutOfRange},        // hk above it
        {{2, std::numeric_limits<double>::infinity(), 0.014, 2, 0.001, 1.5}, ErrorKind::NumberTooLarge},
    };
    for (const auto& c : cases) {
        CalcState s = recordOf(c.channel);
        s.hk = s.ik = s.h0 = 7;
        EXPECT_EQ(solveConverged(s, Geometry::Classic), c.expected) << "section " << c.channel.code << " Q=" << c.channel.Q;
        EXPECT_EQ(s.hk, 7);  // an error leaves the results as they were
        EXPECT_EQ(s.h0, 7);
        CalcState classic = recordOf(c.channel);
        if (c.channel.Q >= 0 && c.channel.n >= 0) {
            EXPECT_EQ(mmx(classic), c.expected) << c.channel.code;
        }
    }
    // the exact circle refuses the same pipe; the exact parabola has no series to leave
    CalcState pipe = recordOf({6, 1.1 * pipeFull, 0.013, 0.5, 0.001});
    EXPECT_EQ(solveConverged(pipe, Geometry::Exact), ErrorKind::PipeOverCapacity);
}

TEST(Converged, FlatOrAdverseBedHasCriticalDepthAndNoNormalDepth)
{
    for (double i : {0.0, -0.002}) {
        CalcState s = recordOf({2, 10, 0.014, 2, i, 1.5});
        ASSERT_EQ(solveConverged(s, Geometry::Classic), ErrorKind::None);
        EXPECT_EQ(s.h0, NORMAL_DEPTH_NONE);
        EXPECT_DOUBLE_EQ(s.hk, solved({2, 10, 0.014, 2, 0.001, 1.5}).hk);
    }
}

// Below a U section's arc top, the arc; above, the walls; on an arc of a
// hundredth of a degree the classic arc formulas give no area, and the
// depths are the walls', as the classic method has them.
TEST(Converged, USectionOnTheArcOnTheWallsAndOnAVanishingArc)
{
    const CalcState onArc = solved({5, 0.05, 0.014, 1, 0.001, 0, 180});
    EXPECT_LT(onArc.h0, 1.0);
    const CalcState onWalls = solved({5, 10, 0.014, 1, 0.001, 0, 180});
    EXPECT_GT(onWalls.h0, 1.0);
    for (const Channel& c : {Channel{5, 0.05, 0.014, 1, 0.001, 0, 180}, Channel{5, 10, 0.014, 1, 0.001, 0, 180},
                             Channel{5, 0.2, 0.014, 0.5, 0.001, 0, 0.01}}) {
        CalcState classic = recordOf(c);
        ASSERT_EQ(mmx(classic), ErrorKind::None);
        EXPECT_NEAR(solved(c).h0, classic.h0, 3 * TOLERANCE * std::max(1.0, classic.h0)) << c.theta0;
    }
}

TEST(Converged, ArraysGiveTheSingleAnswersBitForBit)
{
    // runs of one section, which the array form searches side by side, then
    // mixed sections, errors among them
    std::mt19937_64 rng(3);
    std::vector<CalcState> records;
    for (int code = 1; code <= 6; ++code)
        for (int k = 0; k < 9; ++k) records.push_back(randomChannel(code, rng));
    for (int k = 0; k < 30; ++k) records.push_back(randomChannel(1 + k % 6, rng));
    records[3].Q = 0;
    records[20].i = 0;
    records[41].F = -1;
    for (const Geometry geometry : {Geometry::Classic, Geometry::Exact}) {
        std::vector<CalcState> many = records;
        std::vector<ErrorKind> errors(many.size());
        solveConverged(std::span(many), std::span(errors), geometry);
        for (std::size_t k = 0; k < records.size(); ++k) {
            CalcState one = records[k];
            EXPECT_EQ(errors[k], solveConverged(one, geometry)) << k;
            EXPECT_EQ(std::memcmp(&one, &many[k], sizeof one), 0) << k;
        }
    }
}

TEST(Converged, InverseAnswersGiveTheDepthBack)
{
    const struct {
        Channel channel;
        Geometry geometry;
        Unknown what;
    } cases[] = {
        {{2, 0, 0.014, 2, 0.001, 1.5}, Geometry::Classic, Unknown::Discharge},
        {{2, 10, 0.014, 2, 0, 1.5}, Geometry::Classic, Unknown::Slope},
        {{2, 10, 0, 2, 0.001, 1.5}, Geometry::Classic, Unknown::Roughness},
        {{2, 10, 0.014, 0, 0.001, 1.5}, Geometry::Classic, Unknown::SectionParameter},
        {{6, 0, 0.013, 0.6, 0.002}, Geometry::Exact, Unknown::Discharge},
        {{5, 2, 0, 1, 0.001, 0, 150}, Geometry::Exact, Unknown::Roughness},
        {{4, 0, 0.02, 0.4, 0.001}, Geometry::Exact, Unknown::Discharge},
    };
    for (const auto& c : cases) {
        const double depth = 0.9;
        const InverseResult r = solveForNormalDepthConverged(recordOf(c.channel), c.geometry, c.what, depth);
        ASSERT_TRUE(r.ok()) << "section " << c.channel.code << " unknown " << static_cast<int>(c.what);
        CalcState again = recordOf(c.channel);
        unknownField(again, c.what) = r.value;
        ASSERT_EQ(solveConverged(again, c.geometry), ErrorKind::None);
        EXPECT_NEAR(again.h0, depth, 1e-12 * depth) << c.channel.code;
        EXPECT_EQ(again.hk, r.solved.hk);
    }
    // above a pipe's depth of greatest discharge no discharge gives the depth
    const InverseResult high = solveForNormalDepthConverged(recordOf({6, 0, 0.013, 0.6, 0.002}), Geometry::Exact,
                                                            Unknown::Discharge, 0.95 * 1.2);
    EXPECT_EQ(high.error, ErrorKind::DepthAboveCapacity);
}

TEST(Converged, RatingTableRowsAreTheConvergedDepths)
{
    Model model;
    model.method = Method::Converged;
    const CalcState channel = recordOf({2, 0, 0.014, 2, 0.001, 1.5});
    const std::vector<RatingRow> rows = ratingTable(channel, model, false, 0, 20, 4);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].error, ErrorKind::ZeroDischarge);
    for (std::size_t k = 1; k < rows.size(); ++k) {
        CalcState s = channel;
        s.Q = rows[k].Q;
        applyModel(model, s);
        ASSERT_EQ(solveConverged(s, Geometry::Classic), ErrorKind::None);
        EXPECT_EQ(rows[k].h0, s.h0);
        EXPECT_EQ(rows[k].hk, s.hk);
    }
    const std::vector<RatingRow> byDepth = ratingTable(channel, model, true, 0.5, 2, 3);
    for (const RatingRow& row : byDepth) {
        ASSERT_TRUE(row.ok());
        CalcState s = channel;
        s.Q = row.Q;
        applyModel(model, s);
        ASSERT_EQ(solveConverged(s, Geometry::Classic), ErrorKind::None);
        EXPECT_NEAR(s.h0, row.h0, 1e-12 * row.h0);
    }
}

}  // namespace
}  // namespace velmora
