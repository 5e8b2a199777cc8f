// A surveyed section as the front-ends are given it, the command line by a
// points file, --n and --banks, the Python module by an array or the same
// file: checked alike, and solved alike for the unknown that gives a normal
// depth.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/channel/all_depths.h"
#include "engine/errors.h"
#include "analysis/channel/inverse.h"
#include "io/points_file.h"
#include "analysis/sections/surveyed_section.h"
#include "analysis/core/units.h"

namespace velmora::io {

// The ground of a section that passed its checks: the points with their n
// and the bank stations, in the units they were given in.
struct SurveyedGround {
    std::vector<SurveyPoint> points;
    std::optional<BankStations> banks;
    bool uniformN = false;  // one n for the whole section, not the points' own
    const Units* units = &SI_UNITS;
};

// The points with the whole section's n where one is given (n, the
// command line's --n), checked as a points file is: throws Failure with the
// catalogue's kind for an n given beside the points' own
// (SurveyRoughnessTwice), a given n that is zero (ZeroRoughness) or not a
// positive number (NegativeRoughness), and the first problem checkSurvey
// finds (detail: the line of the point, or the number of points). With anyN,
// for solving for n, the points' own n is refused (SurveyRoughnessNotUniform)
// and every point takes n = 1 whatever n says. The points and n are read in
// `units` (n as typed: in US units that of the 1.486 formula).
SurveyedGround surveyedGround(PointsFile points, std::optional<double> n, bool anyN = false,
                              const Units& units = SI_UNITS);

// The bank stations that divide the ground; throws
// Failure(SurveyBanksOutside, detail: shown) where they do not fit its
// stations.
void divideAtBanks(SurveyedGround& ground, BankStations banks, std::string_view shown);

// "L,R" as two numbers, each read by strictNumber; throws
// Failure(UsageError) naming the option for anything else.
BankStations banksFromText(std::string_view text);

// The section of the ground, in its units; with deriveAlpha a divided
// section derives its energy coefficient from its parts.
std::shared_ptr<const SurveyedSection> sectionOf(const SurveyedGround& ground, bool deriveAlpha);

// The case solved for the unknown (Q, i or n) that makes `depth` a normal
// depth: the unknown from the section's conveyance at the depth (n only for
// a section of one roughness), then the case solved again with it, which
// must give the depth back.
struct SurveyedInverse {
    ErrorKind error = ErrorKind::None;
    double value = 0;                                // the unknown; n as typed in the ground's units
    SectionCase c;                                   // the case with it
    std::shared_ptr<const SurveyedSection> section;  // with it (a new one for n)
    SectionSolution solution;                        // the case solved
};

// error: DepthNotPositive, ZeroDischarge or NegativeDischarge (solving for i
// or n), FlatOrAdverseSlope (for Q or n), SurveyRoughnessNotUniform (for n
// on the points' own roughness), InvalidArgument (for F), the error of the
// case solved again, or DepthNotReproduced.
SurveyedInverse solveSurveyedFor(const SurveyedGround& ground, bool deriveAlpha, Unknown what, double depth,
                                 const SectionCase& c);

}  // namespace velmora::io
