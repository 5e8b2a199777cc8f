// One interface for every cross-section the analysis works on. A section
// answers, at a depth measured from its lowest point, the hydraulic elements
// the solvers need; solvers never ask which shape they hold. The classic
// calculator's routines are one provider (classic_section.h); other shapes
// (the exact parabola, surveyed sections) are others.
#pragma once

#include <limits>
#include <vector>

namespace velmora {

class PolygonParts;

// Hydraulic elements of a section at one depth, in consistent units (metres
// or feet; seconds).
struct SectionElements {
    double A = 0;     // flow area
    double chi = 0;   // wetted perimeter
    double B = 0;     // water-surface width, dA/dh
    double dB = 0;    // dB/dh
    double K = 0;     // conveyance: the discharge is K sqrt(Sf) (Manning's roughness included)
};

// The kinetic-energy coefficient at a depth and its rate of change with
// depth, with the elements there, for the specific-energy search.
struct EnergyElements {
    SectionElements e;
    double alpha = 1;
    double dAlpha = 0;  // d alpha / dh
};

class Section {
public:
    virtual ~Section() = default;

    // The elements at depth h, 0 < h < maxDepth(). Outside that range, or
    // where the formulas fault, fields may be NaN or infinite.
    virtual SectionElements at(double h) const = 0;

    // Depth of the flow area's centroid below the water surface at depth h
    // (for the momentum function). Kept apart from at(), which the root
    // searches call often and which does not need it.
    virtual double centroidDepth(double h) const = 0;

    // Depth above which the section does not hold water as described (a
    // pipe's crown); infinity for an open section.
    virtual double maxDepth() const { return std::numeric_limits<double>::infinity(); }

    // Depths, ascending, where the shape changes (the top of a U section's arc,
    // a surveyed point's elevation): the elements are smooth between them.
    // Root searches sample each piece on its own.
    virtual std::vector<double> breakDepths() const { return {}; }

    // The kinetic-energy coefficient at depth h for a channel whose own
    // coefficient is `channelAlpha`. A section divided into parts of
    // different conveyance may derive its own; most return channelAlpha.
    virtual double energyCoefficient(double /*h*/, double channelAlpha) const { return channelAlpha; }

    // The elements, the energy coefficient and its derivative at depth h in
    // one call (a divided section computes its parts once for all three).
    // The default suits a section whose coefficient does not vary.
    virtual EnergyElements energyAt(double h, double channelAlpha) const
    {
        return {at(h), energyCoefficient(h, channelAlpha), 0};
    }

    // A section whose parts are polygons (polygon_parts.h) describes them,
    // so that depth searches bound its elements over ranges of depth rather
    // than sample them; null for the others.
    virtual const PolygonParts* polygonParts() const { return nullptr; }
};

}  // namespace velmora
