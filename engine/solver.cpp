#include "engine/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/math/tools/toms748_solve.hpp>

#include "engine/exact_powers.h"
#include "engine/section_limits.h"
#include "engine/sections.h"
#include "engine/shortcuts.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

constexpr double NEWTON_START = 0.3;
constexpr double MILD_UPPER_FACTOR = 5;
constexpr double STEEP_LOWER_START = 0.05;
// The classic iterations converge in a handful of passes where they converge
// at all; a run longer than this is a divergence.
constexpr int MAX_PASSES = 200;
constexpr double INF = std::numeric_limits<double>::infinity();
// Width in ln(depth), that is relative width, to which the safeguarded search
// closes its bracket: far below the four decimals shown.
constexpr double ROOT_TOLERANCE = 1e-13;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool finite(double x) { return std::isfinite(x); }

// Geometry at depth h; false on an arithmetic fault in the section formulas.
bool evaluate(CalcState& s, double h)
{
    s.h = h;
    mx1(s);
    return elementsFinite(s);
}

// The elements the critical-flow function reads at depth h, with the verdict
// of evaluate.
bool evaluateCritical(CalcState& s, double h)
{
    s.h = h;
    return criticalFlowElements(s);
}

// The elements the uniform-flow residual reads at depth h, with the verdict
// of evaluate.
bool evaluateUniform(CalcState& s, double h)
{
    s.h = h;
    return uniformFlowElements(s);
}

// Uniform-flow residual Q - A C sqrt(R i) at the current elements.
double residual(const CalcState& s)
{
    return s.Q - (s.A * s.C) * std::sqrt(s.R * s.i);
}

// The critical slope from the current elements.
double criticalSlope(const CalcState& s)
{
    return (s.Q * s.Q) / ((((s.A * s.A) * s.C) * s.C) * s.R);
}

// A point the iteration has already evaluated, next to its answer.
struct Known {
    double x, fx;
};

// True when fn changes sign from positive to negative within [x - d, x + d],
// with both ends inside (0, top): x is then within d of a root on a falling
// branch, which is where the physical depth lies. The iteration's last
// evaluation lies within d of x on one side, so where its sign already fits,
// only the other side needs a new evaluation. (An earlier evaluation that
// happens to lie in the window would spare that one too, in about one check
// in twenty; but where a depth is so large that the window spans a few units
// of its last binary digit, the sign there is rounding noise, and the answer
// would then differ from the one this rule has always given.)
template <class Fn>
bool fallsThroughZeroAt(Fn fn, double x, Known last, double top, double d)
{
    const double lo = x - d, hi = x + d;
    if (!(lo > 0) || !(hi < top)) return false;
    if (last.x > x && last.x <= hi && last.fx < 0) return fn(lo) > 0;
    if (last.x < x && last.x >= lo && last.fx > 0) return fn(hi) < 0;
    return fn(lo) > 0 && fn(hi) < 0;
}

enum class RootStatus { Found, NoneBelowTop, Fault };

struct Root {
    RootStatus status;
    double h = 0;
};

