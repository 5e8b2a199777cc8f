#include "analysis/channel/inverse.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/math/tools/toms748_solve.hpp>

#include "analysis/channel/converged.h"
#include "analysis/sections/exact_sections.h"
#include "analysis/core/math_policy.h"
#include "analysis/sections/section_case.h"
#include "engine/section_limits.h"
#include "engine/sections.h"
#include "engine/solver.h"

namespace velmora {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Elements {
    double A, R, C;  // C for the record's n
};

Elements elementsAt(CalcState probe, double depth)
{
    probe.h = depth;
    mx1(probe);
    return {probe.A, probe.R, probe.C};
}

// Uniform-flow discharge of the record at a depth, Manning as the engine has it.
double dischargeAt(const CalcState& s, double depth)
{
    const Elements e = elementsAt(s, depth);
    return (e.A * e.C) * std::sqrt(e.R * s.i);
}

struct Outcome {
    double value;
    InverseFailure why;
};

Outcome fail(InverseFailure why) { return {NaN, why}; }

// r refused for `why`, with the error reported as `kind`; the record in r is
// left as the solving had it.
InverseResult refused(InverseResult& r, InverseFailure why, ErrorKind kind)
{
    r.value = NaN;
    r.why = why;
    r.error = kind;
    return r;
}

InverseResult refused(InverseResult& r, InverseFailure why)
{
    return refused(r, why, errorKindOf(why));
}

// Inputs the engine would refuse, other than the unknown; None when sound.
ErrorKind inputProblem(const CalcState& s, Unknown what)
{
    if (s.g == 0 || s.eps == 0) return ErrorKind::NoSection;
    CalcState known = s;  // the unknown's own value is ignored
    unknownField(known, what) = 1;
    for (double x : {known.Q, known.n, known.F, known.i, known.m, known.theta0, known.alpha})
        if (!std::isfinite(x)) return ErrorKind::NumberTooLarge;
    if (what != Unknown::Discharge) {
        if (s.Q == 0) return ErrorKind::ZeroDischarge;
        if (s.Q < 0) return ErrorKind::NegativeDischarge;
    }
    if (what != Unknown::Roughness) {
        if (s.n == 0) return ErrorKind::ZeroRoughness;
        if (s.n < 0) return ErrorKind::NegativeRoughness;
    }
    if (what != Unknown::SectionParameter) {
        if (ErrorKind e = dimensionProblem(s); e != ErrorKind::None) return e;
    } else {
        CalcState withParameter = s;  // the unknown F is not the input's fault
        withParameter.F = 1;
        if (ErrorKind e = dimensionProblem(withParameter); e != ErrorKind::None) return e;
    }
    return ErrorKind::None;
}

// Where the depth lies in the section of the record (F known).
InverseFailure depthProblem(const CalcState& s, double depth)
{
    switch (sectionKindOf(s)) {
    case SectionKind::Circle:
        if (!(depth < 2 * s.F)) return InverseFailure::DepthAboveSection;
        if (depth > circleCapacityDepth(s.F)) return InverseFailure::DepthAboveCapacity;
        break;
    case SectionKind::Parabola:
        if (!(depth < parabolaSeriesLimit(s.F))) return InverseFailure::DepthAboveSection;
        break;
    default: break;
    }
    return InverseFailure::None;
}

// Finds F in (lo, hi) where q(F) - Q changes sign, both ends given with their
// signs already opposite.
template <class Fn>
Outcome closeBracket(Fn fn, double lo, double hi, double fLo, double fHi)
{
    std::uintmax_t maxIter = 200;
    const auto tight = [](double a, double b) { return std::fabs(b - a) <= 1e-13 * std::fabs(b); };
    const auto [a, b] = boost::math::tools::toms748_solve(fn, lo, hi, fLo, fHi, tight, maxIter, NO_THROW_POLICY);
    const double F = a + (b - a) / 2;
    if (!std::isfinite(F)) return fail(InverseFailure::NoConvergence);
    return {F, InverseFailure::None};
}

// Moves the end x of a bracket by `factor` at a time until fn there is
// positive; false when it does not get there (400 steps, or a NaN).
template <class Fn>
bool stepUntilPositive(Fn fn, double& x, double& fx, double factor)
{
    for (int k = 0; !(fx > 0); ++k) {
        if (k > 400 || !std::isfinite(fx)) return false;
        x *= factor;
        fx = fn(x);
    }
    return true;
}

// The section parameter that carries s.Q at `depth`.
Outcome sectionParameter(const CalcState& s, double depth)
{
    CalcState probe = s;
    const auto excess = [&](double F) {
        probe.F = F;
        return dischargeAt(probe, depth) - s.Q;
    };
    const SectionKind kind = sectionKindOf(s);
    if (kind == SectionKind::Triangle) return fail(InverseFailure::TriangleHasNoParameter);

    if (kind == SectionKind::Parabola) {
        // The discharge at the depth falls from infinity as F grows, until the
        // perimeter series stops describing the section at that depth.
        const double hi = parabolaSeriesLimit(depth) * (1 - 1e-12);
        const double fHi = excess(hi);
        if (fHi > 0) return fail(InverseFailure::NoParabolaCoefficient);
        if (fHi == 0) return {hi, InverseFailure::None};
        double lo = hi, fLo = fHi;
        if (!stepUntilPositive(excess, lo, fLo, 0.25)) return fail(InverseFailure::NoConvergence);
        return closeBracket(excess, lo, hi, fLo, fHi);
    }

    // The others carry more the larger F: from nothing (rectangle, U), from
    // the triangle of the side slopes (trapezoid), from the smallest pipe in
    // which the depth is still below the depth of greatest discharge (circle).
    double lo = 0;
    if (kind == SectionKind::Circle) {
        lo = depth / circleCapacityDepth(1);
    }
    const double fLo = excess(lo);
    if (fLo > 0) {
        if (kind == SectionKind::Circle) return fail(InverseFailure::NoRadius);
        return fail(InverseFailure::NegativeWidth);
    }
    if (fLo == 0) return {lo, InverseFailure::None};
    double hi = lo > 0 ? 2 * lo : depth, fHi = excess(hi);
    if (!stepUntilPositive(excess, hi, fHi, 2)) return fail(InverseFailure::NoConvergence);
    return closeBracket(excess, lo, hi, fLo, fHi);
}

Outcome solve(const CalcState& s, Unknown what, double depth)
{
    if (what == Unknown::SectionParameter) return sectionParameter(s, depth);
    if (InverseFailure why = depthProblem(s, depth); why != InverseFailure::None) return fail(why);
    CalcState probe = s;
    if (what == Unknown::Roughness) probe.n = 1;
    const Elements e = elementsAt(probe, depth);
    switch (what) {
    case Unknown::Discharge: return {(e.A * e.C) * std::sqrt(e.R * s.i), InverseFailure::None};
    case Unknown::Slope: return {(s.Q * s.Q) / ((((e.A * e.A) * e.C) * e.C) * e.R), InverseFailure::None};
    case Unknown::Roughness: return {(e.A * e.C) * std::sqrt(e.R * s.i) / s.Q, InverseFailure::None};
    default: return fail(InverseFailure::NoConvergence);
    }
}

}  // namespace

