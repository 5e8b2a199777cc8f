// A weir or gate as the control of a profile or of a reach: the depth it
// holds in the channel next to it for the channel's discharge.
//
// Downstream (subcritical flow reaches it from upstream): the depth just
// upstream of the structure is referenceHeight() + the head at which the
// structure passes Q with its tailwater, as `velmora-calc weir|gate --Q`
// finds it. Upstream (supercritical flow leaves it): the contracted depth
// Cc e below a gate in free gate flow, Cc from the gate's law at its
// upstream head (given, or the head that passes Q at the opening).
#pragma once

#include <limits>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "engine/errors.h"
#include "analysis/structures/structure.h"
#include "analysis/structures/structure_words.h"

namespace velmora::analysis {

enum class ControlEnd { Downstream, Upstream };

struct StructureControl {
    std::shared_ptr<const Structure> structure;
    // Over the structure's reference, as the command line's --tailwater; NaN: free outfall.
    double tailwater = std::numeric_limits<double>::quiet_NaN();
    // An upstream gate's head over its sill; NaN: the head that passes Q.
    double head = std::numeric_limits<double>::quiet_NaN();
};

// What a control set: the depth, and the law's flow (head, regime,
// coefficients) behind it; flow.error (with its values) where the
// structure cannot pass Q, or an upstream control has no contracted jet.
struct ControlDepth {
    ControlEnd end = ControlEnd::Downstream;
    std::string structure;  // Structure::kind(): "weir", "gate"
    double reference = 0;   // referenceHeight()
    double depth = std::numeric_limits<double>::quiet_NaN();
    StructureFlow flow;

    bool ok() const { return !flow.error.has_value() && std::isfinite(depth); }
};

ControlDepth controlDepth(const StructureControl& control, ControlEnd end, double Q);

// "下游水深由堰控制（自由出流）：..." / "downstream depth set by the weir (free): head ..., depth ..."
std::string controlText(const ControlDepth& control, Language lang, std::string_view lengthUnit = "m");
// The structure and its regime in a few words for a drawing: "堰 weir, free".
std::string controlLabel(const ControlDepth& control, Language lang);

}  // namespace velmora::analysis
