// Compiled with the engine's sources into the plain build, where the name
// velmora stands for velmora_plain.
#include "tests/support/plain_path.h"

#include "engine/solver.h"

namespace velmora_plain {

Outcome computeOnPlainPath(double code, double alphaChoice, const std::array<std::string_view, 6>& texts)
{
    velmora::CalcState s;
    if (alphaChoice != 0) velmora::chooseAlpha(s, alphaChoice);
    velmora::selectSection(s, code);
    velmora::DepthTexts r = velmora::computeDepths(s, texts);
    return {static_cast<int>(r.error), std::move(r.hk), std::move(r.ik), std::move(r.h0), s.hk, s.ik, s.h0};
}

}  // namespace velmora_plain
