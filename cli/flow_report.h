// The flow of a solved case at its normal and critical depths, and the ways
// the command line shows it: a short block of text, batch columns.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "cli/io_names.h"
#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/channel/flow.h"
#include "analysis/core/section.h"
#include "analysis/core/units.h"

namespace velmora::cli {

struct CaseFlow {
    SlopeRegime slope = SlopeRegime::None;
    bool hasNormal = false;  // false for a flat or adverse bed: no normal depth
    FlowState normal;        // at h0, when hasNormal
    FlowRegime normalRegime = FlowRegime::Subcritical;
    FlowState critical;      // at hk
};

// The flow of a record mmx has run on without error; with a geometry, the
// flow through that geometry's elements (exact sections).
CaseFlow caseFlow(const CalcState& solved, const Section* geometry = nullptr);

// A number in the engine's four-decimal text; empty for NaN or an infinity.
std::string numberText(double value);

// Up to six significant digits, as an input would be typed ("0.014",
// "10.0003", "1e-05"); read back by the leading-number rule.
std::string shortNumber(double value);

// The readable block printed under the three results, one line each for the
// flow at h0 (left out when there is none) and at hk, and one for the
// regimes; every line ends with LF. Velocities and energies carry the units'
// names.
std::string flowBlock(const CaseFlow& flow, Language lang, const Units& units = SI_UNITS);

// The batch columns that follow h0: velocity, Froude number and specific
// energy at h0, velocity and specific energy at hk, then the regime keys.
inline constexpr std::array<std::string_view, 7> FLOW_COLUMNS{"V0", "Fr0", "E0", "Vk", "Ek", "slope_regime",
                                                              "flow_regime"};

// The fields under FLOW_COLUMNS for a solved case: numbers as numberText,
// regimes as their keys; the h0 fields are empty where there is no normal
// depth.
void flowFields(const CaseFlow& flow, std::array<std::string, FLOW_COLUMNS.size()>& fields);

}  // namespace velmora::cli
