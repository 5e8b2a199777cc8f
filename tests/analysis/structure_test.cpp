// Weirs, gates and orifices against published worked examples, to the
// precision the books print (about 1%), and their refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/structures/gate.h"
#include "analysis/structures/orifice.h"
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
    // above e/H = 0.65 the gate law gives way to weir flow over a short
    // transition; past it the leaf is clear of the nappe
    GateInput wide = in;
    wide.opening = 2.2;
    EXPECT_EQ(Gate(wide).atHead(3, NaN).regime, "gate-weir-transition");
    wide.opening = 2.4;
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

// Published coefficient tables, read back at printed points. The tailwater
// is set to give the table's own ratio; alpha = 0 makes H0 the head.
TEST(Tables, WeirSubmergence)
{
    struct Case {
        WeirCrest crest;
        double ratio, sigma;
    };
    // practical: Wu Chigong, Hydraulics, table of sigma_s for practical
    // weirs; broad: the same book's table for broad-crested weirs
    const Case cases[] = {
        {WeirCrest::Practical, 0.20, 0.985}, {WeirCrest::Practical, 0.40, 0.957}, {WeirCrest::Practical, 0.50, 0.935},
        {WeirCrest::Practical, 0.70, 0.856}, {WeirCrest::Practical, 0.80, 0.776}, {WeirCrest::Practical, 0.90, 0.621},
        {WeirCrest::Practical, 0.95, 0.470}, {WeirCrest::Broad, 0.80, 1.00},      {WeirCrest::Broad, 0.85, 0.96},
        {WeirCrest::Broad, 0.90, 0.84},      {WeirCrest::Broad, 0.95, 0.65},      {WeirCrest::Broad, 0.98, 0.40},
    };
    for (const Case& c : cases) {
        WeirInput in;
        in.crest = c.crest;
        in.width = 2;
        in.m = 0.45;
        in.common.alpha = 0;
        const Weir weir(in);
        const StructureFlow free = weir.atHead(2, NaN);
        const StructureFlow drowned = weir.atHead(2, 2 * c.ratio);
        ASSERT_FALSE(drowned.error) << c.ratio;
        EXPECT_NEAR(drowned.Q / free.Q, c.sigma, 5e-4) << int(c.crest) << " at hs/H0 " << c.ratio;
    }
}

// m of a high WES crest against H0/Hd, Wu Chigong, Hydraulics: the whole
// curve from 0.2 to 1.6 is covered, not refused.
TEST(Tables, WesDischargeCoefficient)
{
    const double published[] = {0.416, 0.442, 0.466, 0.485, 0.502, 0.516, 0.530, 0.542};
    for (int k = 0; k < 8; ++k) {
        WeirInput in;
        in.crest = WeirCrest::Practical;
        in.width = 10;
        in.designHead = 2;
        in.common.alpha = 0;
        const double ratio = 0.2 * (k + 1);
        const StructureFlow f = Weir(in).atHead(2 * ratio, NaN);
        ASSERT_FALSE(f.error) << ratio;
        EXPECT_NEAR(*f.coefficient("m"), published[k], 1e-9) << ratio;
    }
}

// Gate flow: Zhukovsky's Cc of a sluice gate and the radial gate's Cc
// against the lip angle (Wu Chigong, Hydraulics), and the chart of sigma_s
// against (hs - hc'') / (H - hc'') for a drowned gate on a flat bed.
TEST(Tables, GateContractionAndSubmergence)
{
    GateInput sluice;
    sluice.width = 2;
    sluice.opening = 0.6;
    sluice.common.alpha = 0;
    EXPECT_NEAR(*Gate(sluice).atHead(2, NaN).coefficient("Cc"), 0.625, 1e-9);  // e/H = 0.3
    GateInput radial = sluice;
    radial.kind = GateKind::Radial;
    for (const auto [theta, cc] : {std::pair{40.0, 0.766}, {60.0, 0.678}, {80.0, 0.627}}) {
        radial.lipAngle = theta;
        EXPECT_NEAR(*Gate(radial).atHead(2, NaN).coefficient("Cc"), cc, 1e-9) << theta;
    }
    const double chart[][2] = {{0.1, 0.86}, {0.2, 0.78}, {0.3, 0.71}, {0.5, 0.59}, {0.7, 0.45}, {0.9, 0.23}};
    for (const GateInput& in : {sluice, radial}) {
        const Gate gate(in);
        const double H = 2.5, hc2 = *gate.atHead(H, NaN).coefficient("hc_sequent");
        for (const auto& [x, sigma] : chart) {
            const StructureFlow f = gate.atHead(H, hc2 + x * (H - hc2));
            ASSERT_FALSE(f.error) << x;
            EXPECT_EQ(f.regime, "gate-flow-submerged");
            EXPECT_NEAR(*f.coefficient("sigma"), sigma, 1e-9) << x;
        }
    }
}

// Bazin's formula with end contractions holds for H up to twice P.
TEST(Tables, BazinHeadWithinTwiceTheHeight)
{
    WeirInput in = sharp(1, 0.2);
    in.approachWidth = 2;
    EXPECT_FALSE(Weir(in).atHead(0.4, NaN).error);
    const StructureFlow high = Weir(in).atHead(0.45, NaN);
    ASSERT_TRUE(high.error);
    EXPECT_EQ(*high.error, ErrorKind::StructureRatioOutOfRange);
}

// Every law across each of its switches, in 1 mm steps: the discharge moves
// in its physical sense (up with the head, down with the tailwater) and no
// step is more than 1.5% of the discharge the scan reaches, which the
// published tables' own steepest rows stay within at these sizes.
struct Scan {
    const char* name;
    std::shared_ptr<const Structure> structure;
    bool overHead;  // scan the head at a fixed tailwater, or the tailwater at a fixed head
    double fixed, from, to;
    std::vector<std::string> regimes;  // each must be met on the way
    double largestStep = 0.015;
};

