// The unsteady solver against closed-form solutions: the dam breaks of
// Stoker (wet bed) and Ritter (dry bed) in a horizontal frictionless
// rectangle, and water at rest over an uneven bed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <boost/math/tools/roots.hpp>

#include "analysis/unsteady/unsteady.h"

namespace velmora {
namespace {

constexpr double G = 9.81;

// Stoker's solution of the dam break at x0 (depth hl above, hr > 0 below,
// still water) at time t: the rarefaction, the middle state (hm, um) and the
// bore, as compiled by Delestre et al., SWASHES (2013), section 4.1.1. The
// middle celerity cm solves
//   -8 g hr cm^2 (sqrt(g hl) - cm)^2 + (cm^2 - g hr)^2 (cm^2 + g hr) = 0
// between sqrt(g hr) and sqrt(g hl).
struct Stoker {
    double hl, hr, x0, cm;
    Stoker(double hl_, double hr_, double x0_) : hl(hl_), hr(hr_), x0(x0_)
    {
        auto f = [&](double c) {
            const double c2 = c * c;
            const double d = std::sqrt(G * hl) - c;
            return -8 * G * hr * c2 * d * d + (c2 - G * hr) * (c2 - G * hr) * (c2 + G * hr);
        };
        boost::math::tools::eps_tolerance<double> tol(50);
        std::uintmax_t iters = 200;
        auto [a, b] = boost::math::tools::bisect(f, std::sqrt(G * hr) * (1 + 1e-12), std::sqrt(G * hl) * (1 - 1e-12),
                                                 tol, iters);
        cm = (a + b) / 2;
    }
    double depth(double x, double t) const
    {
        const double cl = std::sqrt(G * hl);
        const double xa = x0 - t * cl, xb = x0 + t * (2 * cl - 3 * cm);
        const double xc = x0 + t * (2 * cm * cm * (cl - cm)) / (cm * cm - G * hr);
        if (x <= xa) return hl;
        if (x <= xb) {
            const double v = cl - (x - x0) / (2 * t);
            return 4 / (9 * G) * v * v;
        }
        if (x <= xc) return cm * cm / G;
        return hr;
    }
};

UnsteadyInput damBreak(double length, double x0, double hl, double hr, std::size_t cells, double duration)
{
    UnsteadyInput in;
    in.g = G;
    in.geometry = UnsteadyGeometry::prismatic(SectionTable::rectangle(1.0, 0), length, 0, cells);
    in.depth.resize(cells);
    in.discharge.assign(cells, 0);
    for (std::size_t i = 0; i < cells; ++i) in.depth[i] = in.geometry.x(i) < x0 ? hl : hr;
    in.upstream.kind = UnsteadyBoundaryKind::Wall;
    in.downstream.kind = UnsteadyBoundaryKind::Wall;
    in.duration = duration;
    in.outputTimes = {duration};
    return in;
}

// A first-order scheme misses Stoker's depths by 0.4-0.7 % in L1 at this
// grid; a second-order one must do better than 0.25 %.
TEST(UnsteadyDamBreak, StokerWetBedWithinAQuarterPercentInL1)
{
    struct Case {
        double hl, hr, t;
    } cases[] = {{0.005, 0.001, 6.0}, {10.0, 2.0, 0.6}, {1.0, 0.5, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hl " << c.hl << " hr " << c.hr);
        const double L = c.hl > 1 ? 100 : 10, x0 = L / 2;
        const double t = c.hl > 1 ? 3.0 : c.t;
        UnsteadyInput in = damBreak(L, x0, c.hl, c.hr, 1000, t);
        UnsteadyResult r = runUnsteady(in);
        ASSERT_EQ(r.profiles.size(), 1u);
        const Stoker exact(c.hl, c.hr, x0);
        double err = 0, norm = 0;
        for (std::size_t i = 0; i < r.x.size(); ++i) {
            const double he = exact.depth(r.x[i], t);
            err += std::abs(r.profiles[0].h[i] - he);
            norm += he;
        }
        EXPECT_LT(err / norm, 0.0025);
        RecordProperty("l1", std::to_string(err / norm));
        EXPECT_NEAR(r.volume.final, r.volume.initial, 1e-10 * r.volume.initial);
        EXPECT_NEAR(r.volume.error(), 0, 1e-10 * r.volume.initial);
    }
}

// Ritter: on a dry bed the depth behind the front is (2 c0 - x/t)^2 / 9g,
// c0 = sqrt(g h0), so the front runs at 2 c0 and the depth h* is reached at
// x/t = 2 c0 - 3 sqrt(g h*). The front is where the depth falls below a
// thousandth of h0, in the computation and in the solution alike.
TEST(UnsteadyDamBreak, RitterDryBedFrontWithinThreePercent)
{
    const double L = 10, x0 = 5, h0 = 0.005, t = 6;
    UnsteadyInput in = damBreak(L, x0, h0, 0, 1000, t);
    UnsteadyResult r = runUnsteady(in);
    const double edge = 1e-3 * h0;
    const double run = (2 * std::sqrt(G * h0) - 3 * std::sqrt(G * edge)) * t;
    double front = x0;
    for (std::size_t i = 0; i < r.x.size(); ++i)
        if (r.profiles[0].h[i] > edge) front = r.x[i];
    EXPECT_NEAR(front - x0, run, 0.03 * run);
    EXPECT_NEAR(r.volume.final, r.volume.initial, 1e-10 * r.volume.initial);
    // the discharge at the dam is Ritter's 8/27 sqrt(g h0^3) from the first instant
    const double q = ritterPeakDischarge(G, 1.0, h0);
    const std::size_t dam = 500;
    EXPECT_NEAR((r.profiles[0].Q[dam - 1] + r.profiles[0].Q[dam]) / 2, q, 0.02 * q);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// Sobey (2001), test H11: a 100 ft wide rectangle, 150,000 ft long, slope
// 0.001, n 0.045 (US units), in uniform flow at 250 cfs, with 750/pi (1 -
// cos(pi t / 4500)) cfs more coming in for t < 9000 s. At 50,000 ft the
// published peak is about 496 cfs near t = 20,500 s.
TEST(UnsteadyRouting, SobeyH11PeakAndTravelTime)
{
    const double g = 32.174, n = 0.045 / 1.486, S = 0.001;
    UnsteadyInput in;
    in.g = g;
    in.geometry = UnsteadyGeometry::prismatic(SectionTable::rectangle(100, n), 150000, S, 240);
    in.upstream.kind = UnsteadyBoundaryKind::Discharge;
    for (double t = 0; t <= 9000; t += 75)
        in.upstream.series.points.emplace_back(t, 250 + 750 / M_PI * (1 - std::cos(M_PI * t / 4500)));
    in.downstream.kind = UnsteadyBoundaryKind::Normal;
    in.downstream.slope = S;
    ASSERT_TRUE(settleSteady(in, 250));
    for (double Q : in.discharge) ASSERT_NEAR(Q, 250, 1e-3);
    in.duration = 40000;
    in.stations = {50000};
    UnsteadyResult r = runUnsteady(in);
    const UnsteadyStation& st = r.stations[0];
    std::size_t k = 0;
    for (std::size_t j = 0; j < st.Q.size(); ++j)
        if (st.Q[j] > st.Q[k]) k = j;
    EXPECT_NEAR(st.Q[k], 496, 0.03 * 496);
    // travel time of the peak from the inflow's (t = 4500 s)
    EXPECT_NEAR(st.t[k] - 4500, 20500 - 4500, 0.05 * (20500 - 4500));
    EXPECT_NEAR(r.volume.error(), 0, 1e-12 * r.volume.final);
}

// Still water over an uneven bed and between sections that change shape
// from cell to cell stays still: the pressure on the faces and the bed's
// push balance to round-off.
TEST(UnsteadyBalance, LakeAtRestOverUnevenBedAndChangingSections)
{
    struct Case {
        const char* name;
        bool closed;
    } cases[] = {{"widths changing cell by cell", false}, {"a dry bump between two pools", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t cells = 200;
        UnsteadyInput in;
        in.g = 9.81;
        UnsteadyGeometry& g = in.geometry;
        g.length = 100;
        for (std::size_t i = 0; i < cells; ++i) {
            // a width table changing from cell to cell: bottom 2..5 m, sides growing
            SectionTable a = SectionTable::rectangle(c.closed ? 3.0 : 2 + 3 * std::sin(0.1 * static_cast<double>(i)) * std::sin(0.1 * static_cast<double>(i)), 0.03);
            g.tables.push_back(a);
            g.cellTable.push_back(i);
            const double x = (static_cast<double>(i) + 0.5) * 0.5;
            g.bed.push_back(0.3 * std::sin(0.37 * x) + 0.2 * std::cos(1.3 * x) + (c.closed && x > 60 && x < 70 ? 0.9 : 0));
        }
        const double level = 0.8;
        for (std::size_t i = 0; i < cells; ++i) {
            in.depth.push_back(std::max(0.0, level - g.bed[i]));
            in.discharge.push_back(0);
        }
        in.upstream.kind = in.downstream.kind = UnsteadyBoundaryKind::Wall;
        in.duration = 50;
        in.outputTimes = {50};
        UnsteadyResult r = runUnsteady(in);
        double worst = 0, worstQ = 0;
        for (std::size_t i = 0; i < cells; ++i) {
            if (in.depth[i] > 0) worst = std::max(worst, std::abs(r.profiles[0].level[i] - level));
            worstQ = std::max(worstQ, std::abs(r.profiles[0].Q[i]));
        }
        EXPECT_LT(worst, 1e-12);
        EXPECT_LT(worstQ, 1e-12);
        EXPECT_NEAR(r.volume.error(), 0, 1e-12 * r.volume.initial);
    }
}

}  // namespace
}  // namespace velmora
