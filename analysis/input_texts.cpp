#include "input_texts.h"

#include "text_number.h"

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

bool isBlankText(std::string_view text)
{
    constexpr std::string_view IDEOGRAPHIC_SPACE = "\u3000";
    while (!text.empty()) {
        const char c = text.front();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') text.remove_prefix(1);
        else if (text.substr(0, IDEOGRAPHIC_SPACE.size()) == IDEOGRAPHIC_SPACE) text.remove_prefix(IDEOGRAPHIC_SPACE.size());
        else return false;
    }
    return true;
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
