// The words a structure's result is shown in, wherever it is shown: each
// coefficient's name and the kind of its unit, and each regime's words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analysis/core/labels.h"
#include "engine/errors.h"

namespace velmora::analysis {

// The catalogue's name of a coefficient a law reports by its key ("m",
// "Cc", "HWi", ...); none for a plain ratio, shown by its key. A culvert's
// keys have names of their own.
std::optional<Label> coefficientLabel(std::string_view key, bool culvert = false);

// The name of any quantity a result reports by its key, for a page that
// shows no bare key: the coefficients above, and besides them a culvert's
// constants and intermediate quantities, or the ratios a weir's, gate's or
// orifice's law reads its coefficients from, and g.
std::optional<Label> quantityLabel(std::string_view key, bool culvert = false);

enum class CoefficientUnit { None, Length, Velocity, Area };

// What a coefficient is measured in; "H" is a length only in a culvert's
// results (elsewhere the head is reported apart from the coefficients).
CoefficientUnit coefficientUnit(std::string_view key, bool culvert = false);

// The key of a regime ("free", "gate-flow", "inlet-control", ...) in words.
std::string regimeWords(std::string_view regime, Language lang);

}  // namespace velmora::analysis
