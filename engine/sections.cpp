#include "sections.h"

#include <cmath>

#include "exact_powers.h"

namespace velmora {
namespace {

// Each routine is written once for both uses: with Chezy, as mx1 runs it;
// without, for the critical-flow function, which needs no C, so mx8 stops
// after R and the sixth root is not taken.
template <bool Chezy>
void resistance(CalcState& s)
{
    s.R = s.A / s.chi;
    if constexpr (Chezy) s.C = (1 / s.n) * std::pow(std::fabs(s.R), 1.0 / 6.0);
}

template <bool Chezy>
void rectangle(CalcState& s)
{
    s.A = s.F * s.h;
    s.chi = s.F + 2 * s.h;
    resistance<Chezy>(s);
    s.B = s.F;
    s.dB = 0;
}

template <bool Chezy>
void trapezoid(CalcState& s)
{
    s.A = s.h * (s.F + s.m * s.h);
    s.chi = s.F + (2 * s.h) * std::sqrt(square(s.m) + 1);
    resistance<Chezy>(s);
    s.B = s.F + (2 * s.m) * s.h;
    s.dB = 2 * s.m;
}

template <bool Chezy>
void triangle(CalcState& s)
{
    s.A = (s.m * s.h) * s.h;
    s.chi = (2 * s.h) * std::sqrt(square(s.m) + 1);
    resistance<Chezy>(s);
    s.B = (2 * s.m) * s.h;
    s.dB = 2 * s.m;
}

template <bool Chezy>
void parabola(CalcState& s)
{
    constexpr double twoThirds = 2.0 / 3.0;
    s.Bt = 2 * std::sqrt(s.h / s.F);
    s.A = (twoThirds * s.Bt) * s.h;
    const double x = (2 * s.h) / s.Bt;
    s.chi = s.Bt * ((1 + twoThirds * square(x)) - 0.4 * fourth(x));
    resistance<Chezy>(s);
    const double u = 1 / std::sqrt(s.F * s.h);
    s.B = twoThirds * (s.Bt + s.h * u);
    const double v = -0.5 / std::sqrt(s.F * cube(s.h));
    s.dB = twoThirds * (2 * u + s.h * v);
}

// Half the wetted angle, in radians, from its cosine c and sine s. Below half
// full this is the arctangent of s/c as it always was; from half full up the
// angle passes 90 degrees, where that arctangent would fold back, so the full
// quadrant is taken instead.
double halfWettedAngle(double s, double c)
{
    return c > 0 ? std::atan(s / c) : std::atan2(s, c);
}

// The circular segment of radius F at depth h. The cosine c is the same
// number both times the formulas compute it, and so are the root of 1 - c^2
// and the sine and cosine of b, so each is computed once.
template <bool Chezy>
void circularSegment(CalcState& s)
{
    const double c = 1 - s.h / s.F;
    const double sine = std::sqrt(1 - square(c));
    s.theta = ((2 * halfWettedAngle(sine, c)) * 180) / PI_9;
    const double a = (PI_5 * s.theta) / 180;
    const double b = (s.theta * PI_9) / 180;
    const double sinB = std::sin(b), cosB = std::cos(b);
    s.A = ((0.5 * s.F) * s.F) * (a - sinB);
    s.chi = ((s.F * PI_5) * s.theta) / 180;
    resistance<Chezy>(s);
    const double t1 = (2 / s.F) / sine;  // d(angle)/dh
    s.B = (((0.5 * s.F) * s.F) * t1) * (1 - cosB);
    const double w = (2 * s.h) / s.F - ((s.h * s.h) / s.F) / s.F;
    const double t2 = (((2 / s.F) / s.F) * std::pow(w, -1.5)) * (s.h / s.F - 1);  // d2(angle)/dh2
    s.dB = ((0.5 * s.F) * s.F) * ((t2 + (sinB * t1) * t1) - cosB * t2);
}

template <bool Chezy>
void uShape(CalcState& s)
{
    const double ha = (1 - std::cos(((s.theta0 / 2) * PI_11) / 180)) * s.F;  // height of the arc
    if (s.h < ha) {
        circularSegment<Chezy>(s);
        return;
    }
    s.Bt = (2 * s.F) * std::sin(((s.theta0 / 2) * PI_9) / 180);
    const double sector = (((s.theta0 / 360) * PI_5) * s.F) * s.F;
    const double segment = sector - (0.5 * (s.F - ha)) * s.Bt;
    s.A = segment + (s.h - ha) * s.Bt;
    s.chi = (((s.theta0 / 360) * 2) * PI_5) * s.F + 2 * (s.h - ha);
    resistance<Chezy>(s);
    s.B = s.Bt;
    s.dB = 0;
}

template <bool Chezy>
void dispatch(CalcState& s)
{
    switch (sectionKindOf(s)) {
    case SectionKind::Rectangle: rectangle<Chezy>(s); break;
    case SectionKind::Trapezoid: trapezoid<Chezy>(s); break;
    case SectionKind::Triangle: triangle<Chezy>(s); break;
    case SectionKind::Parabola: parabola<Chezy>(s); break;
    case SectionKind::UShape: uShape<Chezy>(s); break;
    case SectionKind::Circle: circularSegment<Chezy>(s); break;
    }
}

}  // namespace

void mx1(CalcState& s) { dispatch<true>(s); }
void mx2(CalcState& s) { rectangle<true>(s); }
void mx3(CalcState& s) { trapezoid<true>(s); }
void mx4(CalcState& s) { triangle<true>(s); }
void mx5(CalcState& s) { parabola<true>(s); }
void mx6(CalcState& s) { uShape<true>(s); }
void mx7(CalcState& s) { circularSegment<true>(s); }
void mx8(CalcState& s) { resistance<true>(s); }

void mx1WithoutChezy(CalcState& s)
{
    if constexpr (SHORTCUTS) dispatch<false>(s);
    else mx1(s);
}

}  // namespace velmora
