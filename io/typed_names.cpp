#include "io/typed_names.h"

#include "analysis/core/input_texts.h"

namespace velmora::io {

bool sameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}

std::string trimmedName(std::string text)
{
    return std::string(trimmedText(text));
}

}  // namespace velmora::io
