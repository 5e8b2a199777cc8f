#include "analysis/structures/culvert.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora::analysis {
namespace {

// Relative closeness to the precision a manual prints (about 1%).
void expectNear(double value, double printed, double rel = 0.01)
{
    EXPECT_NEAR(value, printed, std::abs(printed) * rel) << "printed " << printed;
}

double coefficient(const StructureFlow& f, const char* name)
{
    return f.coefficient(name).value_or(std::nan(""));
}

CulvertSpec msmaBox()
{
    // Malaysian Urban Stormwater Management Manual (MSMA, 2nd ed., ch. 18),
    // culvert case study 4, "outlet control box culvert", worked by hand:
    // 0.75 m x 0.6 m concrete box, 30-75 degree wingwalls, ke = 0.5,
    // n = 0.012, L = 25 m, S = 0.0084, TW = 1.50 m, Q = 0.9 m3/s, g = 9.81.
    CulvertSpec s;
    s.barrel = Barrel::Box;
    s.inlet = "wingwall-30-75";
    s.span = 0.75;
    s.rise = 0.6;
    s.length = 25;
    s.slope = 0.0084;
    s.n = 0.012;
    s.ke = 0.5;
    s.g = 9.81;
    return s;
}

CulvertSpec msmaPipe()
{
    // MSMA (2nd ed., ch. 18) culvert case study 3, "outlet control pipe
    // culvert": 0.6 m concrete pipe, square edge with headwall, otherwise
    // as case study 4.
    CulvertSpec s = msmaBox();
    s.barrel = Barrel::Circular;
    s.inlet = "square-edge-headwall";
    s.diameter = 0.6;
    return s;
}

TEST(Culvert, PublishedWorkedExamples)
{
    {
        // case study 4 prints X = 4.677, HWi/D = 1.565 (with S rounded to
        // 0.008), HWi = 0.939 m, H = 0.462 m, HWo = 1.752 m: outlet control
        const StructureFlow f = Culvert(msmaBox()).headwaterFor(0.9, 1.5);
        ASSERT_FALSE(f.error);
        expectNear(coefficient(f, "X"), 4.677);
        expectNear(coefficient(f, "HWi"), 0.939);
        expectNear(coefficient(f, "H"), 0.462);
        expectNear(coefficient(f, "HWo"), 1.752);
        expectNear(f.head, 1.752);
        EXPECT_EQ(f.regime, "outlet-control");
        EXPECT_TRUE(coefficient(f, "full") == 1);
    }
    {
        // case study 3 prints X = 7.443, HWi/D = 2.872, HWi = 1.723 m,
        // H = 1.232 m, HWo = 2.522 m: outlet control
        const StructureFlow f = Culvert(msmaPipe()).headwaterFor(0.9, 1.5);
        ASSERT_FALSE(f.error);
        expectNear(coefficient(f, "X"), 7.443);
        expectNear(coefficient(f, "HWi/D"), 2.872);
        expectNear(coefficient(f, "H"), 1.232);
        expectNear(f.head, 2.522);
        EXPECT_EQ(f.regime, "outlet-control");
    }
    {
        // the same box in feet, as the case study converts it for the
        // inlet: Q = 31.782 ft3/s, 2.4606 ft x 1.9685 ft, X = 4.677,
        // HWi/D = 1.565; with Ku = 1 the constants apply unchanged
        CulvertSpec s = msmaBox();
        s.units = UnitSystem::US;
        s.g.reset();
        s.span = 2.4606;
        s.rise = 1.9685;
        s.length = 25 / 0.3048;
        s.slope = 0.008;
        const StructureFlow f = Culvert(s).headwaterFor(31.782, 1.5 / 0.3048);
        ASSERT_FALSE(f.error);
        expectNear(coefficient(f, "X"), 4.677);
        expectNear(coefficient(f, "HWi/D"), 1.565);
        EXPECT_EQ(coefficient(f, "Ku"), 1.0);
    }
}

TEST(Culvert, UnsubmergedFormOneCarriesTheCriticalHead)
{
    // A square 3 ft box, 30-75 degree wingwalls, on 2%, Q = 40 ft3/s:
    // q = 13.33 ft2/s, dc = (q^2/g)^(1/3) = 1.768 ft, Hc = 1.5 dc;
    // X = 40 / (9 sqrt 3) = 2.566 and HW/D = Hc/D + 0.026 X - 0.5 S.
    CulvertSpec s;
    s.barrel = Barrel::Box;
    s.inlet = "wingwall-30-75";
    s.span = 3;
    s.rise = 3;
    s.length = 50;
    s.slope = 0.02;
    s.units = UnitSystem::US;
    const StructureFlow f = Culvert(s).headwaterFor(40, std::nan(""));
    ASSERT_FALSE(f.error);
    const double dc = std::cbrt(40.0 / 3 * 40.0 / 3 / 32.174);
    EXPECT_NEAR(coefficient(f, "dc"), dc, 1e-6);
    EXPECT_NEAR(coefficient(f, "HWi") / 3, 1.5 * dc / 3 + 0.026 * 40 / (9 * std::sqrt(3.0)) - 0.5 * 0.02, 1e-6);
    // steep with a free outfall: supercritical from the inlet, no outlet control
    EXPECT_TRUE(std::isnan(coefficient(f, "HWo")));
    EXPECT_EQ(f.regime, "inlet-control");
}

TEST(Culvert, TransitionJoinsTheTwoFormsWithoutAStep)
{
    CulvertSpec s = msmaPipe();
    s.inlet = "groove-end-projecting";
    s.length = 10;
    s.slope = 0.05;  // steep and short: inlet control throughout
    const Culvert c(s);
    const double scale = c.barrelArea() * std::sqrt(c.height()) / KU_SI;
    for (double X : {UNSUBMERGED_LIMIT, SUBMERGED_LIMIT}) {
        const double below = coefficient(c.headwaterFor(X * scale * (1 - 1e-9), std::nan("")), "HWi");
        const double above = coefficient(c.headwaterFor(X * scale * (1 + 1e-9), std::nan("")), "HWi");
        EXPECT_NEAR(below, above, 1e-6) << "X = " << X;
    }
}

TEST(Culvert, DischargeForAHeadwaterReturnsTheDischarge)
{
    // inlet control (steep, free outfall), outlet control (high
    // tailwater), and a partly full barrel
    struct Case {
        CulvertSpec spec;
        double Q, tailwater;
    };
    CulvertSpec steep = msmaPipe();
    steep.slope = 0.05;
    CulvertSpec flat = msmaBox();
    flat.slope = 0.001;
    flat.length = 200;
    for (const Case& k : {Case{steep, 0.5, std::nan("")}, Case{msmaPipe(), 0.9, 1.5}, Case{flat, 0.05, 0.0}}) {
        const Culvert c(k.spec);
        const StructureFlow forward = c.headwaterFor(k.Q, k.tailwater);
        ASSERT_FALSE(forward.error);
        const StructureFlow back = c.dischargeFor(forward.head, k.tailwater);
        ASSERT_FALSE(back.error);
        EXPECT_NEAR(back.Q, k.Q, 1e-7 * k.Q);
        EXPECT_EQ(back.regime, forward.regime);
    }
}

TEST(Culvert, PartlyFullBarrelTendsToNormalDepth)
{
    // A long mild box with a free outfall at a small discharge: the water
    // surface rises from critical depth at the outlet to the normal depth,
    // which holds at the inlet, HWo = yn + (1 + ke) Vn^2 / 2g.
    CulvertSpec s;
    s.barrel = Barrel::Box;
    s.inlet = "wingwall-90-15";
    s.span = 3;
    s.rise = 2;
    s.length = 2000;
    s.slope = 0.001;
    s.n = 0.012;
    const double yn = 0.5, A = 3 * yn, R = A / (3 + 2 * yn);
    const double Q = A * std::pow(R, 2.0 / 3.0) * std::sqrt(0.001) / 0.012;
    const StructureFlow f = Culvert(s).headwaterFor(Q, 0.0);
    ASSERT_FALSE(f.error);
    EXPECT_EQ(coefficient(f, "full"), 0.0);
    const double V = Q / A;
    EXPECT_NEAR(coefficient(f, "HWo"), yn + 1.5 * V * V / (2 * 9.8), 1e-3);
}

TEST(Culvert, RefusesWhatItCannotCompute)
{
    CulvertSpec bad = msmaPipe();
    bad.diameter = -1;
    CulvertCheck c = checkCulvert(bad);
    EXPECT_EQ(c.kind, ErrorKind::CulvertValueNotPositive);
    EXPECT_EQ(c.details, (std::vector<std::string>{"D", "-1"}));

    bad = msmaPipe();
    bad.barrels = 1.5;
    EXPECT_EQ(checkCulvert(bad).kind, ErrorKind::CulvertValueNotPositive);

    bad = msmaPipe();
    bad.inlet = "wingwall-30-75";  // a box's inlet on a pipe
    c = checkCulvert(bad);
    EXPECT_EQ(c.kind, ErrorKind::CulvertUnknownInlet);
    ASSERT_EQ(c.details.size(), 3u);
    EXPECT_NE(c.details[2].find("groove-end-headwall"), std::string::npos);

    const Culvert pipe(msmaPipe());
    EXPECT_EQ(pipe.headwaterFor(0, 1.5).error, ErrorKind::CulvertDischargeNotPositive);
    EXPECT_EQ(pipe.dischargeFor(-1, 1.5).error, ErrorKind::CulvertHeadNotPositive);
    // tailwater 1.5 m at the outlet stands 1.29 m over the inlet invert
    EXPECT_EQ(pipe.dischargeFor(1.0, 1.5).error, ErrorKind::CulvertNoFlow);
}

TEST(Culvert, InletControlAboveItsRangeOnlyWhenAllowed)
{
    CulvertSpec s = msmaPipe();
    s.slope = 0.05;
    s.length = 10;
    const StructureFlow refused = Culvert(s).headwaterFor(1.5, std::nan(""));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(*refused.error, ErrorKind::CulvertOutsideRange);
    ASSERT_EQ(refused.errorValues.size(), 3u);
    EXPECT_GT(refused.errorValues[1], INLET_HEAD_RATIO_MAX);

    s.allowExtrapolation = true;
    const StructureFlow allowed = Culvert(s).headwaterFor(1.5, std::nan(""));
    EXPECT_FALSE(allowed.error);
    EXPECT_TRUE(allowed.extrapolated);
    EXPECT_EQ(allowed.regime, "inlet-control");
}

TEST(Culvert, StructureFaceMeasuresTheTailwaterFromTheInletInvert)
{
    const Culvert c(msmaPipe());
    const Structure& s = c;
    // 1.5 m over the outlet invert is 1.5 - 25 x 0.0084 over the inlet's
    const StructureFlow viaFace = s.atDischarge(0.9, 1.5 - 0.21);
    EXPECT_NEAR(viaFace.head, c.headwaterFor(0.9, 1.5).head, 1e-12);
    EXPECT_NEAR(viaFace.tailwater, 1.29, 1e-12);
    EXPECT_EQ(s.kind(), "culvert");
}

// Where the approximate outlet-control method starts to hold (0.75 D) the
// backwater headwater joins it across a transition, and on a steep barrel
// whose tailwater stops reaching the inlet the outlet's headwater hands over
// to the inlet's without a step: for every inlet of a 1.2 m concrete pipe,
// 30 m long, flat and at 1% under 0.9 m of tailwater, the headwater rises
// with the discharge in steps of 0.001 m3/s and never by more than 1%.
TEST(Culvert, HeadwaterRisesWithoutStepsAcrossEverySwitch)
{
    struct Case {
        double slope, tailwater;
        bool backwaterTransition;  // the 0.75 D transition is met on the way
    };
    for (const Case c : {Case{0, std::nan(""), true}, Case{0.01, 0.9, false}})
        for (const char* inlet : {"square-edge-headwall", "groove-end-headwall", "groove-end-projecting", "beveled-45"}) {
            CulvertSpec s;
            s.inlet = inlet;
            s.diameter = 1.2;
            s.length = 30;
            s.slope = c.slope;
            const Culvert culvert(s);
            double last = 0;
            bool transition = false;
            std::vector<std::string> regimes;
            for (int k = 600; k <= 1200; ++k) {
                const StructureFlow f = culvert.headwaterFor(0.001 * k, c.tailwater);
                ASSERT_FALSE(f.error) << inlet << " at " << 0.001 * k;
                if (last > 0) {
                    EXPECT_GT(f.head, last) << inlet << " at " << 0.001 * k;
                    EXPECT_LE(f.head - last, 0.01 * last) << inlet << " at " << 0.001 * k;
                }
                const double full = coefficient(f, "full");
                transition = transition || (full > 0 && full < 1);
                if (regimes.empty() || regimes.back() != f.regime) regimes.push_back(f.regime);
                last = f.head;
            }
            EXPECT_EQ(transition, c.backwaterTransition) << inlet;
            if (c.slope > 0) EXPECT_EQ(regimes, (std::vector<std::string>{"outlet-control", "inlet-control"})) << inlet;
        }
}

// A headwater asked for is the one answered, or there is none; a headwater
// at or below the inlet invert is never a result.
TEST(Culvert, HeadwaterAnsweredIsTheOneAsked)
{
    CulvertSpec flat;
    flat.inlet = "square-edge-headwall";
    flat.diameter = 1.2;
    flat.length = 30;
    CulvertSpec steep = flat;
    steep.slope = 0.01;
    struct Case {
        CulvertSpec spec;
        double tailwater;
    };
    for (const Case& c : {Case{flat, std::nan("")}, Case{steep, 0.9}, Case{steep, std::nan("")}}) {
        const Culvert culvert(c.spec);
        for (double head : {0.5, 0.72, 0.85, 0.9, 1.5, 2.5}) {
            const StructureFlow f = culvert.dischargeFor(head, c.tailwater);
            if (f.error) continue;
            EXPECT_NEAR(f.head, head, 1e-6 * head) << c.spec.slope << " " << head;
            EXPECT_NEAR(culvert.headwaterFor(f.Q, c.tailwater).head, head, 1e-6 * head);
        }
    }
    EXPECT_NEAR(Culvert(flat).dischargeFor(0.85, std::nan("")).head, 0.85, 1e-6);
    CulvertSpec cliff = flat;
    cliff.slope = 1;
    const StructureFlow below = Culvert(cliff).headwaterFor(0.2, std::nan(""));
    ASSERT_TRUE(below.error);
    EXPECT_EQ(*below.error, ErrorKind::CulvertHeadBelowInvert);
}

}  // namespace
}  // namespace velmora::analysis
