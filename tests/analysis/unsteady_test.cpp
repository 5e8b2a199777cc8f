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
