#include "calc_state.h"

namespace velmora {

void selectSection(CalcState& s, double code)
{
    s.shape = code;
    s.g = GRAVITY;
    s.alpha = DEFAULT_ALPHA;
    s.eps = TOLERANCE;
}

void chooseAlpha(CalcState& s, double value)
{
    s.alphaChoice = value;
}

SectionKind sectionKindOf(const CalcState& s)
{
    for (int code = 2; code <= 6; ++code)
        if (s.shape == code) return static_cast<SectionKind>(code);
    return SectionKind::Rectangle;
}

}  // namespace velmora
