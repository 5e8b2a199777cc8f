// RiverReach boundaries, flow changes and the notices a profile carries.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/reach/reach.h"
#include "tests/analysis/reach_fixtures.h"

namespace velmora {
namespace {

using testing::G;
using testing::rectangle;

constexpr double WIDTH = 10, N = 0.03, SLOPE = 0.001;

// Six rectangles 100 m apart on a uniform slope, the last bed at 0.
ReachInput uniformReach(double Q, ReachRegime regime = ReachRegime::Subcritical, double slope = SLOPE)
{
    ReachInput in;
    in.g = G;
    in.regime = regime;
    for (int k = 0; k < 6; ++k) in.sections.push_back(rectangle(100 * k, slope * 100 * (5 - k), WIDTH, N));
    in.profiles.push_back({"Q", Q, {}, std::nullopt, std::nullopt});
    return in;
}

double bisect(const std::function<double(double)>& f, double a, double b)
{
    for (int k = 0; k < 200; ++k) {
        const double m = (a + b) / 2;
        ((f(m) < 0) == (f(a) < 0) ? a : b) = m;
    }
    return (a + b) / 2;
}

// Manning's normal depth of the rectangle, its walls wetted.
double normalDepth(double Q, double slope)
{
    return bisect(
        [&](double h) {
            const double A = WIDTH * h, P = WIDTH + 2 * h;
            return A * std::pow(A / P, 2.0 / 3) * std::sqrt(slope) / N - Q;
        },
        1e-6, 50);
}

double criticalDepth(double Q)
{
    return std::cbrt(Q * Q / (G * WIDTH * WIDTH));
}

bool hasNote(const ReachProfile& p, ErrorKind kind, std::size_t section)
{
    for (const ReachNote& n : p.notes)
        if (n.kind == kind && n.section == section) return true;
    return false;
}

// Each kind of boundary sets the level it should at its end: the normal
// depth holds the flow uniform all along.
TEST(ReachBoundary, Kinds)
{
    const double Q = 20;
    {
        ReachInput in = uniformReach(Q);
        in.downstream = ReachBoundary::normal(SLOPE);
        const ReachProfile p = RiverReach(in).solve(0);
        ASSERT_TRUE(p.ok());
        for (const ReachPoint& pt : p.points) EXPECT_NEAR(pt.depth, normalDepth(Q, SLOPE), 1e-6);
        EXPECT_TRUE(p.notes.empty());
    }
    {
        ReachInput in = uniformReach(Q);
        in.downstream = ReachBoundary::rating({{10, 1.5}, {30, 2.5}, {60, 3}});
        const ReachProfile p = RiverReach(in).solve(0);
        EXPECT_NEAR(p.points.back().level, 2.0, 1e-12);
    }
    {
        ReachInput in = uniformReach(Q);
        in.downstream = ReachBoundary::critical();
        const ReachProfile p = RiverReach(in).solve(0);
        EXPECT_NEAR(p.points.back().depth, criticalDepth(Q), 1e-9);
        EXPECT_NEAR(p.points.back().Fr, 1, 1e-9);
        EXPECT_EQ(p.points.back().flow, FlowKind::Critical);
        EXPECT_TRUE(p.notes.empty());
    }
}

// A level on the wrong side of the critical level cannot start its branch:
// the critical level is taken, with a notice naming the section.
TEST(ReachBoundary, WrongSideOfCritical)
{
    const double Q = 20, hc = criticalDepth(Q);
    {
        ReachInput in = uniformReach(Q);
        in.downstream = ReachBoundary::known(0.5 * hc);
        const RiverReach reach(in);
        const ReachProfile p = reach.solve(0);
        EXPECT_NEAR(p.points.back().depth, hc, 1e-9);
        ASSERT_TRUE(hasNote(p, ErrorKind::ReachDownstreamBelowCritical, 5));
        EXPECT_EQ(reach.noteText(p.notes.front(), Language::English),
                  "Section x500.000000 (downstream end): the boundary level 0.3708 m is below the critical level "
                  "0.7415 m; subcritical flow cannot start from it, and the critical level is taken.");
    }
    {
        ReachInput in = uniformReach(Q, ReachRegime::Supercritical, 0.05);
        in.upstream = ReachBoundary::known(0.05 * 500 + 2 * hc);
        const ReachProfile p = RiverReach(in).solve(0);
        EXPECT_NEAR(p.points.front().depth, hc, 1e-9);
        EXPECT_TRUE(hasNote(p, ErrorKind::ReachUpstreamAboveCritical, 0));
        for (std::size_t k = 1; k < p.points.size(); ++k) EXPECT_EQ(p.points[k].flow, FlowKind::Supercritical);
    }
}

// From a changed discharge down, the levels are those of a reach that
// carries the new discharge alone: the subcritical levels there depend
// only on the water below. Above it the profile's discharge holds.
TEST(ReachFlow, ChangesAtSections)
{
    ReachInput in = uniformReach(20);
    in.downstream = ReachBoundary::rating({{10, 1.5}, {60, 3}});
    in.profiles[0].changes = {{3, 35}};
    in.profiles.push_back({"second", 15, {{1, 25}, {4, 30}}, std::nullopt, std::nullopt});
    const RiverReach reach(in);
    EXPECT_EQ(reach.discharges(0), (std::vector<double>{20, 20, 20, 35, 35, 35}));
    EXPECT_EQ(reach.discharges(1), (std::vector<double>{15, 25, 25, 25, 30, 30}));
    const std::vector<ReachProfile> profiles = reach.solveAll();
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[1].name, "second");

