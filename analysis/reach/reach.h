// Steady flow along a river reach: the water level at every surveyed
// cross-section, for several discharges, by the standard step.
//
// Between two neighbouring sections (1 upstream, 2 downstream) the energy
// equation holds:
//
//   WS1 + a1 V1^2/2g = WS2 + a2 V2^2/2g + L Sf + C |a1 V1^2/2g - a2 V2^2/2g|
//
// L is the reach length weighted by the mean discharges of the left
// overbank, the main channel and the right overbank; Sf the friction slope
// averaged over the two ends (by default (Q/K)^2 with the mean of the two
// conveyances); C the upstream section's contraction coefficient where the
// velocity head grows downstream, its expansion coefficient where it falls.
// Subcritical flow is computed upwards from the downstream boundary,
// supercritical flow downwards from the upstream one; mixed flow computes
// both and keeps, at each section, the level of larger specific force
// Q^2/(gA) + A ybar, with a hydraulic jump wherever the subcritical level
// takes over from the supercritical one.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"
#include "analysis/reach/reach_section.h"
#include "analysis/profiles/structure_control.h"

namespace velmora {

enum class ReachRegime { Subcritical, Supercritical, Mixed };
std::string_view reachRegimeKey(ReachRegime regime);  // "subcritical", "supercritical", "mixed"
std::optional<ReachRegime> reachRegimeFromKey(std::string_view key);

// How the friction slope between two sections comes from theirs.
enum class FrictionAverage {
    Conveyance,  // ((Q1 + Q2) / (K1 + K2))^2
    Arithmetic,  // (Sf1 + Sf2) / 2
    Geometric,   // sqrt(Sf1 Sf2)
    Harmonic,    // 2 Sf1 Sf2 / (Sf1 + Sf2)
};
// "average-conveyance", "average-friction-slope", "geometric-mean", "harmonic-mean"
std::string_view frictionAverageKey(FrictionAverage method);
std::optional<FrictionAverage> frictionAverageFromKey(std::string_view key);

inline constexpr double DEFAULT_CONTRACTION = 0.1;
inline constexpr double DEFAULT_EXPANSION = 0.3;

struct ReachSectionInput {
    std::string name;
    std::optional<double> x;  // m along the reach, growing downstream
    // Lengths of the left overbank, the main channel and the right overbank
    // to the next section downstream; without them all three are the
    // difference of x. Unused on the last section.
    std::optional<std::array<double, 3>> lengths;
    ReachGeometry geometry;
    // loss coefficients of the stretch down to the next section
    double contraction = DEFAULT_CONTRACTION, expansion = DEFAULT_EXPANSION;
};

enum class BoundaryKind {
    Known,     // a water level
    Normal,    // the normal depth for an energy slope
    Critical,  // the critical depth
    Rating,    // a level interpolated in a table of discharges and levels
};
std::string_view boundaryKindKey(BoundaryKind kind);  // "known", "normal", "critical", "rating"
std::optional<BoundaryKind> boundaryKindFromKey(std::string_view key);

struct RatingEntry {
    double Q = 0, level = 0;
};

struct ReachBoundary {
    BoundaryKind kind = BoundaryKind::Critical;
    double level = std::numeric_limits<double>::quiet_NaN();  // Known
    double slope = std::numeric_limits<double>::quiet_NaN();  // Normal
    std::vector<RatingEntry> table;                             // Rating, discharges increasing

