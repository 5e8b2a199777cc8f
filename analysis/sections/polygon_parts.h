// A section whose ground is a polygon, parted by vertical lines into parts of
// one roughness each (a surveyed section). Between two consecutive break
// depths every part's width and wetted perimeter are linear in the depth and
// its area quadratic, and width, perimeter and area never fall as the water
// rises: which lets the depth searches bound the elements over a whole range
// of depths from its two ends, instead of sampling it.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace velmora {

// One part's elements just above a depth, and their rates of change up to
// the next break depth.
struct PartState {
    double A = 0;   // flow area
    double B = 0;   // water-surface width
    double P = 0;   // wetted perimeter
    double dB = 0;  // dB/dh
    double dP = 0;  // dP/dh
};

class PolygonParts {
public:
    virtual ~PolygonParts() = default;

    virtual std::size_t partCount() const = 0;
    // Manning's n of a part.
    virtual double partRoughness(std::size_t part) const = 0;
    // Depth of a part's lowest point: the water in the part is nowhere
    // deeper than the depth above it, nor is its hydraulic radius larger.
    virtual double partBottom(std::size_t part) const = 0;
    // Whether the energy coefficient comes from the parts.
    virtual bool derivesAlpha() const = 0;
    // Every part's state just above depth h, into out[0 .. partCount()).
    virtual void partStates(double h, PartState* out) const = 0;
    // The least and the greatest dP/dh of every part over the depths
    // [lo, hi], the rates just above hi included.
    virtual void perimeterRates(double lo, double hi, double* least, double* greatest) const = 0;
    // Whether some part's wetted perimeter jumps at a depth in (lo, hi]
    // while the part holds water (a level stretch going under): there its
    // conveyance falls at once, and so may jump the specific energy.
    virtual bool perimeterJumpsWithin(double lo, double hi) const = 0;
};

// r^(2/3) for r > 0, as in R^(2/3) of Manning's formula: the cube root from
// an estimate built on the exponent bits and three Halley steps (each triples
// the correct digits: 5e-2, 1e-4, 1e-12, then rounding). The library's cube
// root took half the time of a whole depth search.
inline double twoThirdsPower(double r)
{
    if (!(r >= std::numeric_limits<double>::min()) || !std::isfinite(r)) return std::pow(r, 2.0 / 3);
    double y = std::bit_cast<double>(std::bit_cast<std::uint64_t>(r) / 3 + 0x2A9F7893782DA1CEull);
    for (int k = 0; k < 3; ++k) {
        const double y3 = y * y * y;
        y *= (y3 + 2 * r) / (2 * y3 + r);
    }
    return y * y;
}

}  // namespace velmora
