// The readable account of a water-surface profile: its depths and slope,
// each branch, the jump, the notes and the controls, and the stations
// computed. The command line prints it on standard error; the workbench
// shows it under its drawing and in its report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/profiles/profile.h"
#include "engine/errors.h"

namespace velmora {

// "mild" / "缓坡", ... for the profile's slope.
std::string_view slopeName(ProfileSlope slope, Language lang);

// How a branch ends: at the reach's end, at the critical depth, ...
std::string_view endName(BranchEnd end, Language lang);

// How its stations x are written: to four decimals, as the command line has
// always printed them, or as a typed length reads to a person ("2000", not
// "2000.0000"; a computed one keeps its decimals).
enum class StationText { FourDecimals, AsTyped };

// Every line ends with LF, the last (the count of stations) too.
std::string profileSummary(const WaterProfile& p, std::uint64_t stations, Language lang, std::string_view lengthUnit,
                           StationText xText = StationText::FourDecimals);

}  // namespace velmora
