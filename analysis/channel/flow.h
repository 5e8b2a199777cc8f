// The flow at a given depth, and the flow regimes of a solved channel.
//
// Everything here reads the section, discharge, roughness, slope and the
// constants g and alpha from a CalcState that selectSection (and usually mmx)
// has already been run on; the record itself is never changed.
#pragma once

#include <string_view>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/core/section.h"

namespace velmora {

// Hydraulic elements and flow quantities at one depth, in SI units.
struct FlowState {
    double h = 0;    // depth, m
    double A = 0;    // flow area, m2
    double chi = 0;  // wetted perimeter, m
    double R = 0;    // hydraulic radius A / chi, m
    double B = 0;    // water-surface width, m
    double V = 0;    // mean velocity Q / A, m/s
    double Fr = 0;   // Froude number sqrt(alpha Q^2 B / (g A^3))
    double E = 0;    // specific energy h + alpha V^2 / (2 g), m
};

// The elements of the record's section at `depth` (computed by mx1 on a copy)
// and the flow of the record's discharge through them. Fr uses the
// kinetic-energy coefficient, so it is exactly 1 where mx9's critical-flow
// function is 0. A depth outside the section (negative, above a pipe's crown)
// gives NaN fields, as the section formulas do.
FlowState describeFlow(const CalcState& s, double depth);

// The same with the elements of another geometry for the record's channel
// (an exact section, say); the record supplies Q, g and alpha.
FlowState describeFlow(const Section& section, const CalcState& s, double depth);

// The elements e found at depth h and the mean velocity of Q through them,
// with Fr and E left 0: the callers differ in how they take the energy
// coefficient (the channel's own, or one that varies with the depth).
FlowState flowThrough(const SectionElements& e, double h, double Q);

// The channel's bed slope against its critical slope. Needs ik from mmx.
enum class SlopeRegime {
    None,      // i <= 0: flat or adverse, there is no normal depth
    Mild,      // i < ik: the normal depth lies above the critical depth
    Critical,  // i within CRITICAL_BAND of ik
    Steep,     // i > ik: the normal depth lies below the critical depth
};

// The flow at one depth, by its Froude number.
enum class FlowRegime {
    Subcritical,    // Fr < 1
    Critical,       // Fr within CRITICAL_BAND of 1
    Supercritical,  // Fr > 1
};

// Relative band treated as critical, for slopes and Froude numbers alike.
// The engine finds hk only to TOLERANCE (1e-5 m), so near-critical
// comparisons carry a relative uncertainty of that order divided by the
// depth; a thousandth covers it for depths down to about a centimetre, and no
// field slope or roughness is known to better than that anyway.
inline constexpr double CRITICAL_BAND = 1e-3;

SlopeRegime slopeRegime(const CalcState& solved);
FlowRegime flowRegime(double froude);

// Display names, e.g. "mild" / "缓坡", "subcritical" / "缓流". These are
// labels for the results, not messages.
std::string_view regimeName(SlopeRegime regime, Language lang);
std::string_view regimeName(FlowRegime regime, Language lang);

// A short stable key for machine-readable output: "none", "mild", "critical",
// "steep", "subcritical", "supercritical".
std::string_view regimeKey(SlopeRegime regime);
std::string_view regimeKey(FlowRegime regime);

}  // namespace velmora
