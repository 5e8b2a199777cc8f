// Weirs, gates and orifices against published worked examples, to the
// precision the books print (about 1%), and their refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/structures/weir.h"

namespace velmora::analysis {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

WeirInput sharp(double b, double P)
{
    WeirInput in;
    in.crest = WeirCrest::Sharp;
    in.width = b;
    in.height = P;
    return in;
}

// A hydraulics exercise (a rectangular and a triangular thin-plate weir in
// series in a channel 1 m wide, its figure 8-17): the rectangular weir
// (P = 1 m, H = 0.13 m, tailwater 0.4 m deep, below the crest) passes
// Q = 0.0861 m3/s, which the 90-degree notch passes at H = 0.328 m.
TEST(Weirs, SharpAndVNotchInSeries)
{
    const Weir rect(sharp(1, 1));
    const StructureFlow f = rect.atHead(0.13, 0.4 - 1);
    ASSERT_FALSE(f.error);
    EXPECT_EQ(f.regime, "free");
    EXPECT_NEAR(f.Q, 0.0861, 0.0861 * 0.005);
    WeirInput v;
    v.crest = WeirCrest::VNotch;
    const StructureFlow n = Weir(v).atDischarge(0.0861, NaN);
    ASSERT_FALSE(n.error) << int(*n.error);
    EXPECT_NEAR(n.head, 0.328, 0.328 * 0.005);
}

// A WES spillway's discharge check in a design calculation (the Chinese
// spillway design code's formula A.2.1-1): one bay 35 m wide, square
// abutments, H0 = 4.71 m, m = 0.495: epsilon 0.9731, Q = 763.32 m3/s; at
// H0 = 3.41 m, m = 0.475: epsilon 0.9806, Q = 452.70 m3/s.
TEST(Weirs, PracticalCrestWithAbutments)
{
    struct Case {
        double H0, m, epsilon, Q;
    };
    for (const Case c : {Case{4.71, 0.495, 0.9731, 763.32}, Case{3.41, 0.475, 0.9806, 452.70}}) {
        WeirInput in;
        in.crest = WeirCrest::Practical;
        in.width = 35;
        in.m = c.m;
        in.abutment = AbutmentShape::Square;
        in.common.alpha = 0;  // the sheet gives H0 itself
        const StructureFlow f = Weir(in).atHead(c.H0, NaN);
        ASSERT_FALSE(f.error);
        EXPECT_NEAR(*f.coefficient("epsilon"), c.epsilon, 1e-4);
        EXPECT_NEAR(f.Q, c.Q, c.Q * 0.01);
    }
}

// Submergence sets in once the tailwater passes the sequent depth of the
// contracted jet, and sigma_s falls as the tailwater rises. (The energy and
// momentum balance of the drowned jet starts some 7% below the free
// discharge there, not at it.)
TEST(Gates, SubmergenceStartsAtTheSequentDepth)
{
    GateInput in;
    in.width = 3;
    in.opening = 0.5;
    const Gate gate(in);
    const StructureFlow free = gate.atHead(3, NaN);
    ASSERT_FALSE(free.error);
    const double hc2 = *free.coefficient("hc_sequent");
    const StructureFlow edge = gate.atHead(3, hc2 * 1.0001);
    ASSERT_FALSE(edge.error);
    EXPECT_EQ(edge.regime, "gate-flow-submerged");
    EXPECT_GT(*edge.coefficient("sigma"), 0.9);
    double last = *edge.coefficient("sigma");
    for (double tw : {2.0, 2.4, 2.8}) {
        const StructureFlow f = gate.atHead(3, tw);
        ASSERT_FALSE(f.error);
        EXPECT_LT(*f.coefficient("sigma"), last) << tw;
        last = *f.coefficient("sigma");
    }
    // above e/H = 0.65 the leaf is clear of the nappe: weir flow
    GateInput wide = in;
    wide.opening = 2.2;
    EXPECT_EQ(Gate(wide).atHead(3, NaN).regime, "weir-flow");
}

// The head found for a discharge gives that discharge back, in every
// regime, and a head outside a formula's range is refused unless allowed.
TEST(Weirs, HeadForDischargeAndRange)
{
    WeirInput broad;
    broad.width = 4;
    broad.height = 0.8;
    broad.bays = 2;
    broad.pier = PierShape::Semicircular;
    broad.abutment = AbutmentShape::Rounded;
    for (double tw : {NaN, 0.5, 0.9}) {
        const StructureFlow f = Weir(broad).atHead(1.0, tw);
        ASSERT_FALSE(f.error) << tw;
        const StructureFlow back = Weir(broad).atDischarge(f.Q, tw);
        ASSERT_FALSE(back.error) << tw;
        EXPECT_NEAR(back.head, 1.0, 1e-7) << tw;
        EXPECT_EQ(back.regime, f.regime) << tw;
    }
    const StructureFlow shallow = Weir(sharp(1, 0.2)).atHead(0.5, NaN);  // H/P = 2.5 > 2
    ASSERT_TRUE(shallow.error);
    EXPECT_EQ(*shallow.error, ErrorKind::StructureRatioOutOfRange);
    WeirInput allowed = sharp(1, 0.2);
    allowed.common.allowExtrapolation = true;
    const StructureFlow beyond = Weir(allowed).atHead(0.5, NaN);
    EXPECT_FALSE(beyond.error);
    EXPECT_TRUE(beyond.extrapolated);
}

}  // namespace
}  // namespace velmora::analysis
