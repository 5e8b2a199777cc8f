#include "analysis/core/labels.h"

#include <array>

namespace velmora {
namespace {

struct Words {
    std::string_view chinese, english;
};

constexpr std::array words{
#define VELMORA_LABEL(name, chinese, english) Words{chinese, english},
#include "analysis/core/labels.def"
#undef VELMORA_LABEL
};

}  // namespace

std::string_view label(Label which, Language lang)
{
    const Words& w = words[static_cast<std::size_t>(which)];
    return lang == Language::Chinese ? w.chinese : w.english;
}

std::string label(Label which, Language lang, const std::vector<std::string>& values)
{
    std::string text(label(which, lang));
    std::size_t from = 0;
    for (const std::string& v : values) {
        const std::size_t at = text.find("{}", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, v);
        from = at + v.size();
    }
    return text;
}

}  // namespace velmora
