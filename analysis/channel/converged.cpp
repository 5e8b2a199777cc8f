#include "analysis/channel/converged.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <span>
#include <variant>

#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "analysis/core/math_policy.h"
#include "engine/section_limits.h"
#include "engine/sections.h"

namespace velmora {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double EPSILON = std::numeric_limits<double>::epsilon();

// A step this small (in ln(depth)) ends a search. The steps converge at
// third order, so what is left after the last one is about its cube, times
// a factor below one on every channel: far below the last binary digit.
constexpr double LAST_STEP = 0x1p-19;
// A bracket this narrow (relative to its top) holds the root to the last
// few binary digits.
constexpr double CLOSED = 8 * EPSILON;
// A search that has not converged after this many steps (numbers at the
// far ends of the doubles, where the formulas round to noise) bisects from
// there on; bisection alone from 1e300 down to 1e-300 takes a few hundred.
constexpr int HALLEY_STEPS = 40;
constexpr int MAX_STEPS = 2000;


double square(double x) { return x * x; }
double cube(double x) { return x * x * x; }

// ln x and e^x to about seven digits, for first guesses only: the searches
// take them to the last digit. A fraction of the cost of the library's
// functions, and short chains of dependent operations (Estrin's scheme).
[[gnu::always_inline]] inline double roughLog(double x)
{
    if (!(x >= 0x1p-1000 && x <= 0x1p1000)) return std::log(x);  // zero, NaN, the far ends
    // x = 2^e m with m in [sqrt(1/2), sqrt(2)), without a branch
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto e = static_cast<std::int64_t>(bits - std::bit_cast<std::uint64_t>(std::numbers::sqrt2 / 2)) >> 52;
    const double m = std::bit_cast<double>(bits - (static_cast<std::uint64_t>(e) << 52));
    // ln m = 2 atanh(z), |z| < 0.172: the series to z^7 leaves below 3e-8
    const double z = (m - 1) / (m + 1), z2 = z * z, z4 = z2 * z2;
    const double series = (1 + z2 * (1.0 / 3)) + z4 * (1.0 / 5 + z2 * (1.0 / 7));
    return 2 * z * series + static_cast<double>(e) * std::numbers::ln2;
}

[[gnu::always_inline]] inline double roughExp(double y)
{
    if (!(std::fabs(y) < 700)) return std::exp(y);
    // rounded to the nearest whole number by the addition of 1.5 * 2^52
    const double k = (y * (1 / std::numbers::ln2) + 0x1.8p52) - 0x1.8p52;
    const double r = y - k * std::numbers::ln2;  // |r| < 0.347: the series to r^6 leaves below 2e-7
    const double r2 = r * r;
    const double e = (1 + r) + r2 * ((0.5 + r * (1.0 / 6)) + r2 * ((1.0 / 24 + r * (1.0 / 120)) + r2 * (1.0 / 720)));
    const auto scale = static_cast<std::uint64_t>(static_cast<std::int64_t>(k)) << 52;
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(e) + scale);
}

[[gnu::always_inline]] inline double roughPow(double x, double y) { return roughExp(y * roughLog(x)); }

// The cube root to the last binary digit or so: one Halley step,
// y (y^3 + 2x) / (2 y^3 + x), from the rough root, which it takes from
// seven digits past sixteen. (The library's own is several times dearer.)
double cubeRoot(double x)
{
    const double y = roughPow(x, 1.0 / 3);
    const double y3 = y * y * y;
    const double better = y * (y3 + 2 * x) / (2 * y3 + x);
    return std::isfinite(better) ? better : std::cbrt(x);
}

// What a search reads at one depth: the area, the surface width, the wetted
// perimeter, each with its first two derivatives. The width is the area's
// derivative but in the classic circle, whose area and width take pi
// differently.
struct Elements {
    double A, dA, ddA, B, dB, ddB, chi, dchi, ddchi;
};

