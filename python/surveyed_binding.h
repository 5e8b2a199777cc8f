// A surveyed section as the Python module holds it: the section and the
// channel's energy coefficient, shared by its methods and the profile.
#pragma once

#include <memory>
#include <optional>

#include "io/surveyed_input.h"
#include "analysis/sections/surveyed_section.h"

namespace velmora::python {

struct Surveyed {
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
