// The options a case is given by, shared by the main command and the
// subcommands: the section, the coefficient and the six inputs as typed.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/io_names.h"
#include "io/calc_case.h"
#include "engine/errors.h"
#include "io/model.h"

namespace velmora::cli {

struct CaseOptions {
    std::string section;
    std::string alpha;
    std::string points, banks;  // a surveyed section
    std::array<std::string, INPUT_COUNT> values;
    ModelOptions model;

    CaseInput input() const
    {
        CaseInput in;
        in.section = section;
        in.alpha = alpha;
        for (std::size_t v = 0; v < INPUT_COUNT; ++v) in.values[v] = values[v];
        return in;
    }
};

// The case options on app, but for the inputs left out; returns them.
std::vector<CLI::Option*> addCaseOptions(CLI::App& app, CaseOptions& o, std::initializer_list<Input> leftOut);

// A surveyed section takes --points and --banks and not the dimensions of
// the six shapes. Throws Failure(SurveyOptionNotApplicable) naming the first
// option given on app that the section does not take.
void checkSectionOptions(const CLI::App& app, bool surveyed);

// The exit status of a case that failed: section and coefficient errors are in
// what was typed (2), the rest in the case (1).
int statusFor(ErrorKind kind);

}  // namespace velmora::cli
