// Any bytes as a points file: reading ends in a typed failure or points;
// points that pass the check make a section whose depths, where found, are
// finite and positive. Nothing may crash, hang or read out of bounds.
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "io/failure.h"
#include "io/points_file.h"
#include "analysis/channel/all_depths.h"
#include "analysis/sections/surveyed_section.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace velmora;
    if (size < 1) return 0;
    const bool banked = data[0] & 1;
    const double Q = (data[0] >> 1) + 0.5;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    io::PointsFile file;
    try {
        file = io::readPoints(in, "fuzz");
    } catch (const io::Failure&) {
        return 0;
    }
    for (SurveyPoint& p : file.points)
        if (std::isnan(p.n)) p.n = 0.03;
    if (!checkSurvey(file.points).ok()) return 0;
    std::optional<BankStations> banks;
    if (banked) {
        const double a = file.points.front().station, b = file.points.back().station;
        banks = BankStations{a + (b - a) / 3, a + 2 * (b - a) / 3};
        if (!banksFit(file.points, *banks)) banks.reset();
    }
    const SurveyedSection section(file.points, banks, true);
    const SectionSolution s = solveSection(section, {Q, 0.001, 9.8, 1.05});
    if (s.ok()) {
        if (!(std::isfinite(s.hk()) && s.hk() > 0 && std::isfinite(s.h0()) && s.h0() > 0)) std::abort();
    }
    return 0;
}
