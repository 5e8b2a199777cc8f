#include "analysis/core/input_texts.h"

#include <charconv>

#include "engine/text_number.h"

namespace velmora {

bool sectionReads(SectionKind kind, InputField field)
{
    switch (field) {
    case InputField::F: return kind != SectionKind::Triangle;
    case InputField::M: return kind == SectionKind::Trapezoid || kind == SectionKind::Triangle;
    case InputField::Theta0: return kind == SectionKind::UShape;
    default: return true;
    }
}

std::string_view trimmedText(std::string_view text)
{
    constexpr std::string_view IDEOGRAPHIC_SPACE = "\u3000";
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    for (;;) {
        if (!text.empty() && blank(text.front())) text.remove_prefix(1);
        else if (text.starts_with(IDEOGRAPHIC_SPACE)) text.remove_prefix(IDEOGRAPHIC_SPACE.size());
        else break;
    }
    for (;;) {
        if (!text.empty() && blank(text.back())) text.remove_suffix(1);
        else if (text.ends_with(IDEOGRAPHIC_SPACE)) text.remove_suffix(IDEOGRAPHIC_SPACE.size());
        else break;
    }
    return text;
}

bool isBlankText(std::string_view text)
{
    return trimmedText(text).empty();
}

std::optional<double> strictNumber(std::string_view text)
{
    text = trimmedText(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

ErrorKind unreadableInput(const CalcState& s, const std::array<std::string_view, INPUT_FIELDS>& texts)
{
    static constexpr ErrorKind KINDS[INPUT_FIELDS] = {
        ErrorKind::UnreadableDischarge, ErrorKind::UnreadableRoughness, ErrorKind::UnreadableSectionParameter,
        ErrorKind::UnreadableSlope,     ErrorKind::UnreadableSideSlope, ErrorKind::UnreadableArcAngle,
    };
    if (s.shape == 0) return ErrorKind::None;
    const SectionKind kind = sectionKindOf(s);
    for (std::size_t k = 0; k < INPUT_FIELDS; ++k) {
        const std::string_view text = texts[k];
        if (sectionReads(kind, static_cast<InputField>(k)) && !hasLeadingNumber(text) && !isBlankText(text))
            return KINDS[k];
    }
    return ErrorKind::None;
}

std::optional<double> typedNumber(std::string_view text)
{
    if (!hasLeadingNumber(text) && !isBlankText(text)) return std::nullopt;
    return leadingNumber(text);
}

}  // namespace velmora