// theta - sin(theta) of a circular segment, without the cancellation of the
// difference at small angles (a shallow flow in a large pipe): below one
// radian by its series, theta^3/3! - theta^5/5! + ..., to below the last
// binary digit.
double angleLessSine(double theta)
{
    if (theta >= 1) return theta - std::sin(theta);
    const double t2 = theta * theta;
    double sum = 0;
    for (double term : {1.0 / 121645100408832000.0,  // 1/19!
                        -1.0 / 355687428096000.0, 1.0 / 1307674368000.0, -1.0 / 6227020800.0,
                        1.0 / 39916800.0, -1.0 / 362880.0, 1.0 / 5040.0, -1.0 / 120.0, 1.0 / 6.0})
        sum = sum * t2 + term;
    return theta * t2 * sum;
}

// The rectangle (m = 0), the trapezoid and the triangle (F = 0).
struct Trapezoid {
    double F, m;
    double slant;  // the perimeter's growth with depth, 2 sqrt(1 + m^2)
    Elements at(double h) const
    {
        const double B = F + 2 * m * h;
        return {h * (F + m * h), B, 2 * m, B, 2 * m, 0, F + slant * h, slant, 0};
    }
};

// The parabola y = F x^2 with the calculator's three-term perimeter series.
struct SeriesParabola {
    double F;
    Elements at(double h) const
    {
        const double B = 2 * std::sqrt(h / F);
        const double dB = B / (2 * h), ddB = -dB / (2 * h);
        const double u = F * h;  // the square of the series' variable
        const double series = (1 + 2.0 / 3.0 * u) - 0.4 * u * u, dSeries = F * (2.0 / 3.0 - 0.8 * u);
        return {2.0 / 3.0 * B * h, B, dB, B, dB, ddB, B * series, dB * series + B * dSeries,
                ddB * series + 2 * dB * dSeries - 0.8 * B * F * F};
    }
};

// The parabola y = F x^2 with the exact length of its arc.
struct ArcParabola {
    double F;
    Elements at(double h) const
    {
        const double B = 2 * std::sqrt(h / F);
        const double dB = B / (2 * h);
        const double t = 2 * std::sqrt(F * h);
        const double root = std::sqrt(1 + t * t);
        const double ddB = -dB / (2 * h);
        return {2.0 / 3.0 * B * h, B, dB, B, dB, ddB, (t * root + std::asinh(t)) / (2 * F), 2 * root / t,
                -4 * F / (cube(t) * root)};
    }
};

// A circle of radius r filled to depth h, 0 < h < 2r. The classic formulas
// take the area's and the perimeter's pi to five digits and the angle's to
// nine: their area is r^2/2 (kappa theta - sin theta) and their perimeter
// kappa r theta, kappa = 3.14159 / 3.141592654; the exact circle has kappa 1.
struct Circle {
    double r, kappa;
    double kappaLoss;  // 1 - kappa, computed without rounding it away
    Elements at(double h) const
    {
        const double half = std::sqrt(h * (2 * r - h));  // half the surface width
        const double theta = 2 * std::atan2(half, r - h);
        const double segment = angleLessSine(theta) - kappaLoss * theta;
        const double half3 = cube(half);
        const double B = 2 * half, dB = 2 * (r - h) / half;
        // the classic area grows by r^2 (kappa - cos theta) / half, a hair
        // less than its width
        const double loss = r * r * kappaLoss;
        return {r * r / 2 * segment,
                B - loss / half,
                dB + loss * (r - h) / half3,
                B,
                dB,
                -2 * r * r / half3,
                kappa * r * theta,
                2 * kappa * r / half,
                -2 * kappa * r * (r - h) / half3};
    }
};

Circle classicCircle(double r)
{
    return {r, PI_5 / PI_9, (PI_9 - PI_5) / PI_9};
}

Circle exactCircle(double r)
{
    return {r, 1, 0};
}

