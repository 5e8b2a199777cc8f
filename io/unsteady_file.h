// The unsteady-flow file: a channel or river, its initial state, its
// boundaries and what to keep of the run, as JSON (UTF-8), read into an
// UnsteadyInput for the command line and the Python module alike.
//
//   {"g": 9.81,
//    "channel": {"length": L, "width": B, "n": 0.0, "slope": S0}
//      | "reach": {"sections": [...as in the reach file...]} | "reach_file": "river.json",
//    "initial": {"dam_break": {"x0": .., "h_up": .., "h_down": ..}}
//             | {"uniform": {"depth": h, "discharge": Q}} | {"steady": {"Q": Q}}
//             | {"levels": [[x, level], ...], "discharge": Q},
//    "boundaries": {"upstream": BC, "downstream": BC},
//      BC = {"kind": "wall"} | {"kind": "free"} | {"kind": "depth", "depth": h}
//         | {"kind": "depth", "hydrograph": [[t, h], ...]} | {"kind": "level", "hydrograph": [[t, z], ...]}
//         | {"kind": "discharge", "hydrograph": [[t, Q], ...]} | {"kind": "normal", "slope": S}
//         | {"kind": "rating", "table": [[Q, level], ...]},
//    "lateral": [{"x": .., "hydrograph": [[t, Q], ...]}],
//    "dx": .., "duration": .., "output_times": [...], "stations": [...], "output_every": ..}
//
// x is measured from the upstream end (along the main channel of a river), t
// in seconds. Every object may carry a "comment"; any other key not listed
// is a fault, named by its place. Lengths are in the file's units; n is
// Manning's (taken as n / 1.486 in US units, as the reach file does).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/core/units.h"
#include "analysis/text/unsteady_text.h"
#include "analysis/unsteady/unsteady.h"
#include "engine/errors.h"

namespace velmora {

// More cells than this are refused, so that memory stays bounded by the file.
inline constexpr std::size_t MAX_UNSTEADY_CELLS = 2'000'000;

struct UnsteadyProblem {
    ErrorKind kind = ErrorKind::None;
    std::vector<std::string> details;
    std::string message(Language lang) const { return errorText(kind, lang, details); }
};

// What the file describes, ready to run, with the river's section names and
// positions for reports (empty for a prismatic channel).
struct UnsteadyCase {
    UnsteadyInput input;
    std::vector<std::string> sectionNames;
    std::vector<double> sectionX;
    bool damBreak = false;
    double damX = 0, damDepthUp = 0, damDepthDown = 0;
    // "steady": the discharge whose steady state the run starts from (settleSteady)
    std::optional<double> steadyQ;
    double width = 0;  // a rectangular channel's, for the dam-break formula; 0 otherwise
};

// readFile returns the text of a "reach_file" path, or nothing when it cannot be read.
std::variant<UnsteadyCase, UnsteadyProblem> readUnsteadyJson(
    std::string_view text, const Units& units,
    const std::function<std::optional<std::string>(const std::string&)>& readFile = {});

// The same from the file's value already in memory (the workbench builds it
// from its boxes), every rule and message the file's: faults are named by
// their place in that value.
std::variant<UnsteadyCase, UnsteadyProblem> readUnsteadyValue(
    const nlohmann::json& value, const Units& units,
    const std::function<std::optional<std::string>(const std::string&)>& readFile = {});

// Ritter's breach where the case is a dam break on a dry bed in a rectangle.
std::optional<RitterBreach> ritterBreach(const UnsteadyCase& c);

}  // namespace velmora