    ReachInput alone = uniformReach(35);
    alone.downstream = in.downstream;
    const ReachProfile whole = RiverReach(alone).solve(0);
    for (std::size_t k = 3; k < 6; ++k) EXPECT_EQ(profiles[0].points[k].level, whole.points[k].level);
    EXPECT_NE(profiles[0].points[2].level, whole.points[2].level);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(profiles[0].points[k].Q, reach.discharges(0)[k]);
    // the rating table is read at the downstream end's discharge
    EXPECT_NEAR(profiles[0].points.back().level, 1.5 + 25.0 / 50 * 1.5, 1e-12);
}

// Below a drop the subcritical level cannot reach back up: the section at
// the brink takes its critical level, and the notice names it.
TEST(ReachNotes, CriticalAtADrop)
{
    ReachInput in;
    in.g = G;
    in.sections = {rectangle(0, 2.1, WIDTH, N), rectangle(50, 2, WIDTH, N), rectangle(60, 0, WIDTH, N),
                   rectangle(100, 0, WIDTH, N)};
    in.profiles.push_back({"Q", 20, {}, std::nullopt, std::nullopt});
    in.downstream = ReachBoundary::known(1.5);
    const RiverReach reach(in);
    const ReachProfile p = reach.solve(0);
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(p.points[1].criticalTaken);
    EXPECT_EQ(p.points[1].flow, FlowKind::Critical);
    EXPECT_NEAR(p.points[1].level, 2 + criticalDepth(20), 1e-9);
    EXPECT_EQ(p.points[0].flow, FlowKind::Subcritical);
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_EQ(p.notes[0].kind, ErrorKind::ReachCriticalGoingUpstream);
    EXPECT_EQ(p.notes[0].section, 1u);
    const std::string zh = reach.noteText(p.notes[0], Language::Chinese);
    EXPECT_NE(zh.find("x50.000000"), std::string::npos);
    EXPECT_NE(zh.find("2.7415 m"), std::string::npos);

    // in mixed flow the water plunges from the brink into the tailwater: a
    // jump between the brink and the foot, standing at the brink
    ReachInput mixed = in;
    mixed.regime = ReachRegime::Mixed;
    mixed.upstream = ReachBoundary::critical();
    const ReachProfile m = RiverReach(mixed).solve(0);
    ASSERT_EQ(m.jumps.size(), 1u);
    EXPECT_EQ(m.jumps[0].upstream, 1u);
    EXPECT_EQ(m.jumps[0].x, 50);
    EXPECT_EQ(m.points[2].level, p.points[2].level);

    // supercritical flow running up a rise cannot climb it either
    ReachInput rise = in;
    rise.regime = ReachRegime::Supercritical;
    std::swap(rise.sections[1].geometry, rise.sections[2].geometry);  // beds 2.1, 0, 2, 0
    rise.upstream = ReachBoundary::known(2.1 + 0.4);
    const ReachProfile q = RiverReach(rise).solve(0);
    EXPECT_TRUE(q.points[2].criticalTaken);
    EXPECT_TRUE(hasNote(q, ErrorKind::ReachCriticalGoingDownstream, 2));
}

// Mixed flow whose supercritical water has more specific force than the
// tailwater at the downstream end leaves the reach with the jump beyond
// it; one whose upstream supercritical level is drowned by the water
// from downstream keeps the subcritical level.
TEST(ReachNotes, JumpSweptOutAndDrowned)
{
    const double Q = 20, hc = criticalDepth(Q);
    {
        ReachInput in = uniformReach(Q, ReachRegime::Mixed, 0.05);
        in.upstream = ReachBoundary::critical();
        in.downstream = ReachBoundary::known(1.1 * hc);
        const ReachProfile p = RiverReach(in).solve(0);
        EXPECT_TRUE(p.jumps.empty());
        EXPECT_EQ(p.points.back().flow, FlowKind::Supercritical);
        EXPECT_TRUE(hasNote(p, ErrorKind::ReachJumpSweptOut, 5));
    }
    {
        ReachInput in = uniformReach(Q, ReachRegime::Mixed);
        in.upstream = ReachBoundary::known(0.5 + 0.8 * hc);
        in.downstream = ReachBoundary::known(4);
        const ReachProfile p = RiverReach(in).solve(0);
        EXPECT_TRUE(p.jumps.empty());
        for (const ReachPoint& pt : p.points) EXPECT_EQ(pt.flow, FlowKind::Subcritical);
        EXPECT_TRUE(hasNote(p, ErrorKind::ReachUpstreamDrowned, 0));
    }
}

// Water above the surveyed ends stands against vertical walls; the
// profile says so at each section where it does.
TEST(ReachNotes, WallsWetted)
{
    ReachInput in = uniformReach(20);
    for (ReachSectionInput& s : in.sections) s.geometry.points.back().elevation -= 9;  // the right wall 1 m high
    in.downstream = ReachBoundary::known(1.5);
    const ReachProfile p = RiverReach(in).solve(0);
    for (std::size_t k = 0; k < p.points.size(); ++k) {
        EXPECT_EQ(p.points[k].wallWet, p.points[k].depth > 1);
        EXPECT_EQ(hasNote(p, ErrorKind::ReachWallWet, k), p.points[k].depth > 1);
    }
}

}  // namespace
}  // namespace velmora
