// The drawing of a surveyed section: the ground to scale, stretched upwards
// when the section is wide (the factor noted), the parts of the divided
// section with their n, the walls that extend it above its ends where the
// water reaches them, every critical level and the normal level, labelled
// in the section's units.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "analysis/sections/surveyed_section.h"
#include "render/svg.h"

namespace velmora {

struct SurveyedLevels {
    std::vector<double> criticals;  // depths, ascending
    std::size_t critical = 0;       // the one of least energy
    std::vector<double> normals;    // depths, ascending; may be empty
    double Q = 0, i = 0;            // noted under the drawing
};

// Ids: "ground", "water", "critical-level" (the one of least energy),
// "critical-level-2", ... (the others, from below), "normal-level" (the
// lowest normal depth), "normal-level-2", ...; "division-1", ... for the
// lines parting the section; "wall-left", "wall-right" where the water stands
// against an extension; "exaggeration" for the note of the vertical factor.
// The stretches of station, left to right, where the ground line lies below
// elevation z: where water at that level stands.
std::vector<std::pair<double, double>> wetStretches(const std::vector<SurveyPoint>& pts, double z);

std::string surveyedSvg(const SurveyedSection& section, const SurveyedLevels& levels, Language lang,
                        SvgSize size = {800, 480});

// The vertical exaggeration the drawing uses for a section spanning `width`
// by `height` metres in a plot of pw by ph pixels: 1 when both fit one
// scale well, else a round factor (1, 2 or 5 times a power of ten) no larger
// than ph / height over pw / width.
double verticalExaggeration(double width, double height, double pw, double ph);

}  // namespace velmora