// An arc at the bottom with vertical walls from its ends up.
struct USection {
    Circle arc;
    double top;    // the arc's height
    double width;  // between the walls
    double A0, chi0;  // area and wetted perimeter up to the arc's top
    Elements at(double h) const
    {
        if (h < top) return arc.at(h);
        const double y = h - top;
        return {A0 + y * width, width, 0, width, 0, 0, chi0 + 2 * y, 2, 0};
    }
};

// As the calculator's routine has it: the arc's height with pi to eleven
// digits, the width with pi to nine, sector and perimeter with pi to five.
USection classicU(double r, double theta0)
{
    const double top = (1 - std::cos(((theta0 / 2) * PI_11) / 180)) * r;
    const double width = (2 * r) * std::sin(((theta0 / 2) * PI_9) / 180);
    const double sector = (((theta0 / 360) * PI_5) * r) * r;
    return {classicCircle(r), top, width, sector - (0.5 * (r - top)) * width, (((theta0 / 360) * 2) * PI_5) * r};
}

USection exactU(double r, double theta0)
{
    const double half = theta0 / 2 * std::numbers::pi / 180;
    return {exactCircle(r), r * (1 - std::cos(half)), 2 * r * std::sin(half), r * r / 2 * angleLessSine(2 * half),
            2 * half * r};
}

// One sample of a search: the target over the value of the function that
// rises with depth (above 1 below the root, below 1 above it), and the step
// in ln(depth) towards the root.
struct Sample {
    double ratio, step;
};

// Halley's step in x = ln(depth) on u(x) = ln(value) - ln(target), whose
// first two derivatives are the value's growth p = d ln(value) / d ln(h)
// and that growth's own, q: the step is 2 L p / (2 p^2 + L q) with
// L = ln(ratio), taken as its [2/2] Pade approximant 3 (r^2 - 1) /
// (r^2 + 4 r + 1), whose error at the fifth power of r - 1 leaves the third
// order of the steps intact; so one division makes the step.
[[gnu::always_inline]] inline double halleyStep(double r, double p, double q)
{
    const double N = 3 * (r - 1) * (r + 1), D = r * r + 4 * r + 1;
    const double denominator = 2 * p * p * D + N * q;
    // far from the root the correction may turn the step round: Newton's
    return denominator > p * p * D ? 2 * N * p / denominator : N / (D * p);
}

// The critical-flow condition, alpha Q^2 B = g A^3, as A^3 / B reaching
// c = alpha Q^2 / g; value growth p = h (3 A' / A - B' / B).
template <class Shape>
[[gnu::always_inline]] inline Sample criticalSample(const Shape& shape, double c, double h)
{
    const Elements e = shape.at(h);
    const double inverse = 1 / (e.A * e.B);
    const double perArea = e.B * inverse, perWidth = e.A * inverse;
    const double a = h * e.dA * perArea, a2 = h * h * e.ddA * perArea;  // h A' / A, h^2 A'' / A
    const double b = h * e.dB * perWidth, b2 = h * h * e.ddB * perWidth;  // h B' / B, h^2 B'' / B
    const double p = 3 * a - b;
    const double q = p + 3 * a2 - 3 * a * a - b2 + b * b;
    const double ratio = c * e.B * cube(perArea);
    return {ratio, halleyStep(ratio, p, q)};
}

// Manning's equation, Q = K sqrt(i), as A^5 / chi^2 = (K n)^3 reaching
// T^3, T = Q n / sqrt(i); the ratio is formed from two quotients near R^(2/3)
// and 1 / R, so that it stays finite wherever the depth does. Value growth
// p = h (5 A' / A - 2 chi' / chi).
struct NormalTerms {
    double ratio, p, q;
};

[[gnu::always_inline]] inline NormalTerms normalTerms(const Elements& e, double T, double h)
{
    const double inverse = 1 / (e.A * e.chi);
    const double perArea = e.chi * inverse, perPerimeter = e.A * inverse;
    const double a = h * e.dA * perArea, a2 = h * h * e.ddA * perArea;  // h A' / A, h^2 A'' / A
    const double d = h * e.dchi * perPerimeter, d2 = h * h * e.ddchi * perPerimeter;  // h chi' / chi, h^2 chi'' / chi
    const double p = 5 * a - 2 * d;
    return {cube(T * perArea) * square(e.chi * perArea), p, p + 5 * a2 - 5 * a * a - 2 * d2 + 2 * d * d};
}

