// Hydraulic elements of each cross-section at the trial depth CalcState::h.
//
// Every geometry routine (mx2 to mx7) writes A and chi, runs mx8, then writes
// B and dB, so that on return A, chi, R, C, B and dB all belong to depth h.
// B is the exact derivative of the routine's area and dB that of B; the
// critical-depth solver relies on both. The routines do not check their
// arithmetic: a zero divisor or a root of a negative number leaves an infinity
// or NaN in the elements, which the solver looks for after every call.
#pragma once

#include "engine/calc_state.h"

namespace velmora {

// The circular formulas keep three approximations of pi, each where the
// original formulas had it; they differ from pi by less than 3e-6.
inline constexpr double PI_5 = 3.14159;
inline constexpr double PI_9 = 3.141592654;
inline constexpr double PI_11 = 3.14159265454;

// mx1: runs the geometry routine of the record's section code (rectangle for any unknown code).
void mx1(CalcState& s);
// mx2: rectangle of bottom width F.
void mx2(CalcState& s);
// mx3: trapezoid of bottom width F and side slope m.
void mx3(CalcState& s);
// mx4: triangle of side slope m.
void mx4(CalcState& s);
// mx5: parabola y = F x^2, wetted perimeter by the three-term series.
void mx5(CalcState& s);
// mx6: U section, an arc of radius F and angle theta0 with vertical walls above it.
void mx6(CalcState& s);
// mx7: circle of radius F filled to depth h.
void mx7(CalcState& s);
// mx8: hydraulic radius and Manning's Chezy coefficient from A, chi and n.
void mx8(CalcState& s);

// Whether all six elements of the last mx1 are finite numbers.
bool elementsFinite(const CalcState& s);

// The elements one function of the solver reads at depth h, each the number
// mx1 would leave, and the verdict elementsFinite would give after a full
// mx1. The elements left out keep their last values.
// criticalFlowElements: A, chi, R, B and dB; C is left out where that cannot
// change the verdict, and mx8 run afterwards completes the elements.
bool criticalFlowElements(CalcState& s);
// uniformFlowElements: A, chi, R and C; B and dB are left out where they are
// sure to be finite.
bool uniformFlowElements(CalcState& s);

}  // namespace velmora
