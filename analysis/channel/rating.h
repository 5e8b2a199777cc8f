// Rating tables: normal and critical depth over a range of discharges, or the
// discharge over a range of normal depths.
#pragma once

#include <vector>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/sections/section_case.h"

namespace velmora {

struct RatingRow {
    double Q = 0;   // discharge, m3/s
    double h0 = 0;  // normal depth, m
    double hk = 0;  // critical depth, m
    double V = 0;   // mean velocity at the normal depth, m/s
    double Fr = 0;  // Froude number at the normal depth
    // Why this row has no answer. The row's driving value (Q, or h0 for a
    // table over depths) is always set; the fields the engine could not give
    // are NaN. A flat or adverse slope keeps hk and reports
    // FlatOrAdverseSlope for the normal depth.
    ErrorKind error = ErrorKind::None;
    bool ok() const { return error == ErrorKind::None; }
};

// Largest number of steps a table takes.
inline constexpr int MAX_RATING_STEPS = 10000;

// The values from, from + (to - from)/steps, ..., to: steps + 1 of them, both
// ends included (steps = 0 gives the single value from). from may exceed to.
// Empty when steps is negative or above MAX_RATING_STEPS.
std::vector<double> linearRange(double from, double to, int steps);

// One row per discharge of linearRange(from, to, steps): the engine (mmx) run
// on a copy of the record with that discharge. The record supplies section,
// roughness, slope and constants; its own Q is ignored. A discharge the engine
// cannot compute gives an error row and the table goes on.
std::vector<RatingRow> ratingByDischarge(const CalcState& s, double from, double to, int steps);

// One row per normal depth of linearRange(from, to, steps): the discharge that
// gives that depth (solveForNormalDepth for Unknown::Discharge), and the
// critical depth, velocity and Froude number for it. A depth no discharge
// gives (above a pipe's depth of greatest discharge, say) is an error row.
std::vector<RatingRow> ratingByDepth(const CalcState& s, double from, double to, int steps);

// The same two tables on the geometry `geometry` builds for the record (exact
// sections, say), solved by solveOnSection and the inverse solution on it.
std::vector<RatingRow> ratingByDischarge(const CalcState& s, const SectionFactory& geometry, double from, double to,
                                         int steps);
std::vector<RatingRow> ratingByDepth(const CalcState& s, const SectionFactory& geometry, double from, double to,
                                     int steps);

}  // namespace velmora
