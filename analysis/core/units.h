// The two systems of units a case can be given in. The engine computes in
// any consistent units: in US customary units lengths are feet, g is in
// ft/s2, and Manning's equation V = (1.486 / n) R^(2/3) S^(1/2) carries the
// factor 1.486, which the engine's C = R^(1/6) / n takes in as n / 1.486.
#pragma once

#include <string_view>

namespace velmora {

enum class UnitSystem { SI, US };

struct Units {
    UnitSystem system;
    std::string_view key;        // "si", "us"
    double gravity;              // default g: 9.8 m/s2 (the calculator's), 32.174 ft/s2
    double manning;              // 1, or 1.486 in V = (manning / n) R^(2/3) S^(1/2)
    std::string_view length;     // "m", "ft"
    std::string_view discharge;  // "m3/s", "ft3/s"
    std::string_view velocity;   // "m/s", "ft/s"
    std::string_view gravityUnit;  // "m/s2", "ft/s2"
    // as set in drawings, with superscripts
    std::string_view dischargeSet;  // "m³/s"
    std::string_view inverseLengthSet;  // "m⁻¹"
};

inline constexpr Units SI_UNITS{UnitSystem::SI, "si", 9.8, 1.0, "m", "m3/s", "m/s", "m/s2",
                                "m\u00b3/s", "m\u207b\u00b9"};
inline constexpr Units US_UNITS{UnitSystem::US, "us", 32.174, 1.486, "ft", "ft3/s", "ft/s", "ft/s2",
                                "ft\u00b3/s", "ft\u207b\u00b9"};

inline const Units& unitsOf(UnitSystem system)
{
    return system == UnitSystem::US ? US_UNITS : SI_UNITS;
}

}  // namespace velmora
