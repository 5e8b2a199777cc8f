#include "engine/calc_state.h"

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


}  // namespace velmora
