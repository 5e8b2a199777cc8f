// A cross-section given by surveyed ground points, left to right, with
// Manning's n per segment: a natural channel, a floodplain, a slumped canal.
//
// One water level stands across the whole section: everything below it is
// wet, pools behind a ridge included. Above either end point the section goes
// on as a vertical wall. Conveyance is that of the divided channel: the
// section is cut by vertical lines where n changes and at the bank stations,
// each part has its own area and wetted perimeter (the cutting lines are not
// wetted), and K is the sum of the parts' K = A R^(2/3) / n. In US customary
// units the stations and elevations are feet and n is that of Manning's
// V = (1.486 / n) R^(2/3) S^(1/2): the conveyance takes n / 1.486, as the
// engine does for the six shapes, while the parts keep n as given.
//
// Each part's area, width and perimeter are tabulated once at the part's own
// point elevations; between them the width and perimeter are linear in the
// level, so an evaluation is a table look-up and a few products per part.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/errors.h"
#include "analysis/sections/polygon_parts.h"
#include "analysis/core/section.h"
#include "analysis/core/units.h"

namespace velmora {

struct SurveyPoint {
    double station = 0;    // m (ft in US units), across the channel, not decreasing
    double elevation = 0;  // m (ft)
    double n = 0;          // Manning's n of the segment from this point to the next (unused on the last)
};

struct BankStations {
    double left = 0, right = 0;  // m
};

inline constexpr std::size_t MIN_SURVEY_POINTS = 3;
inline constexpr std::size_t MAX_SURVEY_POINTS = 100000;

// What is wrong with a list of points, and where: `point` counts from 0;
// it is the number of points for too few or too many.
struct SurveyProblem {
    ErrorKind kind = ErrorKind::None;
    std::size_t point = 0;
    bool ok() const { return kind == ErrorKind::None; }
};

// The first problem of the points, in the order: count, each point in turn
// (finite coordinates, no overhang, n finite and positive on every point but
// the last), then a low point (not all at one elevation).
SurveyProblem checkSurvey(const std::vector<SurveyPoint>& points);

// Whether the banks lie within the stations, left before right.
bool banksFit(const std::vector<SurveyPoint>& points, BankStations banks);

class SurveyedSection final : public Section, public PolygonParts {
public:
    // One part of the divided section: the stations it spans and its n.
    struct Part {
        double from = 0, to = 0;  // stations, m
        double n = 0;
    };

    // The points must pass checkSurvey and the banks banksFit. With
    // deriveAlpha the energy coefficient of a divided section comes from its
    // parts at each depth; otherwise it is the channel's (the default or the
    // user's), as for a section in one part. The points' lengths and n are
    // in `units`.
    SurveyedSection(std::vector<SurveyPoint> points, std::optional<BankStations> banks, bool deriveAlpha,
                    const Units& units = SI_UNITS);

    // Which ends stand against a wall once the water rises above them. An
    // end that is only a line drawn through the water (the edge of the
    // flowing part of a wider section) widens the section the same way but
    // wets nothing.
    struct EndWalls {
        bool left = true, right = true;
    };
    SurveyedSection(std::vector<SurveyPoint> points, std::optional<BankStations> banks, bool deriveAlpha,
                    EndWalls walls, const Units& units = SI_UNITS);

    SectionElements at(double h) const override;
    double centroidDepth(double h) const override;
    std::vector<double> breakDepths() const override { return breaks_; }
    double energyCoefficient(double h, double channelAlpha) const override;
    EnergyElements energyAt(double h, double channelAlpha) const override;
    const PolygonParts* polygonParts() const override { return this; }

    std::size_t partCount() const override { return parts_.size(); }
    double partRoughness(std::size_t part) const override { return conveyanceN_[part]; }
    double partBottom(std::size_t part) const override { return levels_[part].front().depth; }
    void partStates(double h, PartState* out) const override;
    void perimeterRates(double lo, double hi, double* least, double* greatest) const override;
    bool perimeterJumpsWithin(double lo, double hi) const override;

    // Elevation of the lowest point: depth 0.
    double datum() const { return datum_; }
    const std::vector<SurveyPoint>& points() const { return points_; }
    const std::vector<Part>& parts() const { return parts_; }
    bool divided() const { return parts_.size() > 1; }
    bool derivesAlpha() const override { return deriveAlpha_ && divided(); }
    const Units& units() const { return *units_; }

    // Whether water at depth h stands above the left or the right end point,
    // against the vertical wall that extends the section there.
    bool leftWallWet(double h) const { return datum_ + h > points_.front().elevation; }
    bool rightWallWet(double h) const { return datum_ + h > points_.back().elevation; }

    // A part's elements at depth h, as at() sums them.
    struct PartElements {
        double A = 0, B = 0, dB = 0, P = 0, dP = 0, K = 0;
    };
    PartElements partAt(std::size_t part, double h) const;

private:
    // The state of one part just above one of its levels.
    struct Level {
        double depth;     // of the level, m
        double A, IA;     // area, and its integral over depth from 0
        double B, P;      // width and wetted perimeter just above the level
        double dB, dP;    // their rates of change up to the next level
    };
    void tabulate(std::size_t firstPoint, std::size_t lastPoint);
    void spreadOnGrid();
    // The grid level at or below h (-1 below the lowest), where there is a grid.
    std::ptrdiff_t gridIndex(double h) const;
    // The part's state at the level at or below h; null where it is dry.
    const Level* levelOf(std::size_t part, double h, std::ptrdiff_t grid) const;
    PartElements elementsOf(std::size_t part, const Level* level, double h) const;

    std::vector<SurveyPoint> points_;  // with the bank stations inserted
    std::vector<Part> parts_;
    std::vector<double> conveyanceN_;  // per part: n / the units' Manning factor, as K takes it
    std::vector<std::vector<Level>> levels_;  // per part, ascending
    // Per part, the least and greatest dP over runs of its levels: a tree
    // over the levels, leaves at [size, 2 size).
    std::vector<std::vector<std::pair<double, double>>> rateTrees_;
    // Every part's state at every level of any part, level by level, so that
    // one search finds all parts; left empty when it would be too large.
    std::vector<double> grid_;
    std::vector<Level> dense_;
    std::vector<double> breaks_;
    // depths where a part's perimeter jumps while it holds water, ascending
    std::vector<double> wetJumps_;
    double datum_ = 0;
    bool deriveAlpha_ = false;
    EndWalls walls_;
    const Units* units_ = &SI_UNITS;
};

}  // namespace velmora
