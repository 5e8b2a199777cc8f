// A reproducible mix of practical open channels for the benchmarks: all six
// sections, discharges spread evenly on a log scale over 0.003 to 500 m3/s,
// slopes over 1e-5 to 0.05 with some flat and adverse beds, and dimensions
// that a designer would pick for the discharge.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::bench {

struct ChannelCase {
    int section;    // 1 to 6
    std::array<std::string, 6> texts;  // Q, n, F, i, m, theta0 as a user types them
    std::string alpha;                 // mostly empty, sometimes 1 or 1.1
};

// count cases drawn from a generator seeded with seed.
std::vector<ChannelCase> channelMix(std::size_t count, std::uint64_t seed = 20240607);

}  // namespace velmora::bench
