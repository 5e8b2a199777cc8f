// One case on any Section: every critical depth (minima of the specific
// energy) with the one of least energy, the critical slope there, every
// normal depth, the flow at a depth, and rating tables. The classic
// calculator keeps its own solver; this serves the shapes it does not know.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/errors.h"
#include "analysis/channel/flow.h"
#include "analysis/channel/rating.h"
#include "analysis/core/section.h"
#include "analysis/sections/specific_energy.h"

namespace velmora {

struct SectionCase {
    double Q = 0;      // m3/s
    double i = 0;      // bed slope
    double g = 9.8;    // m/s2
    double alpha = 1;  // the channel's energy coefficient (a divided section may derive its own)
};

struct SectionSolution {
    ErrorKind error = ErrorKind::None;
    std::vector<EnergyMinimum> criticals;  // ascending in depth
    std::size_t critical = 0;              // index of the one of least energy
    double ik = 0;                         // critical slope Q^2 / K^2 at that depth
    std::vector<double> slopes;            // the critical slope at each critical depth
    std::vector<double> normals;           // ascending; empty for i <= 0
    bool ok() const { return error == ErrorKind::None; }
    double hk() const { return criticals[critical].depth; }
    // The normal depth taken for the flow description: the lowest.
    bool hasNormal() const { return !normals.empty(); }
    double h0() const { return normals.front(); }
};

// The case's discharge, slope and coefficient checked: ZeroDischarge,
// NegativeDischarge, NumberTooLarge, InvalidAlpha, or None.
ErrorKind checkSectionCase(const SectionCase& c);

// The case's discharge, slope and coefficient checked (ZeroDischarge,
// NegativeDischarge, NumberTooLarge), then solved; NoPhysicalSolution where
// no depth is found.
SectionSolution solveSection(const Section& section, const SectionCase& c);

// The flow at depth h. Fr is the energy Froude number (1 at every critical
// depth), E the specific energy with the section's coefficient there.
FlowState flowAt(const Section& section, double h, const SectionCase& c);

// The slope regime of i against ik, as for the classic sections.
SlopeRegime slopeRegimeOf(double i, double ik);

// Rating rows over discharges (normal depth the lowest, critical depth the
// one of least energy) or over normal depths (Q = K sqrt(i)); c.Q is ignored.
std::vector<RatingRow> sectionRatingByDischarge(const Section& section, const SectionCase& c, double from, double to,
                                                int steps);
std::vector<RatingRow> sectionRatingByDepth(const Section& section, const SectionCase& c, double from, double to,
                                            int steps);

}  // namespace velmora
