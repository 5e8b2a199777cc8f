#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "tests/support/channel.h"
#include "analysis/sections/section_solver.h"
#include "engine/solver.h"
#include "analysis/sections/specific_energy.h"
#include "analysis/sections/surveyed_section.h"

namespace velmora {
namespace {

using testing::Channel;
using testing::recordOf;

constexpr double G = 9.8;

std::vector<SurveyPoint> ground(std::initializer_list<std::pair<double, double>> xz, double n)
{
    std::vector<SurveyPoint> pts;
    for (auto [x, z] : xz) pts.push_back({x, z, n});
    return pts;
}

// A trapezoid of bottom width b and side slope m (m = 0: a rectangle),
// surveyed up to `height` above its bed at elevation `bed`.
std::vector<SurveyPoint> trapezoid(double b, double m, double height, double n, double bed = 0)
{
    return ground({{-b / 2 - m * height, bed + height}, {-b / 2, bed}, {b / 2, bed}, {b / 2 + m * height, bed + height}},
                  n);
}

// Surveyed tall enough, a trapezoid or rectangle gives the calculator's
// depths; surveyed too low, the rectangle's walls go on upwards and so it
// still does.
TEST(SurveyedSection, SixShapeResults)
{
    struct Case {
        Channel c;
        double height;  // surveyed above the bed
        double bed;     // elevation of the bed
        bool walls;     // the water rises above the surveyed ends
    };
    const Case cases[] = {
        {{1, 10, 0.014, 2, 0.001}, 6, 0, false},
        {{1, 10, 0.014, 2, 0.001}, 0.3, 0, true},
        {{1, 0.05, 0.02, 0.5, 0.02}, 1, 312.5, false},
        {{2, 10, 0.014, 2, 0.001, 1.5}, 5, 0, false},
        {{2, 150, 0.03, 20, 0.0004, 2}, 8, 1041.37, false},
        {{2, 1, 0.025, 1, 0.01, 0.5}, 2, -3, false},
    };
    for (const Case& k : cases) {
        CalcState s = recordOf(k.c);
        ASSERT_EQ(mmx(s), ErrorKind::None);
        const SurveyedSection section(trapezoid(s.F, s.m, k.height, s.n, k.bed), std::nullopt, true);
        EXPECT_FALSE(section.divided());
        EXPECT_EQ(section.datum(), k.bed);
        const auto minima = energyMinima(section, s.Q, G, s.alpha);
        const auto h0 = normalDepths(section, s.Q, s.i);
        ASSERT_EQ(minima.size(), 1u) << k.c.code;
        ASSERT_EQ(h0.size(), 1u) << k.c.code;
        EXPECT_NEAR(minima[0].depth, s.hk, 1e-6) << k.c.code;
        EXPECT_NEAR(h0[0], s.h0, 1e-6) << k.c.code;
        EXPECT_EQ(minima[0].alpha, s.alpha);
        EXPECT_EQ(section.leftWallWet(h0[0]) && section.rightWallWet(h0[0]), k.walls);
        EXPECT_NEAR(energyFroudeNumber(section, minima[0].depth, s.Q, G, s.alpha), 1, 1e-9);
        const double ik = s.Q * s.Q / std::pow(section.at(minima[0].depth).K, 2);
        // the calculator takes ik from the elements one Newton step before hk
        EXPECT_NEAR(ik, s.ik, 1e-4 * s.ik);
    }
}

// A segment that rises by next to nothing is level: a rise below the normal
// numbers (whose dx/dz would overflow) leaves the walled rectangle it is, and
// a bottom tilted by rounding leaves the banks' widths as they are.
TEST(SurveyedSection, NearlyLevelSegments)
{
    CalcState s = recordOf({1, 1, 0.03, 2, 0.001});
    ASSERT_EQ(mmx(s), ErrorKind::None);
    for (double rise : {1e-300, 1e-310, 5e-324}) {
        for (const auto& pts : {ground({{0, rise}, {1, 0}, {2, rise}}, 0.03), ground({{0, 0}, {1, -rise}, {2, 0}}, 0.03)}) {
            const SurveyedSection section(pts, std::nullopt, true);
            const SectionElements e = section.at(1);
            EXPECT_NEAR(e.A, 2, 1e-12) << rise;
            EXPECT_NEAR(e.chi, 4, 1e-12) << rise;
            const auto minima = energyMinima(section, s.Q, G, s.alpha);
            const auto h0 = normalDepths(section, s.Q, s.i);
            ASSERT_EQ(minima.size(), 1u) << rise;
            ASSERT_EQ(h0.size(), 1u) << rise;
            EXPECT_NEAR(minima[0].depth, s.hk, 1e-6) << rise;
            EXPECT_NEAR(h0[0], s.h0, 1e-6) << rise;
        }
    }
    // banks of side slope 1 on a bottom 10 m wide that rises 1e-15 m
    const SurveyedSection tilted(ground({{-2, 2}, {0, 0}, {10, 1e-15}, {12, 2}}, 0.03), std::nullopt, true);
    for (double h : {0.5, 1.0, 1.5}) {
        const SectionElements e = tilted.at(h);
        EXPECT_NEAR(e.B, 10 + 2 * h, 1e-12) << h;
        EXPECT_NEAR(e.A, 10 * h + h * h, 1e-12) << h;
        EXPECT_NEAR(e.chi, 10 + 2 * std::sqrt(2.0) * h, 1e-12) << h;
    }
}

// Above the surveyed ends the section goes on between vertical walls: the
// width stays, the walls add to the wetted perimeter.
TEST(SurveyedSection, VerticalWallExtension)
{
    // a V of side slope 2 surveyed to 1 m on the left and 0.5 m on the right
    const SurveyedSection v(ground({{-2, 1}, {0, 0}, {1, 0.5}}, 0.03), std::nullopt, true);
    EXPECT_FALSE(v.leftWallWet(0.9));
    EXPECT_TRUE(v.rightWallWet(0.6));
    const double h = 1.5;
    const SectionElements e = v.at(h);
    // 1 m2 and 0.25 m2 of the V to the ends' levels, then 3 m wide from 0.5 to 1 m
    // and from there on also on the left: A = 0.25 + 1.5 * 0.5 + 3 * 0.5
    EXPECT_NEAR(e.A, 0.25 + 1.5 * 0.5 * 2 + 3 * 0.5, 1e-12);
    EXPECT_NEAR(e.B, 3, 1e-12);
    EXPECT_NEAR(e.dB, 0, 1e-12);
    EXPECT_NEAR(e.chi, std::hypot(2, 1) + std::hypot(1, 0.5) + (h - 1) + (h - 0.5), 1e-12);
    EXPECT_TRUE(v.leftWallWet(h));
    EXPECT_TRUE(v.rightWallWet(h));
}

// A straightforward evaluation of a surveyed section at a level, part by
// part, segment by segment: the reference the tabulated one is checked by.
struct DirectPart {
    double A = 0, P = 0, B = 0, K = 0;
};

std::vector<DirectPart> direct(const std::vector<SurveyPoint>& pts, const std::vector<double>& cuts, double level)
{
    std::vector<DirectPart> parts(cuts.size() + 1);
    const auto partOf = [&](double x) {
        std::size_t j = 0;
        while (j < cuts.size() && x > cuts[j]) ++j;
        return j;
    };
    for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
        // split the segment at the cuts, then clip each piece at the level
        std::vector<double> xs{pts[s].station};
        for (double c : cuts)
            if (c > pts[s].station && c < pts[s + 1].station) xs.push_back(c);
        xs.push_back(pts[s + 1].station);
        const auto zAt = [&](double x) {
            const double dx = pts[s + 1].station - pts[s].station;
            return dx == 0 ? pts[s].elevation
                           : pts[s].elevation + (x - pts[s].station) / dx * (pts[s + 1].elevation - pts[s].elevation);
        };
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            double x1 = xs[k], x2 = xs[k + 1], z1 = zAt(x1), z2 = zAt(x2);
            if (pts[s].station == pts[s + 1].station) z1 = pts[s].elevation, z2 = pts[s + 1].elevation;
            DirectPart& p = parts[partOf(pts[s].station == pts[s + 1].station ? x1 : (x1 + x2) / 2)];
            const double d1 = level - z1, d2 = level - z2;
            if (d1 <= 0 && d2 <= 0) continue;
            if (d1 >= 0 && d2 >= 0) {
                p.A += (x2 - x1) * (d1 + d2) / 2;
                p.P += std::hypot(x2 - x1, z2 - z1);
                p.B += x2 - x1;
                continue;
            }
            const double t = d1 / (d1 - d2);  // where the level cuts the segment
            const double wet = d1 > 0 ? t : 1 - t, depth = d1 > 0 ? d1 : d2;
            p.A += wet * (x2 - x1) * depth / 2;
            p.P += wet * std::hypot(x2 - x1, z2 - z1);
            p.B += wet * (x2 - x1);
        }
    }
    parts.front().P += std::max(0.0, level - pts.front().elevation);
    parts.back().P += std::max(0.0, level - pts.back().elevation);
    return parts;
}

