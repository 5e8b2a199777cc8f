#include "analysis/structures/culvert_inlet.h"

#include <array>
#include <utility>

namespace velmora::analysis {
namespace {

constexpr Barrel C = Barrel::Circular;
constexpr Barrel B = Barrel::Box;
constexpr BarrelMaterial CON = BarrelMaterial::Concrete;
constexpr BarrelMaterial CMP = BarrelMaterial::CorrugatedMetal;
constexpr InletForm F1 = InletForm::One;
constexpr InletForm F2 = InletForm::Two;

// K, M, c, Y and the form: FHWA HDS-5, Appendix A, Table A.1 "Constants for
// inlet control design equations". ke: HDS-5 table "Entrance loss
// coefficients, outlet control, full or partly full" (Table C.2 of the 2012
// edition); a 3/4-inch chamfer is no bevel, so those boxes keep the
// square-edged 0.5.
constexpr std::array<InletType, 21> INLETS{{
    {"square-edge-headwall", C, CON, F1, 0.0098, 2.0, 0.0398, 0.67, -0.5, 0.5},
    {"groove-end-headwall", C, CON, F1, 0.0018, 2.0, 0.0292, 0.74, -0.5, 0.2},
    {"groove-end-projecting", C, CON, F1, 0.0045, 2.0, 0.0317, 0.69, -0.5, 0.2},
    {"beveled-45", C, CON, F1, 0.0018, 2.5, 0.0300, 0.74, -0.5, 0.2},
    {"beveled-33.7", C, CON, F1, 0.0018, 2.5, 0.0243, 0.83, -0.5, 0.2},
    {"headwall", C, CMP, F1, 0.0078, 2.0, 0.0379, 0.69, -0.5, 0.5},
    {"mitered", C, CMP, F1, 0.0210, 1.33, 0.0463, 0.75, 0.7, 0.7},
    {"projecting", C, CMP, F1, 0.0340, 1.50, 0.0553, 0.54, -0.5, 0.9},
    {"beveled-45", C, CMP, F1, 0.0018, 2.5, 0.0300, 0.74, -0.5, 0.2},
    {"beveled-33.7", C, CMP, F1, 0.0018, 2.5, 0.0243, 0.83, -0.5, 0.2},
    {"wingwall-30-75", B, CON, F1, 0.026, 1.0, 0.0347, 0.81, -0.5, 0.4},
    {"wingwall-90-15", B, CON, F1, 0.061, 0.75, 0.0400, 0.80, -0.5, 0.5},
    {"wingwall-0", B, CON, F1, 0.061, 0.75, 0.0423, 0.82, -0.5, 0.7},
    {"flare-45-bevel", B, CON, F2, 0.510, 0.667, 0.0309, 0.80, -0.5, 0.2},
    {"flare-18-33.7-bevel", B, CON, F2, 0.486, 0.667, 0.0249, 0.83, -0.5, 0.2},
    {"headwall-chamfer", B, CON, F2, 0.515, 0.667, 0.0375, 0.79, -0.5, 0.5},
    {"headwall-bevel-45", B, CON, F2, 0.495, 0.667, 0.0314, 0.82, -0.5, 0.2},
    {"headwall-bevel-33.7", B, CON, F2, 0.486, 0.667, 0.0252, 0.865, -0.5, 0.2},
    {"headwall", B, CMP, F1, 0.0083, 2.0, 0.0379, 0.69, -0.5, 0.5},
    {"thick-wall-projecting", B, CMP, F1, 0.0145, 1.75, 0.0419, 0.64, -0.5, 0.9},
    {"thin-wall-projecting", B, CMP, F1, 0.0340, 1.5, 0.0496, 0.57, -0.5, 0.9},
}};

}  // namespace

std::optional<Label> inletLabel(std::string_view key)
{
    // the words of HDS-5 Table A.1's inlet descriptions; a key shared by two barrels names the same edge
    static constexpr std::pair<std::string_view, Label> NAMES[] = {
        {"square-edge-headwall", Label::InletSquareEdgeHeadwall},
        {"groove-end-headwall", Label::InletGrooveEndHeadwall},
        {"groove-end-projecting", Label::InletGrooveEndProjecting},
        {"beveled-45", Label::InletBeveled45},
        {"beveled-33.7", Label::InletBeveled33},
        {"headwall", Label::InletHeadwall},
        {"mitered", Label::InletMitered},
        {"projecting", Label::InletProjecting},
        {"wingwall-30-75", Label::InletWingwall30To75},
        {"wingwall-90-15", Label::InletWingwall90And15},
        {"wingwall-0", Label::InletWingwall0},
        {"flare-45-bevel", Label::InletFlare45Bevel},
        {"flare-18-33.7-bevel", Label::InletFlare18To33Bevel},
        {"headwall-chamfer", Label::InletHeadwallChamfer},
        {"headwall-bevel-45", Label::InletHeadwallBevel45},
        {"headwall-bevel-33.7", Label::InletHeadwallBevel33},
        {"thick-wall-projecting", Label::InletThickWallProjecting},
        {"thin-wall-projecting", Label::InletThinWallProjecting},
    };
    for (const auto& [k, l] : NAMES)
        if (k == key) return l;
    return std::nullopt;
}

std::span<const InletType> inletTypes()
{
    return INLETS;
}

std::optional<InletType> inletNamed(Barrel barrel, BarrelMaterial material, std::string_view key)
{
    for (const InletType& t : INLETS)
        if (t.barrel == barrel && t.material == material && t.key == key) return t;
    return std::nullopt;
}

std::string inletKeys(Barrel barrel, BarrelMaterial material)
{
    std::string out;
    for (const InletType& t : INLETS) {
        if (t.barrel != barrel || t.material != material) continue;
        if (!out.empty()) out += ", ";
        out += t.key;
    }
    return out;
}

std::string barrelName(Barrel barrel, BarrelMaterial material)
{
    return std::string(barrel == Barrel::Circular ? "circular" : "box") + "/" +
           (material == BarrelMaterial::Concrete ? "concrete" : "cmp");
}

std::string_view inletFlowKey(double X)
{
    if (X <= UNSUBMERGED_LIMIT) return "unsubmerged";
    if (X < SUBMERGED_LIMIT) return "transition";
    return "submerged";
}

}  // namespace velmora::analysis
