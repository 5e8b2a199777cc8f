// Names typed in options and batch cells ("rect", "exact", "us"): read with
// the blanks and line ends around them ignored and in any case.
#pragma once

#include <string>
#include <string_view>

namespace velmora::io {

// Whether two words are the same but for the case of ASCII letters.
bool sameWord(std::string_view a, std::string_view b);

// A name given to an option, trimmed as it is when read (trimmedText): the
// filter by which CLI11 checks it against the names the option takes.
std::string trimmedName(std::string text);

}  // namespace velmora::io
