#include "sections.h"

#include <cmath>

namespace velmora {

void mx1(CalcState& s)
{
    switch (sectionKindOf(s)) {
    case SectionKind::Rectangle: mx2(s); break;
    case SectionKind::Trapezoid: mx3(s); break;
    case SectionKind::Triangle: mx4(s); break;
    case SectionKind::Parabola: mx5(s); break;
    case SectionKind::UShape: mx6(s); break;
    case SectionKind::Circle: mx7(s); break;
    }
}

void mx2(CalcState& s)
{
    s.A = s.F * s.h;
    s.chi = s.F + 2 * s.h;
    mx8(s);
    s.B = s.F;
    s.dB = 0;
}

void mx3(CalcState& s)
{
    s.A = s.h * (s.F + s.m * s.h);
    s.chi = s.F + (2 * s.h) * std::sqrt(std::pow(s.m, 2) + 1);
    mx8(s);
    s.B = s.F + (2 * s.m) * s.h;
    s.dB = 2 * s.m;
}

void mx4(CalcState& s)
{
    s.A = (s.m * s.h) * s.h;
    s.chi = (2 * s.h) * std::sqrt(std::pow(s.m, 2) + 1);
    mx8(s);
    s.B = (2 * s.m) * s.h;
    s.dB = 2 * s.m;
}

void mx5(CalcState& s)
{
    constexpr double twoThirds = 2.0 / 3.0;
    s.Bt = 2 * std::sqrt(s.h / s.F);
    s.A = (twoThirds * s.Bt) * s.h;
    const double x = (2 * s.h) / s.Bt;
    s.chi = s.Bt * ((1 + twoThirds * std::pow(x, 2)) - 0.4 * std::pow(x, 4));
    mx8(s);
    const double u = 1 / std::sqrt(s.F * s.h);
    s.B = twoThirds * (s.Bt + s.h * u);
    const double v = -0.5 / std::sqrt(s.F * std::pow(s.h, 3));
    s.dB = twoThirds * (2 * u + s.h * v);
}

namespace {

// Half the wetted angle, in radians, from its cosine c and sine s. Below half
// full this is the arctangent of s/c as it always was; from half full up the
// angle passes 90 degrees, where that arctangent would fold back, so the full
// quadrant is taken instead.
double halfWettedAngle(double s, double c)
{
    return c > 0 ? std::atan(s / c) : std::atan2(s, c);
}

// The circular segment of radius F at depth h.
void circularSegment(CalcState& s)
{
    double c = 1 - s.h / s.F;
    const double sine = std::sqrt(1 - std::pow(c, 2));
    s.theta = ((2 * halfWettedAngle(sine, c)) * 180) / PI_9;
    const double a = (PI_5 * s.theta) / 180;
    const double b = (s.theta * PI_9) / 180;
    s.A = ((0.5 * s.F) * s.F) * (a - std::sin(b));
    s.chi = ((s.F * PI_5) * s.theta) / 180;
    mx8(s);
    c = 1 - s.h / s.F;
    const double t1 = (2 / s.F) / std::sqrt(1 - std::pow(c, 2));  // d(angle)/dh
    s.B = (((0.5 * s.F) * s.F) * t1) * (1 - std::cos(b));
    const double w = (2 * s.h) / s.F - ((s.h * s.h) / s.F) / s.F;
    const double t2 = (((2 / s.F) / s.F) * std::pow(w, -1.5)) * (s.h / s.F - 1);  // d2(angle)/dh2
    s.dB = ((0.5 * s.F) * s.F) * ((t2 + (std::sin(b) * t1) * t1) - std::cos(b) * t2);
}

}  // namespace

void mx6(CalcState& s)
{
    const double ha = (1 - std::cos(((s.theta0 / 2) * PI_11) / 180)) * s.F;  // height of the arc
    if (s.h < ha) {
        circularSegment(s);
        return;
    }
    s.Bt = (2 * s.F) * std::sin(((s.theta0 / 2) * PI_9) / 180);
    const double sector = (((s.theta0 / 360) * PI_5) * s.F) * s.F;
    const double segment = sector - (0.5 * (s.F - ha)) * s.Bt;
    s.A = segment + (s.h - ha) * s.Bt;
    s.chi = (((s.theta0 / 360) * 2) * PI_5) * s.F + 2 * (s.h - ha);
    mx8(s);
    s.B = s.Bt;
    s.dB = 0;
}

void mx7(CalcState& s)
{
    circularSegment(s);
}

void mx8(CalcState& s)
{
    s.R = s.A / s.chi;
    s.C = (1 / s.n) * std::pow(std::fabs(s.R), 1.0 / 6.0);
}

}  // namespace velmora
