// Levees and ineffective areas: what flows below and above their trigger
// levels, against elements worked out by hand.
#include <algorithm>
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "analysis/reach/reach_section.h"

namespace velmora {
namespace {

constexpr double N = 0.03;

double conveyance(double A, double P)
{
    return A * std::pow(A / P, 2.0 / 3) / N;
}

struct Expected {
    double level, A, B, P;
};

void expectElements(const ReachSection& s, const Expected& e)
{
    SCOPED_TRACE(e.level);
    const SectionElements x = s.at(e.level - s.datum());
    EXPECT_NEAR(x.A, e.A, 1e-12);
    EXPECT_NEAR(x.B, e.B, 1e-12);
    EXPECT_NEAR(x.chi, e.P, 1e-12);
    EXPECT_NEAR(x.K, conveyance(e.A, e.P), 1e-9 * x.K);
}

// A channel 10 m wide and 1 m deep with a floodplain 20 m wide on its
// right, ground at 1, a wall at its far end.
ReachGeometry floodplain()
{
    ReachGeometry g;
    g.points = {{0, 2, N}, {0, 0, N}, {10, 0, N}, {10, 1, N}, {30, 1, N}, {30, 3, N}};
    return g;
}

// Beyond an ineffective station the water stands still until the level
// passes its elevation: no area, width or conveyance, and the line that
// parts it from the flow wets nothing.
TEST(ReachSection, IneffectiveArea)
{
    ReachGeometry g = floodplain();
    g.ineffective.right = ReachLimit{20, 2};
    const ReachSection s(g);
    EXPECT_EQ(s.datum(), 0);
    // in the channel only; then over 10 m of the floodplain: walls 1.5 and
    // 1, the bed 10, the floodplain 10 (and not the line at 20)
    expectElements(s, {0.5, 5, 10, 0.5 + 10 + 0.5});
    expectElements(s, {1.5, 15 + 5, 20, 1.5 + 10 + 1 + 10});
    expectElements(s, {2, 20 + 10, 20, 2 + 10 + 1 + 10});
    // above 2 the whole floodplain flows, against the wall at its end
    expectElements(s, {2.5, 25 + 30, 30, 2.5 + 10 + 1 + 20 + 1.5});
    // the water over the cut's foot stands against no wall; above the left
    // end point (2) it does
    EXPECT_FALSE(s.wallWet(1.5));
    EXPECT_TRUE(s.wallWet(2.5));
    // the level where the area jumps is a break of the section
    const std::vector<double> breaks = s.breakDepths();
    EXPECT_TRUE(std::find(breaks.begin(), breaks.end(), 2.0) != breaks.end());
}

// A levee drawn as a spike at station 10 (back face from 0.5, crest 2,
// front face down to the channel bed at 0): below the crest only the
// channel flows, against the levee's front face; above it the land behind
// fills too and both faces are wet.
TEST(ReachSection, Levee)
{
    ReachGeometry g;
    g.points = {{0, 3, N}, {0, 0.5, N}, {10, 0.5, N}, {10, 2, N}, {10, 0, N}, {20, 0, N}, {20, 3, N}};
    g.levees.left = ReachLimit{10, 2};
    const ReachSection s(g);
    EXPECT_EQ(s.datum(), 0);
    expectElements(s, {1, 10, 10, 1 + 10 + 1});
    expectElements(s, {2, 20, 10, 2 + 10 + 2});
    expectElements(s, {2.5, 20 + 25, 20, 2 + 10 + 1.5 + 2 + 10 + 2.5});
    // with the banks at the levee and the right wall, the land behind is the left overbank
    g.banks = BankStations{10, 20};
    const ReachSection banked(g);
    EXPECT_EQ(banked.hydraulicsAt(1).K.left, 0);
    const ReachSection::Hydraulics over = banked.hydraulicsAt(2.5);
    EXPECT_GT(over.K.left, 0);
    EXPECT_GT(over.K.channel, 0);
    EXPECT_EQ(over.K.right, 0);
    EXPECT_NEAR(over.K.left + over.K.channel, over.x.e.K, 1e-12 * over.x.e.K);
}

// A levee whose crest is above the surveyed ground (a wall the survey
// missed) holds the water at its station by a face of its own; water
// against it wets it.
TEST(ReachSection, LeveeAboveGround)
{
    ReachGeometry g = floodplain();
    g.levees.right = ReachLimit{15, 2.5};
    const ReachSection s(g);
    expectElements(s, {1.5, 15 + 2.5, 15, 1.5 + 10 + 1 + 5 + 0.5});
    expectElements(s, {3, 30 + 40, 30, 3 + 10 + 1 + 20 + 2});
}

// Where the cuts leave nothing that holds water, or lie outside the survey,
// the geometry is refused.
TEST(ReachSection, LimitsChecked)
{
    struct Case {
        ReachLimits levees, ineffective;
        std::optional<BankStations> banks;
        LimitProblem problem;
        bool levee = false, left = false;
    };
    const Case cases[] = {
        {{ReachLimit{-1, 2}, std::nullopt}, {}, std::nullopt, LimitProblem::Outside, true, true},
        {{}, {std::nullopt, ReachLimit{31, 2}}, std::nullopt, LimitProblem::Outside, false, false},
        {{}, {std::nullopt, ReachLimit{20, NAN}}, std::nullopt, LimitProblem::Outside, false, false},
        // between 20 and 25 only level ground remains below 1
        {{ReachLimit{20, 2}, std::nullopt}, {std::nullopt, ReachLimit{25, 1}}, std::nullopt, LimitProblem::NoChannel},
        {{ReachLimit{20, 2}, std::nullopt}, {std::nullopt, ReachLimit{5, 1}}, std::nullopt, LimitProblem::NoChannel},
        // the flowing part lies beyond the right bank
        {{}, {ReachLimit{25, 2}, std::nullopt}, BankStations{10, 20}, LimitProblem::NoChannel},
        {{ReachLimit{5, 2}, std::nullopt}, {std::nullopt, ReachLimit{20, 1}}, BankStations{10, 20}, LimitProblem::None},
    };
    for (const Case& c : cases) {
        ReachGeometry g = floodplain();
        g.banks = c.banks;
        g.levees = c.levees;
        g.ineffective = c.ineffective;
        const LimitCheck check = checkLimits(g);
        EXPECT_EQ(check.problem, c.problem);
        if (c.problem == LimitProblem::Outside) {
            EXPECT_EQ(check.levee, c.levee);
            EXPECT_EQ(check.left, c.left);
        }
    }
}

}  // namespace
}  // namespace velmora