template <class Shape>
[[gnu::always_inline]] inline Sample normalSample(const Shape& shape, double T, double h)
{
    const NormalTerms t = normalTerms(shape.at(h), T, h);
    return {t.ratio, halleyStep(t.ratio, t.p, t.q)};
}

// A depth between lo and hi, halfway in ln(depth) where both are known.
double split(double lo, double hi)
{
    if (lo > 0 && hi < INF) return std::sqrt(lo) * std::sqrt(hi);
    if (hi < INF) return hi / 16;
    return lo > 0 ? lo * 16 : 1;
}

// h e^step: to third order where the step is small, as the steps' own order.
[[gnu::always_inline]] inline double stepped(double h, double step)
{
    if (std::fabs(step) < 0.25) return h * (1 + step * (1 + step * 0.5 * (1 + step * (1.0 / 3))));
    return h * std::exp(step);
}

// A search for the depth in (lo, hi) where a sample's ratio falls through
// 1, by the samples' steps. Every sample narrows the bracket; a step that
// would leave it, or that cannot be computed, is replaced by bisection in
// ln(depth), so the search ends whatever the start. ratio(lo) > 1 >
// ratio(hi) is the caller's to know.
struct Search {
    double h, lo, hi;
    int steps = 0;
    bool done = false, found = false;
};

Search startSearch(double guess, double lo, double hi)
{
    return {guess > lo && guess < hi ? guess : split(lo, hi), lo, hi};
}

// One step of the search from its sample at s.h: the next depth, or the
// root (s.h) and done.
[[gnu::always_inline]] inline void advance(Search& s, const Sample& p)
{
    const auto finish = [&](bool found, double h) {
        s.done = true;
        s.found = found;
        s.h = h;
    };
    if (std::isnan(p.ratio) || ++s.steps > MAX_STEPS) return finish(false, NaN);
    if (p.ratio == 1) return finish(true, s.h);
    // a value below zero (the classic circle's area a hair above the bottom,
    // where its two pis part; the ratio's sign tells even where it rounds to
    // zero) is below any target
    (p.ratio > 1 || std::signbit(p.ratio) ? s.lo : s.hi) = s.h;
    double next = stepped(s.h, p.step);
    if (std::fabs(p.step) <= LAST_STEP) return finish(true, std::clamp(next, s.lo, s.hi));
    if (!(next > s.lo && next < s.hi) || s.steps > HALLEY_STEPS) {
        if (s.hi - s.lo <= CLOSED * s.hi) return finish(true, s.lo + (s.hi - s.lo) / 2);
        next = split(s.lo, s.hi);
        if (!(next > s.lo && next < s.hi)) next = s.lo + (s.hi - s.lo) / 2;
    }
    // beyond the largest depth a double holds, or below the least, there is
    // no root to find
    if (!(next > 0 && next < INF)) return finish(false, NaN);
    s.h = next;
}

template <class Probe>
void finishSearch(Search& s, Probe probe)
{
    while (!s.done) advance(s, probe(s.h));
}

// Fraction of the radius at which a circle's conveyance is greatest (about
// 0.938 of the diameter): where 5 A' / A = 2 chi' / chi.
double capacityFraction(const Circle& unit)
{
    const auto rise = [&](double h) {
        const Elements e = unit.at(h);
        return 5 * e.dA * e.chi - 2 * e.A * e.dchi;
    };
    std::uintmax_t maxIter = 200;
    const auto close = [](double a, double b) { return b - a <= 4 * EPSILON * b; };
    const auto [a, b] = boost::math::tools::toms748_solve(rise, 1.0, 1.999, close, maxIter, NO_THROW_POLICY);
    return a + (b - a) / 2;
}