double& unknownField(CalcState& s, Unknown what)
{
    switch (what) {
    case Unknown::Discharge: return s.Q;
    case Unknown::Slope: return s.i;
    case Unknown::Roughness: return s.n;
    case Unknown::SectionParameter: return s.F;
    }
    return s.F;
}

ErrorKind errorKindOf(InverseFailure why)
{
    switch (why) {
    case InverseFailure::None: return ErrorKind::None;
    case InverseFailure::InvalidInput: return ErrorKind::NoPhysicalSolution;
    case InverseFailure::DepthNotPositive: return ErrorKind::DepthNotPositive;
    case InverseFailure::FlatOrAdverseSlope: return ErrorKind::FlatOrAdverseSlope;
    case InverseFailure::DepthAboveSection: return ErrorKind::DepthAboveSection;
    case InverseFailure::DepthAboveCapacity: return ErrorKind::DepthAboveCapacity;
    case InverseFailure::NegativeWidth: return ErrorKind::WidthWouldBeNegative;
    case InverseFailure::NoRadius: return ErrorKind::NoRadius;
    case InverseFailure::NoParabolaCoefficient: return ErrorKind::NoParabolaCoefficient;
    case InverseFailure::TriangleHasNoParameter: return ErrorKind::TriangleHasNoParameter;
    case InverseFailure::EngineFailed: return ErrorKind::NoPhysicalSolution;
    case InverseFailure::EngineDisagrees: return ErrorKind::DepthNotReproduced;
    case InverseFailure::NoConvergence: return ErrorKind::NoConvergence;
    }
    return ErrorKind::NoConvergence;
}

