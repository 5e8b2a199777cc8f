// The depths of the six prismatic sections converged to the roots of their
// equations, for callers that compute on with full-precision numbers. The
// calculator's iterations (mmx) stop once a step is below 1e-5, which is
// right for four decimals and leaves the normal depth up to about 1e-5
// (relative) from the root of Manning's equation on some channels; these do
// not stop until the root is reached to the last few binary digits.
#pragma once

#include <span>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/core/model_kinds.h"

namespace velmora {

// Reads the section code, Q, n, F, i, m, theta0, alpha and g of the record
// and writes, on the section's classic formulas (the parabola's perimeter
// series and pi as the calculator carries it) or its exact geometry:
//   hk  the root of alpha Q^2 B = g A^3,
//   ik  Q^2 / K(hk)^2, the conveyance K = A R^(2/3) / n taken at hk itself,
//   h0  the root of Q = K sqrt(i) (the lowest, in a pipe), or
//       NORMAL_DEPTH_NONE on a flat or adverse bed.
// The roughness is the engine's (in US units n / 1.486, as applyModel leaves
// it). A channel the calculator refuses is refused with the same kind: no
// discharge or roughness, a zero or negative one, impossible dimensions, a
// pipe asked to carry more than it can, a parabola whose depth lies where
// its series no longer describes it (classic formulas). Returns None on
// success; on error the results are left as they were.
ErrorKind solveConverged(CalcState& s, Geometry geometry);

// The same for many records, errors[k] for records[k] (the spans of equal
// length): the same numbers, found several times faster on an array of
// channels of one shape, whose searches run side by side.
void solveConverged(std::span<CalcState> records, std::span<ErrorKind> errors, Geometry geometry);

}  // namespace velmora