double capacityDepth(const Circle& c)
{
    static const double classic = capacityFraction(classicCircle(1));
    static const double exact = capacityFraction(exactCircle(1));
    return (c.kappaLoss == 0 ? exact : classic) * c.r;
}

// Where a search for the normal depth looks, and what it means that it finds
// none there.
struct Bracket {
    double lo = 0, hi = INF;
    ErrorKind noneBelowTop = ErrorKind::NoPhysicalSolution;
    bool empty = false;  // the function stays below its target up to hi
};

// The critical depth's first guess and bracket.
struct Start {
    double guess, lo = 0, hi = INF;
};

[[gnu::always_inline]] inline Start trapezoidCritical(const Trapezoid& t, double c)
{
    if (t.m == 0) return {roughPow(c / (t.F * t.F), 1.0 / 3)};
    const double triangle = roughPow(2 * c / (t.m * t.m), 0.2);
    if (t.F == 0) return {triangle};
    // The trapezoid holds more than the rectangle of its bottom and the
    // triangle of its sides, so its critical depth lies below both; the
    // blend of the two, corrected by a polynomial in its ratio to the
    // rectangle's depth (fitted for m hk / F from 1e-5 to 1e5), is within
    // 4e-4 of it.
    const double rectangle = roughPow(c / (t.F * t.F), 1.0 / 3);
    // the blend 1 / sqrt(1 / rectangle^2 + 1 / triangle^2), and its ratio to the rectangle's depth
    const double x = triangle / std::sqrt(rectangle * rectangle + triangle * triangle), x2 = x * x, x4 = x2 * x2;
    const double blend = rectangle * x;
    const double correction = (0.99944489 - 0.00913327 * x) + x2 * (-0.74216557 + 3.66905741 * x) +
                              x4 * ((-7.34318241 + 7.31034038 * x) - 2.88396965 * x2);
    return {blend * correction};
}

// A^3 / B = (32 / 27) h^4 / F for any parabola y = F x^2.
Start parabolaCritical(double F, double c)
{
    return {std::sqrt(std::sqrt(27 * c * F / 32))};
}

// A pipe's critical depth is sought below the crown by this fraction of the
// diameter, as the calculator seeks it: closer, the flow is a pipe's
// flowing full, and the formulas lose their meaning.
constexpr double BELOW_CROWN = 1e-9;

// Critical depth in a circle: an explicit approximation that holds within a
// few per cent from 2% to 85% full, bounded below the crown.
Start circleCritical(const Circle& circle, double c)
{
    const double D = 2 * circle.r;
    return {std::min(1.01 * roughExp(0.25 * roughLog(c) - 0.26 * roughLog(D)), 0.9 * D), 0, D * (1 - BELOW_CROWN)};
}

Start uCritical(const USection& u, double c)
{
    // between the walls A^3 = c times the width, in closed form
    const double A = cubeRoot(c * u.width);
    if (A >= u.A0) return {u.top + (A - u.A0) / u.width, u.top, INF};
    Start s = circleCritical(u.arc, c);
    s.hi = u.top;
    s.guess = std::min(s.guess, 0.9 * u.top);
    return s;
}

Bracket circleNormal(const Circle& circle, double T)
{
    Bracket b;
    b.hi = capacityDepth(circle);
    b.noneBelowTop = ErrorKind::PipeOverCapacity;
    b.empty = normalSample(circle, T, b.hi).ratio > 1;
    return b;
}

// Conveyance in a U section rises along the arc up to a pipe's depth of
// greatest discharge; between the walls it falls at first where the arc is
// wide and the walls close together, down to a least value at the height
// y* above the arc, and rises from there on. The lowest normal depth is on
// the arc where the arc carries the discharge, else above y*.
Bracket uNormal(const USection& u, double T)
{
    const double capacity = capacityDepth(u.arc);
    const double arcTop = std::min(u.top, capacity);
    // Asked of the arc's own formulas: on an arc of a small fraction of a
    // degree the classic area, whose two pis part, is below zero all along
    // it, and the walls' area at its top is what is left of a difference.
    const double onArc = normalSample(u.arc, T, arcTop).ratio;
    if (onArc >= 0 && onArc <= 1) return {0, arcTop};
    const double least = std::max(0.0, (4 * u.A0 - 5 * u.width * u.chi0) / (6 * u.width));
    return {u.top + least, INF};
}

