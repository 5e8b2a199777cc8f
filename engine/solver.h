// The depth solvers and the compute entry the window and the command line call.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/calc_state.h"
#include "engine/errors.h"

namespace velmora {

// mx9: the critical-flow function f = alpha Q^2 B / (g A^3) - 1 at the elements
// left by the last mx1, and its derivative df with respect to depth.
void mx9(CalcState& s);

// mmx: critical depth (Newton from 0.3), critical slope, normal depth (secant).
// Where the classic iteration leaves the physical range, faults or does not
// converge, the same root is found by a bracketed search on positive depths.
// Writes hk, ik and h0 and returns ErrorKind::None, or returns the kind of
// error that stopped it (the fields written until then keep their values).
ErrorKind mmx(CalcState& s);

struct DepthTexts {
    ErrorKind error = ErrorKind::None;
    std::string hk;  // critical depth
    std::string ik;  // critical slope
    std::string h0;  // normal depth
    bool ok() const { return error == ErrorKind::None; }
};

// The compute entry: applies the coefficient picked from the menu, reads the
// six texts (discharge, roughness, section parameter, bed slope, side slope,
// U arc angle) by the leading-number rule, runs mmx and formats the three
// results. On error the texts are empty and `error` names the cause.
DepthTexts computeDepths(CalcState& s, const std::array<std::string_view, 6>& texts);

// The last step of computeDepths on its own, for callers that already hold the
// numbers in the record.
DepthTexts solveAndFormat(CalcState& s);

}  // namespace velmora
