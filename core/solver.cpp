#include "solver.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "sections.h"
#include "text_number.h"

namespace velmora {
namespace {

constexpr double NEWTON_START = 0.3;
constexpr double MILD_UPPER_FACTOR = 5;
constexpr double STEEP_LOWER_START = 0.05;
// The classic iterations converge in a handful of passes where they converge
// at all; a run longer than this is a divergence.
constexpr int MAX_PASSES = 200;
constexpr double INF = std::numeric_limits<double>::infinity();

bool finite(double x) { return std::isfinite(x); }

bool elementsFinite(const CalcState& s)
{
    return finite(s.A) && finite(s.chi) && finite(s.R) && finite(s.C) && finite(s.B) && finite(s.dB);
}

// Geometry at depth h; false on an arithmetic fault in the section formulas.
bool evaluate(CalcState& s, double h)
{
    s.h = h;
    mx1(s);
    return elementsFinite(s);
}

// Uniform-flow residual Q - A C sqrt(R i) at the current elements.
double residual(const CalcState& s)
{
    return s.Q - (s.A * s.C) * std::sqrt(s.R * s.i);
}

// Critical-flow function at depth h, NaN on a fault.
double criticalFunction(CalcState& s, double h)
{
    if (!evaluate(s, h)) return NAN;
    mx9(s);
    return finite(s.df) ? s.f : NAN;
}

// Uniform-flow residual at depth h, NaN on a fault.
double uniformResidual(CalcState& s, double h)
{
    if (!evaluate(s, h)) return NAN;
    return residual(s);
}

// Depth at which the parabola's three-term perimeter series reaches zero: with
// x^2 = F h, 1 + (2/3) x^2 - 0.4 x^4 = 0. Above it the series is meaningless.
double parabolaSeriesLimit(const CalcState& s)
{
    const double x2 = (2.0 / 3.0 + std::sqrt(4.0 / 9.0 + 1.6)) / 0.8;
    return x2 / s.F;
}

// Physical depths lie in (0, depthLimit).
double depthLimit(const CalcState& s)
{
    switch (sectionKindOf(s)) {
    case SectionKind::Circle: return 2 * s.F;
    case SectionKind::Parabola: return parabolaSeriesLimit(s);
    default: return INF;
    }
}

// The critical slope from the current elements.
double criticalSlope(const CalcState& s)
{
    return (s.Q * s.Q) / ((((s.A * s.A) * s.C) * s.C) * s.R);
}

// True when fn changes sign from positive to negative across [x - d, x + d],
// with both ends inside (0, top): x is then within d of a root on a falling
// branch, which is where the physical depth lies.
template <class Fn>
bool fallsThroughZeroAt(Fn fn, double x, double top, double d)
{
    const double lo = x - d, hi = x + d;
    if (!(lo > 0) || !(hi < top)) return false;
    const double fLo = fn(lo), fHi = fn(hi);
    return fLo > 0 && fHi < 0;
}

enum class RootStatus { Found, NoneBelowTop, Fault };

struct Root {
    RootStatus status;
    double x = 0;
};

// Finds the zero of a function that falls through zero once on (0, top),
// positive below it. First brackets it, moving down from the guess by factors
// of 8 and up towards top (halving the gap when top is finite), then closes
// the bracket with TOMS 748 far below the display resolution.
template <class Fn>
Root findFallingRoot(Fn fn, double guess, double top)
{
    if (top < INF && !(guess < top)) guess = top / 2;
    double lo = guess, fLo = fn(lo);
    for (int k = 0; !(fLo > 0); ++k) {
        if (fLo == 0) return {RootStatus::Found, lo};
        lo /= 8;
        if (std::isnan(fLo) || k > 400 || !(lo > 0)) return {RootStatus::Fault};
        fLo = fn(lo);
    }
    double hi = guess, fHi = fLo;
    if (hi != lo) fHi = fn(hi);
    for (int k = 0; !(fHi < 0); ++k) {
        if (fHi == 0) return {RootStatus::Found, hi};
        if (std::isnan(fHi)) return {RootStatus::Fault};
        lo = hi;
        fLo = fHi;
        if (top < INF) {
            // closer than this to the limit the elements themselves lose meaning
            if (top - hi <= 1e-12 * top) return {RootStatus::NoneBelowTop};
            hi += (top - hi) / 2;
        } else {
            if (k > 400) return {RootStatus::Fault};
            hi *= 8;
        }
        fHi = fn(hi);
    }
    std::uintmax_t maxIter = 200;
    const auto tight = [](double a, double b) { return std::fabs(b - a) <= 1e-13 * std::fabs(b); };
    try {
        const auto [a, b] = boost::math::tools::toms748_solve(fn, lo, hi, fLo, fHi, tight, maxIter);
        const double x = a + (b - a) / 2;
        return {finite(x) ? RootStatus::Found : RootStatus::Fault, x};
    } catch (const std::exception&) {
        return {RootStatus::Fault};
    }
}

// What in the input most likely made the computation fail. ErrorKind::None
// when the input looks sound and the failure lies with the iteration.
ErrorKind inputProblem(const CalcState& s, bool normalDepth)
{
    if (s.Q == 0) return ErrorKind::ZeroDischarge;
    if (s.n == 0) return ErrorKind::ZeroRoughness;
    const SectionKind kind = sectionKindOf(s);
    if (kind != SectionKind::Triangle) {
        // a trapezoid without a bottom is a triangle, which is fine
        if (s.F < 0) return ErrorKind::NegativeSectionParameter;
        if (s.F == 0 && !(kind == SectionKind::Trapezoid && s.m > 0)) return ErrorKind::MissingSectionParameter;
    }
    if (kind == SectionKind::Trapezoid || kind == SectionKind::Triangle) {
        if (s.m < 0) return ErrorKind::NegativeSideSlope;
        if (kind == SectionKind::Triangle && s.m == 0) return ErrorKind::MissingSideSlope;
    }
    if (kind == SectionKind::UShape) {
        if (s.theta0 == 0) return ErrorKind::MissingArcAngle;
        if (s.theta0 < 0 || s.theta0 > 360) return ErrorKind::ArcAngleOutOfRange;
    }
    if (normalDepth) {
        if (s.Q < 0) return ErrorKind::NegativeDischarge;
        if (s.n < 0) return ErrorKind::NegativeRoughness;
    }
    return ErrorKind::None;
}

// Newton's iteration from 0.3 as the method has always run it. True when it
// converged without a fault; hk and ik are then written, ik from the elements
// of the last evaluation, one step before hk.
bool classicCriticalDepth(CalcState& s)
{
    s.h = NEWTON_START;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        mx1(s);
        if (!elementsFinite(s)) return false;
        mx9(s);
        if (!finite(s.f) || !finite(s.df)) return false;
        s.dh = s.f / s.df;
        s.h = s.h - s.dh;
        if (!finite(s.dh) || !finite(s.h)) return false;
        if (std::fabs(s.dh) <= s.eps) {
            const double ik = criticalSlope(s);
            if (!finite(ik)) return false;
            s.hk = s.h;
            s.ik = ik;
            return true;
        }
    }
    return false;
}

// The secant iteration on the uniform-flow residual between h1 and h2. True
// when it converged without a fault; h0 is then written.
bool classicNormalDepth(CalcState& s)
{
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        s.h = s.h1;
        mx1(s);
        const double r1 = residual(s);
        if (!elementsFinite(s) || !finite(r1)) return false;
        s.h = s.h2;
        mx1(s);
        const double r2 = residual(s);
        if (!elementsFinite(s) || !finite(r2)) return false;
        const double h3 = s.h2 - ((s.h2 - s.h1) / (r2 - r1)) * r2;
        if (!finite(h3)) return false;
        if (std::fabs(h3 - s.h2) < s.eps) {
            s.h0 = h3;
            return true;
        }
        s.h1 = s.h2;
        s.h2 = h3;
    }
    return false;
}