ErrorKind failure(const CalcState& s)
{
    for (double x : {s.Q, s.n, s.F, s.m, s.theta0, s.i})
        if (std::fabs(x) > 1e30) return ErrorKind::NumberTooLarge;
    return ErrorKind::NoConvergence;
}

// A record set up for the searches on one shape.
template <class Shape>
struct Channel {
    Shape shape;
    double c;   // alpha Q^2 / g
    double T;   // Q n / sqrt(i); NaN on a flat or adverse bed
    Bracket normal;
    // above this depth a classic parabola's series no longer describes it
    double seriesTop = INF;

    Sample criticalAt(double h) const { return criticalSample(shape, c, h); }
    Sample normalAt(double h) const { return normalSample(shape, T, h); }
};

using AnyChannel = std::variant<Channel<Trapezoid>, Channel<SeriesParabola>, Channel<ArcParabola>, Channel<Circle>,
                                Channel<USection>>;

// The record checked as the calculator checks it and set up on its shape,
// or the error that refuses it.
ErrorKind prepare(const CalcState& s, Geometry geometry, AnyChannel& out)
{
    if (s.g == 0 || s.eps == 0) return ErrorKind::NoSection;
    for (double x : {s.Q, s.n, s.F, s.i, s.m, s.theta0, s.alpha, s.g})
        if (!std::isfinite(x)) return ErrorKind::NumberTooLarge;
    // in the order the calculator names them
    if (s.Q == 0) return ErrorKind::ZeroDischarge;
    if (s.n == 0) return ErrorKind::ZeroRoughness;
    if (ErrorKind e = dimensionProblem(s); e != ErrorKind::None) return e;
    if (s.Q < 0) return ErrorKind::NegativeDischarge;
    if (s.n < 0) return ErrorKind::NegativeRoughness;
    if (!(s.alpha > 0)) return ErrorKind::InvalidAlpha;
    if (!(s.g > 0)) return ErrorKind::InvalidGravity;

    const bool exact = geometry == Geometry::Exact;
    const double c = (s.alpha * s.Q * s.Q) / s.g;
    const double T = s.i > 0 ? s.Q * s.n / std::sqrt(s.i) : NaN;
    switch (sectionKindOf(s)) {
    case SectionKind::Rectangle: {
        const Trapezoid t{s.F, 0, 2};
        out = Channel<Trapezoid>{t, c, T, {}};
        break;
    }
    case SectionKind::Trapezoid:
    case SectionKind::Triangle: {
        const bool triangle = sectionKindOf(s) == SectionKind::Triangle;
        const Trapezoid t{triangle ? 0 : s.F, s.m, 2 * std::sqrt(square(s.m) + 1)};
        out = Channel<Trapezoid>{t, c, T, {}};
        break;
    }
    case SectionKind::Parabola:
        if (exact) {
            out = Channel<ArcParabola>{{s.F}, c, T, {}};
        } else {
            // the searches may pass the series limit up to where the series
            // perimeter vanishes; an answer above the limit is refused
            out = Channel<SeriesParabola>{{s.F}, c, T, {0, parabolaSeriesZero(s.F)},
                                          parabolaSeriesLimit(s.F)};
        }
        break;
    case SectionKind::Circle: {
        const Circle circle = exact ? exactCircle(s.F) : classicCircle(s.F);
        // still short of critical flow just below the crown: the pipe would flow full
        if (criticalSample(circle, c, circleCritical(circle, c).hi).ratio > 1) return ErrorKind::PipeOverCapacity;
        out = Channel<Circle>{circle, c, T, s.i > 0 ? circleNormal(circle, T) : Bracket{}};
        break;
    }
    case SectionKind::UShape: {
        const USection u = exact ? exactU(s.F, s.theta0) : classicU(s.F, s.theta0);
        out = Channel<USection>{u, c, T, s.i > 0 ? uNormal(u, T) : Bracket{}};
        break;
    }
    }
    return ErrorKind::None;
}

