#include "analysis/structures/structure_words.h"

#include <span>
#include <utility>

namespace velmora::analysis {

std::optional<Label> coefficientLabel(std::string_view key, bool culvert)
{
    if (culvert) {
        if (key == "HWi") return Label::CulvertInletHeadwater;
        if (key == "HWo") return Label::CulvertOutletHeadwater;
        if (key == "ke") return Label::CulvertEntranceLoss;
        return std::nullopt;
    }
    static constexpr std::pair<std::string_view, Label> LABELS[] = {
        {"m", Label::CoefM},         {"epsilon", Label::CoefEpsilon}, {"sigma", Label::CoefSigma},
        {"mu", Label::CoefMu},       {"Cc", Label::CoefCc},           {"Cd", Label::CoefCd},
        {"H0", Label::CoefH0},       {"v0", Label::CoefV0},           {"zeta0", Label::CoefZeta0},
        {"zetak", Label::CoefZetak}, {"hc", Label::CoefHc},           {"hc_sequent", Label::CoefHcSequent},
        {"hz", Label::CoefHz},       {"theta", Label::CoefTheta},     {"C", Label::CoefC},
        {"exponent", Label::CoefExponent}, {"A", Label::CoefArea},   {"z", Label::CoefLevelDifference},
    };
    for (const auto& [k, l] : LABELS)
        if (k == key) return l;
    return std::nullopt;
}

std::optional<Label> quantityLabel(std::string_view key, bool culvert)
{
    if (const std::optional<Label> l = coefficientLabel(key, culvert)) return l;
    static constexpr std::pair<std::string_view, Label> CULVERT[] = {
        {"Ku", Label::CulvertKu},     {"X", Label::CulvertInletFlow}, {"form", Label::CulvertForm},
        {"K", Label::CulvertK},       {"M", Label::CulvertM},         {"c", Label::CulvertC},
        {"Y", Label::CulvertY},       {"Ks", Label::CulvertKs},       {"dc", Label::CulvertDc},
        {"Hc", Label::CulvertHc},     {"HWi/D", Label::CulvertHWiOverD}, {"n", Label::CulvertN},
        {"kf", Label::CulvertKf},     {"V", Label::CulvertV},         {"ho", Label::CulvertHo},
        {"H", Label::CulvertH},       {"full", Label::CulvertFlowState}, {"HW/D", Label::CulvertHWOverD},
        {"D", Label::CulvertD},       {"A", Label::CulvertA},         {"barrels", Label::CulvertBarrels},
        {"g", Label::CoefGravity},
    };
    static constexpr std::pair<std::string_view, Label> OTHERS[] = {
        {"P_over_H", Label::CoefPOverH},     {"H0_over_Hd", Label::CoefH0OverHd}, {"e_over_H", Label::CoefEOverH},
        {"hs_over_H0", Label::CoefHsOverH0}, {"z_over_P2", Label::CoefZOverP2},   {"H_over_d", Label::CoefHOverD},
        {"g", Label::CoefGravity},
    };
    for (const auto& [k, l] : culvert ? std::span<const std::pair<std::string_view, Label>>(CULVERT)
                                        : std::span<const std::pair<std::string_view, Label>>(OTHERS))
        if (k == key) return l;
    return std::nullopt;
}

CoefficientUnit coefficientUnit(std::string_view key, bool culvert)
{
    static constexpr std::string_view LENGTHS[] = {"H0", "hc", "hc_sequent", "hz", "z", "e", "dc",
                                                   "Hc", "HWi", "HWo", "ho", "H", "D"};
    for (std::string_view l : LENGTHS)
        if (l == key && (culvert || l != "H")) return CoefficientUnit::Length;
    if (key == "v0" || key == "V") return CoefficientUnit::Velocity;
    if (key == "A") return CoefficientUnit::Area;
    return CoefficientUnit::None;
}

std::string regimeWords(std::string_view regime, Language lang)
{
    if (regime == "inlet-control") return std::string(label(Label::CulvertInletControl, lang));
    if (regime == "outlet-control") return std::string(label(Label::CulvertOutletControl, lang));
    if (regime == "submerged") return std::string(label(Label::RegimeSubmerged, lang));
    if (regime == "gate-flow") return std::string(label(Label::RegimeGateFlow, lang));
    if (regime == "gate-flow-submerged") return std::string(label(Label::RegimeGateFlowSubmerged, lang));
    if (regime == "weir-flow") return std::string(label(Label::RegimeWeirFlow, lang));
    if (regime == "weir-flow-submerged") return std::string(label(Label::RegimeWeirFlowSubmerged, lang));
    if (regime == "transition") return std::string(label(Label::RegimeTransition, lang));
    if (regime == "gate-weir-transition") return std::string(label(Label::RegimeGateWeirTransition, lang));
    if (regime == "gate-weir-transition-submerged")
        return std::string(label(Label::RegimeGateWeirTransitionSubmerged, lang));
    return std::string(label(Label::RegimeFree, lang));
}

}  // namespace velmora::analysis