// Finds the depth in (0, top) where phi, a function of x = ln(depth) that
// rises through zero once, crosses it. phi returns NaN on a fault. Depth
// functions of channels behave nearly as powers of depth, so in x they are
// nearly straight lines: the search steps by the secant through the last two
// points (the first step assumes the given power) until it has the root
// between two points, and TOMS 748 then closes that bracket far below the
// display resolution. A finite top is probed first, just below it (closer
// the section's elements lose meaning): no sign change there, no root.
template <class Phi>
Root findLogRoot(Phi phi, double guess, double top, double power)
{
    double xTop = INF, pTop = INF;
    if (top < INF) {
        xTop = std::log(top * (1 - 1e-9));
        pTop = phi(xTop);
        if (std::isnan(pTop)) return {RootStatus::Fault};
        if (pTop < 0) return {RootStatus::NoneBelowTop};
        if (pTop == 0) return {RootStatus::Found, std::exp(xTop)};
        if (!(guess < top)) guess = top / 2;
    }
    double x0 = std::log(guess), p0 = phi(x0);
    if (std::isnan(p0)) return {RootStatus::Fault};
    if (p0 == 0) return {RootStatus::Found, guess};
    double slope = power;
    double x1 = x0, p1 = p0;
    for (int k = 0;; ++k) {
        if (k > 200) {
            // Where phi flattens towards the top (a pipe near its greatest
            // discharge) the clamped slope makes the steps creep; the probe
            // below the top already closes a bracket with a point still
            // short of the root.
            if (!(xTop < INF) || !(p1 < 0)) return {RootStatus::Fault};
            x0 = x1, p0 = p1, x1 = xTop, p1 = pTop;
            break;
        }
        const double step = std::clamp(-p1 / slope, -8.0, 8.0);
        // as close as the bracket would be closed: phi is zero to rounding here
        if (std::fabs(step) <= ROOT_TOLERANCE) return {RootStatus::Found, std::exp(x1)};
        const double next = x1 + step;
        if (next >= xTop) {  // the probe below the top closes the bracket
            x0 = x1, p0 = p1, x1 = xTop, p1 = pTop;
            break;
        }
        const double pNext = phi(next);
        if (std::isnan(pNext)) return {RootStatus::Fault};
        if (pNext == 0) return {RootStatus::Found, std::exp(next)};
        x0 = x1, p0 = p1, x1 = next, p1 = pNext;
        if ((p0 < 0) != (p1 < 0)) break;
        const double secant = (p1 - p0) / (x1 - x0);
        slope = secant > 0 && finite(secant) ? std::clamp(secant, power / 8, power * 8) : power;
    }
    double lo = x0, hi = x1, pLo = p0, pHi = p1;
    if (lo > hi) std::swap(lo, hi), std::swap(pLo, pHi);
    std::uintmax_t maxIter = 100;
    const auto close = [](double a, double b) { return std::fabs(b - a) <= ROOT_TOLERANCE; };
    try {
        const auto [a, b] = boost::math::tools::toms748_solve(phi, lo, hi, pLo, pHi, close, maxIter);
        const double h = std::exp(a + (b - a) / 2);
        return {finite(h) && h > 0 ? RootStatus::Found : RootStatus::Fault, h};
    } catch (const std::exception&) {
        return {RootStatus::Fault};
    }
}

// What in the input most likely made the computation fail. ErrorKind::None
// when the input looks sound and the failure lies with the iteration.
ErrorKind inputProblem(const CalcState& s, bool normalDepth)
{
    // the section's dimensions were checked before the iterations began
    if (s.Q == 0) return ErrorKind::ZeroDischarge;
    if (s.n == 0) return ErrorKind::ZeroRoughness;
    if (normalDepth) {
        if (s.Q < 0) return ErrorKind::NegativeDischarge;
        if (s.n < 0) return ErrorKind::NegativeRoughness;
    }
    return ErrorKind::None;
}

ErrorKind failureFor(RootStatus status, const CalcState& s, ErrorKind noneBelowTop)
{
    if (status == RootStatus::NoneBelowTop) return noneBelowTop;
    for (double x : {s.Q, s.n, s.F, s.m, s.theta0, s.i})
        if (std::fabs(x) > 1e30) return ErrorKind::NumberTooLarge;
    return ErrorKind::NoConvergence;
}

// Newton's iteration from 0.3 as the method has always run it, given up as
// soon as a step leaves the physical depths (0, top). True when it converged;
// hk and ik are then written, ik from the elements of the last evaluation,
// one step before hk.
bool classicCriticalDepth(CalcState& s, double top)
{
    s.h = NEWTON_START;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        if (!evaluateCritical(s, s.h)) return false;
        mx9(s);
        if (!finite(s.f) || !finite(s.df)) return false;
        s.dh = s.f / s.df;
        s.h = s.h - s.dh;
        if (!finite(s.dh) || !(s.h > 0) || !(s.h < top)) return false;
        if (std::fabs(s.dh) <= s.eps) {
            mx8(s);  // C, which the passes may have left out
            const double ik = criticalSlope(s);
            if (!finite(ik)) return false;
            s.hk = s.h;
            s.ik = ik;
            return true;
        }
    }
    return false;
}