// The critical depth's first guess and bracket on each shape.
Start criticalStart(const Channel<Trapezoid>& ch) { return trapezoidCritical(ch.shape, ch.c); }
Start criticalStart(const Channel<SeriesParabola>& ch) { return parabolaCritical(ch.shape.F, ch.c); }
Start criticalStart(const Channel<ArcParabola>& ch) { return parabolaCritical(ch.shape.F, ch.c); }
Start criticalStart(const Channel<Circle>& ch) { return circleCritical(ch.shape, ch.c); }
Start criticalStart(const Channel<USection>& ch) { return uCritical(ch.shape, ch.c); }

template <class Shape>
Search criticalSearch(const Channel<Shape>& ch)
{
    const Start start = criticalStart(ch);
    return startSearch(start.guess, start.lo, start.hi);
}

// From the critical depth the search found: the critical slope, and the
// search for the normal depth set up; or on a flat or adverse bed the
// results written and normal.done; or the error that ends the channel.
template <class Shape>
ErrorKind afterCritical(CalcState& s, const Channel<Shape>& ch, const Search& critical, double& ik, Search& normal)
{
    if (!critical.found || !(critical.h > 0 && critical.h < INF)) return failure(s);
    const double hk = critical.h;
    if (hk > ch.seriesTop) return ErrorKind::SeriesOutOfRange;
    const Elements e = ch.shape.at(hk);
    const double R = e.A / e.chi;
    ik = square(s.Q * s.n / e.A) / (R * cubeRoot(R));
    if (!std::isfinite(ik) || !(ik > 0)) return ErrorKind::NoPhysicalSolution;
    if (!(s.i > 0)) {
        s.hk = hk;
        s.ik = ik;
        s.h0 = NORMAL_DEPTH_NONE;
        normal.done = true;
        return ErrorKind::None;
    }
    if (ch.normal.empty) return ch.normal.noneBelowTop;
    double lo = ch.normal.lo, hi = ch.normal.hi, guess = hk;
    if (hk > lo && hk < hi) {
        // From the critical depth, whose elements are at hand: the quadratic
        // in x = ln(h0 / hk) that ln(value) follows there, p x + q x^2 / 2,
        // set to L = ln(ratio), the ratio often far from 1.
        const NormalTerms t = normalTerms(e, ch.T, hk);
        (t.ratio > 1 ? lo : hi) = hk;
        const double L = roughLog(t.ratio);
        const double discriminant = t.p * t.p + 2 * t.q * L;
        const double x = discriminant > 0 ? 2 * L / (t.p + std::sqrt(discriminant)) : L / t.p;
        // near a pipe's depth of greatest discharge the growth vanishes and
        // the step would run wild
        guess = hk * roughExp(std::clamp(x, -2.0, 2.0));
    }
    normal = startSearch(guess, lo, hi);
    return ErrorKind::None;
}

template <class Shape>
ErrorKind afterNormal(CalcState& s, const Channel<Shape>& ch, const Search& critical, double ik, const Search& normal)
{
    if (!normal.found || !(normal.h > 0 && normal.h < INF)) return failure(s);
    if (normal.h > ch.seriesTop) return ErrorKind::SeriesOutOfRange;
    s.hk = critical.h;
    s.ik = ik;
    s.h0 = normal.h;
    return ErrorKind::None;
}

template <class Shape>
ErrorKind solveChannel(CalcState& s, const Channel<Shape>& ch)
{
    Search critical = criticalSearch(ch), normal{};
    finishSearch(critical, [&](double h) { return ch.criticalAt(h); });
    double ik = NaN;
    ErrorKind e = afterCritical(s, ch, critical, ik, normal);
    if (e != ErrorKind::None || normal.done) return e;
    finishSearch(normal, [&](double h) { return ch.normalAt(h); });
    return afterNormal(s, ch, critical, ik, normal);
}

