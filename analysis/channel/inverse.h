// The other way round: given the normal depth, the one input that gives it.
//
// The record supplies the section (selectSection run), the constants and all
// inputs but the unknown one, whose value in the record is ignored. Q, i and n
// come in closed form from Manning's formula as the engine evaluates it
// (Q = A C sqrt(R i), C = R^(1/6) / n); the section parameter F by a
// bracketed root search on the discharge the section carries at that depth.
// Every answer is handed back to the engine (mmx) and accepted only when the
// engine's normal depth for it is the given depth again.
#pragma once

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/core/model_kinds.h"
#include "analysis/sections/section_case.h"

namespace velmora {

enum class Unknown {
    Discharge,         // Q, m3/s
    Slope,             // i
    Roughness,         // n
    SectionParameter,  // F: bottom width, parabola coefficient or radius, m
};

// Why no value exists; InverseResult::error holds the catalogue's kind for it.
enum class InverseFailure {
    None,
    InvalidInput,            // an input the engine would refuse; error names it
    DepthNotPositive,        // the given depth is zero or negative
    FlatOrAdverseSlope,      // i <= 0: uniform flow has no normal depth
    DepthAboveSection,       // at or above a pipe's crown, or past the parabola's perimeter series
    DepthAboveCapacity,      // pipe: above the depth of greatest discharge (about 0.938 of the diameter)
    NegativeWidth,           // trapezoid: the side slopes alone carry more than Q at that depth
    NoRadius,                // pipe: even the smallest pipe holding that depth carries more than Q
    NoParabolaCoefficient,   // parabola: no coefficient gives so small a discharge at that depth
    TriangleHasNoParameter,  // a triangle has no section parameter to solve for
    EngineFailed,            // the engine could not compute the record with the value; error names why
    EngineDisagrees,         // the engine's normal depth for the value is another depth
    NoConvergence,           // the root search did not close
};

struct InverseResult {
    double value = 0;  // the unknown, when ok()
    ErrorKind error = ErrorKind::None;
    InverseFailure why = InverseFailure::None;
    // The record with the unknown set to value and mmx run on it, so hk, ik
    // and h0 are the engine's; meaningful only when ok().
    CalcState solved;
    bool ok() const { return error == ErrorKind::None; }
};

// Largest distance between the given depth and the engine's normal depth for
// the answer that still counts as the same depth, m (ten times TOLERANCE).
inline constexpr double INVERSE_DEPTH_CHECK = 10 * TOLERANCE;

// Solves for `what` so that `depth` (m, > 0) is the normal depth. The
// kinetic-energy coefficient is s.alpha as it stands (computeDepths applies
// the menu's choice; callers filling the record themselves apply it first).
//
// Where the discharge at that depth is not monotone in F (a pipe), the value
// that keeps the depth below the depth of greatest discharge is returned. A
// parabola's F is sought only where its perimeter series describes the
// section at that depth (F h below (1 + sqrt 3)/2).
InverseResult solveForNormalDepth(const CalcState& s, Unknown what, double depth);

// The same on the geometry `geometry` builds for the record (exact sections,
// say), for the discharge, the slope and the roughness: Q = K sqrt(i) with
// the section's conveyance K, which goes as 1/n. The answer is checked with
// solveOnSection. A depth where the conveyance does not rise with depth (a
// pipe above its depth of greatest discharge) is DepthAboveCapacity. The
// section parameter is not sought this way (NoConvergence).
InverseResult solveForNormalDepth(const CalcState& s, const SectionFactory& geometry, Unknown what, double depth);

// Largest distance, relative to the given depth, between it and the
// converged normal depth for the answer (converged.h) that still counts as
// the same depth: the answers are found to 1e-13 or better.
inline constexpr double CONVERGED_DEPTH_CHECK = 1e-9;

// The same for the converged depths (converged.h): the unknown on the
// classic formulas as solveForNormalDepth(s, what, depth) finds it, or on
// the exact geometry as the SectionFactory variant does (Q, i and n; the
// straight-walled shapes, exact already, as on the classic formulas), and
// the answer checked by solveConverged on that geometry, whose normal depth
// must be the given one to CONVERGED_DEPTH_CHECK.
InverseResult solveForNormalDepthConverged(const CalcState& s, Geometry geometry, Unknown what, double depth);

// The record's field that holds the unknown.
double& unknownField(CalcState& s, Unknown what);

// The catalogue's kind for a failure.
ErrorKind errorKindOf(InverseFailure why);

}  // namespace velmora
