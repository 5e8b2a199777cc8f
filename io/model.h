// The model's options as typed (the command line's --geometry, --units,
// --g and --method, the Python module's keywords) and the cases they are computed under;
// the model itself is channel_model.h's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "io/calc_case.h"
#include "analysis/channel/channel_model.h"
#include "engine/errors.h"
#include "analysis/channel/inverse.h"
#include "analysis/channel/rating.h"
#include "analysis/core/units.h"

namespace velmora::io {

using velmora::applyModel;
using velmora::Geometry;
using velmora::Method;
using velmora::Model;
using velmora::ratingTable;
using velmora::typedRoughness;

// The options as typed.
struct ModelOptions {
    std::string geometry = "classic";
    std::string units = "si";
    std::string g;  // empty: the unit system's default
    std::string method = "classic";
};

// The model the options give; InvalidGravity (detail: the text) for a g
// that is not a positive number.
ErrorKind readModel(const ModelOptions& o, Model& out, std::string& detail);

// "classic" or "exact", any case, blanks around ignored.
std::optional<Geometry> geometryNamed(std::string_view text);
std::string_view geometryKey(Geometry geometry);

// "classic" or "converged", any case, blanks around ignored.
std::optional<Method> methodNamed(std::string_view text);
std::string_view methodKey(Method method);

// The unit system "si" or "us", any case, blanks around ignored.
const Units* unitsNamed(std::string_view text);

// Solves one case under the model: classic geometry by the engine, exact
// geometry by the generic searches on exactSection (out.geometry holds it);
// the rectangle, trapezoid and triangle, exact already, by the engine in
// both; with the converged method by solveConverged on either geometry. The
// texts are the four decimals of the depths so found.
// The record takes g and, in US units, n / 1.486, so out.state.n is the
// engine's roughness; the inputs are read as solveCase reads them.
void solveCase(const CaseInput& in, const Model& model, CaseResult& out);

// The case with one unknown solved for so that `depth` is the normal depth
// (classic: the engine's inverse solutions; exact: Q, i and n only). On
// success out holds the solved case and the value is returned in the
// user's units (the roughness as typed, not the engine's).
std::optional<double> solveForCase(const CaseInput& in, const Model& model, Unknown what, double depth,
                                   CaseResult& out);

}  // namespace velmora::io
