#include "labels.h"

#include <array>

namespace velmora {
namespace {

struct Words {
    std::string_view chinese, english;
};

constexpr std::array words{
#define VELMORA_LABEL(name, chinese, english) Words{chinese, english},
#include "labels.def"
#undef VELMORA_LABEL
};

}  // namespace

std::string_view label(Label which, Language lang)
{
    const Words& w = words[static_cast<std::size_t>(which)];
    return lang == Language::Chinese ? w.chinese : w.english;
}

}  // namespace velmora
