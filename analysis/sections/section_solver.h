// Depths of any Section: every normal depth (Manning's equation) and every
// critical depth (Froude number 1) below the section's top, found by sampling
// each smooth piece of the section and closing each sign change with
// TOMS 748; a section of polygon parts (a surveyed one) is searched without
// sampling instead (polygon_roots.h). For the classic shapes the calculator's
// own solver (mmx) remains the reference; these serve the shapes it does not
// know.
#pragma once

#include <functional>
#include <vector>

#include "analysis/core/section.h"
#include "analysis/sections/sign_change.h"

namespace velmora {

// Relative residual |K sqrt(i) - Q| / Q below which a closed bracket is a
// normal depth and not a jump in conveyance.
inline constexpr double NORMAL_DEPTH_RESIDUAL = 1e-9;

// Every depth in (0, section.maxDepth()) where fn changes sign, ascending.
// fn must be finite on that range. An open section is searched up to the
// depth where fn has turned positive for good (checked to 1e6 units).
std::vector<double> rootsOf(const Section& section, const std::function<double(double)>& fn);

// The same depths with the direction of each change; with risingOnly those
// where fn falls are left out (and not closed).
std::vector<SignChange> signChangesOf(const Section& section, const std::function<double(double)>& fn,
                                      bool risingOnly = false);

// Depths where K sqrt(i) = Q (i > 0); empty when there is none.
std::vector<double> normalDepths(const Section& section, double Q, double i);

// Depths where alpha Q^2 B = g A^3, alpha the section's energy coefficient at
// each depth for a channel coefficient `alpha`; ascending.
std::vector<double> criticalDepths(const Section& section, double Q, double g, double alpha);

// The Froude number sqrt(alpha Q^2 B / (g A^3)) at depth h.
double froudeNumber(const Section& section, double h, double Q, double g, double alpha);

}  // namespace velmora
