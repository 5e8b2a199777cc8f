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

#include "engine/errors.h"
#include "analysis/channel/jump.h"
#include "analysis/profiles/profile_class.h"
#include "analysis/core/section.h"
#include "analysis/profiles/structure_control.h"

namespace velmora {

inline constexpr std::size_t MAX_PROFILE_STATIONS = 1'000'000;

// A branch "comes near" the normal depth where it is within this fraction of it.
inline constexpr double NEAR_NORMAL = 0.01;

// The deepest control depth taken, in the run's unit of length: deeper than
// any river or reservoir whether in metres or in feet, so that a larger
// number can only be a slip.
inline constexpr double MAX_CONTROL_DEPTH = 10'000;
// The longest reach taken, in the run's unit of length: longer than any
// river, and short enough that a double still places a station to a
// hundred-thousandth of a metre (or foot).
inline constexpr double MAX_REACH_LENGTH = 1e10;
// The shallowest depth a profile takes, a control or the normal depth it
// draws down to, as a fraction of the critical depth: no gate opens less,
// and thinner water would flow at speeds the numbers cannot hold.
inline constexpr double MIN_DEPTH_FRACTION = 1e-6;

// The stations a profile is printed at: every `step` from x = 0, and the
// downstream end (after a shorter last interval where the length is not a
// whole number of steps). A step that is a short decimal, such as 0.1, gives
// stations at the doubles nearest k/10, not at sums of 0.1; any other step
// gives k times itself.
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
    // The structures that set those depths, if structures did (carried to
    // the result for its notes, JSON and drawing).
    std::vector<analysis::ControlDepth> controls;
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

// A statement about the profile: a catalogue kind and the lengths that fill
// its "{}", each as fourDecimals shows it (one that is not zero but
// below four decimals in its shortest text) followed by the unit.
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
    double h = std::numeric_limits<double>::quiet_NaN();
    double level = std::numeric_limits<double>::quiet_NaN();
    double V = std::numeric_limits<double>::quiet_NaN();
    double Fr = std::numeric_limits<double>::quiet_NaN();
    double E = std::numeric_limits<double>::quiet_NaN();
    double Sf = std::numeric_limits<double>::quiet_NaN();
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
    std::vector<analysis::ControlDepth> controls;  // as ProfileInput gave them

    bool ok() const { return error == ErrorKind::None; }
    std::string errorMessage(Language lang, std::string_view lengthUnit = "m") const;

    // The water at x, 0 <= x <= length.
    ProfilePoint pointAt(double x) const;

    // Number of integration steps kept (memory grows with these, not with stations).
    std::size_t storedSteps() const;

    struct Impl;
    std::shared_ptr<const Impl> impl;
};

struct PathCursor;  // where the walk stands on one branch (profile_path.h)

// Walks stations in increasing x, each in constant time on average.
class ProfileWalker {
public:
    explicit ProfileWalker(const WaterProfile& profile);
    ~ProfileWalker();
    ProfileWalker(const ProfileWalker&) = delete;
    ProfileWalker& operator=(const ProfileWalker&) = delete;
    ProfilePoint at(double x);

private:
    const WaterProfile& profile_;
    std::vector<PathCursor> hints_;
};

// The profile of a reach. The section must outlive the result.
WaterProfile computeProfile(const Section& section, const ProfileInput& input);

}  // namespace velmora
