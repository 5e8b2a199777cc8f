// `velmora-calc --section surveyed --points FILE`: a surveyed section read
// from its points file, solved for every critical and normal depth (or, with
// --solve-for, for the Q, i or n that gives a normal depth), printed as text
// or JSON and drawn; and the same section's rating table.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/io_names.h"
#include "engine/errors.h"
#include "analysis/sections/surveyed_section.h"
#include "analysis/core/units.h"

namespace velmora::cli {

// The option texts as given; an empty text is an option not given.
struct SurveyedOptions {
    std::string points;  // the points file
    std::string Q, i, n, alpha;
    std::string banks;  // "L,R"
    bool json = false;
    std::string svg;
    std::string solveFor;  // "Q", "i" or "n"; empty: the depths are solved for
    std::string depth;
    double g = 9.8;        // in the units' length per s2
    const Units* units = &SI_UNITS;  // of the points, --n, Q, --banks and --depth, and of what is printed
};

struct SurveyedTableOptions {
    std::string points, i, n, alpha, banks;
    std::string qFrom, qTo, depthFrom, depthTo;
    int steps = 10;
    std::string output, svg;
    double g = 9.8;  // in the units' length per s2
    const Units* units = &SI_UNITS;
};

// The surveyed section that a points file, --n, --banks and --alpha
// describe, with the channel's energy coefficient (the default where none
// is typed, and the parts then derive their own), and the discharge and
// slope of --Q and --i. error is InvalidAlpha (detail: the text) for an
// --alpha that is not a positive number, or the kind that names an option
// holding no number; the section is then not read. Throws Failure for a
// points file or bank stations that do not make a section. The section is
// read in `units` (n as typed).
struct SurveyedChannelOptions {
    std::string points, Q, i, n, banks, alpha;
    const Units* units = &SI_UNITS;
};
struct SurveyedChannel {
    std::optional<SurveyedSection> section;
    double alpha = 1.05;
    double Q = 0, i = 0;
    ErrorKind error = ErrorKind::None;
    std::string detail;
};
SurveyedChannel readSurveyedChannel(const SurveyedChannelOptions& o);

// Whether the section option names a surveyed section ("surveyed", any case,
// blanks around it ignored).
bool isSurveyed(std::string_view section);

// One case. Returns the exit status (EXIT_DONE, or EXIT_NOT_COMPUTED with the
// message on err, and the error as JSON on out with --json). Throws Failure
// for a points file or bank stations that do not make a section, and for an
// unwritable drawing: the caller reports those as bad input.
int runSurveyed(const SurveyedOptions& o, std::ostream& out, std::ostream& err, Language lang);

// The rating table of a surveyed section, as `table` writes it for the six
// shapes. Throws Failure like runSurveyed.
int runSurveyedTable(const SurveyedTableOptions& o, std::ostream& out, std::ostream& err, Language lang);

}  // namespace velmora::cli
