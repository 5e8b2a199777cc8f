// The ranges engineers use for an input: a value outside is computed (it may
// be meant), but the front-ends say so beside its box.
#pragma once

namespace velmora {

// Manning's n: Chow, Open-Channel Hydraulics (1959), Table 5-6, runs from
// 0.008 for the smoothest linings (glass, lucite) to 0.200 for flood plains
// under heavy timber; a value outside is almost always a slip of the decimal
// point (0.14 typed for 0.014, 40 for 0.040).
inline constexpr double ROUGHNESS_USUAL_MIN = 0.008;
inline constexpr double ROUGHNESS_USUAL_MAX = 0.2;

constexpr bool roughnessUsual(double n)
{
    return n >= ROUGHNESS_USUAL_MIN && n <= ROUGHNESS_USUAL_MAX;
}

}  // namespace velmora
