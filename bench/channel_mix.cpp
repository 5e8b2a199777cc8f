#include "bench/channel_mix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace velmora::bench {
namespace {

std::string text(const char* format, double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

std::vector<ChannelCase> channelMix(std::size_t count, std::uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto logUniform = [&](double lo, double hi) { return lo * std::pow(hi / lo, unit(rng)); };
    const auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };

    std::vector<ChannelCase> cases;
    cases.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        ChannelCase c;
        c.section = static_cast<int>(k % 6) + 1;
        const double Q = logUniform(0.003, 500);
        const double n = uniform(0.011, 0.035);
        const double bed = unit(rng);
        const double i = bed < 0.05 ? 0 : bed < 0.08 ? -logUniform(1e-4, 0.01) : logUniform(1e-5, 0.05);
        const double designSlope = i > 0 ? i : 1e-3;
        // a width in proportion to the discharge, as designers size channels
        const double width = std::clamp(uniform(0.6, 2.5) * std::pow(Q, 0.4), 0.2, 40.0);
        double F = 0, m = 0, theta0 = 0;
        switch (c.section) {
        case 1: F = width; break;
        case 2: F = width; m = uniform(0.5, 3); break;
        case 3: m = uniform(0.5, 3); break;
        case 4: {  // y = F x^2, about as wide at the top as it is deep times 2 to 4
            const double depth = std::clamp(0.5 * std::pow(Q, 0.35), 0.1, 8.0);
            F = 1 / (depth * uniform(1, 4));
            break;
        }
        case 5: F = width / 2; theta0 = unit(rng) < 0.7 ? 180 : uniform(90, 180); break;
        case 6: {  // a pipe 1.1 to 1.8 times the diameter that would run full
            const double full = std::pow(Q * n * std::pow(4.0, 5.0 / 3) / (3.14159265 * std::sqrt(designSlope)), 0.375);
            F = full * uniform(1.1, 1.8) / 2;
            break;
        }
        }
        const double a = unit(rng);
        c.alpha = a < 0.8 ? "" : a < 0.9 ? "1" : "1.1";
        c.texts = {text("%.4g", Q), text("%.3f", n), F > 0 ? text("%.3g", F) : std::string(),
                   i == 0 ? std::string("0") : text("%.2e", i), m > 0 ? text("%.2g", m) : std::string(),
                   theta0 > 0 ? text("%.0f", theta0) : std::string()};
        cases.push_back(std::move(c));
    }
    return cases;
}

}  // namespace velmora::bench
