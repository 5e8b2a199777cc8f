// The words of gradually varied flow, shared by the profile of a prismatic
// reach and by solvers over many sections: the kind of a bed slope, the
// class of a depth on it (M1 ... A3, or uniform flow) and how a branch of a
// profile ends.
#pragma once

#include <limits>
#include <string_view>

namespace velmora {

enum class ProfileSlope { Mild, Critical, Steep, Horizontal, Adverse };
std::string_view profileSlopeKey(ProfileSlope slope);  // "mild", ..., "horizontal", "adverse"

// The kind of a bed slope i against the critical slope ik: critical within
// CRITICAL_BAND of it.
ProfileSlope slopeKind(double i, double ik);

// N is uniform flow: a depth on the normal depth, the boundary of the zones
// (where the critical and normal depths coincide, on the critical slope,
// also the critical depth).
enum class ProfileClass { M1, M2, M3, S1, S2, S3, C1, C3, H2, H3, A2, A3, N };
inline constexpr ProfileClass LAST_PROFILE_CLASS = ProfileClass::N;
std::string_view profileClassName(ProfileClass kind);  // "M1", ..., "A3", "N"

// A depth this close to the normal depth, relative to it, is on it: closer
// than the depths themselves are known, its side would be chance.
inline constexpr double UNIFORM_BAND = 1e-9;

// The class of a depth on a slope: zone 1 above both the normal and the
// critical depth, 2 between them, 3 below both; N within UNIFORM_BAND of the
// normal depth (on the critical slope, of the critical depth or between the
// two). h0 is NaN where there is no normal depth.
ProfileClass classifyDepth(ProfileSlope slope, double h, double hk,
                           double h0 = std::numeric_limits<double>::quiet_NaN());

// How a branch ends, in the direction it was computed.
enum class BranchEnd {
    Reach,        // at the other end of the reach
    Critical,     // at the critical depth: the flow must pass critical there
    Jump,         // cut at the hydraulic jump
    SectionFull,  // a closed section filled up
};
std::string_view branchEndKey(BranchEnd end);  // "reach", "critical", "jump", "section-full"

}  // namespace velmora
