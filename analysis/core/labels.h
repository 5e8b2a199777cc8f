// The words the results, summaries and drawings are labelled with, in both
// languages (listed in labels.def). Every front-end and drawing takes its
// words from here, so that one term reads the same everywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"

namespace velmora {

enum class Label {
#define VELMORA_LABEL(name, chinese, english) name,
#include "analysis/core/labels.def"
#undef VELMORA_LABEL
};

std::string_view label(Label which, Language lang);

// The label with each "{}" replaced, in order, by one of values.
std::string label(Label which, Language lang, const std::vector<std::string>& values);

}  // namespace velmora
