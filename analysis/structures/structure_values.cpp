#include "analysis/structures/structure_values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "analysis/core/input_texts.h"
#include "engine/text_number.h"

namespace velmora::analysis {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A name as typed: without the blanks around it, in lower case.
std::string lowerName(std::string_view text)
{
    std::string s(trimmedText(text));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The command line's options of `velmora-calc weir` and `gate` that describe
// the structure (not the question asked of it), without their dashes.
constexpr std::string_view WEIR_KEYS[] = {"crest", "entrance", "width", "bays", "height", "downstream-height",
                                          "approach-width", "design-head", "notch-angle", "pier", "abutment",
                                          "m", "epsilon", "sigma", "mu", "alpha", "allow-extrapolation",
                                          "tailwater"};
constexpr std::string_view GATE_KEYS[] = {"gate", "opening", "width", "bays", "approach-width", "lip-angle",
                                          "radius", "pivot-height", "pier", "abutment", "mu", "cc", "sigma",
                                          "epsilon", "m", "alpha", "allow-extrapolation", "tailwater"};

std::string joined(const std::vector<std::string_view>& keys)
{
    std::string s;
    for (std::string_view k : keys) {
        if (!s.empty()) s += ", ";
        s += k;
    }
    return s;
}

// The spec's values looked up by key, each read at most once.
class Values {
public:
    Values(const StructureSpec& spec, const std::vector<std::string_view>& keys) : spec_(spec)
    {
        for (std::size_t k = 0; k < spec.values.size(); ++k) {
            const std::string& key = spec.values[k].first;
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                throw StructureSpecError(ErrorKind::StructureSpecUnknownKey, std::vector<std::string>{key, joined(keys)});
            for (std::size_t j = 0; j < k; ++j)
                if (spec.values[j].first == key) throw StructureSpecError(ErrorKind::StructureSpecRepeatedKey, {key});
        }
    }
    const std::string* text(std::string_view key) const
    {
        for (const auto& [k, v] : spec_.values)
            if (k == key) return &v;
        return nullptr;
    }
    bool has(std::string_view key) const { return text(key) != nullptr; }
    // names: the words the key takes, listed in the message
    [[noreturn]] void bad(std::string_view key, std::string_view names) const
    {
        throw StructureSpecError(ErrorKind::StructureSpecBadValue,
                                 std::vector<std::string>{std::string(key), *text(key), std::string(names)});
    }
    [[noreturn]] void badNumber(ErrorKind kind, std::string_view key) const
    {
        throw StructureSpecError(kind, std::vector<std::string>{std::string(key), *text(key)});
    }
    // NaN when not given.
    double number(std::string_view key) const
    {
        const std::string* t = text(key);
        if (!t) return NaN;
        const std::optional<double> v = strictNumber(*t);
        if (!v || !std::isfinite(*v)) badNumber(ErrorKind::StructureSpecNotNumber, key);
        return *v;
    }
    // The name given, read as the command line reads it; nullopt when not given.
    template <class T, class Named>
    std::optional<T> name(std::string_view key, Named named, std::string_view names) const
    {
        const std::string* t = text(key);
        if (!t) return std::nullopt;
        const std::optional<T> v = named(std::string(trimmedText(*t)));
        if (!v) bad(key, names);
        return v;
    }
    bool flag(std::string_view key) const
    {
        const std::string* t = text(key);
        if (!t) return false;
        const std::string v = lowerName(*t);
        if (v == "true" || v == "yes" || v == "1" || v.empty()) return true;
        if (v == "false" || v == "no" || v == "0") return false;
        bad(key, "true, false");
    }
    void refuse(std::initializer_list<std::string_view> keys) const
    {
        for (std::string_view k : keys)
            if (has(k)) throw StructureSpecError(ErrorKind::StructureOptionNotApplicable, {std::string(k)});
    }

private:
    const StructureSpec& spec_;
};

int baysOf(const Values& v)
{
    const double n = v.number("bays");
    if (std::isnan(n)) return 1;
    if (!(n >= 1 && n <= 1000 && n == std::floor(n))) v.badNumber(ErrorKind::StructureSpecBaysInvalid, "bays");
    return static_cast<int>(n);
}

LawCommon commonOf(const Values& v, const StructureContext& context)
{
    LawCommon c;
    c.g = context.g;
    if (v.has("alpha")) c.alpha = v.number("alpha");
    c.metresPerUnit = context.units->system == UnitSystem::US ? 0.3048 : 1.0;
    c.allowExtrapolation = v.flag("allow-extrapolation");
    return c;
}

std::shared_ptr<const Structure> weirOf(const Values& v, const StructureContext& context)
{
    WeirInput in;
    const auto crest = v.name<WeirCrest>("crest", weirCrestNamed, "sharp, broad, practical, vnotch");
    if (!crest) throw StructureSpecError(ErrorKind::StructureSpecKeyMissing, std::vector<std::string>{"weir", "crest"});
    in.crest = *crest;
    // what the command line refuses for each crest, refused alike
    switch (in.crest) {
    case WeirCrest::Sharp:
        v.refuse({"entrance", "design-head", "notch-angle", "pier", "abutment", "epsilon", "mu"});
        break;
    case WeirCrest::Broad: v.refuse({"design-head", "notch-angle", "mu", "downstream-height"}); break;
    case WeirCrest::Practical: v.refuse({"entrance", "notch-angle", "mu"}); break;
    case WeirCrest::VNotch:
        v.refuse({"entrance", "height", "downstream-height", "design-head", "pier", "abutment", "m", "epsilon", "sigma",
                  "bays", "width", "approach-width", "alpha"});
        break;
    }
    if (const auto e = v.name<BroadEntrance>("entrance", broadEntranceNamed, "square, rounded"))
        in.entrance = *e;
    in.width = v.number("width");
    in.bays = baysOf(v);
    in.height = v.number("height");
    in.downstreamHeight = v.number("downstream-height");
    in.approachWidth = v.number("approach-width");
    in.designHead = v.number("design-head");
    if (v.has("notch-angle")) in.notchAngle = v.number("notch-angle");
    in.pier = v.name<PierShape>("pier", pierShapeNamed, "square, semicircular, pointed");
    in.abutment = v.name<AbutmentShape>("abutment", abutmentShapeNamed, "square, rounded, streamlined");
    in.m = v.number("m");
    in.epsilon = v.number("epsilon");
    in.sigma = v.number("sigma");
    in.mu = v.number("mu");
    in.common = commonOf(v, context);
    return std::make_shared<Weir>(in);
}

std::optional<GateKind> gateKindNamed(std::string_view name)
{
    if (name == "sluice") return GateKind::Sluice;
    if (name == "radial") return GateKind::Radial;
    return std::nullopt;
}

std::shared_ptr<const Structure> gateOf(const Values& v, const StructureContext& context)
{
    GateInput in;
    in.kind = v.name<GateKind>("gate", gateKindNamed, "sluice, radial").value_or(GateKind::Sluice);
    if (in.kind == GateKind::Sluice) v.refuse({"lip-angle", "radius", "pivot-height"});
    if (v.has("lip-angle")) v.refuse({"radius", "pivot-height"});
    if (!v.has("opening")) throw StructureSpecError(ErrorKind::StructureSpecKeyMissing, std::vector<std::string>{"gate", "opening"});
    in.opening = v.number("opening");
    in.width = v.number("width");
    in.bays = baysOf(v);
    in.approachWidth = v.number("approach-width");
    in.lipAngle = v.number("lip-angle");
    in.radius = v.number("radius");
    in.pivotHeight = v.number("pivot-height");
    in.pier = v.name<PierShape>("pier", pierShapeNamed, "square, semicircular, pointed");
    in.abutment = v.name<AbutmentShape>("abutment", abutmentShapeNamed, "square, rounded, streamlined");
    in.mu = v.number("mu");
    in.cc = v.number("cc");
    in.sigma = v.number("sigma");
    in.epsilon = v.number("epsilon");
    in.m = v.number("m");
    in.common = commonOf(v, context);
    return std::make_shared<Gate>(in);
}

}  // namespace

std::vector<std::string_view> structureSpecKeys(std::string_view kind)
{
    if (kind == "weir") return {std::begin(WEIR_KEYS), std::end(WEIR_KEYS)};
    if (kind == "gate") return {std::begin(GATE_KEYS), std::end(GATE_KEYS)};
    return {};
}

StructureControl buildStructureControl(const StructureSpec& spec, const StructureContext& context)
{
    const std::string kind = lowerName(spec.kind);
    std::vector<std::string_view> keys = structureSpecKeys(kind);
    if (keys.empty()) throw StructureSpecError(ErrorKind::StructureSpecUnknownKind, {spec.kind});
    for (std::string_view extra : context.extraKeys) keys.push_back(extra);
    const Values v(spec, keys);
    StructureControl control;
    control.structure = kind == "weir" ? weirOf(v, context) : gateOf(v, context);
    control.tailwater = v.number("tailwater");
    control.head = v.number("head");
    if (v.has("head") && !(control.head > 0)) v.badNumber(ErrorKind::StructureSpecNotPositive, "head");
    return control;
}

}  // namespace velmora::analysis
