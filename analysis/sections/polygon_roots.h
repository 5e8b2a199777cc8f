// Depth searches on a section of polygon parts (polygon_parts.h) that leave
// nothing between samples: every normal depth and every minimum of the
// specific energy, however close two of them lie or however thin the piece
// of ground that makes them.
#pragma once

#include <vector>

#include "analysis/core/section.h"
#include "analysis/sections/sign_change.h"

namespace velmora {

// Every depth in (0, top) where K sqrt(i) = Q, ascending, with the direction
// in which K sqrt(i) - Q changes sign there (i > 0, Q > 0). Where K jumps
// past Q / sqrt(i) (a level stretch going under water) no depth carries Q
// and none is listed, however steeply K falls just beside it.
// section.polygonParts() must not be null.
std::vector<SignChange> polygonConveyanceChanges(const Section& section, double Q, double i);

// Every depth where dE/dh rises through zero, ascending: the minima of the
// specific energy E = h + alpha Q^2 / (2 g A^2), alpha from the parts where
// the section derives it, else the channel's (Q > 0).
// section.polygonParts() must not be null.
std::vector<double> polygonEnergyMinima(const Section& section, double Q, double g, double channelAlpha);

}  // namespace velmora