// A river surveyed at 200 points, with pools, a wall and level stretches;
// n changes twice and the banks cut it twice more.
std::vector<SurveyPoint> river()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(0.2, 3), bump(-0.4, 0.4);
    std::vector<SurveyPoint> pts;
    double x = 0;
    for (int k = 0; k < 200; ++k) {
        const double u = (k - 100) / 100.0;
        double z = 100 + 4 * u * u + (std::abs(u) < 0.3 ? -2 : 0) + bump(random);
        if (k % 17 == 5 && !pts.empty()) z = pts.back().elevation;   // level stretch
        if (k % 31 == 9) x = pts.back().station;  // a wall: one station twice
        pts.push_back({x, z, std::abs(u) < 0.35 ? 0.03 : 0.06});
        x += step(random);
    }
    return pts;
}

TEST(SurveyedSection, TabulatedElementsEqualADirectEvaluation)
{
    const std::vector<SurveyPoint> pts = river();
    ASSERT_TRUE(checkSurvey(pts).ok());
    const BankStations banks{pts[40].station + 0.37, pts[160].station - 0.21};
    const SurveyedSection section(pts, banks, true);
    std::vector<double> cuts{banks.left, banks.right};
    for (std::size_t k = 1; k + 1 < pts.size(); ++k)
        if (pts[k].n != pts[k - 1].n) cuts.push_back(pts[k].station);
    std::sort(cuts.begin(), cuts.end());
    ASSERT_EQ(section.parts().size(), cuts.size() + 1);

    for (double h = 0.05; h < 9; h += 0.173) {
        const std::vector<DirectPart> parts = direct(pts, cuts, section.datum() + h);
        double A = 0, P = 0, B = 0, K = 0, S = 0;
        for (std::size_t j = 0; j < parts.size(); ++j) {
            const DirectPart& p = parts[j];
            A += p.A, P += p.P, B += p.B;
            if (p.A <= 0) continue;
            const double kj = p.A * std::pow(p.A / p.P, 2.0 / 3) / section.parts()[j].n;
            K += kj;
            S += kj * kj * kj / (p.A * p.A);
        }
        const EnergyElements x = section.energyAt(h, 1.05);
        EXPECT_NEAR(x.e.A, A, 1e-9 * A) << h;
        EXPECT_NEAR(x.e.chi, P, 1e-9 * P) << h;
        EXPECT_NEAR(x.e.B, B, 1e-9 * B) << h;
        EXPECT_NEAR(x.e.K, K, 1e-9 * K) << h;
        EXPECT_NEAR(x.alpha, S * A * A / (K * K * K), 1e-9) << h;
        // the derivative of alpha against a central difference
        const double d = 1e-6;
        const double slope = (section.energyCoefficient(h + d, 1.05) - section.energyCoefficient(h - d, 1.05)) / (2 * d);
        EXPECT_NEAR(x.dAlpha, slope, 1e-5 * (1 + std::fabs(slope))) << h;
    }
}

