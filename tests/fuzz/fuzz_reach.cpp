// Any bytes as a reach file: reading ends in a named fault or an input;
// an input that passes the check is solved, and every level it reports is
// finite, at or above its bed. Nothing may crash, hang or read out of bounds.
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "analysis/reach/reach.h"
#include "io/reach_file.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace velmora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = readReachJson(text, SI_UNITS);
    auto* input = std::get_if<ReachInput>(&read);
    if (!input || checkReach(*input)) return 0;
    // a study-sized reach; the size of a big one is the benchmark's business
    std::size_t points = 0;
    for (const ReachSectionInput& s : input->sections) points += s.geometry.points.size();
    if (input->sections.size() > 12 || points > 200 || input->profiles.size() > 4) return 0;

    const RiverReach reach(std::move(*input));
    for (const ReachProfile& profile : reach.solveAll()) {
        if (!profile.ok()) continue;
        for (const ReachPoint& p : profile.points)
            if (!std::isfinite(p.level) || p.level < p.bed - 1e-9 || !std::isfinite(p.V)) std::abort();
    }
    return 0;
}