// The secant iteration on the uniform-flow residual between h1 and h2, given
// up as soon as an estimate leaves (0, top). True when it converged; h0 is
// then written, and `last` holds the final step's starting point. A pass's
// first point is the one before's second, so its residual is the same number
// and is not computed again.
bool classicNormalDepth(CalcState& s, double top, Known& last)
{
    double r1 = NaN;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        if (!SHORTCUTS || pass == 0) {
            const bool sound = evaluateUniform(s, s.h1);
            r1 = residual(s);
            if (!sound || !finite(r1)) return false;
        }
        const bool sound = evaluateUniform(s, s.h2);
        const double r2 = residual(s);
        if (!sound || !finite(r2)) return false;
        const double h3 = s.h2 - ((s.h2 - s.h1) / (r2 - r1)) * r2;
        if (!(h3 > 0) || !(h3 < top)) return false;
        if (std::fabs(h3 - s.h2) < s.eps) {
            s.h0 = h3;
            last = {s.h2, r2};
            return true;
        }
        s.h1 = s.h2;
        s.h2 = h3;
        r1 = r2;
    }
    return false;
}

// Critical-flow function at depth h for the acceptance check, NaN on a fault.
double criticalFunction(CalcState& s, double h)
{
    if (!evaluateCritical(s, h)) return NaN;
    mx9(s);
    return finite(s.df) ? s.f : NaN;
}

// Uniform-flow residual at depth h, NaN on a fault.
double uniformResidual(CalcState& s, double h)
{
    return evaluateUniform(s, h) ? residual(s) : NaN;
}

ErrorKind criticalDepth(CalcState& s)
{
    const double top = formulaLimit(s);
    // The critical-flow function does not use the perimeter, so a parabola's
    // iteration may pass beyond its series and come back; only a circle's
    // diameter bounds the iteration itself.
    const bool circle = sectionKindOf(s) == SectionKind::Circle;
    if (classicCriticalDepth(s, circle ? top : INF)) {
        CalcState probe = s;
        const auto fn = [&](double h) { return criticalFunction(probe, h); };
        const Known last{s.hk + s.dh, s.f};  // the final step started here
        if (s.ik > 0 && fallsThroughZeroAt(fn, s.hk, last, top, 2 * s.eps)) return ErrorKind::None;
    }
    if (ErrorKind e = inputProblem(s, false); e != ErrorKind::None) return e;

    // ln(g A^3) - ln(alpha Q^2 B) rises through zero at the critical depth,
    // like 3 ln(h) in a rectangle.
    CalcState probe = s;
    const double logDemand = std::log((s.alpha * s.Q * s.Q) / s.g);
    const auto phi = [&](double x) {
        if (!evaluateCritical(probe, std::exp(x)) || !(probe.A > 0) || !(probe.B >= 0)) return NaN;
        return 3 * std::log(probe.A) - std::log(probe.B) - logDemand;
    };
    const SectionKind kind = sectionKindOf(s);
    const Root root = findLogRoot(phi, NEWTON_START, top, 3);
    if (root.status != RootStatus::Found) {
        // still below critical at the top: a parabola's series has run out, a
        // pipe would flow full
        const ErrorKind atTop = kind == SectionKind::Parabola ? ErrorKind::SeriesOutOfRange
                                : kind == SectionKind::Circle ? ErrorKind::PipeOverCapacity
                                                              : ErrorKind::NoPhysicalSolution;
        return failureFor(root.status, s, atTop);
    }
    if (!evaluate(probe, root.h)) return ErrorKind::NoConvergence;
    const double ik = criticalSlope(probe);
    if (!finite(ik) || !(ik > 0)) return ErrorKind::NoPhysicalSolution;
    s.hk = root.h;
    s.ik = ik;
    return ErrorKind::None;
}

