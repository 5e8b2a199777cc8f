#include "converged.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "section_limits.h"
#include "sections.h"

namespace velmora {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double EPSILON = std::numeric_limits<double>::epsilon();

// A step this small (relative to the depth) ends a search: what is left
// after it is about the step squared times the curvature of ln(value)
// against ln(depth), below the last binary digit even in a pipe near its
// crown.
constexpr double LAST_STEP = 0x1p-30;
// A bracket this narrow (relative to its top) holds the root to the last
// few binary digits.
constexpr double CLOSED = 8 * EPSILON;
// Bisection alone from 1e300 down to 1e-300 takes about 500 steps.
constexpr int MAX_STEPS = 3000;

// The root searches below never throw: a bracket that does not hold a sign
// change gives NaN, which the caller takes for a failure.
using QuietPolicy = boost::math::policies::policy<boost::math::policies::domain_error<boost::math::policies::ignore_error>,
                                                  boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

double square(double x) { return x * x; }
double cube(double x) { return x * x * x; }

// What a search reads at one depth: the area, the surface width (dA/dh) and
// its rate of change, the wetted perimeter and its rate of change.
struct Elements {
    double A, B, dB, chi, dchi;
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
    Elements at(double h) const { return {h * (F + m * h), F + 2 * m * h, 2 * m, F + slant * h, slant}; }
};

// The parabola y = F x^2 with the calculator's three-term perimeter series.
struct SeriesParabola {
    double F;
    Elements at(double h) const
    {
        const double B = 2 * std::sqrt(h / F);
        const double u = F * h;  // the square of the series' variable
        const double series = (1 + 2.0 / 3.0 * u) - 0.4 * u * u;
        const double dB = B / (2 * h);
        return {2.0 / 3.0 * B * h, B, dB, B * series, dB * series + B * F * (2.0 / 3.0 - 0.8 * u)};
    }
};

// The parabola y = F x^2 with the exact length of its arc.
struct ArcParabola {
    double F;
    Elements at(double h) const
    {
        const double B = 2 * std::sqrt(h / F);
        const double t = 2 * std::sqrt(F * h);
        const double root = std::sqrt(1 + t * t);
        return {2.0 / 3.0 * B * h, B, B / (2 * h), (t * root + std::asinh(t)) / (2 * F), 2 * root / t};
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
        return {r * r / 2 * segment, 2 * half, 2 * (r - h) / half, kappa * r * theta, 2 * kappa * r / half};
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
        return {A0 + y * width, width, 0, chi0 + 2 * y, 2};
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
// rises with depth (above 1 below the root, below 1 above it), and the
// value's growth h d(ln value)/dh.
struct Sample {
    double ratio, growth;
};

// The critical-flow condition, alpha Q^2 B = g A^3, as A^3 / B reaching
// c = alpha Q^2 / g.
template <class Shape>
Sample criticalSample(const Shape& shape, double c, double h)
{
    const Elements e = shape.at(h);
    return {c / cube(e.A) * e.B, h * (3 * e.B / e.A - e.dB / e.B)};
}

// Manning's equation, Q = K sqrt(i), as A^5 / chi^2 = (K n)^3 reaching
// T^3, T = Q n / sqrt(i); the ratio is formed from two quotients near R^(2/3)
// and 1 / R, so that it stays finite wherever the depth does.
template <class Shape>
Sample normalSample(const Shape& shape, double T, double h)
{
    const Elements e = shape.at(h);
    const double perArea = 1 / e.A;
    return {cube(T * perArea) * square(e.chi * perArea), h * (5 * e.B * perArea - 2 * e.dchi / e.chi)};
}

// A depth between lo and hi, halfway in ln(depth) where both are known.
double split(double lo, double hi)
{
    if (lo > 0 && hi < INF) return std::sqrt(lo) * std::sqrt(hi);
    if (hi < INF) return hi / 16;
    return lo > 0 ? lo * 16 : 1;
}

struct Root {
    bool found;
    double h;
};

// The depth in (lo, hi) where the sample's ratio falls through 1, from
// guess. Channel functions are nearly powers of the depth, so the search
// takes Newton's steps on ln(value) against ln(depth): the step
// ln(ratio) / growth, with ln(ratio) as 2 (ratio - 1) / (ratio + 1) and the
// depth multiplied by exp(step) to second order (exact to third order for a
// power). Every sample narrows the bracket; a step that would leave it, or
// that cannot be computed, is replaced by bisection in ln(depth), so the
// search ends whatever the start. ratio(lo) > 1 > ratio(hi) is the caller's
// to know.
template <class Probe>
Root findRoot(Probe probe, double guess, double lo, double hi)
{
    double h = guess > lo && guess < hi ? guess : split(lo, hi);
    for (int k = 0; k < MAX_STEPS; ++k) {
        const Sample p = probe(h);
        if (std::isnan(p.ratio)) return {false, NaN};
        if (p.ratio == 1) return {true, h};
        // a value below zero (the classic circle's area a hair above the
        // bottom, where its two pis part) is below any target
        (p.ratio > 1 || p.ratio < 0 ? lo : hi) = h;
        const double step = 2 * (p.ratio - 1) / ((p.ratio + 1) * p.growth);
        double next = h * (1 + step * (1 + step / 2));
        if (std::fabs(step) <= LAST_STEP) return {true, std::clamp(next, lo, hi)};
        if (!(next > lo && next < hi)) {
            if (hi - lo <= CLOSED * hi) return {true, lo + (hi - lo) / 2};
            next = split(lo, hi);
            if (!(next > lo && next < hi)) next = lo + (hi - lo) / 2;
        }
        h = next;
    }
    return {false, NaN};
}

// Fraction of the radius at which a circle's conveyance is greatest (about
// 0.938 of the diameter): where 5 B / A = 2 chi' / chi.
double capacityFraction(const Circle& unit)
{
    const auto rise = [&](double h) {
        const Elements e = unit.at(h);
        return 5 * e.B * e.chi - 2 * e.A * e.dchi;
    };
    std::uintmax_t maxIter = 200;
    const auto close = [](double a, double b) { return b - a <= 4 * EPSILON * b; };
    const auto [a, b] = boost::math::tools::toms748_solve(rise, 1.0, 1.999, close, maxIter, QuietPolicy{});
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

Start trapezoidCritical(const Trapezoid& t, double c)
{
    if (t.m == 0) return {std::cbrt(c / (t.F * t.F))};
    const double triangle = std::pow(2 * c / (t.m * t.m), 0.2);
    if (t.F == 0) return {triangle};
    // the trapezoid holds more than the rectangle of its bottom and the
    // triangle of its sides, so its critical depth lies below both
    const double rectangle = std::cbrt(c / (t.F * t.F));
    return {1 / std::sqrt(1 / (rectangle * rectangle) + 1 / (triangle * triangle))};
}

// A^3 / B = (32 / 27) h^4 / F for any parabola y = F x^2.
Start parabolaCritical(double F, double c)
{
    return {std::sqrt(std::sqrt(27 * c * F / 32))};
}

// Critical depth in a circle: an explicit approximation that holds within a
// few per cent from 2% to 85% full, bounded below the crown.
Start circleCritical(const Circle& circle, double c)
{
    const double D = 2 * circle.r;
    return {std::min(1.01 * std::pow(c, 0.25) / std::pow(D, 0.26), 0.9 * D), 0, D};
}

Start uCritical(const USection& u, double c)
{
    // between the walls A^3 = c times the width, in closed form
    const double A = std::cbrt(c * u.width);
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
    if (!(normalSample(u, T, arcTop).ratio > 1)) return {0, arcTop};
    const double least = std::max(0.0, (4 * u.A0 - 5 * u.width * u.chi0) / (6 * u.width));
    return {u.top + least, INF};
}

ErrorKind failure(const CalcState& s)
{
    for (double x : {s.Q, s.n, s.F, s.m, s.theta0, s.i})
        if (std::fabs(x) > 1e30) return ErrorKind::NumberTooLarge;
    return ErrorKind::NoConvergence;
}

// The three results on one shape, c = alpha Q^2 / g; seriesTop is the depth
// above which a classic parabola's series no longer describes it (infinity
// elsewhere).
template <class Shape>
ErrorKind solveOn(CalcState& s, const Shape& shape, double c, Start critical, const Bracket& normal,
                  double seriesTop)
{
    const Root hk = findRoot([&](double h) { return criticalSample(shape, c, h); }, critical.guess, critical.lo,
                             critical.hi);
    if (!hk.found) return failure(s);
    if (hk.h > seriesTop) return ErrorKind::SeriesOutOfRange;

    const Elements e = shape.at(hk.h);
    const double R = e.A / e.chi;
    const double ik = square(s.Q * s.n / e.A) / (R * std::cbrt(R));
    if (!std::isfinite(ik) || !(ik > 0)) return ErrorKind::NoPhysicalSolution;
    if (!(s.i > 0)) {
        s.hk = hk.h;
        s.ik = ik;
        s.h0 = NORMAL_DEPTH_NONE;
        return ErrorKind::None;
    }

    if (normal.empty) return normal.noneBelowTop;
    const double T = s.Q * s.n / std::sqrt(s.i);
    const auto probe = [&](double h) { return normalSample(shape, T, h); };
    // From the critical depth one step in ln(depth) on ln(ratio) itself:
    // the normal depth is (ik / i)^(1 / (2 p)) times hk where the
    // conveyance goes as h^p.
    double lo = normal.lo, hi = normal.hi, guess = hk.h;
    if (hk.h > lo && hk.h < hi) {
        const Sample p = probe(hk.h);
        (p.ratio > 1 ? lo : hi) = hk.h;
        // near a pipe's depth of greatest discharge the growth vanishes and
        // the step would run wild
        guess = std::clamp(hk.h * std::pow(p.ratio, 1 / p.growth), hk.h / 8, hk.h * 8);
    }
    const Root h0 = findRoot(probe, guess, lo, hi);
    if (!h0.found) return failure(s);
    if (h0.h > seriesTop) return ErrorKind::SeriesOutOfRange;
    s.hk = hk.h;
    s.ik = ik;
    s.h0 = h0.h;
    return ErrorKind::None;
}

}  // namespace

ErrorKind solveConverged(CalcState& s, Geometry geometry)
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
    case SectionKind::Trapezoid:
    case SectionKind::Triangle: {
        const bool triangle = sectionKindOf(s) == SectionKind::Triangle;
        const Trapezoid t{triangle ? 0 : s.F, s.m, 2 * std::sqrt(square(s.m) + 1)};
        return solveOn(s, t, c, trapezoidCritical(t, c), {}, INF);
    }
    case SectionKind::Parabola:
        if (exact) return solveOn(s, ArcParabola{s.F}, c, parabolaCritical(s.F, c), {}, INF);
        // the searches may pass the series limit up to where the series
        // perimeter vanishes; an answer above the limit is refused
        return solveOn(s, SeriesParabola{s.F}, c, parabolaCritical(s.F, c), {0, parabolaSeriesZero(s.F)},
                       parabolaSeriesLimit(s.F));
    case SectionKind::Circle: {
        const Circle circle = exact ? exactCircle(s.F) : classicCircle(s.F);
        return solveOn(s, circle, c, circleCritical(circle, c), s.i > 0 ? circleNormal(circle, T) : Bracket{}, INF);
    }
    case SectionKind::UShape: {
        const USection u = exact ? exactU(s.F, s.theta0) : classicU(s.F, s.theta0);
        return solveOn(s, u, c, uCritical(u, c), s.i > 0 ? uNormal(u, T) : Bracket{}, INF);
    }
    case SectionKind::Rectangle: break;
    }
    return solveOn(s, Trapezoid{s.F, 0, 2}, c, trapezoidCritical({s.F, 0, 2}, c), {}, INF);
}

}  // namespace velmora
