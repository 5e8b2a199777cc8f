// The hydraulic jump by the momentum function
//
//   M(h) = Q^2 / (g A) + A ybar
//
// (momentum coefficient 1, whatever the kinetic-energy coefficient of the
// channel): the sequent depth of a supercritical depth, and where along a
// reach a supercritical flow meets the subcritical flow below it. Shared by
// the profile of a prismatic reach and by solvers over many sections, which
// give each section's momentum in turn.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "analysis/core/section.h"

namespace velmora {

// The momentum function of a discharge in a section, per unit weight of water.
struct Momentum {
    const Section* section = nullptr;
    double Q = 0, g = 9.8;
    // Depths are looked for below this: a closed section's crown, a little under.
    double top = std::numeric_limits<double>::infinity();

    double operator()(double h) const;
    // dM/dh = A - Q^2 B / (g A^2): zero where the momentum is least, the
    // critical depth of a momentum coefficient 1.
    double slope(double h) const;
};

// The sequent depth of the depth y1: the depth above the least momentum
// with the same momentum. A y1 at or above the least momentum (a depth
// supercritical only by a kinetic-energy coefficient above 1) is its own
// sequent depth: no jump raises it. NaN where the section has none below top.
// The search starts from `between` (the critical depth, say) where that lies
// above y1 with less momentum, else from the least momentum itself.
double sequentDepth(const Momentum& m, double y1, double between = std::numeric_limits<double>::quiet_NaN());

// Where the supercritical flow's surplus of momentum over the subcritical
// flow's, surplus(x), first falls to zero going downstream from a (where it
// is ga > 0) past the samples, ascending x up to the far end; none where it
// stays positive to the last sample.
std::optional<double> jumpPosition(const std::function<double(double)>& surplus, double a, double ga,
                                   std::span<const double> samples);

enum class JumpPlace {
    InReach,   // stands at x
    SweptOut,  // the supercritical flow leaves the reach: the jump is further downstream
    Drowned,   // the tailwater covers the upstream control: a submerged jump
};
std::string_view jumpPlaceKey(JumpPlace place);  // "in-reach", "swept-out", "drowned"

// A jump found. For one outside the reach, y1 is the supercritical depth at
// the reach end it would stand beyond and y2 its sequent depth (NaN if the
// section has none).
struct HydraulicJump {
    JumpPlace place = JumpPlace::InReach;
    double x = std::numeric_limits<double>::quiet_NaN();
    double y1 = 0, y2 = 0;
    double froude1 = 0;   // with the kinetic-energy coefficient, as the stations
    double headLoss = 0;  // E(y1) - E(y2), E = h + alpha V^2 / (2 g)
    double length = 0;    // JUMP_LENGTH_FACTOR y2
};
// The length of a jump on a horizontal rectangular floor, about 6.1 times its
// sequent depth; used for every section as an estimate.
inline constexpr double JUMP_LENGTH_FACTOR = 6.1;

}  // namespace velmora
