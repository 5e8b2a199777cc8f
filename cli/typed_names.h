// Names typed in options and batch cells ("rect", "exact", "us"): read with
// the blanks and line ends around them ignored and in any case.
#pragma once

#include <string_view>

namespace velmora::cli {

// The text without the blanks, tabs and line ends around it.
std::string_view trimmed(std::string_view text);

// Whether two words are the same but for the case of ASCII letters.
bool sameWord(std::string_view a, std::string_view b);

}  // namespace velmora::cli
