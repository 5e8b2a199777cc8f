// The flow of a solved channel at its normal and critical depths, and the
// words every front-end shows it in: the block under the three results, the
// notices of a surveyed section whose water stands above an end.
#pragma once

#include <string>
#include <vector>

#include "analysis/channel/all_depths.h"
#include "analysis/channel/flow.h"
#include "analysis/core/section.h"
#include "analysis/core/units.h"
#include "analysis/sections/surveyed_section.h"
#include "engine/calc_state.h"
#include "engine/errors.h"

namespace velmora {

struct CaseFlow {
    SlopeRegime slope = SlopeRegime::None;
    bool hasNormal = false;  // false where no normal depth was found: no flow at h0
    FlowState normal;        // at h0, when hasNormal
    FlowRegime normalRegime = FlowRegime::Subcritical;
    FlowState critical;      // at hk
};

// The flow of a record mmx (or solveOnSection) has run on without error;
// with a geometry, the flow through that geometry's elements (exact
// sections). A record whose h0 is NORMAL_DEPTH_NONE has no flow at h0 even
// on a positive slope: the sentinel is no depth to describe a flow at.
CaseFlow caseFlow(const CalcState& solved, const Section* geometry = nullptr);

// The flow of a case solved on any section (a surveyed one, say): at its
// lowest normal depth and at the critical depth of least energy.
CaseFlow sectionFlow(const Section& section, const SectionCase& c, const SectionSolution& solved);

// The readable block printed under the three results, one line each for the
// flow at h0 (left out when there is none) and at hk, and one for the
// regimes; every line ends with LF. Velocities and energies carry the units'
// names; a value out of range is said so, never left blank.
std::string flowBlock(const CaseFlow& flow, Language lang, const Units& units = SI_UNITS);

// The highest depth a case reports: its highest critical or normal depth.
double highestDepth(const SectionSolution& solved);

// The notices of a surveyed section whose highest reported depth (a critical
// or normal depth) stands above an end of the survey: the water there is
// held by a wall the survey does not show. Elevations as typed, with the
// section's unit.
std::vector<std::string> wallNotices(const SurveyedSection& section, const SectionSolution& solved, Language lang);

}  // namespace velmora
