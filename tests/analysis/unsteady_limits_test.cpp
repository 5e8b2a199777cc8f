// The unsteady solver held at a constant inflow and a downstream control
// settles on the steady flow that the steady computations give: the
// prismatic profile, the surveyed reach, and the closed-form subcritical
// flow over a frictionless bump. Each run settles in well under a second.
//
// The tolerances come from the grid: each comparison is made on two grids,
// the finer of half the cell length, and the finer must be within its bound
// and closer than the coarser by at least the first order's factor of
// two, give or take (a settled state that had not converged, or a source
// term that missed the steady balance, would not shrink so). First order
// is what the held foot allows: the depth or level there is imposed
// through the Riemann solver, not set in the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analysis/profiles/profile.h"
#include "analysis/reach/reach.h"
#include "analysis/reach/reach_section.h"
#include "analysis/unsteady/unsteady.h"

namespace velmora {
namespace {

constexpr double G = 9.81;

// A root of f between a and b, where f changes sign, by bisection.
double bisect(const std::function<double(double)>& f, double a, double b)
{
    double fa = f(a);
    for (int k = 0; k < 200 && b - a > 1e-14 * (1 + std::fabs(a)); ++k) {
        const double m = (a + b) / 2, fm = f(m);
        if ((fm < 0) == (fa < 0)) a = m, fa = fm;
        else b = m;
    }
    return (a + b) / 2;
}

// The depth of cell centres interpolated linearly at x (held beyond the
// first and last centre).
double depthAt(const UnsteadyResult& r, const UnsteadyProfile& p, double x)
{
    const std::size_t n = r.x.size();
    if (x <= r.x.front()) return p.h.front();
    if (x >= r.x.back()) return p.h.back();
    const std::size_t k = static_cast<std::size_t>(std::upper_bound(r.x.begin(), r.x.end(), x) - r.x.begin()) - 1;
    const double w = (x - r.x[k]) / (r.x[std::min(k + 1, n - 1)] - r.x[k]);
    return (1 - w) * p.h[k] + w * p.h[k + 1];
}

// The settled state of the input: its depths and discharges as a profile.
UnsteadyResult settled(UnsteadyInput in, double Q)
{
    EXPECT_TRUE(settleSteady(in, Q));
    in.duration = 0;
    in.outputTimes = {0};
    return runUnsteady(in);
}

ReachGeometry rectangleGeometry(double width, double z, double n)
{
    ReachGeometry g;
    g.points = {{0, z + 10, n}, {0, z, n}, {width, z, n}, {width, z + 10, n}};
    return g;
}

// An M1 backwater curve in a rectangle 5 m wide, n 0.02, bed slope 0.002,
// 10 m3/s (normal depth 0.94 m, critical 0.74 m) held at 1.5 m at the
// foot of a 1,000 m reach: the profile is integrated to 1e-6 m, so what is
// left between the two is the unsteady grid's error.
TEST(UnsteadyLimits, PrismaticChannelSettlesOnTheBackwaterProfile)
{
    const double B = 5, n = 0.02, S = 0.002, Q = 10, L = 1000, foot = 1.5;
    const ReachSection section(rectangleGeometry(B, 0, n));
    ProfileInput pin;
    pin.Q = Q, pin.i = S, pin.g = G, pin.alpha = 1, pin.length = L;
    const ChannelDepths d = channelDepths(section, Q, S, G, 1);
    pin.hk = d.hk, pin.h0 = d.h0, pin.ik = d.ik;
    pin.downstreamDepth = foot;
    const WaterProfile profile = computeProfile(section, pin);
    ASSERT_TRUE(profile.ok());

    double errors[2];
    for (int grid = 0; grid < 2; ++grid) {
        const std::size_t cells = grid == 0 ? 50 : 100;
        UnsteadyInput in;
        in.g = G;
        in.geometry = UnsteadyGeometry::prismatic(SectionTable::rectangle(B, n), L, S, cells);
        in.upstream.kind = UnsteadyBoundaryKind::Discharge;
        in.upstream.series.points = {{0, Q}};
        in.downstream.kind = UnsteadyBoundaryKind::Depth;
        in.downstream.series.points = {{0, foot}};
        const UnsteadyResult r = settled(in, Q);
        double worst = 0;
        ProfileWalker walker(profile);
        for (std::size_t i = 0; i < r.x.size(); ++i) {
            worst = std::max(worst, std::abs(r.profiles[0].h[i] - walker.at(r.x[i]).h));
            // the foot's two cells carry the weakly held depth's mismatch
            if (i + 2 < r.x.size()) {
                EXPECT_NEAR(r.profiles[0].Q[i], Q, 1e-3 * Q);
            }
        }
        errors[grid] = worst;
    }
    RecordProperty("errors", std::to_string(errors[0]) + " " + std::to_string(errors[1]));
    // The largest error is at the foot, where the depth is held through the
    // Riemann solver rather than set (12 mm on 50 cells, 6 mm on 100): it
    // halves with the cell and carries upstream along the curve.
    EXPECT_LT(errors[1], 7e-3);
    EXPECT_LT(errors[1], 0.6 * errors[0]);
}


// Depth in a rectangle of unit width with specific energy E and discharge q,
// on the subcritical or the supercritical branch.
double depthForEnergy(double E, double q, bool subcritical)
{
    const double hc = std::cbrt(q * q / G);
    const auto f = [&](double h) { return h + q * q / (2 * G * h * h) - E; };
    return subcritical ? bisect(f, hc, 10 * E) : bisect(f, 1e-6 * hc, hc);
}

// A surveyed river 800 m long: an asymmetric section of one roughness
// (n 0.03) every 40 m whose bottom width swings between 3 and 7 m and whose
// bed falls 0.0015 on average with a ripple, 6 m3/s against 1.6 m of water
// at the foot. The reach's sections are close enough that the standard
// step's own error is small beside the unsteady grid's; the unsteady
// cells blend the same sections' tables.
TEST(UnsteadyLimits, SurveyedRiverSettlesOnTheReachProfile)
{
    const double Q = 6, n = 0.03;
    ReachInput rin;
    rin.g = G;
    rin.regime = ReachRegime::Subcritical;
    std::vector<double> bed;
    for (int k = 0; k <= 20; ++k) {
        const double x = 40.0 * k, w = 5 + 2 * std::sin(0.3 * k), z = -0.0015 * x + 0.03 * std::sin(0.7 * k);
        ReachSectionInput s;
        s.name = "xs" + std::to_string(k);
        s.x = x;
        s.geometry.points = {{0, z + 4, n}, {3, z + 0.6, n}, {4, z, n}, {4 + w, z, n}, {5 + w, z + 1.2, n}, {9 + w, z + 4, n}};
        s.contraction = s.expansion = 0;
        rin.sections.push_back(s);
        bed.push_back(z);
    }
    const double footLevel = bed.back() + 1.6;
    rin.downstream = ReachBoundary::known(footLevel);
    rin.profiles.push_back({"steady", Q, {}, std::nullopt, std::nullopt});
    const RiverReach reach(rin);
    const ReachProfile steady = reach.solve(0);
    ASSERT_TRUE(steady.ok());

    std::vector<SectionTable> tables;
    double top = 5;
    for (std::size_t k = 0; k < reach.size(); ++k) tables.push_back(SectionTable::fromSection(reach.section(k), top / 400, top));
    double errors[2];
    for (int grid = 0; grid < 2; ++grid) {
        const std::size_t cells = grid == 0 ? 40 : 80;
        UnsteadyInput in;
        in.g = G;
        UnsteadyGeometry& g = in.geometry;
        g.length = 800;
        for (std::size_t i = 0; i < cells; ++i) {
            const double x = g.length * (static_cast<double>(i) + 0.5) / static_cast<double>(cells);
            const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(x / 40), 19);
            const double w = (x - 40.0 * static_cast<double>(k)) / 40;
            g.tables.push_back(SectionTable::blend(tables[k], tables[k + 1], w));
            g.cellTable.push_back(i);
            g.bed.push_back((1 - w) * reach.section(k).datum() + w * reach.section(k + 1).datum());
        }
        in.upstream.kind = UnsteadyBoundaryKind::Discharge;
        in.upstream.series.points = {{0, Q}};
        in.downstream.kind = UnsteadyBoundaryKind::Level;
        in.downstream.series.points = {{0, footLevel}};
        const UnsteadyResult r = settled(in, Q);
        double worst = 0;
        for (std::size_t k = 0; k < reach.size(); ++k) {
            const double x = reach.x(k);
            worst = std::max(worst, std::abs(depthAt(r, r.profiles[0], x) - steady.points[k].depth));
        }
        errors[grid] = worst;
    }
    RecordProperty("errors", std::to_string(errors[0]) + " " + std::to_string(errors[1]));
    // 20 mm on 40 cells, 10 mm on 80: first order, as the held foot level
    // sets it (see the prismatic case)
    EXPECT_LT(errors[1], 0.015);
    EXPECT_LT(errors[1], 0.6 * errors[0]);
}

// The frictionless bump of Goutal and Maurel that the steady reach tests
// use: bed 0.2 - 0.05 (x - 10)^2 for 8 < x < 12 on [0, 25], unit width.
double bumpBed(double x)
{
    return x > 8 && x < 12 ? 0.2 - 0.05 * (x - 10) * (x - 10) : 0;
}

// The subcritical flow over the bump (q 4.42 m2/s, 2 m of tailwater), whose
// energy is the tailwater's at every section, as the limit of an unsteady
// run from the closed form itself (the scheme's own steady state lies a
// grid's error from it): with no friction to damp them, the waves of a
// cruder start ring between the held discharge at the top, which reflects
// them all, and the tailwater for minutes.
TEST(UnsteadyLimits, FrictionlessBumpSubcriticalSettlesOnTheClosedForm)
{
    const double q = 4.42, tail = 2.0;
    const double E = tail + q * q / (2 * G * tail * tail);
    double errors[2];
    for (int grid = 0; grid < 2; ++grid) {
        const std::size_t cells = grid == 0 ? 100 : 200;
        UnsteadyInput in;
        in.g = G;
        in.geometry = UnsteadyGeometry::prismatic(SectionTable::rectangle(1, 0), 25, 0, cells);
        for (std::size_t i = 0; i < cells; ++i) {
            in.geometry.bed[i] = bumpBed(in.geometry.x(i));
            in.depth.push_back(depthForEnergy(E - in.geometry.bed[i], q, true));
            in.discharge.push_back(q);
        }
        in.upstream.kind = UnsteadyBoundaryKind::Discharge;
        in.upstream.series.points = {{0, q}};
        in.downstream.kind = UnsteadyBoundaryKind::Depth;
        in.downstream.series.points = {{0, tail}};
        in.duration = 60;
        in.outputTimes = {50, 60};
        const UnsteadyResult r = runUnsteady(in);
        double worst = 0, moved = 0;
        for (std::size_t i = 0; i < cells; ++i) {
            const double h = r.profiles[1].h[i];
            worst = std::max(worst, std::abs(h - depthForEnergy(E - bumpBed(r.x[i]), q, true)));
            moved = std::max(moved, std::abs(h - r.profiles[0].h[i]));
        }
        // what still rings is a small part of the grid's error
        EXPECT_LT(moved, 0.1 * worst);
        errors[grid] = worst;
    }
    RecordProperty("errors", std::to_string(errors[0]) + " " + std::to_string(errors[1]));
    // 4.1 mm on 100 cells, 1.9 mm on 200
    EXPECT_LT(errors[1], 2.5e-3);
    EXPECT_LT(errors[1], 0.6 * errors[0]);
}

}  // namespace
}  // namespace velmora