// Main channel 20 m wide and 3 m deep (n 0.03), with floodplains of 200 m on
// each side (n 0.08), banks at the channel's edges. The energy computed here
// from closed forms of the parts' areas and perimeters, on a fine grid, is the
// independent check of the search.
struct Compound {
    double b = 20, depth = 3, plain = 200, nc = 0.03, nf = 0.08;

    std::vector<SurveyPoint> points() const
    {
        std::vector<SurveyPoint> pts{{-b / 2 - plain, depth + 1, nf},
                                     {-b / 2 - plain, depth, nf},
                                     {-b / 2, depth, nc},
                                     {-b / 2, 0, nc},
                                     {b / 2, 0, nc},
                                     {b / 2, depth, nf},
                                     {b / 2 + plain, depth, nf},
                                     {b / 2 + plain, depth + 1, nf}};
        return pts;
    }

    // E by hand: the channel a rectangle (its walls wetted below the plains),
    // each plain a rectangle of water over level ground.
    double energy(double y, double Q) const
    {
        const double Ac = b * y, Pc = b + 2 * std::min(y, depth);
        const double Kc = Ac * std::pow(Ac / Pc, 2.0 / 3) / nc;
        double A = Ac, K = Kc, S = Kc * Kc * Kc / (Ac * Ac);
        if (y > depth) {
            const double Af = plain * (y - depth), Pf = plain + (y - depth);
            const double Kf = Af * std::pow(Af / Pf, 2.0 / 3) / nf;
            A += 2 * Af, K += 2 * Kf, S += 2 * Kf * Kf * Kf / (Af * Af);
        }
        const double alpha = S * A * A / (K * K * K);
        return y + alpha * Q * Q / (2 * G * A * A);
    }
};