// Channels searched side by side: a search's steps wait on each other, the
// searches of different channels do not, so a processor runs the first
// steps of LANES of them in the time of little more than one. Each lane
// takes the steps solveChannel would take, so the results are the same.
constexpr std::size_t LANES = 4;
constexpr int SIDE_BY_SIDE_STEPS = 2;

template <class Shape>
void solveSideBySide(const std::array<CalcState*, LANES>& s, const std::array<const Channel<Shape>*, LANES>& ch,
                     ErrorKind* errors)
{
    std::array<Search, LANES> critical, normal;
    std::array<double, LANES> ik;
    std::array<bool, LANES> searching;
    for (std::size_t l = 0; l < LANES; ++l) critical[l] = criticalSearch(*ch[l]);
    for (int k = 0; k < SIDE_BY_SIDE_STEPS; ++k)
        for (std::size_t l = 0; l < LANES; ++l)
            if (!critical[l].done) advance(critical[l], ch[l]->criticalAt(critical[l].h));
    for (std::size_t l = 0; l < LANES; ++l) {
        finishSearch(critical[l], [&](double h) { return ch[l]->criticalAt(h); });
        normal[l] = Search{};
        errors[l] = afterCritical(*s[l], *ch[l], critical[l], ik[l], normal[l]);
        searching[l] = errors[l] == ErrorKind::None && !normal[l].done;
        if (!searching[l]) normal[l].done = true;
    }
    for (int k = 0; k < SIDE_BY_SIDE_STEPS; ++k)
        for (std::size_t l = 0; l < LANES; ++l)
            if (!normal[l].done) advance(normal[l], ch[l]->normalAt(normal[l].h));
    for (std::size_t l = 0; l < LANES; ++l) {
        if (!searching[l]) continue;
        finishSearch(normal[l], [&](double h) { return ch[l]->normalAt(h); });
        errors[l] = afterNormal(*s[l], *ch[l], critical[l], ik[l], normal[l]);
    }
}

}  // namespace

ErrorKind solveConverged(CalcState& s, Geometry geometry)
{
    AnyChannel channel;
    if (ErrorKind e = prepare(s, geometry, channel); e != ErrorKind::None) return e;
    return std::visit([&](const auto& ch) { return solveChannel(s, ch); }, channel);
}

void solveConverged(std::span<CalcState> records, std::span<ErrorKind> errors, Geometry geometry)
{
    std::size_t k = 0;
    std::array<AnyChannel, LANES> channels;
    std::array<ErrorKind, LANES> prepared;
    while (k < records.size()) {
        const std::size_t lanes = std::min(LANES, records.size() - k);
        bool alike = lanes == LANES;
        for (std::size_t l = 0; l < lanes; ++l) {
            prepared[l] = prepare(records[k + l], geometry, channels[l]);
            alike = alike && prepared[l] == ErrorKind::None && channels[l].index() == channels[0].index();
        }
        if (alike) {
            std::visit(
                [&](const auto& first) {
                    using C = std::decay_t<decltype(first)>;
                    std::array<CalcState*, LANES> s;
                    std::array<const C*, LANES> ch;
                    for (std::size_t l = 0; l < LANES; ++l) {
                        s[l] = &records[k + l];
                        ch[l] = &std::get<C>(channels[l]);
                    }
                    solveSideBySide(s, ch, &errors[k]);
                },
                channels[0]);
        } else {
            for (std::size_t l = 0; l < lanes; ++l)
                errors[k + l] = prepared[l] != ErrorKind::None
                                    ? prepared[l]
                                    : std::visit([&](const auto& ch) { return solveChannel(records[k + l], ch); },
                                                 channels[l]);
        }
        k += lanes;
    }
}

}  // namespace velmora
