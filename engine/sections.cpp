#include "engine/sections.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/exact_powers.h"
#include "engine/shortcuts.h"

namespace velmora {
namespace {

bool finite(double x) { return std::isfinite(x); }

// Each routine is written once for three uses: All, as mx1 runs it; for the
// critical-flow function, which reads A, B and dB, so mx8 stops after R and
// the sixth root is not taken; and for the uniform-flow residual, which reads
// A, R and C, so B and dB may be left out. A routine returns false where it
// left B and dB out, which it does only where they are sure to be finite.
enum class Use { All, CriticalFlow, UniformFlow };

template <Use U>
void resistance(CalcState& s)
{
    s.R = s.A / s.chi;
    if constexpr (U != Use::CriticalFlow) s.C = (1 / s.n) * std::pow(std::fabs(s.R), 1.0 / 6.0);
}

template <Use U>
bool rectangle(CalcState& s)
{
    s.A = s.F * s.h;
    s.chi = s.F + 2 * s.h;
    resistance<U>(s);
    s.B = s.F;
    s.dB = 0;
    return true;
}

template <Use U>
bool trapezoid(CalcState& s)
{
    s.A = s.h * (s.F + s.m * s.h);
    s.chi = s.F + (2 * s.h) * std::sqrt(square(s.m) + 1);
    resistance<U>(s);
    s.B = s.F + (2 * s.m) * s.h;
    s.dB = 2 * s.m;
    return true;
}

template <Use U>
bool triangle(CalcState& s)
{
    s.A = (s.m * s.h) * s.h;
    s.chi = (2 * s.h) * std::sqrt(square(s.m) + 1);
    resistance<U>(s);
    s.B = (2 * s.m) * s.h;
    s.dB = 2 * s.m;
    return true;
}

template <Use U>
bool parabola(CalcState& s)
{
    constexpr double twoThirds = 2.0 / 3.0;
    s.Bt = 2 * std::sqrt(s.h / s.F);
    s.A = (twoThirds * s.Bt) * s.h;
    const double x = (2 * s.h) / s.Bt;
    s.chi = s.Bt * ((1 + twoThirds * square(x)) - 0.4 * fourth(x));
    resistance<U>(s);
    // With F and h within 10^+-50, u stays below 1e50 and v below 1e100, so B
    // and dB are finite, and not needed here.
    if constexpr (U == Use::UniformFlow)
        if (s.F >= 1e-50 && s.F <= 1e50 && s.h >= 1e-50 && s.h <= 1e50) return false;
    const double u = 1 / std::sqrt(s.F * s.h);
    s.B = twoThirds * (s.Bt + s.h * u);
    const double v = -0.5 / std::sqrt(s.F * cube(s.h));
    s.dB = twoThirds * (2 * u + s.h * v);
    return true;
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
template <Use U>
bool circularSegment(CalcState& s)
{
    const double c = 1 - s.h / s.F;
    const double sine = std::sqrt(1 - square(c));
    s.theta = ((2 * halfWettedAngle(sine, c)) * 180) / PI_9;
    const double a = (PI_5 * s.theta) / 180;
    const double b = (s.theta * PI_9) / 180;
    const double sinB = std::sin(b);
    s.A = ((0.5 * s.F) * s.F) * (a - sinB);
    s.chi = ((s.F * PI_5) * s.theta) / 180;
    resistance<U>(s);
    const double w = (2 * s.h) / s.F - ((s.h * s.h) / s.F) / s.F;
    // With the radius within 10^+-50 and both the sine and w (1 - c^2 by
    // another road) above 10^-50, t1 stays below 2e100 and t2 below 2e175,
    // so B below 2e200 and dB below 2e300: finite, and not needed here.
    if constexpr (U == Use::UniformFlow)
        if (s.F >= 1e-50 && s.F <= 1e50 && sine >= 1e-50 && w >= 1e-50) return false;
    const double cosB = std::cos(b);
    const double t1 = (2 / s.F) / sine;  // d(angle)/dh
    s.B = (((0.5 * s.F) * s.F) * t1) * (1 - cosB);
    const double t2 = (((2 / s.F) / s.F) * std::pow(w, -1.5)) * (s.h / s.F - 1);  // d2(angle)/dh2
    s.dB = ((0.5 * s.F) * s.F) * ((t2 + (sinB * t1) * t1) - cosB * t2);
    return true;
}

// The U section's arc: its height and the chord at its top, which is the
// width between the walls.
struct Arc {
    double ha, Bt;
};

Arc arcOf(double F, double theta0)
{
    return {(1 - std::cos(((theta0 / 2) * PI_11) / 180)) * F, (2 * F) * std::sin(((theta0 / 2) * PI_9) / 180)};
}

// The arc depends on F and theta0 alone, yet the formulas take its cosine
// and sine again at every trial depth; the last arc is kept, per thread,
// keyed on the exact bits of both.
Arc arcFor(const CalcState& s)
{
    if constexpr (!SHORTCUTS) return arcOf(s.F, s.theta0);
    struct Kept {
        bool valid;
        std::uint64_t F, theta0;
        Arc arc;
    };
    thread_local Kept kept{};
    const auto F = std::bit_cast<std::uint64_t>(s.F), theta0 = std::bit_cast<std::uint64_t>(s.theta0);
    if (!kept.valid || kept.F != F || kept.theta0 != theta0) kept = {true, F, theta0, arcOf(s.F, s.theta0)};
    return kept.arc;
}

template <Use U>
bool uShape(CalcState& s)
{
    const Arc arc = arcFor(s);
    const double ha = arc.ha;  // height of the arc
    if (s.h < ha) return circularSegment<U>(s);
    s.Bt = arc.Bt;
    const double sector = (((s.theta0 / 360) * PI_5) * s.F) * s.F;
    const double segment = sector - (0.5 * (s.F - ha)) * s.Bt;
    s.A = segment + (s.h - ha) * s.Bt;
    s.chi = (((s.theta0 / 360) * 2) * PI_5) * s.F + 2 * (s.h - ha);
    resistance<U>(s);
    s.B = s.Bt;
    s.dB = 0;
    return true;
}

template <Use U>
bool dispatch(CalcState& s)
{
    switch (sectionKindOf(s)) {
    case SectionKind::Rectangle: return rectangle<U>(s);
    case SectionKind::Trapezoid: return trapezoid<U>(s);
    case SectionKind::Triangle: return triangle<U>(s);
    case SectionKind::Parabola: return parabola<U>(s);
    case SectionKind::UShape: return uShape<U>(s);
    case SectionKind::Circle: return circularSegment<U>(s);
    }
    return true;
}

}  // namespace

void mx1(CalcState& s) { dispatch<Use::All>(s); }
void mx2(CalcState& s) { rectangle<Use::All>(s); }
void mx3(CalcState& s) { trapezoid<Use::All>(s); }
void mx4(CalcState& s) { triangle<Use::All>(s); }
void mx5(CalcState& s) { parabola<Use::All>(s); }
void mx6(CalcState& s) { uShape<Use::All>(s); }
void mx7(CalcState& s) { circularSegment<Use::All>(s); }
void mx8(CalcState& s) { resistance<Use::All>(s); }

bool elementsFinite(const CalcState& s)
{
    return finite(s.A) && finite(s.chi) && finite(s.R) && finite(s.C) && finite(s.B) && finite(s.dB);
}

bool criticalFlowElements(CalcState& s)
{
    // C = R^(1/6) / n: with 1/n a moderate number it is finite exactly where
    // R is, because the sixth root of any finite double is below 3e51.
    const double n = std::fabs(s.n);
    if (!SHORTCUTS || !(n >= 1e-200 && n <= 1e200)) {
        mx1(s);
        return elementsFinite(s);
    }
    dispatch<Use::CriticalFlow>(s);
    return finite(s.A) && finite(s.chi) && finite(s.R) && finite(s.B) && finite(s.dB);
}

bool uniformFlowElements(CalcState& s)
{
    if constexpr (!SHORTCUTS) {
        mx1(s);
        return elementsFinite(s);
    } else {
        const bool slopes = dispatch<Use::UniformFlow>(s);
        return finite(s.A) && finite(s.chi) && finite(s.R) && finite(s.C) &&
               (!slopes || (finite(s.B) && finite(s.dB)));
    }
}

}  // namespace velmora