namespace {

// The unknown on the calculator's formulas, not yet checked: the value in
// r.value and in r.solved's field, or r refused.
InverseResult classicValue(const CalcState& s, Unknown what, double depth)
{
    InverseResult r;
    r.solved = s;
    if (what == Unknown::SectionParameter && sectionKindOf(s) == SectionKind::Triangle)
        return refused(r, InverseFailure::TriangleHasNoParameter);
    if (ErrorKind e = inputProblem(s, what); e != ErrorKind::None) return refused(r, InverseFailure::InvalidInput, e);
    if (!std::isfinite(depth)) return refused(r, InverseFailure::InvalidInput, ErrorKind::NumberTooLarge);
    if (!(depth > 0)) return refused(r, InverseFailure::DepthNotPositive);
    if (what != Unknown::Slope && !(s.i > 0)) return refused(r, InverseFailure::FlatOrAdverseSlope);

    const Outcome o = solve(s, what, depth);
    if (o.why != InverseFailure::None) return refused(r, o.why);
    if (!std::isfinite(o.value) || !(o.value >= 0)) return refused(r, InverseFailure::NoConvergence);
    unknownField(r.solved, what) = r.value = o.value;
    return r;
}

// The unknown on the geometry `geometry` builds, not yet checked, as
// classicValue.
InverseResult sectionValue(const CalcState& s, const SectionFactory& geometry, Unknown what, double depth)
{
    InverseResult r;
    r.solved = s;
    if (what == Unknown::SectionParameter) return refused(r, InverseFailure::NoConvergence);
    if (ErrorKind e = inputProblem(s, what); e != ErrorKind::None) return refused(r, InverseFailure::InvalidInput, e);
    if (!std::isfinite(depth)) return refused(r, InverseFailure::InvalidInput, ErrorKind::NumberTooLarge);
    if (!(depth > 0)) return refused(r, InverseFailure::DepthNotPositive);
    if (what != Unknown::Slope && !(s.i > 0)) return refused(r, InverseFailure::FlatOrAdverseSlope);

    CalcState probe = s;
    if (what == Unknown::Roughness) probe.n = 1;
    const std::unique_ptr<Section> section = geometry(probe);
    if (!(depth < section->maxDepth())) return refused(r, InverseFailure::DepthAboveSection);
    const double K = section->at(depth).K;
    if (!std::isfinite(K) || !(K > 0)) return refused(r, InverseFailure::NoConvergence);
    // uniform flow is stable only where more depth carries more
    if (!(section->at(depth * (1 + 1e-7)).K > K)) return refused(r, InverseFailure::DepthAboveCapacity);
    double value = NaN;
    switch (what) {
    case Unknown::Discharge: value = K * std::sqrt(s.i); break;
    case Unknown::Slope: value = (s.Q / K) * (s.Q / K); break;
    case Unknown::Roughness: value = K * std::sqrt(s.i) / s.Q; break;
    default: break;
    }
    if (!std::isfinite(value) || !(value > 0)) return refused(r, InverseFailure::NoConvergence);
    unknownField(r.solved, what) = r.value = value;
    return r;
}

// r, whose record holds the value, once `solver` has computed the record
// again and given back the depth to within `tolerance`.
template <class Solver>
InverseResult checked(InverseResult r, double depth, Solver solver, double tolerance)
{
    if (!r.ok()) return r;
    if (ErrorKind e = solver(r.solved); e != ErrorKind::None) return refused(r, InverseFailure::EngineFailed, e);
    if (!(std::fabs(r.solved.h0 - depth) <= tolerance)) return refused(r, InverseFailure::EngineDisagrees);
    return r;
}

}  // namespace

InverseResult solveForNormalDepth(const CalcState& s, Unknown what, double depth)
{
    return checked(classicValue(s, what, depth), depth, mmx, INVERSE_DEPTH_CHECK);
}

InverseResult solveForNormalDepth(const CalcState& s, const SectionFactory& geometry, Unknown what, double depth)
{
    const auto solver = [&](CalcState& c) { return solveOnSection(c, *geometry(c)); };
    return checked(sectionValue(s, geometry, what, depth), depth, solver, INVERSE_DEPTH_CHECK);
}

InverseResult solveForNormalDepthConverged(const CalcState& s, Geometry geometry, Unknown what, double depth)
{
    const auto solver = [&](CalcState& c) { return solveConverged(c, geometry); };
    const InverseResult r = geometry == Geometry::Exact && !classicIsExact(s)
                                ? sectionValue(s, exactSection, what, depth)
                                : classicValue(s, what, depth);
    return checked(r, depth, solver, CONVERGED_DEPTH_CHECK * depth);
}

}  // namespace velmora