TEST(SurveyedSection, CompoundChannelHasTwoCriticalDepths)
{
    const Compound c;
    const SurveyedSection section(c.points(), BankStations{-c.b / 2, c.b / 2}, true);
    ASSERT_TRUE(section.divided());
    const double Q = 250;
    const auto minima = energyMinima(section, Q, G, 1.05);
    ASSERT_EQ(minima.size(), 2u);
    EXPECT_LT(minima[0].depth, c.depth);
    EXPECT_GT(minima[1].depth, c.depth);

    // the grid's minima, refined by golden sections
    std::vector<double> grid;
    const double dy = 1e-3;
    for (double y = dy; y < 6; y += dy) {
        if (c.energy(y, Q) < c.energy(y - dy, Q) && c.energy(y, Q) < c.energy(y + dy, Q)) {
            double lo = y - dy, hi = y + dy;
            for (int k = 0; k < 80; ++k) {
                const double a = hi - 0.618 * (hi - lo), b = lo + 0.618 * (hi - lo);
                (c.energy(a, Q) < c.energy(b, Q) ? hi : lo) = c.energy(a, Q) < c.energy(b, Q) ? b : a;
            }
            grid.push_back((lo + hi) / 2);
        }
    }
    ASSERT_EQ(grid.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(minima[k].depth, grid[k], 1e-6);
        EXPECT_NEAR(minima[k].E, c.energy(grid[k], Q), 1e-9);
        EXPECT_NEAR(energyFroudeNumber(section, minima[k].depth, Q, G, 1.05), 1, 1e-6);
    }
    // the upper one, on the floodplains, has the least energy: it is the critical depth
    EXPECT_EQ(leastEnergy(minima), 1u);

    // One coefficient for the whole section: alpha Q^2 B = g A^3 in the
    // channel alone (A = b y) and again with the plains running
    // (A = 3b + B (y - 3), B = b + 2 plain). Between them dE/dh jumps from
    // positive to negative at bank-full, where the width jumps: the lower
    // minimum ends at that break and is easily passed over.
    const SurveyedSection plain(c.points(), BankStations{-c.b / 2, c.b / 2}, false);
    const auto single = energyMinima(plain, Q, G, 1.05);
    ASSERT_EQ(single.size(), 2u);
    const double B = c.b + 2 * c.plain, Aplains = std::cbrt(1.05 * Q * Q * B / G);
    EXPECT_NEAR(single[0].depth, std::cbrt(1.05 * Q * Q / (G * c.b * c.b)), 1e-9);
    EXPECT_NEAR(single[1].depth, c.depth + (Aplains - c.b * c.depth) / B, 1e-9);
    EXPECT_EQ(leastEnergy(single), 1u);
}