// Depth of the largest discharge a circular pipe carries at uniform flow.
double circleCapacityDepth(CalcState probe)
{
    const double F = probe.F;
    const auto negConveyance = [&](double h) {
        if (!evaluate(probe, h)) return INF;
        return -(probe.A * probe.C) * std::sqrt(probe.R);
    };
    std::uintmax_t maxIter = 100;
    return boost::math::tools::brent_find_minima(negConveyance, F, 2 * F * (1 - 1e-9), 40, maxIter).first;
}

ErrorKind failureFor(RootStatus status, const CalcState& s, ErrorKind noneBelowTop)
{
    if (status == RootStatus::NoneBelowTop) return noneBelowTop;
    for (double x : {s.Q, s.n, s.F, s.m, s.theta0, s.i})
        if (std::fabs(x) > 1e30) return ErrorKind::NumberTooLarge;
    return ErrorKind::NoConvergence;
}

ErrorKind criticalDepth(CalcState& s)
{
    const double top = depthLimit(s);
    if (classicCriticalDepth(s)) {
        CalcState probe = s;
        const auto fn = [&](double h) { return criticalFunction(probe, h); };
        if (s.hk > 0 && s.ik > 0 && fallsThroughZeroAt(fn, s.hk, top, 2 * s.eps)) return ErrorKind::None;
    }
    if (ErrorKind e = inputProblem(s, false); e != ErrorKind::None) return e;

    // The critical-flow function falls from +infinity at zero depth; for a
    // parabola the root must also lie where the perimeter series holds.
    CalcState probe = s;
    const auto fn = [&](double h) { return criticalFunction(probe, h); };
    const SectionKind kind = sectionKindOf(s);
    const Root root = findFallingRoot(fn, NEWTON_START, top);
    if (root.status != RootStatus::Found) {
        // still above critical at the top: a parabola's series has run out, a
        // pipe would flow full
        const ErrorKind atTop = kind == SectionKind::Parabola ? ErrorKind::SeriesOutOfRange
                                : kind == SectionKind::Circle ? ErrorKind::PipeOverCapacity
                                                              : ErrorKind::NoPhysicalSolution;
        return failureFor(root.status, s, atTop);
    }
    if (!evaluate(probe, root.x)) return ErrorKind::NoConvergence;
    const double ik = criticalSlope(probe);
    if (!finite(ik) || !(ik > 0)) return ErrorKind::NoPhysicalSolution;
    s.hk = root.x;
    s.ik = ik;
    return ErrorKind::None;
}

