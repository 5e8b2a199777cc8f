#include <gtest/gtest.h>

#include <cmath>

#include "engine/sections.h"

namespace velmora {
namespace {

CalcState at(double code, double h, double F, double m = 0, double theta0 = 0, double n = 0.02)
{
    CalcState s;
    selectSection(s, code);
    s.h = h;
    s.F = F;
    s.m = m;
    s.theta0 = theta0;
    s.n = n;
    mx1(s);
    return s;
}

constexpr double tight = 1e-12;

TEST(Sections, RectangleAndResistance)
{
    const CalcState s = at(1, 0.5, 2);
    EXPECT_DOUBLE_EQ(s.A, 1);
    EXPECT_DOUBLE_EQ(s.chi, 3);
    EXPECT_DOUBLE_EQ(s.R, 1.0 / 3);
    EXPECT_NEAR(s.C, 50 * std::pow(1.0 / 3, 1.0 / 6), tight);
    EXPECT_EQ(s.B, 2);
    EXPECT_EQ(s.dB, 0);
}

TEST(Sections, UnknownCodesAreRectangles)
{
    for (double code : {0.0, 7.0, -1.0, 2.5}) {
        const CalcState s = at(code, 0.5, 2);
        EXPECT_DOUBLE_EQ(s.A, 1) << code;
        EXPECT_DOUBLE_EQ(s.chi, 3) << code;
    }
}

TEST(Sections, NegativeRadiusStillGivesPositiveChezy)
{
    const CalcState s = at(1, -0.5, 2);
    EXPECT_LT(s.R, 0);
    EXPECT_GT(s.C, 0);
}

TEST(Sections, TrapezoidAndTriangle)
{
    const CalcState t = at(2, 1, 2, 1.5);
    EXPECT_DOUBLE_EQ(t.A, 3.5);
    EXPECT_NEAR(t.chi, 2 + 2 * std::sqrt(3.25), tight);
    EXPECT_DOUBLE_EQ(t.B, 5);
    EXPECT_DOUBLE_EQ(t.dB, 3);

    const CalcState tri = at(3, 1, 99, 1);
    EXPECT_DOUBLE_EQ(tri.A, 1);
    EXPECT_NEAR(tri.chi, 2 * std::sqrt(2.0), tight);
    EXPECT_DOUBLE_EQ(tri.B, 2);
    EXPECT_DOUBLE_EQ(tri.dB, 2);

    // a trapezoid without side slope is the rectangle, without bottom the triangle
    const CalcState r = at(1, 0.7, 2), t0 = at(2, 0.7, 2, 0);
    EXPECT_EQ(r.A, t0.A);
    EXPECT_EQ(r.chi, t0.chi);
    const CalcState tr = at(3, 0.7, 0, 1.2), tz = at(2, 0.7, 0, 1.2);
    EXPECT_EQ(tr.A, tz.A);
    EXPECT_EQ(tr.chi, tz.chi);
}

TEST(Sections, Parabola)
{
    const CalcState s = at(4, 1, 1);
    EXPECT_DOUBLE_EQ(s.Bt, 2);
    EXPECT_DOUBLE_EQ(s.A, 4.0 / 3);
    EXPECT_NEAR(s.chi, 2 * (1 + 2.0 / 3 - 0.4), tight);
    EXPECT_NEAR(s.B, 2, tight);
    EXPECT_NEAR(s.dB, 1, tight);

    const CalcState w = at(4, 2, 0.5);
    EXPECT_DOUBLE_EQ(w.Bt, 4);
    EXPECT_DOUBLE_EQ(w.A, 16.0 / 3);
}

TEST(Sections, CircleBelowHalfFull)
{
    const CalcState s = at(6, 0.5, 1);
    EXPECT_NEAR(s.theta, 120, 1e-6);
    EXPECT_NEAR(s.A, 0.5 * (2 * PI_5 / 3 - std::sqrt(3.0) / 2), 1e-6);
    EXPECT_NEAR(s.chi, 2 * PI_5 / 3, 1e-9);
    EXPECT_NEAR(s.B, std::sqrt(3.0), 1e-6);
}

// Above half full the wetted angle passes 180 degrees; the elements must follow
// the true circle, and B and dB must stay the derivatives of A and B.
TEST(Sections, CircleAboveHalfFullFollowsTheWholeCircle)
{
    const double F = 0.8;
    for (double h : {0.2, 0.79, 0.8, 0.81, 1.2, 1.55}) {
        const CalcState s = at(6, h, F);
        const double angle = 2 * std::acos(1 - h / F);
        EXPECT_NEAR(s.theta, angle * 180 / M_PI, 1e-6) << h;
        EXPECT_NEAR(s.A, 0.5 * F * F * (angle - std::sin(angle)), 1e-5) << h;
        EXPECT_NEAR(s.chi, F * angle, 1e-5) << h;
        EXPECT_NEAR(s.B, 2 * std::sqrt(h * (2 * F - h)), 1e-6) << h;
        const double d = 1e-6;
        const CalcState up = at(6, h + d, F), down = at(6, h - d, F);
        EXPECT_NEAR(s.B, (up.A - down.A) / (2 * d), 1e-4) << h;
        EXPECT_NEAR(s.dB, (up.B - down.B) / (2 * d), 1e-3) << h;
    }
}

TEST(Sections, USectionSwitchesFromArcToWalls)
{
    const CalcState half = at(5, 1.5, 1, 0, 180);
    EXPECT_NEAR(half.Bt, 2, 1e-9);
    EXPECT_NEAR(half.A, PI_5 / 2 + 1, 1e-6);
    EXPECT_NEAR(half.chi, PI_5 + 1, 1e-6);
    EXPECT_EQ(half.dB, 0);

    // theta0 = 90, F = 2: the arc is 2 - sqrt(2) = 0.586 high
    const CalcState inArc = at(5, 0.5, 2, 0, 90), circle = at(6, 0.5, 2);
    EXPECT_EQ(inArc.A, circle.A);
    EXPECT_EQ(inArc.B, circle.B);
    const CalcState walls = at(5, 0.6, 2, 0, 90);
    EXPECT_NEAR(walls.B, 2 * std::sqrt(2.0), 1e-6);
    EXPECT_EQ(walls.dB, 0);
}

TEST(Sections, USectionWithArcBeyondHalfCircleIsContinuous)
{
    // theta0 = 270: the arc rises above the centre before the walls start
    const double F = 1, theta0 = 270;
    const double ha = (1 - std::cos(theta0 / 2 * M_PI / 180)) * F;
    const CalcState below = at(5, ha - 1e-9, F, 0, theta0), above = at(5, ha + 1e-9, F, 0, theta0);
    EXPECT_NEAR(below.A, above.A, 1e-6);
    EXPECT_NEAR(below.chi, above.chi, 1e-6);
    EXPECT_NEAR(below.B, above.B, 1e-6);
    EXPECT_GT(below.A, PI_5 * F * F / 2);  // more than half the circle is wet
}

}  // namespace
}  // namespace velmora