std::shared_ptr<const Structure> gateOf(GateKind kind, double approachWidth = NaN)
{
    GateInput in;
    in.kind = kind;
    in.width = 3;
    in.opening = 0.5;
    in.lipAngle = 60;
    in.approachWidth = approachWidth;
    return std::make_shared<Gate>(in);
}

std::shared_ptr<const Structure> weirOf(WeirCrest crest, double b, double P)
{
    WeirInput in;
    in.crest = crest;
    in.width = b;
    in.height = P;
    in.designHead = 1;
    return std::make_shared<Weir>(in);
}

TEST(Continuity, EveryLawAcrossItsSwitches)
{
    OrificeInput orifice;
    orifice.diameter = 0.5;
    const Scan scans[] = {
        {"sluice gate to weir flow", gateOf(GateKind::Sluice), true, NaN, 0.56, 1.2,
         {"weir-flow", "gate-weir-transition", "gate-flow"}},
        {"radial gate to weir flow", gateOf(GateKind::Radial), true, NaN, 0.56, 1.2,
         {"weir-flow", "gate-weir-transition", "gate-flow"}},
        {"sluice gate, wide approach", gateOf(GateKind::Sluice, 12), true, NaN, 0.56, 1.2,
         {"weir-flow", "gate-weir-transition", "gate-flow"}},
        {"sluice gate drowning", gateOf(GateKind::Sluice), false, 2, 0, 1.95, {"gate-flow", "gate-flow-submerged"}},
        {"radial gate drowning", gateOf(GateKind::Radial), false, 2, 0, 1.95, {"gate-flow", "gate-flow-submerged"}},
        // H - hc'' is only 14 cm here, and the chart's first tenth falls by 14%
        {"gate in transition drowning", gateOf(GateKind::Sluice), false, 0.72, 0, 0.7,
         {"gate-weir-transition", "gate-weir-transition-submerged"}, 0.05},
        {"broad weir drowning", weirOf(WeirCrest::Broad, 5, 1), false, 1, -0.5, 0.98, {"free", "submerged"}},
        {"practical weir drowning", weirOf(WeirCrest::Practical, 5, 0.5), false, 1, -0.5, 0.98,
         {"free", "transition", "submerged"}},
        {"sharp weir drowning", weirOf(WeirCrest::Sharp, 1, 0.2), false, 0.3, -0.1, 0.28,
         {"free", "transition", "submerged"}},
        {"sharp weir head over a tailwater", weirOf(WeirCrest::Sharp, 1, 0.5), true, 0.1, 0.13, 0.8,
         {"submerged", "transition", "free"}},
        {"orifice drowning", std::make_shared<Orifice>(orifice), false, 2, -1, 1.9, {"free", "transition", "submerged"}},
    };
    for (const Scan& s : scans) {
        std::vector<double> Q;
        std::vector<std::string> seen;
        const int steps = static_cast<int>(std::lround((s.to - s.from) / 0.001));
        for (int k = 0; k <= steps; ++k) {
            const double x = s.from + 0.001 * k;
            const StructureFlow f = s.overHead ? s.structure->atHead(x, s.fixed) : s.structure->atHead(s.fixed, x);
            ASSERT_FALSE(f.error) << s.name << " at " << x;
            Q.push_back(f.Q);
            if (seen.empty() || seen.back() != f.regime) seen.push_back(f.regime);
        }
        const double top = *std::max_element(Q.begin(), Q.end());
        for (std::size_t k = 1; k < Q.size(); ++k) {
            const double x = s.from + 0.001 * k;
            if (s.overHead)
                EXPECT_GT(Q[k], Q[k - 1]) << s.name << " at " << x;
            else
                EXPECT_LE(Q[k], Q[k - 1] * (1 + 1e-9)) << s.name << " at " << x;
            EXPECT_LE(std::fabs(Q[k] - Q[k - 1]), s.largestStep * top) << s.name << " at " << x;
        }
        EXPECT_EQ(seen, s.regimes) << s.name;
    }
}

// Where no head passes a discharge the law says why, not how far it looked.
TEST(Continuity, NoHeadFoundGivesTheLawsReason)
{
    WeirInput notch;
    notch.crest = WeirCrest::VNotch;
    const StructureFlow nappe = Weir(notch).atDischarge(0.1, 0.1);
    ASSERT_TRUE(nappe.error);
    EXPECT_EQ(*nappe.error, ErrorKind::VNotchSubmerged);
    const StructureFlow drowned = weirOf(WeirCrest::Broad, 5, 1)->atDischarge(0.01, 0.99);
    ASSERT_TRUE(drowned.error);
    EXPECT_EQ(*drowned.error, ErrorKind::WeirSubmergenceBeyondTable);
}

// A head so great that the discharge overflows is an error, not a result.
TEST(Continuity, OverflowIsAnError)
{
    OrificeInput orifice;
    orifice.diameter = 0.5;
    for (const auto& s : {weirOf(WeirCrest::Broad, 5, 1), weirOf(WeirCrest::Practical, 5, 1), gateOf(GateKind::Sluice),
                          std::static_pointer_cast<const Structure>(std::make_shared<Orifice>(orifice))}) {
        const StructureFlow f = s->atHead(1e308, NaN);
        ASSERT_TRUE(f.error) << s->kind();
        EXPECT_TRUE(std::isnan(f.Q));
    }
}

}  // namespace
}  // namespace velmora::analysis