ErrorKind normalDepth(CalcState& s)
{
    if (s.i <= 0) {
        s.h0 = NORMAL_DEPTH_NONE;
        return ErrorKind::None;
    }
    if (s.i < s.ik) {
        s.h1 = s.hk;
        s.h2 = MILD_UPPER_FACTOR * s.hk;
    } else if (s.i > s.ik) {
        s.h1 = STEEP_LOWER_START;
        s.h2 = s.hk;
    } else {
        s.h0 = s.hk;
        return ErrorKind::None;
    }

    // Uniform flow needs the discharge to rise with depth: in a circle that
    // holds up to the depth of greatest discharge, not to the crown.
    const bool circle = sectionKindOf(s) == SectionKind::Circle;
    CalcState probe = s;
    const auto fn = [&](double h) { return uniformResidual(probe, h); };
    const double limit = depthLimit(s);
    if (classicNormalDepth(s) && fallsThroughZeroAt(fn, s.h0, limit, 2 * s.eps)) return ErrorKind::None;
    if (ErrorKind e = inputProblem(s, true); e != ErrorKind::None) return e;

    const double top = circle ? circleCapacityDepth(s) : limit;
    if (circle && !(fn(top) < 0)) return ErrorKind::PipeOverCapacity;
    const Root root = findFallingRoot(fn, s.hk > 0 && s.hk < top ? s.hk : NEWTON_START, top);
    if (root.status != RootStatus::Found) return failureFor(root.status, s, ErrorKind::NoPhysicalSolution);
    s.h0 = root.x;
    return ErrorKind::None;
}

}  // namespace

void mx9(CalcState& s)
{
    double K = ((s.alpha * s.Q) * s.Q) / s.g;
    s.f = (K / std::pow(s.A, 3)) * s.B - 1;
    K = ((s.alpha * s.Q) * s.Q) / s.g;
    s.df = K * (((-3 / std::pow(s.A, 4)) * s.B) * s.B + (1 / std::pow(s.A, 3)) * s.dB);
}

ErrorKind mmx(CalcState& s)
{
    if (s.g == 0 || s.eps == 0) return ErrorKind::NoSection;
    for (double x : {s.Q, s.n, s.F, s.i, s.m, s.theta0, s.alpha})
        if (!finite(x)) return ErrorKind::NumberTooLarge;
    if (ErrorKind e = criticalDepth(s); e != ErrorKind::None) return e;
    return normalDepth(s);
}

DepthTexts solveAndFormat(CalcState& s)
{
    DepthTexts out;
    out.error = mmx(s);
    if (out.ok()) {
        out.hk = formatResult(s.hk);
        out.ik = formatResult(s.ik);
        out.h0 = formatResult(s.h0);
    }
    return out;
}

DepthTexts computeDepths(CalcState& s, const std::array<std::string_view, 6>& texts)
{
    if (s.alphaChoice == 1) s.alpha = s.alphaChoice;
    if (s.alphaChoice == 1.1) s.alpha = s.alphaChoice;
    if (s.alphaChoice == 1.05) s.alpha = s.alphaChoice;
    s.Q = leadingNumber(texts[0]);
    s.n = leadingNumber(texts[1]);
    s.F = leadingNumber(texts[2]);
    s.i = leadingNumber(texts[3]);
    s.m = leadingNumber(texts[4]);
    s.theta0 = leadingNumber(texts[5]);
    return solveAndFormat(s);
}

}  // namespace velmora
