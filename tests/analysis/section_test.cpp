#include <algorithm>
#include <cmath>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <gtest/gtest.h>

#include "tests/support/channel.h"
#include "analysis/sections/classic_section.h"
#include "analysis/sections/section_solver.h"
#include "engine/sections.h"
#include "engine/solver.h"

namespace velmora {
namespace {

using testing::Channel;
using testing::recordOf;

// The generic solver on the classic routines finds the calculator's depths.
TEST(ClassicSection, GenericSolverFindsTheCalculatorsDepths)
{
    const Channel cases[] = {
        {1, 10, 0.014, 2, 0.001},
        {2, 10, 0.014, 2, 0.001, 1.5},
        {3, 0.5, 0.02, 0, 0.002, 1},
        {4, 1, 0.014, 1, 0.001},
        {5, 1, 0.014, 1, 0.001, 0, 180},
        {6, 0.2, 0.013, 0.5, 0.001},
    };
    for (const Channel& c : cases) {
        CalcState s = recordOf(c);
        ASSERT_EQ(mmx(s), ErrorKind::None);
        const ClassicSection section(s);
        const auto hk = criticalDepths(section, s.Q, s.g, s.alpha);
        const auto h0 = normalDepths(section, s.Q, s.i);
        ASSERT_FALSE(hk.empty()) << c.code;
        ASSERT_FALSE(h0.empty()) << c.code;
        EXPECT_NEAR(hk.front(), s.hk, 1e-6) << c.code;
        EXPECT_NEAR(h0.front(), s.h0, 1e-6) << c.code;
        EXPECT_NEAR(froudeNumber(section, hk.front(), s.Q, s.g, s.alpha), 1, 1e-9);
    }
}

// Centroid depth below the surface against closed forms.
TEST(ClassicSection, CentroidDepth)
{
    const double h = 0.8;
    EXPECT_NEAR(ClassicSection(recordOf({1, 1, 0.014, 2, 0.001})).centroidDepth(h), h / 2, 1e-12);
    EXPECT_NEAR(ClassicSection(recordOf({3, 1, 0.014, 0, 0.001, 1})).centroidDepth(h), h / 3, 1e-12);
    EXPECT_NEAR(ClassicSection(recordOf({4, 1, 0.014, 1, 0.001})).centroidDepth(h), 0.4 * h, 1e-9);
    // a half-full circle of radius r: centroid 4r/(3 pi) below the surface
    EXPECT_NEAR(ClassicSection(recordOf({6, 1, 0.014, 1, 0.001})).centroidDepth(1.0), 4 / (3 * M_PI), 1e-5);
}

// Thin circular segments at the bottom, a shallow pipe or the arc of a U of
// small central angle, against the moment of the routine's own area
// integrated to full depth.
TEST(ClassicSection, CentroidDepthOfThinSegments)
{
    for (const CalcState& s : {recordOf({6, 1, 0.014, 1, 0.001}), recordOf({5, 1, 0.014, 1, 0.001, 0, 6.38})}) {
        const auto area = [&](double y) {
            CalcState at = s;
            at.h = y;
            mx1(at);
            return at.A;
        };
        using Quad = boost::math::quadrature::gauss_kronrod<double, 61>;
        const double arc = ClassicSection(s).breakDepths().front();
        for (double h : {1e-4, 0.002, 0.03, 0.5}) {
            // the arc in sqrt(y), where the area's y^(3/2) start is smooth
            const double moment = Quad::integrate([&](double t) { return 2 * t * area(t * t); }, 0.0,
                                                  std::sqrt(std::min(h, arc)), 10, 1e-15);
            const double above = h > arc ? Quad::integrate(area, arc, h, 10, 1e-15) : 0;
            const double expected = (moment + above) / area(h);
            EXPECT_NEAR(ClassicSection(s).centroidDepth(h), expected, 1e-10 * expected) << s.theta0 << " " << h;
        }
    }
}

// A pipe carries each discharge below its greatest at two depths.
TEST(SectionSolver, PipeHasTwoNormalDepthsNearItsCrown)
{
    CalcState s = recordOf({6, 0.5, 0.013, 0.5, 0.001});
    const ClassicSection pipe(s);
    const double full = pipe.at(0.999999).K * std::sqrt(s.i);
    const auto roots = normalDepths(pipe, full * 1.02, s.i);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_GT(roots[0], 0.8);
    EXPECT_LT(roots[1], 1.0);
}

}  // namespace
}  // namespace velmora
