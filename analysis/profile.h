// Gradually varied flow along a prismatic reach: the water surface between
// the controls, each branch integrated from its control in the direction that
// control governs (subcritical flow upstream from a downstream depth,
// supercritical flow downstream from an upstream depth), and the hydraulic
// jump where the two meet. Works on any Section.
//
//   dh/dx = (i - Sf) / (1 - Fr^2),  Sf = Q^2 / K^2,  Fr^2 = alpha Q^2 B / (g A^3)
//
// x runs in the flow direction from the upstream end (0) to the downstream
// end (the reach length); the bed lies at z = i (length - x).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "section.h"

namespace velmora {

inline constexpr std::size_t MAX_PROFILE_STATIONS = 1'000'000;

// A branch "comes near" the normal depth where it is within this fraction of it.
inline constexpr double NEAR_NORMAL = 0.01;

// The stations a profile is printed at: every `step` from x = 0, and the
// downstream end (after a shorter last interval where the length is not a
// whole number of steps). A step with a few decimals, such as 0.1, gives
// stations at the doubles nearest k/10, not at sums of 0.1.
class StationGrid {
public:
    StationGrid(double length, double step);
    // May exceed MAX_PROFILE_STATIONS (saturating at UINT64_MAX); the caller checks.
    std::uint64_t count() const { return count_; }
    double x(std::uint64_t k) const;

private:
    double length_, step_;
    std::uint64_t count_ = 0;
    std::int64_t units_ = 0;  // step = units_ / 10^digits_ when it has few decimals
    double scale_ = 0;        // 10^digits_, or 0
};

// The channel and the controls of one profile.
struct ProfileInput {
    double Q = 0, i = 0, g = 9.8, alpha = 1.05;
    // The channel's critical depth, normal depth (NaN where there is none) and
    // critical slope. For the classic sections the calculator's own values;
    // channelDepths() finds them for any other section.
    double hk = 0;
    double h0 = std::numeric_limits<double>::quiet_NaN();
    double ik = 0;
    double length = 0;
    std::optional<double> downstreamDepth;  // at x = length
    std::optional<double> upstreamDepth;    // at x = 0
};

// hk, h0 and ik of any section by the generic depth searches: the critical
// depth of least specific energy (the only one but in a divided section) and
// the first normal depth.
struct ChannelDepths {
    double hk = std::numeric_limits<double>::quiet_NaN();
    double h0 = std::numeric_limits<double>::quiet_NaN();
    double ik = std::numeric_limits<double>::quiet_NaN();
};
ChannelDepths channelDepths(const Section& section, double Q, double i, double g, double alpha);

enum class ProfileSlope { Mild, Critical, Steep, Horizontal, Adverse };
std::string_view profileSlopeKey(ProfileSlope slope);  // "mild", ..., "horizontal", "adverse"

enum class ProfileClass { M1, M2, M3, S1, S2, S3, C1, C3, H2, H3, A2, A3 };
std::string_view profileClassName(ProfileClass kind);  // "M1", ...

// The class of a depth on a slope: zone 1 above both the normal and the
// critical depth, 2 between them, 3 below both.
ProfileClass classifyDepth(ProfileSlope slope, double h, double hk, double h0);

// How a branch ends, in the direction it was computed.
enum class BranchEnd {
    Reach,        // at the other end of the reach
    Critical,     // at the critical depth: the flow must pass critical there
    Jump,         // cut at the hydraulic jump
    SectionFull,  // a closed section filled up
};
std::string_view branchEndKey(BranchEnd end);  // "reach", "critical", "jump", "section-full"

struct ProfileBranch {
    ProfileClass kind = ProfileClass::M1;
    bool fromDownstream = true;  // computed upstream from the downstream control
    double from = 0, to = 0;     // stretch shown, from < to (may be empty)
    double fromDepth = 0, toDepth = 0;
    BranchEnd end = BranchEnd::Reach;
    // Where, going away from its control, the branch comes within
    // NEAR_NORMAL of the normal depth, if it does inside the stretch shown.
    std::optional<double> nearNormal;
};

enum class JumpPlace {
    InReach,   // stands at x
    SweptOut,  // the supercritical flow leaves the reach: the jump is further downstream
    Drowned,   // the tailwater covers the upstream control: a submerged jump
};
std::string_view jumpPlaceKey(JumpPlace place);  // "in-reach", "swept-out", "drowned"

// Sequent depths by the momentum function M(h) = Q^2/(g A) + A ybar
// (momentum coefficient 1). For a jump outside the reach, y1 is the
// supercritical depth at the reach end it would stand beyond and y2 its
// sequent depth (NaN if the section has none).
struct HydraulicJump {
    JumpPlace place = JumpPlace::InReach;
    double x = std::numeric_limits<double>::quiet_NaN();
    double y1 = 0, y2 = 0;
    double froude1 = 0;   // with the kinetic-energy coefficient, as the stations
    double headLoss = 0;  // E(y1) - E(y2), E = h + alpha V^2 / (2 g)
    double length = 0;    // JUMP_LENGTH_FACTOR y2
};
// The length of a jump on a horizontal rectangular floor, about 6.1 times its
// sequent depth; used for every section as an estimate.
inline constexpr double JUMP_LENGTH_FACTOR = 6.1;

// A statement about the profile: a catalogue kind and the lengths that fill
// its "{}", each in the engine's four-decimal text followed by the unit.
struct ProfileNote {
    ErrorKind kind = ErrorKind::None;
    std::vector<double> values;
};
std::string noteText(const ProfileNote& note, Language lang, std::string_view lengthUnit = "m");

// The water at one station. wet is false where no branch covers x (beyond
// the point where a profile reached the critical depth): every value but x
// and z is then NaN.
struct ProfilePoint {
    double x = 0, z = 0;
    bool wet = false;
    double h, level, V, Fr, E, Sf;
    ProfileClass kind = ProfileClass::M1;
};

class WaterProfile {
public:
    // None, or why nothing could be computed (the notes say more).
    ErrorKind error = ErrorKind::None;
    std::vector<double> errorValues;  // fill the error message's "{}"
    ProfileSlope slope = ProfileSlope::Mild;
    double hk = 0, h0 = 0, ik = 0, length = 0;
    std::vector<ProfileBranch> branches;  // in x order
    std::optional<HydraulicJump> jump;
    std::vector<ProfileNote> notes;

    bool ok() const { return error == ErrorKind::None; }
    std::string errorMessage(Language lang, std::string_view lengthUnit = "m") const;

    // The water at x, 0 <= x <= length.
    ProfilePoint pointAt(double x) const;

    // Number of integration steps kept (memory grows with these, not with stations).
    std::size_t storedSteps() const;

    struct Impl;
    std::shared_ptr<const Impl> impl;
};

// Where the last depths were looked up along one branch (internal to the walk).
struct PathCursor {
    std::size_t step = 0;
    int known = 0;  // how many of the last two lookups below are usable
    double s1 = 0, x1 = 0, s2 = 0, x2 = 0;
};

// Walks stations in increasing x, each in constant time on average.
class ProfileWalker {
public:
    explicit ProfileWalker(const WaterProfile& profile);
    ProfilePoint at(double x);

private:
    const WaterProfile& profile_;
    std::vector<PathCursor> hints_;
};

// The profile of a reach. The section must outlive the result.
WaterProfile computeProfile(const Section& section, const ProfileInput& input);

}  // namespace velmora
