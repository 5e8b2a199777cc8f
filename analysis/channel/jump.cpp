#include "analysis/channel/jump.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <boost/math/tools/toms748_solve.hpp>

#include "analysis/core/math_policy.h"

namespace velmora {
namespace {

// Moves [lo, hi] up, doubling, until fn(hi) >= 0; none past the top, or
// past 1e15 where an open section's momentum has not grown enough (NaN, say).
std::optional<std::pair<double, double>> bracketUp(const std::function<double(double)>& fn, double lo, double top)
{
    double hi = std::min(2 * lo, top);
    if (!(hi > lo)) return std::nullopt;
    while (!(fn(hi) >= 0)) {
        if (hi >= top || hi > 1e15) return std::nullopt;
        lo = hi;
        hi = std::min(2 * hi, top);
    }
    return std::pair{lo, hi};
}

bool closeEnough(double a, double b)
{
    return std::fabs(b - a) <= 1e-14 * std::fabs(a);
}

}  // namespace

double Momentum::operator()(double h) const
{
    const SectionElements e = section->at(h);
    return Q * Q / (g * e.A) + e.A * section->centroidDepth(h);
}

double Momentum::slope(double h) const
{
    const SectionElements e = section->at(h);
    return e.A - Q * Q * e.B / (g * e.A * e.A);
}

double sequentDepth(const Momentum& m, double y1, double between)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    if (!(y1 > 0) || !(y1 < m.top)) return NaN;
    const double m1 = m(y1);
    const std::function<double(double)> excess = [&](double h) { return m(h) - m1; };
    double lo = between;
    if (!(lo > y1 && excess(lo) < 0)) {
        // the least momentum above y1, where the jump's two sides part
        const std::function<double(double)> slope = [&](double h) { return m.slope(h); };
        if (!(slope(y1) < 0)) return y1;
        const auto rising = bracketUp(slope, y1, m.top);
        if (!rising) return NaN;
        std::uintmax_t iterations = 200;
        const auto least =
            boost::math::tools::toms748_solve(slope, rising->first, rising->second, closeEnough, iterations, NO_THROW_POLICY);
        lo = std::isfinite(least.first) ? least.first : y1;
        if (!(excess(lo) < 0)) return lo;
    }
    const auto bracket = bracketUp(excess, lo, m.top);
    if (!bracket) return NaN;
    std::uintmax_t iterations = 200;
    const auto r =
        boost::math::tools::toms748_solve(excess, bracket->first, bracket->second, closeEnough, iterations, NO_THROW_POLICY);
    return (r.first + r.second) / 2;
}

std::optional<double> jumpPosition(const std::function<double(double)>& surplus, double a, double ga,
                                   std::span<const double> samples)
{
    double xa = a;
    for (double x : samples) {
        const double gx = surplus(x);
        if (gx <= 0) {
            std::uintmax_t iterations = 200;
            const auto r = boost::math::tools::toms748_solve(
                surplus, xa, x, ga, gx, [](double u, double v) { return std::fabs(v - u) <= 1e-13 * (1 + std::fabs(u)); },
                iterations, NO_THROW_POLICY);
            const double xj = (r.first + r.second) / 2;
            return std::isfinite(xj) ? xj : x;
        }
        xa = x, ga = gx;
    }
    return std::nullopt;
}

std::string_view jumpPlaceKey(JumpPlace place)
{
    switch (place) {
    case JumpPlace::InReach: return "in-reach";
    case JumpPlace::SweptOut: return "swept-out";
    case JumpPlace::Drowned: return "drowned";
    }
    return "in-reach";
}

}  // namespace velmora
