// The reach file: a river reach and its profiles as JSON (UTF-8), read
// into a ReachInput for the command line and the Python module alike.
//
//   {"g": 9.81, "regime": "mixed", "friction": "average-conveyance",
//    "sections": [{"name": "XS1", "x": 0, "points": [[station, elevation(, n)], ...], "n": 0.035,
//                  "banks": [L, R], "lengths": [left, channel, right], "contraction": 0.1,
//                  "expansion": 0.3, "alpha": 1.1,
//                  "levees": {"left": [station, crest], "right": [...]},
//                  "ineffective": {"left": [station, elevation], "right": [...]}}, ...],
//    "profiles": [{"name": "Q100", "Q": 850, "changes": [{"at": "XS7", "Q": 910}],
//                  "downstream": {...}, "upstream": {...}}, ...],
//    "downstream": {"type": "known", "level": 101.2} | {"type": "normal", "slope": 0.0008}
//                | {"type": "critical"} | {"type": "rating", "table": [[Q, level], ...]},
//    "upstream": {...},
//    "structures": [{"after": "XS5", "kind": "weir", "crest_elevation": 101.2,
//                    "crest": "broad", "width": 12, "height": 1.5, ...}, ...]}
//
// A structure stands between the section named by "after" and the next one
// downstream; its other keys are those of `velmora-calc weir|gate` without
// their dashes (numbers or names), its tailwater the level computed below it.
//
// A profile's own boundaries stand in for the reach's. Every object may
// carry a "comment"; any other key not listed is a fault, and so is a key
// given twice. Lengths and levels are in the file's units, n is Manning's.
#pragma once

#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "analysis/reach/reach.h"
#include "analysis/core/units.h"

namespace velmora {

// Objects and lists may nest no deeper than this.
inline constexpr int MAX_REACH_FILE_DEPTH = 32;

// The input the text describes, or its first fault, its place named by the
// path of keys and indices from the top ("$"), a section or profile also
// by its name. In US units g defaults to 32.174 ft/s2 and n is taken as
// n / 1.486, the roughness of the metric Manning formula the sections
// compute with. Whether the input makes a reach is checkReach's business.
std::variant<ReachInput, ReachProblem> readReachJson(std::string_view text, const Units& units);

// The same from a document already in memory (a window's boxes gathered):
// the same keys and the same faults, a null standing for a number not given.
std::variant<ReachInput, ReachProblem> readReachDocument(const nlohmann::json& document, const Units& units);

}  // namespace velmora
