// Drawings of a river reach's results: the longitudinal profile of every
// discharge, and each cross-section with the levels computed at it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/errors.h"
#include "analysis/reach/reach.h"
#include "render/svg.h"

namespace velmora {

struct ReachSvgOptions {
    Language lang = Language::English;
    SvgSize size = {1000, 520};
    std::string lengthUnit = "m";
};

// Along the reach: the bed (the lowest flowing point of each section, id
// "bed"), and for each profile k (from 1) its water surface
// ("water-surface-k"), energy line ("energy-line-k"), critical level
// ("critical-level-k") and its jumps ("jump-k-1", ...) drawn where the
// specific forces meet; a legend names the profiles. Profiles that could
// not be computed are left out. Throws DrawingNotFinite rather than draw a
// coordinate that is not a finite number.
std::string reachProfileSvg(const RiverReach& reach, const std::vector<ReachProfile>& profiles,
                            const ReachSvgOptions& options = {});

// The plot area reachProfileSvg draws in for the same reach, profiles and options.
PlotFrame reachProfileSvgFrame(const RiverReach& reach, const std::vector<ReachProfile>& profiles,
                               const ReachSvgOptions& options = {});

// Section k as surveyed ("ground"), its bank stations ("bank-left",
// "bank-right"), levees ("levee-left", ...: a wall up to the crest) and
// ineffective stations ("ineffective-left", ...), and the water level of each
// profile across the water ("level-1", ...; not beyond a levee it has not
// topped) labelled with its name and elevation; the highest level's water
// shaded (class "water"). The vertical scale is exaggerated by a round factor
// where the section is wide, and the factor noted.
std::string reachSectionSvg(const RiverReach& reach, std::size_t section, const std::vector<ReachProfile>& profiles,
                            const ReachSvgOptions& options = {});

}  // namespace velmora