TEST(SurveyedSection, CentroidDepth)
{
    const SurveyedSection rect(trapezoid(2, 0, 1, 0.014), std::nullopt, true);
    EXPECT_NEAR(rect.centroidDepth(0.7), 0.35, 1e-12);
    EXPECT_NEAR(rect.centroidDepth(1.8), 0.9, 1e-12);  // above the survey, between the walls
    const double b = 2, m = 1.5, h = 0.8;
    const SurveyedSection trap(trapezoid(b, m, 3, 0.014), std::nullopt, true);
    EXPECT_NEAR(trap.centroidDepth(h), h * (b / 2 + m * h / 3) / (b + m * h), 1e-12);
}

TEST(SurveyedSection, RefusedPoints)
{
    const double nan = std::nan(""), inf = INFINITY;
    struct Case {
        const char* name;
        std::vector<SurveyPoint> points;
        ErrorKind kind;
        std::size_t point;
    };
    const Case cases[] = {
        {"two points", {{0, 1, 0.03}, {1, 0, 0.03}}, ErrorKind::SurveyTooFewPoints, 2},
        {"missing station", {{0, 1, 0.03}, {nan, 0, 0.03}, {2, 1, 0.03}}, ErrorKind::SurveyCoordinateMissing, 1},
        {"infinite elevation", {{0, 1, 0.03}, {1, 0, 0.03}, {2, -inf, 0.03}}, ErrorKind::SurveyCoordinateNotFinite, 2},
        {"overhang", {{0, 1, 0.03}, {1, 0, 0.03}, {0.5, 1, 0.03}}, ErrorKind::SurveyOverhang, 2},
        {"n missing", {{0, 1, 0.03}, {1, 0, nan}, {2, 1, 0.03}}, ErrorKind::SurveyRoughnessMissing, 1},
        {"n zero", {{0, 1, 0}, {1, 0, 0.03}, {2, 1, 0.03}}, ErrorKind::SurveyRoughnessNotPositive, 0},
        {"n negative", {{0, 1, 0.03}, {1, 0, -0.03}, {2, 1, 0.03}}, ErrorKind::SurveyRoughnessNotPositive, 1},
        {"n infinite", {{0, 1, 0.03}, {1, 0, inf}, {2, 1, 0.03}}, ErrorKind::SurveyRoughnessNotPositive, 1},
        {"all level", {{0, 1, 0.03}, {1, 1, 0.03}, {2, 1, 0.03}}, ErrorKind::SurveyNoLowPoint, 0},
        {"too many", std::vector<SurveyPoint>(MAX_SURVEY_POINTS + 1, {0, 0, 0.03}), ErrorKind::SurveyTooManyPoints,
         MAX_SURVEY_POINTS},
    };
    for (const Case& c : cases) {
        const SurveyProblem p = checkSurvey(c.points);
        EXPECT_EQ(errorKey(p.kind), errorKey(c.kind)) << c.name;
        EXPECT_EQ(p.point, c.point) << c.name;
    }
    // n on the last point is not used; a wall (one station twice) is no overhang
    EXPECT_TRUE(checkSurvey({{0, 1, 0.03}, {0, 0, 0.03}, {2, 0, 0.03}, {2, 1, nan}}).ok());

    const std::vector<SurveyPoint> v{{0, 1, 0.03}, {1, 0, 0.03}, {2, 1, 0.03}};
    EXPECT_TRUE(banksFit(v, {0, 2}));
    EXPECT_TRUE(banksFit(v, {0.5, 1.5}));
    EXPECT_FALSE(banksFit(v, {-0.1, 1}));
    EXPECT_FALSE(banksFit(v, {1, 2.1}));
    EXPECT_FALSE(banksFit(v, {1.5, 0.5}));
    EXPECT_FALSE(banksFit(v, {1, 1}));
}

}  // namespace
}  // namespace velmora
