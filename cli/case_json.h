// The single case as one line of JSON.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/io_names.h"
#include "io/calc_case.h"
#include "engine/errors.h"
#include "cli/flow_report.h"
#include "io/model.h"

namespace velmora::cli {

// What was asked, as given on the command line.
struct JsonRequest {
    CaseInput input;
    std::string_view solveFor;  // "Q", "i", "n" or "F"; empty: the depths were solved for
    std::string_view depth;     // the text of --depth, with solveFor
};

// The result as the manual lays it out, without a line end. Every text is
// carried as valid UTF-8: a byte that is not part of a valid sequence (typed
// input often comes in a legacy code page) becomes U+FFFD, so that any input
// gives a document that parses.
std::string caseJson(const JsonRequest& request, const Model& model, const CaseResult& result,
                     std::optional<double> solved, Language lang);

// The units a result is given in, and g in them: system, length,
// discharge, velocity, g, gUnit.
nlohmann::json unitsJson(const Units& units, double g);

// The flow description of a case: the slope's regime, and the state at h0
// (null where there is none) and at hk.
nlohmann::json flowJson(const CaseFlow& flow, Language lang);

}  // namespace velmora::cli
