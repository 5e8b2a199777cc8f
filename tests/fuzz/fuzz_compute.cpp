// Any six texts, any section code and any coefficient choice: the compute
// entry must end with three sound result texts or a typed error, and a result
// it gives must be a physical depth.
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/solver.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace velmora;
    if (size < 2) return 0;
    CalcState s;
    constexpr double choices[] = {0, 1, 1.05, 1.1, 1.2};
    if (const double choice = choices[data[1] % 5]; choice != 0) chooseAlpha(s, choice);
    // code 0..7, with 0 meaning no section chosen at all
    if (const int code = data[0] % 8; code != 0) selectSection(s, code == 7 ? -1 : code);

    // the rest is six texts separated by '|'
    std::array<std::string_view, 6> texts{};
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (auto& t : texts) {
        const auto bar = rest.find('|');
        t = rest.substr(0, bar);
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
    }

    const DepthTexts r = computeDepths(s, texts);
    if (r.ok()) {
        const bool physical = std::isfinite(s.hk) && s.hk > 0 && std::isfinite(s.ik) && s.ik > 0 &&
                              ((std::isfinite(s.h0) && s.h0 > 0) || s.h0 == NORMAL_DEPTH_NONE);
        if (!physical || r.hk.empty() || r.ik.empty() || r.h0.empty()) std::abort();
    } else if (!r.hk.empty() || !r.ik.empty() || !r.h0.empty()) {
        std::abort();
    }
    return 0;
}
