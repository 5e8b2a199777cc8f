#include "analysis/sections/specific_energy.h"

#include <cmath>

#include "analysis/sections/polygon_roots.h"
#include "analysis/sections/section_solver.h"

namespace velmora {
namespace {

// g A^3 dE/dh: the sign of dE/dh, and for a constant alpha exactly the
// classic g A^3 - alpha Q^2 B.
double energySlopeTimesGA3(const EnergyElements& x, double Q, double g)
{
    const SectionElements& e = x.e;
    const double slope = g * e.A * e.A * e.A - x.alpha * Q * Q * e.B;
    return x.dAlpha == 0 ? slope : slope + x.dAlpha * Q * Q * e.A / 2;
}

}  // namespace

double specificEnergy(const Section& section, double h, double Q, double g, double channelAlpha)
{
    const EnergyElements x = section.energyAt(h, channelAlpha);
    return h + x.alpha * Q * Q / (2 * g * x.e.A * x.e.A);
}

double energyFroudeNumber(const Section& section, double h, double Q, double g, double channelAlpha)
{
    const EnergyElements x = section.energyAt(h, channelAlpha);
    const double A = x.e.A;
    return std::sqrt(x.alpha * Q * Q * x.e.B / (g * A * A * A) - x.dAlpha * Q * Q / (2 * g * A * A));
}

std::vector<EnergyMinimum> energyMinima(const Section& section, double Q, double g, double channelAlpha)
{
    if (!(Q > 0)) return {};
    std::vector<EnergyMinimum> minima;
    std::vector<double> depths;
    if (section.polygonParts()) {
        depths = polygonEnergyMinima(section, Q, g, channelAlpha);
    } else {
        const auto slope = [&](double h) { return energySlopeTimesGA3(section.energyAt(h, channelAlpha), Q, g); };
        for (const SignChange& c : signChangesOf(section, slope, true)) depths.push_back(c.depth);
    }
    for (double h : depths) {
        const EnergyElements x = section.energyAt(h, channelAlpha);
        minima.push_back({h, h + x.alpha * Q * Q / (2 * g * x.e.A * x.e.A), x.alpha});
    }
    return minima;
}

std::size_t leastEnergy(const std::vector<EnergyMinimum>& minima)
{
    std::size_t best = 0;
    for (std::size_t k = 1; k < minima.size(); ++k)
        if (minima[k].E < minima[best].E) best = k;
    return best;
}

}  // namespace velmora
