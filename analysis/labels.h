// The words the results, summaries and drawings are labelled with, in both
// languages (listed in labels.def). Every front-end and drawing takes its
// words from here, so that one term reads the same everywhere.
#pragma once

#include <string_view>

#include "errors.h"

namespace velmora {

enum class Label {
#define VELMORA_LABEL(name, chinese, english) name,
#include "labels.def"
#undef VELMORA_LABEL
};

std::string_view label(Label which, Language lang);

}  // namespace velmora
