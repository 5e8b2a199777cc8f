// A surveyed section as the Python module holds it: the section and the
// channel's energy coefficient, shared by its methods and the profile.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "io/points_file.h"
#include "io/surveyed_input.h"
#include "analysis/sections/surveyed_section.h"

namespace velmora::python {

// What a section was built from, as given: built again from it, the
// section is the same to the bit, which is how a pickled one travels.
struct SurveyedRecipe {
    io::PointsFile points;
    std::optional<double> n;
    std::optional<std::pair<double, double>> banks;
    std::optional<double> alpha;
    std::string units;
    std::optional<double> g;
};

struct Surveyed {
    SurveyedRecipe recipe;
    io::SurveyedGround ground;  // as checked, for the sections solving for an unknown builds
    std::shared_ptr<const SurveyedSection> section;  // in the units it was given in
    double alpha = 1.05;      // the channel's coefficient, or the default
    bool alphaGiven = false;  // given: it holds for the whole section
    double g = 9.8;           // where a method is given none: the units' default, or the one given
};

// g given to a surveyed method, none for the section's own: a positive
// number; ValueError otherwise.
double surveyedGravity(const Surveyed& s, std::optional<double> g);

}  // namespace velmora::python
