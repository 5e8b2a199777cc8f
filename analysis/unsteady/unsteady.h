// Unsteady flow along a channel or river: the one-dimensional Saint-Venant
// equations in conservation form,
//
//   dA/dt + dQ/dx = q
//   dQ/dt + d(Q^2/A + g I1)/dx = g I2 + g A (S0 - Sf)
//
// by a finite-volume Godunov-type scheme:
//  - the HLL approximate Riemann solver at every face, with the wave-speed
//    bounds of Davis (1988);
//  - MUSCL reconstruction, limited, of the depth, the surface level and the
//    velocity (van Leer's limiter on the level and the velocity, minmod on the
//    depth so that face depths stay non-negative);
//  - the hydrostatic reconstruction of Audusse, Bouchut, Bristeau, Klein and
//    Perthame (2004), written for sections of any shape through their
//    pressure force I1, with its second-order centred bed term: a lake at rest
//    stays at rest to round-off over any bed and any change of section, and
//    depths stay non-negative, so that fronts run over a dry bed;
//  - Heun's second-order strong-stability-preserving Runge-Kutta step
//    (Shu and Osher 1988);
//  - friction semi-implicit in each stage, as Liang and Marche (2009) treat
//    it, so that thin films on a steep bed are damped and never reversed;
//  - a step of Courant number 0.45 from the largest |u| + c.
//
// The cross-sections are tables of width, area, pressure force and
// conveyance against depth (section_table.h); a river's are blended between
// its surveyed sections along the main channel.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/unsteady/section_table.h"

namespace velmora {

// A time series, linear between points and held outside them.
struct Hydrograph {
    std::vector<std::pair<double, double>> points;  // (t, value), t increasing
    double at(double t) const;
};

enum class UnsteadyBoundaryKind { Wall, Free, Depth, Level, Discharge, Normal, Rating };

struct UnsteadyBoundary {
    UnsteadyBoundaryKind kind = UnsteadyBoundaryKind::Wall;
    Hydrograph series;   // depth, level or discharge in time (a fixed depth is one point)
    double slope = 0;    // Normal: the energy slope
    std::vector<std::pair<double, double>> rating;  // Rating: (Q, level), Q increasing
};

// The channel the water runs in: cells of equal length between x = 0 and the
// length, each with its section and the bed level of its lowest point.
struct UnsteadyGeometry {
    double length = 0;
    std::vector<SectionTable> tables;     // the distinct sections
    std::vector<std::size_t> cellTable;   // of each cell, an index into tables
    std::vector<double> bed;              // of each cell, the level of depth 0 at its centre

    std::size_t cells() const { return cellTable.size(); }
    double dx() const { return length / static_cast<double>(cells()); }
    double x(std::size_t i) const { return (static_cast<double>(i) + 0.5) * dx(); }
    const SectionTable& table(std::size_t i) const { return tables[cellTable[i]]; }

    // A prismatic channel of one section, bed falling at slope S0 from level 0 at x = 0.
    static UnsteadyGeometry prismatic(SectionTable section, double length, double slope, std::size_t cells);
};

struct LateralInflow {
    double x = 0;
    Hydrograph discharge;
};

struct UnsteadyInput {
    double g = 9.81;
    UnsteadyGeometry geometry;
    // the initial state, cell by cell
    std::vector<double> depth, discharge;
    UnsteadyBoundary upstream, downstream;
    std::vector<LateralInflow> lateral;
    double duration = 0;
    std::vector<double> outputTimes;  // profiles kept at these times
    std::vector<double> stations;     // x of the hydrographs kept
    double outputEvery = 0;           // their interval; 0: every step
    double courant = 0.45;
    // Depth rise over the initial depth taken as the front's arrival.
    double arrivalRise = 1e-3;
};

struct UnsteadyProfile {
    double t = 0;
    std::vector<double> h, level, Q;
};

struct UnsteadyStation {
    double x = 0;
    std::vector<double> t, h, level, Q;
};

struct VolumeBalance {
    double initial = 0, inflow = 0, outflow = 0, final = 0;
    double error() const { return final - (initial + inflow - outflow); }
};

struct UnsteadyResult {
    std::vector<double> x, bed;
    std::vector<UnsteadyProfile> profiles;
    std::vector<UnsteadyStation> stations;
    // envelope: the highest level and largest |Q| in each cell, when the level
    // peaked, and when the depth first rose arrivalRise above its initial
    // depth (NaN: never)
    std::vector<double> maxLevel, maxQ, tMaxLevel, tArrival;
    VolumeBalance volume;
    std::size_t steps = 0;
    double t = 0;  // where the run ended
    bool cancelled = false;
};

// Runs the input to its duration. progress, if given, hears the fraction
// done now and then and stops the run by returning false (the result then
// holds what was computed, cancelled set).
UnsteadyResult runUnsteady(const UnsteadyInput& input, const std::function<bool(double)>& progress = {});

// Sets the input's initial state to the steady flow of Q that it settles to
// with Q held at the upstream end and its own downstream boundary: the
// solver run on, from a pool or the normal depth, in rounds of a quarter of
// the time a wave takes to cross the channel, until the discharge is Q
// everywhere to a part in a million, or until the state stands still (no
// depth or discharge moves by more than a part in 16 million of the deepest
// depth and of Q over a round, a sixteenth of a million over four crossings):
// a jump held in a cell keeps a discharge there that is not Q, though the
// fluxes through its faces are. Returns whether it settled.
bool settleSteady(UnsteadyInput& input, double Q);

// Ritter's dry-bed dam break in a rectangle: the discharge per unit width at
// the dam, (8/27) sqrt(g h0^3), times the width.
double ritterPeakDischarge(double g, double width, double h0);

}  // namespace velmora
