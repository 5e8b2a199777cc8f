// The classic method written out literally, as the yardstick the engine's
// speed is measured against: the record, the seven geometry routines, the
// resistance and critical-flow routines and the two iterations exactly as
// the method states them, with the general power function for every power,
// both residuals evaluated afresh on every secant pass, and no check of any
// kind. Not part of the program: it has no answer where the classic method
// has none. The one liberty taken is a bound on the passes, so that a case
// it cannot solve ends.
#pragma once

#include "engine/calc_state.h"

namespace velmora::bench::literal {

// Runs the classic mmx on a record whose section, constants and inputs are
// set: writes hk, ik and h0 (NaN or nonsense where the method fails).
void mmx(CalcState& s);

}  // namespace velmora::bench::literal
