#include "engine/errors.h"

#include <array>
#include <cstdlib>

namespace velmora {
namespace {

struct Entry {
    ErrorKind kind;
    std::string_view key;
    std::string_view chinese;
    std::string_view english;
};

constexpr std::array catalogue{
#define VELMORA_ERROR(name, number, key, chinese, english) Entry{ErrorKind::name, key, chinese, english},
#include "engine/error_catalogue.def"
#undef VELMORA_ERROR
};

// Kinds are looked up by number, so the lines must hold every number from 0
// once, and no two kinds may share a key.
constexpr bool numberedInOrder()
{
    std::array<bool, catalogue.size()> seen{};
    for (const Entry& e : catalogue) {
        const auto n = static_cast<std::size_t>(e.kind);
        if (n >= catalogue.size() || seen[n]) return false;
        seen[n] = true;
    }
    return true;
}
static_assert(numberedInOrder(), "error kinds must be numbered 0, 1, 2, ... without gaps or repeats");

constexpr bool keysDistinct()
{
    for (std::size_t a = 0; a < catalogue.size(); ++a)
        for (std::size_t b = a + 1; b < catalogue.size(); ++b)
            if (catalogue[a].key == catalogue[b].key) return false;
    return true;
}
static_assert(keysDistinct(), "two error kinds share a key");

// The entries in the order of their numbers.
constexpr auto byNumber = [] {
    std::array<Entry, catalogue.size()> out{};
    for (const Entry& e : catalogue) out[static_cast<std::size_t>(e.kind)] = e;
    return out;
}();

constexpr auto allKinds = [] {
    std::array<ErrorKind, catalogue.size()> out{};
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = byNumber[k].kind;
    return out;
}();

const Entry& entryFor(ErrorKind kind)
{
    // every kind has its entry; at() guards only against a number cast in from outside
    return byNumber.at(static_cast<std::size_t>(kind));
}

}  // namespace

std::string errorText(ErrorKind kind, Language lang, std::string_view detail)
{
    const Entry& e = entryFor(kind);
    std::string text(lang == Language::Chinese ? e.chinese : e.english);
    if (const auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, detail);
    return text;
}

std::string errorText(ErrorKind kind, Language lang, const std::vector<std::string>& details)
{
    const Entry& e = entryFor(kind);
    std::string text(lang == Language::Chinese ? e.chinese : e.english);
    std::size_t from = 0;
    for (const std::string& d : details) {
        const auto at = text.find("{}", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, d);
        from = at + d.size();
    }
    return text;
}

std::span<const ErrorKind> errorKinds()
{
    return allKinds;
}

std::optional<ErrorKind> errorKindFromNumber(long long number)
{
    if (number < 0 || number >= static_cast<long long>(byNumber.size())) return std::nullopt;
    return byNumber[static_cast<std::size_t>(number)].kind;
}

std::string_view errorKey(ErrorKind kind)
{
    return entryFor(kind).key;
}

Language languageFromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::string_view(value).substr(0, 2) == "zh" ? Language::Chinese : Language::English;
    }
    return Language::English;
}

}  // namespace velmora
