// Where a section's formulas describe a real channel: the depth range, and
// the dimensions a section needs. Shared by the depth solvers and the
// inverse solutions.
#pragma once

#include "engine/calc_state.h"
#include "engine/errors.h"

namespace velmora {

// The value of F h up to which the parabola's three-term perimeter series
// still describes a channel: with u = F h the series perimeter is
// 2 sqrt(h/F) (1 + 2u/3 - 0.4 u^2), whose growth with depth goes as
// 1/2 + u - u^2; it stops growing at u = (1 + sqrt 3)/2 and shrinks above,
// and from u = 5/3 it is shorter than the water surface.
inline constexpr double PARABOLA_SERIES_FH = 1.3660254037844386;

// Depth above which the series no longer describes the parabola y = F x^2.
double parabolaSeriesLimit(double F);

// Depth at which the series perimeter reaches zero: with u = F h,
// 1 + 2u/3 - 0.4 u^2 = 0. Below it the formulas still give numbers, which the
// iterations may pass through on their way to a depth below the limit.
double parabolaSeriesZero(double F);

// Depth of the greatest uniform-flow discharge of a circular pipe of this
// radius, about 0.94 of the diameter: above it the wetted perimeter grows
// faster than the area.
double circleCapacityDepth(double radius);

// Physical depths of the record's section lie in (0, depthLimit): the
// diameter of a circle, the series limit of a parabola, otherwise infinity.
double depthLimit(const CalcState& s);

// Depths where the section's formulas give finite elements, which bound the
// iterations: the diameter of a circle, the series zero of a parabola,
// otherwise infinity. A parabola's answer above depthLimit is then refused.
double formulaLimit(const CalcState& s);

// The section's own dimensions (F, m, theta0) checked for the record's
// section kind: the error naming what is missing or impossible, or None.
ErrorKind dimensionProblem(const CalcState& s);

}  // namespace velmora
