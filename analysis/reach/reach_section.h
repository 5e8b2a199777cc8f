// A cross-section of a river reach: a surveyed section whose flowing width
// may be held in by levees and ineffective areas.
//
// A levee (a station and its crest elevation) keeps the water out of
// everything beyond it until the level tops the crest; an ineffective area (a
// station and an elevation) leaves the water beyond its station standing
// still until the level passes the elevation. Below its trigger level either
// one cuts the section at its station: the water beyond holds no area, no
// width and no conveyance, and the section flows as the surveyed section of
// the points between the cuts. Above it the whole width flows. The still
// water beyond an ineffective station is storage: it moves no discharge and
// carries no velocity head, so steady flow leaves it out altogether (it would
// count only in a volume, which the reach does not report). The cut at a
// levee is the levee's face and wets the water against it; the cut at an
// ineffective station is a line through the water and wets nothing.
//
// Depths are measured from the lowest point the flowing water reaches; the
// discharge splits between the left overbank, the main channel (between the
// bank stations) and the right overbank in proportion to their conveyance.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "analysis/core/section.h"
#include "analysis/sections/surveyed_section.h"

namespace velmora {

struct ReachLimit {
    double station = 0;    // m
    double elevation = 0;  // m: the levee's crest, or the level an ineffective area starts to flow at
};

struct ReachLimits {
    std::optional<ReachLimit> left, right;
};

struct ReachGeometry {
    std::vector<SurveyPoint> points;
    std::optional<BankStations> banks;
    std::optional<double> alpha;  // the section's own; without one a divided section derives it
    ReachLimits levees, ineffective;
};

// Where the limits of a geometry go wrong (the points and banks checked
// first by checkSurvey and banksFit).
enum class LimitProblem {
    None,
    Outside,     // a station outside the surveyed stations, or an elevation that is not finite
    NoChannel,   // the cuts leave no flowing section between them
};
struct LimitCheck {
    LimitProblem problem = LimitProblem::None;
    // for Outside: which limit (levee or ineffective, left or right)
    bool levee = false, left = false;
};
LimitCheck checkLimits(const ReachGeometry& geometry);

class ReachSection final : public Section {
public:
    // The geometry must pass checkSurvey, banksFit and checkLimits.
    explicit ReachSection(const ReachGeometry& geometry);

    SectionElements at(double h) const override;
    double centroidDepth(double h) const override;
    std::vector<double> breakDepths() const override { return breaks_; }
    double energyCoefficient(double h, double channelAlpha) const override;
    EnergyElements energyAt(double h, double channelAlpha) const override;

    // Elevation of depth 0.
    double datum() const { return datum_; }
    // The coefficient the section's water takes where it does not derive its
    // own: the one given, or 1.
    double alpha() const { return alpha_; }

    // Conveyance of the three parts of the discharge.
    struct Split {
        double left = 0, channel = 0, right = 0;
    };
    // The elements, the energy coefficient and the split at depth h.
    struct Hydraulics {
        EnergyElements x;
        Split K;
    };
    Hydraulics hydraulicsAt(double h) const;

    // The depths at which a limit is topped and the flowing section changes
    // at once: its elements, and all that comes of them, jump there.
    std::vector<double> limitDepths() const;

    // Whether water at depth h stands above a surveyed end point that is not
    // cut off, against the vertical wall that extends the survey.
    bool wallWet(double h) const;

private:
    struct Variant {
        SurveyedSection section;
        double lift = 0;          // its datum above the reach section's datum
        std::vector<int> side;    // of each part: -1 left overbank, 0 channel, 1 right overbank
        bool leftEnd = false, rightEnd = false;  // reaches the surveyed end
    };
    struct Band {
        double top;  // depth up to which (inclusive) the variant flows
        std::size_t variant;
    };
    // The variant flowing at depth h and the depth in its own terms.
    std::pair<const Variant*, double> variantAt(double h) const;

    std::vector<Variant> variants_;
    std::vector<Band> bands_;
    std::vector<double> breaks_;
    double datum_ = 0;
    double alpha_ = 1;
};

}  // namespace velmora
