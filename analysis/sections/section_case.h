// The calculator's three results for a channel on any Section: the critical
// depth, the critical slope ik = Q^2 / K(hk)^2 as in the classic formula, and
// the normal depth, found by the generic searches of section_solver.h.
#pragma once

#include <functional>
#include <memory>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/core/section.h"

namespace velmora {

// Builds the section of a record's channel (exactSection, say); analyses that
// change an input build it afresh for the changed record.
using SectionFactory = std::function<std::unique_ptr<Section>(const CalcState&)>;

// Reads Q, i, g and alpha from the record and writes hk, ik and h0 (h0 is
// NORMAL_DEPTH_NONE for a flat or adverse bed), like mmx; the section carries
// the geometry and the roughness. Inputs are checked as mmx checks them.
// Where several depths satisfy a condition the lowest is taken (in a pipe
// the normal depth below the depth of greatest discharge). Returns the
// error that stopped it, or None.
ErrorKind solveOnSection(CalcState& s, const Section& section);

}  // namespace velmora
