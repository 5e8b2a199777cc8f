// Any text goes through the number conversion and, when the number is finite,
// through the result layout; both must end quickly and give sound text. A
// text said to hold no number must read as 0.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/text_number.h"

namespace {

bool isResultText(std::string_view t)
{
    std::size_t k = 0;
    if (k < t.size() && t[k] == '-') ++k;
    const std::size_t intStart = k;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
    if (k == intStart || k >= t.size() || t[k] != '.') return false;
    ++k;
    if (t.size() - k != 4) return false;
    for (; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return false;
    return t != "-0.0000";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = velmora::leadingNumber(text);
    if (std::isnan(value)) std::abort();
    if (!velmora::hasLeadingNumber(text) && value != 0) std::abort();
    if (std::isfinite(value) && !isResultText(velmora::formatResult(value))) std::abort();
    return 0;
}
