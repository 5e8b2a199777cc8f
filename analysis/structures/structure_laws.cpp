// The names typed for shapes and the messages of flows without a result,
// which every law shares.
#include "analysis/structures/structure_laws.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/core/input_texts.h"
#include "analysis/core/number_text.h"

namespace velmora::analysis {

using namespace laws;

std::optional<WeirCrest> weirCrestNamed(std::string_view name)
{
    name = trimmedText(name);
    if (name == "sharp") return WeirCrest::Sharp;
    if (name == "broad") return WeirCrest::Broad;
    if (name == "practical" || name == "ogee" || name == "wes") return WeirCrest::Practical;
    if (name == "vnotch" || name == "v-notch") return WeirCrest::VNotch;
    return std::nullopt;
}

std::optional<BroadEntrance> broadEntranceNamed(std::string_view name)
{
    name = trimmedText(name);
    if (name == "square") return BroadEntrance::Square;
    if (name == "rounded") return BroadEntrance::Rounded;
    return std::nullopt;
}

std::optional<PierShape> pierShapeNamed(std::string_view name)
{
    name = trimmedText(name);
    if (name == "square") return PierShape::Square;
    if (name == "semicircular" || name == "round") return PierShape::Semicircular;
    if (name == "pointed") return PierShape::Pointed;
    return std::nullopt;
}

std::optional<AbutmentShape> abutmentShapeNamed(std::string_view name)
{
    name = trimmedText(name);
    if (name == "square") return AbutmentShape::Square;
    if (name == "rounded" || name == "wing") return AbutmentShape::Rounded;
    if (name == "streamlined") return AbutmentShape::Streamlined;
    return std::nullopt;
}

std::string structureMessage(const StructureFlow& flow, Language lang, std::string_view lengthUnit,
                             std::string_view dischargeUnit)
{
    if (!flow.error) return {};
    const ErrorKind kind = *flow.error;
    const std::vector<double>& v = flow.errorValues;
    const bool zh = lang == Language::Chinese;
    const auto length = [&](double x) { return fiveDigits(x) + " " + std::string(lengthUnit); };
    const auto plain = [&](double x) { return fiveDigits(x); };
    std::vector<std::string> texts;
    const auto at = [&](std::size_t k) { return k < v.size() ? v[k] : std::numeric_limits<double>::quiet_NaN(); };
    switch (kind) {
    case ErrorKind::StructureHeadOutOfRange:
        texts = {length(at(0)), length(at(1)), std::isinf(at(2)) ? (zh ? "∞" : "infinity") : length(at(2))};
        break;
    case ErrorKind::StructureRatioOutOfRange: {
        static constexpr std::array<std::pair<const char*, const char*>, 4> NAMES{
            {{"H/P", "H/P"}, {"H0/Hd", "H0/Hd"}, {"e/H", "e/H"}, {"闸门底缘切线与水平面的夹角θ（度）", "lip angle theta (degrees)"}}};
        const auto id = static_cast<std::size_t>(std::clamp(at(3), 0.0, 3.0));
        const std::string name = zh ? NAMES[id].first : NAMES[id].second;
        texts = {(id == RatioLipAngle ? "θ" : name) + " = " + plain(at(0)), plain(at(1)), plain(at(2)), name};
        break;
    }
    case ErrorKind::WeirSubmergenceBeyondTable: texts = {plain(at(0)), plain(at(1))}; break;
    case ErrorKind::GateOpeningNotBelowDepth:
    case ErrorKind::StructureTailwaterAboveHead:
    case ErrorKind::OrificeTopOutOfWater: texts = {length(at(0)), length(at(1))}; break;
    case ErrorKind::StructureApproachTooSmall: texts = {length(at(0)), length(at(1))}; break;
    case ErrorKind::StructureHeadNotFound:
    case ErrorKind::GateOpeningNotFound:
        texts = {length(at(0)), plain(at(1)) + " " + std::string(dischargeUnit)};
        break;
    case ErrorKind::StructureInputMissing: {
        static constexpr std::array<std::pair<const char*, const char*>, 6> NAMES{{
            {"堰高P（堰顶高出上游渠底的高度）", "the weir height P (of the crest above the approach bed)"},
            {"流量系数m或设计水头Hd", "the discharge coefficient m or the design head Hd"},
            {"弧形闸门的底缘角θ，或其半径与支铰高度", "the radial gate's lip angle theta, or its radius and pivot height"},
            {"孔口面积或直径", "the orifice's area or diameter"},
            {"单孔宽度b", "the width b of one bay"},
            {"闸门开度e", "the gate opening e"},
        }};
        const auto id = static_cast<std::size_t>(std::clamp(at(0), 0.0, 5.0));
        texts = {zh ? NAMES[id].first : NAMES[id].second};
        break;
    }
    case ErrorKind::VNotchSubmerged: texts = {length(at(0))}; break;
    case ErrorKind::PierShapeNeeded: texts = {plain(at(0))}; break;
    default:
        for (double x : v) texts.push_back(plain(x));
    }
    return errorText(kind, lang, texts);
}


}  // namespace velmora::analysis
