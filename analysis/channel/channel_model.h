// How a channel is computed beyond its inputs: the geometry (the classic
// formulas, or the exact parabola arc and pi), the method (the calculator's
// iterations, or depths converged to the roots of their equations), the
// units (SI or US customary) and the gravitational acceleration. The window
// always computes classic, SI, g = 9.8; the command line and the Python
// module take all four and compute through these calls, so that both give
// the same numbers.
#pragma once

#include <memory>
#include <vector>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/channel/flow.h"
#include "analysis/channel/inverse.h"
#include "analysis/core/model_kinds.h"
#include "analysis/channel/rating.h"
#include "analysis/core/section.h"
#include "analysis/core/units.h"

namespace velmora {

struct Model {
    Geometry geometry = Geometry::Classic;
    Method method = Method::Classic;
    const Units* units = &SI_UNITS;
    double g = SI_UNITS.gravity;
};

// Classic geometry and method, SI units, g = 9.8: the window's computation.
bool isDefaultModel(const Model& m);

// The record, read with the roughness as typed, made ready for the model:
// g set, and in US units n / 1.486, the engine's roughness.
void applyModel(const Model& model, CalcState& s);

// The roughness as the user typed it, from the engine's.
double typedRoughness(const Model& model, double engineN);

// The geometry a record is solved on: where the exact geometry is the
// calculator's own (straight walls), the calculator's solver stays the
// reference and gives its digits.
Geometry effectiveGeometry(const Model& model, const CalcState& s);

// Solves a record that applyModel has been run on: classic geometry by the
// engine (mmx), exact geometry by the generic searches on exactSection, and
// with the converged method by solveConverged on either. On success
// *geometry (where given) holds the exact section the record was solved on,
// or null for the engine's own formulas.
ErrorKind solveUnderModel(CalcState& s, const Model& model, std::shared_ptr<const Section>* geometry = nullptr);

// The unknown that makes `depth` the normal depth of a record applyModel has
// been run on (classic: the engine's inverse solutions; exact: Q, i and n
// only), checked by the model's method. The value is in the engine's units: the roughness is the engine's,
// typedRoughness gives the user's.
InverseResult solveForUnderModel(const CalcState& s, const Model& model, Unknown what, double depth);

// A rating table of a record as read (roughness as typed), over discharges or
// over normal depths, its depths found by the model's method.
std::vector<RatingRow> ratingTable(const CalcState& read, const Model& model, bool byDepth, double from, double to,
                                   int steps);

// The flow at a depth of a record applyModel has been run on, on the
// geometry it is solved on under the model.
FlowState flowUnderModel(const CalcState& s, const Model& model, double depth);

// What keeps the flow at `depth` from describing a channel, as flowUnderModel
// would give it, where the formulas would still give numbers (negative areas
// and perimeters, say): a number that is not finite (NumberTooLarge), a
// negative discharge, a section that cannot exist (as the depths' solvers
// refuse them), a depth that is not positive (DepthNotPositive) or above the
// section (DepthAboveSection: a pipe's crown, or in classic geometry the
// depth where the parabola's perimeter series stops describing it). None
// where the flow can be described.
ErrorKind flowProblem(const CalcState& s, const Model& model, double depth);

}  // namespace velmora
