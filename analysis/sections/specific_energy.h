// Critical depths as the minima of the specific energy
// E(h) = h + alpha(h) Q^2 / (2 g A^2), for any Section. Where alpha does not
// vary with depth, dE/dh = 0 is the classic condition alpha Q^2 B = g A^3;
// a divided section (a main channel with floodplains) derives alpha from its
// parts, and its E may have two minima or more. Every one is a critical depth.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/core/section.h"

namespace velmora {

struct EnergyMinimum {
    double depth = 0;  // m
    double E = 0;      // specific energy there, m
    double alpha = 0;  // the energy coefficient there
};

// E at depth h for discharge Q.
double specificEnergy(const Section& section, double h, double Q, double g, double channelAlpha);

// The Froude number that is 1 exactly at the minima: Fr^2 = 1 - dE/dh, that
// is alpha Q^2 B / (g A^3) - alpha' Q^2 / (2 g A^2).
double energyFroudeNumber(const Section& section, double h, double Q, double g, double channelAlpha);

// Every local minimum of E in (0, maxDepth), ascending in depth; empty for
// Q <= 0.
std::vector<EnergyMinimum> energyMinima(const Section& section, double Q, double g, double channelAlpha);

// The index of the minimum of least energy (the first of equals): the
// critical depth of the section. minima must not be empty.
std::size_t leastEnergy(const std::vector<EnergyMinimum>& minima);

}  // namespace velmora
