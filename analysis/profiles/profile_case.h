// The profile of a channel whose depths are already solved: the command
// line's `profile` and the Python module start a reach from the same depths.
#pragma once

#include <optional>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/profiles/profile.h"
#include "analysis/core/section.h"
#include "analysis/profiles/structure_control.h"

namespace velmora {

struct Reach {
    double length = 0;
    std::optional<double> downstreamDepth;  // at x = length
    std::optional<double> upstreamDepth;    // at x = 0
    // A weir or gate in place of a depth (not both at one end): the depth is
    // the one it holds for the profile's Q.
    std::optional<analysis::StructureControl> downstreamControl = std::nullopt;  // at x = length
    std::optional<analysis::StructureControl> upstreamControl = std::nullopt;    // at x = 0
};

// A profile's input, or why there is none.
struct SectionProfileInput {
    ErrorKind error = ErrorKind::None;
    ProfileInput input;
    // The control that could not give its depth (error is then its flow's
    // error; structureMessage words it).
    std::optional<analysis::ControlDepth> failedControl;
};

// The profile's input from a record solved by mmx or solveOnSection: its Q,
// i, g and alpha and the calculator's own hk, ik and h0 (none on a flat or
// adverse bed). error where Q or n is not positive: on a flat or adverse bed
// the calculator's depths come from Q^2 and n^2, whatever their signs.
SectionProfileInput profileInput(const CalcState& solved, const Reach& reach);

// The same for any section, its depths found by channelDepths (the critical
// depth of least energy, the lowest normal depth); error is what
// checkSectionCase finds in Q, i, g and alpha, or NoPhysicalSolution where
// the section has no critical depth for Q.
SectionProfileInput profileInput(const Section& section, double Q, double i, double g, double alpha,
                                 const Reach& reach);

}  // namespace velmora
