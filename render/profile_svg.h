// The longitudinal drawing of a water-surface profile: the bed, the water
// surface of each branch over the water body, the normal-depth and
// critical-depth lines, the hydraulic jump, station and elevation axes.
#pragma once

#include <string>

#include "engine/errors.h"
#include "analysis/profiles/profile.h"
#include "render/svg.h"

namespace velmora {

struct ProfileSvgOptions {
    Language lang = Language::English;  // axis titles, legend, labels
    SvgSize size = {960, 480};
    std::string title;  // empty: "Water-surface profile" in lang
    std::string lengthUnit = "m";
};

// Ids: "bed", "water-surface" (one subpath per branch), "normal-depth-line"
// (where the slope has a normal depth), "critical-depth-line", "jump" (a jump
// in the reach), and "branch-M1" ... for the class labels.
// Throws DrawingNotFinite rather than draw a coordinate that is not a finite number.
std::string profileSvg(const WaterProfile& profile, const ProfileSvgOptions& options = {});

// The plot area profileSvg draws in for the same profile and options.
PlotFrame profileSvgFrame(const WaterProfile& profile, const ProfileSvgOptions& options = {});

}  // namespace velmora
