// The batch columns of a solved case's flow at its normal and critical
// depths (the flow and its words are the library's, analysis/text).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "cli/io_names.h"
#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/channel/flow.h"
#include "analysis/text/flow_text.h"
#include "analysis/core/section.h"
#include "analysis/core/units.h"

namespace velmora::cli {

// The batch columns that follow h0: velocity, Froude number and specific
// energy at h0, velocity and specific energy at hk, then the regime keys.
inline constexpr std::array<std::string_view, 7> FLOW_COLUMNS{"V0", "Fr0", "E0", "Vk", "Ek", "slope_regime",
                                                              "flow_regime"};

// The fields under FLOW_COLUMNS for a solved case: numbers as fourDecimalsOrBlank,
// regimes as their keys; the h0 fields are empty where there is no normal
// depth.
void flowFields(const CaseFlow& flow, std::array<std::string, FLOW_COLUMNS.size()>& fields);

}  // namespace velmora::cli
