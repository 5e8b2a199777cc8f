// The tooltips of the three result labels: the flow at the critical and the
// normal depth, and the channel's slope against its critical slope.
#pragma once

#include <QString>

#include "engine/calc_state.h"

namespace velmora::ui {

struct ResultTips {
    QString criticalDepth;  // Label10
    QString criticalSlope;  // Label11
    QString normalDepth;    // Label12
};

// For a record that a computation has just solved (hk, ik and h0 set). Every
// number has four decimals, as the results themselves. For a parabola whose
// perimeter series falls short of the exact arc by more than 1% at hk or h0,
// the critical-slope and normal-depth tips end with a note giving the
// shortfall and the results with the exact arc.
ResultTips resultTips(const CalcState& solved);

}  // namespace velmora::ui
