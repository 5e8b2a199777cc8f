// Sections the reach tests share.
#pragma once

#include <string>

#include "analysis/reach/reach.h"

namespace velmora::testing {

constexpr double G = 9.81;

// A rectangular channel `width` wide with its bed at z and walls `wall`
// high, at x along the reach.
inline ReachSectionInput rectangle(double x, double z, double width, double n, double wall = 10)
{
    ReachSectionInput s;
    s.name = "x";
    s.name += std::to_string(x);
    s.x = x;
    s.geometry.points = {{0, z + wall, n}, {0, z, n}, {width, z, n}, {width, z + wall, n}};
    return s;
}

}  // namespace velmora::testing