ErrorKind normalDepth(CalcState& s)
{
    if (s.i <= 0) {
        // Refused as the search on a positive slope refuses them: a critical
        // depth alone would carry the negative discharge into a negative
        // velocity, and a negative roughness is no channel at all.
        if (ErrorKind e = inputProblem(s, true); e != ErrorKind::None) return e;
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

    const double limit = formulaLimit(s);
    CalcState probe = s;
    const auto fn = [&](double h) { return uniformResidual(probe, h); };
    Known last{};
    if (classicNormalDepth(s, limit, last) && fallsThroughZeroAt(fn, s.h0, last, limit, 2 * s.eps))
        return ErrorKind::None;
    if (ErrorKind e = inputProblem(s, true); e != ErrorKind::None) return e;

    // ln(A C sqrt(R i)) - ln(Q) rises through zero at the normal depth, like
    // 5/3 ln(h) in a wide channel. In a pipe it rises only up to the depth of
    // greatest discharge, and uniform flow needs it rising.
    const bool circle = sectionKindOf(s) == SectionKind::Circle;
    const double top = circle ? circleCapacityDepth(s.F) : limit;
    const double logQ = std::log(s.Q);
    const auto phi = [&](double x) {
        if (!evaluateUniform(probe, std::exp(x)) || !(probe.A > 0) || !(probe.R > 0) || !(probe.C > 0)) return NaN;
        return std::log(probe.A) + std::log(probe.C) + 0.5 * std::log(probe.R * s.i) - logQ;
    };
    const Root root = findLogRoot(phi, s.hk > 0 && s.hk < top ? s.hk : NEWTON_START, top, 5.0 / 3.0);
    if (root.status != RootStatus::Found)
        return failureFor(root.status, s, circle ? ErrorKind::PipeOverCapacity : ErrorKind::NoPhysicalSolution);
    s.h0 = root.h;
    return ErrorKind::None;
}

}  // namespace

void mx9(CalcState& s)
{
    const double K = ((s.alpha * s.Q) * s.Q) / s.g;
    const double A3 = cube(s.A);  // the same value both times it appears
    s.f = (K / A3) * s.B - 1;
    s.df = K * (((-3 / fourth(s.A)) * s.B) * s.B + (1 / A3) * s.dB);
}

ErrorKind mmx(CalcState& s)
{
    if (s.g == 0 || s.eps == 0) return ErrorKind::NoSection;
    for (double x : {s.Q, s.n, s.F, s.i, s.m, s.theta0, s.alpha})
        if (!finite(x)) return ErrorKind::NumberTooLarge;
    // No discharge or no roughness stops every section's iterations; named
    // before the dimensions, so that the first missing input in the order
    // the inputs are typed is the one named.
    if (s.Q == 0) return ErrorKind::ZeroDischarge;
    if (s.n == 0) return ErrorKind::ZeroRoughness;
    // A section that cannot exist (a negative width, an arc beyond the full
    // circle) can still lead the formulas to numbers; they would mean nothing.
    if (ErrorKind e = dimensionProblem(s); e != ErrorKind::None) return e;
    // The iterations run wherever the formulas give numbers, so that answers
    // below the parabola's series limit keep the digits they always had; an
    // answer above it is refused rather than shown.
    const auto pastSeries = [&](double h) { return h > depthLimit(s); };
    if (ErrorKind e = criticalDepth(s); e != ErrorKind::None) return e;
    if (pastSeries(s.hk)) return ErrorKind::SeriesOutOfRange;
    if (ErrorKind e = normalDepth(s); e != ErrorKind::None) return e;
    if (s.i > 0 && pastSeries(s.h0)) return ErrorKind::SeriesOutOfRange;
    return ErrorKind::None;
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