    static ReachBoundary known(double level)
    {
        ReachBoundary b;
        b.kind = BoundaryKind::Known;
        b.level = level;
        return b;
    }
    static ReachBoundary normal(double slope)
    {
        ReachBoundary b;
        b.kind = BoundaryKind::Normal;
        b.slope = slope;
        return b;
    }
    static ReachBoundary critical() { return ReachBoundary(); }
    static ReachBoundary rating(std::vector<RatingEntry> table)
    {
        ReachBoundary b;
        b.kind = BoundaryKind::Rating;
        b.table = std::move(table);
        return b;
    }
};

// From this section down, until the next change, the discharge is Q.
struct FlowChange {
    std::size_t section = 0;
    double Q = 0;
};

struct ReachProfileInput {
    std::string name;
    double Q = 0;  // at the upstream end
    std::vector<FlowChange> changes;
    // this profile's own boundaries, in place of the reach's
    std::optional<ReachBoundary> downstream, upstream;
};

// A weir or gate between section `after` and the next one downstream. In
// subcritical flow it sets the level of section `after` from the level of
// the next: the tailwater over the crest (or sill) is that level minus the
// crest elevation, and the level above is the crest elevation plus the head
// at which the structure passes the section's Q with that tailwater.
struct ReachStructureInput {
    std::size_t after = 0;
    double crestElevation = std::numeric_limits<double>::quiet_NaN();  // of a weir's crest, a gate's sill
    analysis::StructureControl control;  // its tailwater is the reach's, not this one's
};

struct ReachInput {
    double g = 9.8;
    ReachRegime regime = ReachRegime::Subcritical;
    FrictionAverage friction = FrictionAverage::Conveyance;
    std::vector<ReachSectionInput> sections;  // upstream to downstream
    std::vector<ReachProfileInput> profiles;
    std::optional<ReachBoundary> downstream, upstream;
    std::vector<ReachStructureInput> structures;
};

// What is wrong with an input: a catalogue kind and the texts that fill its
// "{}" (names of sections and profiles, fields, numbers).
struct ReachProblem {
    ErrorKind kind = ErrorKind::None;
    std::vector<std::string> details;
    std::string message(Language lang) const { return errorText(kind, lang, details); }
};

// The first thing wrong with the input, in the order: g, the sections one by
// one (name, points, banks, alpha, limits, coefficients, position), the
// profiles one by one (name, discharges, changes, the boundaries the regime
// needs).
std::optional<ReachProblem> checkReach(const ReachInput& input);

class ReachInputError : public std::runtime_error {
public:
    explicit ReachInputError(ReachProblem problem);
    const ReachProblem& problem() const { return problem_; }

private:
    ReachProblem problem_;
};

enum class FlowKind { Subcritical, Supercritical, Critical };
std::string_view flowKindKey(FlowKind kind);  // "subcritical", "supercritical", "critical"

// The water at one section.
struct ReachPoint {
    double x = 0, Q = 0;
    double bed = 0;  // elevation of depth 0
    double level = 0, depth = 0, criticalLevel = 0, energyLevel = 0;
    double V = 0, Fr = 0, alpha = 1, area = 0, topWidth = 0;
    double Qleft = 0, Qchannel = 0, Qright = 0;
    double Sf = 0;            // (Q/K)^2 here
    double specificForce = 0;  // Q^2/(gA) + A ybar, m3
    // the losses down to the next section (0 at the last)
    double frictionLoss = 0, eddyLoss = 0;
    FlowKind flow = FlowKind::Subcritical;
    bool criticalTaken = false;  // no level on the branch balanced the energy
    bool wallWet = false;        // above a surveyed end
};

// A hydraulic jump between two neighbouring sections. x is where the
// specific forces of the two branches, taken as linear between the
// sections, are equal.
struct ReachJump {
    std::size_t upstream = 0, downstream = 0;
    double x = 0;
    double upstreamLevel = 0;    // supercritical, at the upstream section
    double downstreamLevel = 0;  // subcritical, at the downstream section
    double froude = 0;           // at the upstream section
};

// A warning about one section: a catalogue kind whose first "{}" is the
// section's name and the others the values, lengths in the reach's unit.
struct ReachNote {
    ErrorKind kind = ErrorKind::None;
    std::size_t section = 0;
    std::vector<double> values;
};

// How a structure of the reach set the level of the section above it
// (flow.error set where it could not pass the discharge).
struct ReachStructureFlow {
    std::size_t section = 0;  // the section above it
    std::string structure;    // "weir", "gate"
    double crestElevation = 0, tailwaterLevel = 0, level = 0;
    analysis::StructureFlow flow;
};

struct ReachProfile {
    std::string name;
    double Q = 0;
    // None, or why the profile could not be computed (at errorSection)
    ErrorKind error = ErrorKind::None;
    std::size_t errorSection = 0;
    std::vector<ReachPoint> points;  // one per section
    std::vector<ReachJump> jumps;
    std::vector<ReachNote> notes;
    std::vector<ReachStructureFlow> structures;  // in the order met, going upstream
    bool ok() const { return error == ErrorKind::None; }
};

// Told as a computation goes on: the steps from section to section done so
// far and about how many there will be (a profile that fails ends early, a
// mixed one may take fewer); returning false asks the computation to stop.
using ReachProgress = std::function<bool(std::size_t done, std::size_t total)>;

class RiverReach {
public:
    // Throws ReachInputError with checkReach's problem.
    explicit RiverReach(ReachInput input);

    const ReachInput& input() const { return input_; }
    std::size_t size() const { return sections_.size(); }
    const ReachSection& section(std::size_t k) const { return sections_[k]; }
    const std::string& name(std::size_t k) const { return input_.sections[k].name; }
    double x(std::size_t k) const { return x_[k]; }
    // left overbank, channel, right overbank down to section k + 1
    const std::array<double, 3>& lengths(std::size_t k) const { return lengths_[k]; }
    // the discharge at each section for a profile
    std::vector<double> discharges(std::size_t profile) const;

    ReachProfile solve(std::size_t profile) const;
    std::vector<ReachProfile> solveAll() const;
    // The same, telling progress after every step; nothing where progress
    // asked to stop. A window runs it on a worker thread to keep answering.
    std::optional<std::vector<ReachProfile>> solveAll(const ReachProgress& progress) const;

    std::string noteText(const ReachNote& note, Language lang, std::string_view lengthUnit = "m") const;
    std::string errorText(const ReachProfile& profile, Language lang, std::string_view lengthUnit = "m") const;
    // "The level at section XS5 is set by the weir below it (free): ..."
    std::string structureText(const ReachStructureFlow& flow, Language lang, std::string_view lengthUnit = "m") const;
    // The structure between section k and k + 1, if there is one.
    const ReachStructureInput* structureAfter(std::size_t k) const;

private:
    ReachInput input_;
    std::vector<ReachSection> sections_;
    std::vector<double> x_;
    std::vector<std::array<double, 3>> lengths_;
};

// The level a rating table gives for Q, linear between its rows; nothing
// outside the table.
std::optional<double> ratingLevel(const std::vector<RatingEntry>& table, double Q);

}  // namespace velmora
