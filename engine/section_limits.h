// Where a section's formulas describe a real channel: the depth range, and
// the dimensions a section needs. Shared by the depth solvers and the
// inverse solutions.
#pragma once

#include "calc_state.h"
#include "errors.h"

namespace velmora {

// Depth at which the parabola's three-term perimeter series reaches zero: with
// x^2 = F h, 1 + (2/3) x^2 - 0.4 x^4 = 0. Above it the series is meaningless.
double parabolaSeriesLimit(double F);

// Depth of the greatest uniform-flow discharge of a circular pipe of this
// radius, about 0.94 of the diameter: above it the wetted perimeter grows
// faster than the area.
double circleCapacityDepth(double radius);

// Physical depths of the record's section lie in (0, depthLimit): the
// diameter of a circle, the series limit of a parabola, otherwise infinity.
double depthLimit(const CalcState& s);

// The section's own dimensions (F, m, theta0) checked for the record's
// section kind: the error naming what is missing or impossible, or None.
ErrorKind dimensionProblem(const CalcState& s);

}  // namespace velmora
