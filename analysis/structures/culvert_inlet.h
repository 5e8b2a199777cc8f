// The inlets a culvert may have, with the constants of the US federal
// highway inlet-control equations for each and the entrance-loss
// coefficient the outlet-control energy balance takes for it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/core/labels.h"

namespace velmora::analysis {

enum class Barrel { Circular, Box };
enum class BarrelMaterial { Concrete, CorrugatedMetal };

// The unsubmerged equation an inlet was fitted to: form 1 carries the
// specific head at critical depth and the slope term, form 2 neither.
enum class InletForm { One = 1, Two = 2 };

struct InletType {
    std::string_view key;  // the command line's and Python's name
    Barrel barrel;
    BarrelMaterial material;
    InletForm form;
    double K, M;  // unsubmerged
    double c, Y;  // submerged
    double Ks;    // slope term: -0.5, +0.7 for an inlet mitered to the slope
    double ke;    // entrance loss
};

// Every inlet of a barrel of that shape and material.
std::span<const InletType> inletTypes();

std::optional<InletType> inletNamed(Barrel barrel, BarrelMaterial material, std::string_view key);

// An inlet's name for people (its key where the key is unknown: nothing).
std::optional<Label> inletLabel(std::string_view key);

// The keys of the inlets of one barrel, comma separated, for messages and help.
std::string inletKeys(Barrel barrel, BarrelMaterial material);

// "circular/concrete", "box/cmp": how messages name a barrel.
std::string barrelName(Barrel barrel, BarrelMaterial material);

// The equations' variable X = Ku Q / (A D^0.5) is in foot-second units; in
// SI Ku = 1.811 carries the conversion.
inline constexpr double KU_SI = 1.811;
inline constexpr double KU_US = 1.0;
// The unsubmerged equations hold up to X = 3.5, the submerged from 4.0;
// between them the headwater is interpolated linearly in X.
inline constexpr double UNSUBMERGED_LIMIT = 3.5;
inline constexpr double SUBMERGED_LIMIT = 4.0;
// The inlet-control design curves were fitted over HW/D up to 3; above it
// the equations extrapolate.
inline constexpr double INLET_HEAD_RATIO_MAX = 3.0;

// How the inlet passes the flow at X: "unsubmerged", "transition", "submerged".
std::string_view inletFlowKey(double X);

}  // namespace velmora::analysis
