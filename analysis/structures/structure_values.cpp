#include "analysis/structures/structure_values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "analysis/core/input_texts.h"
#include "analysis/core/number_text.h"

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

// What a key's value may be.
enum class Range {
    Name,         // one of the words the key takes
    Flag,         // true or false
    Finite,       // any finite number (a tailwater stands below the crest too)
    Positive,     // > 0
    NonNegative,  // >= 0 (a weir height P of 0 is a sill flush with the bed)
    Fraction,     // 0 < x <= 1: a contraction or submergence coefficient
    Bays,         // a whole number from 1 to 1000
    NotchAngle,   // 0 < theta < 180 degrees
    LipAngle,     // 0 < theta <= 90 degrees
};

struct Rule {
    std::string_view key;
    Range range;
    // A length in the caller's unit, bounded by the largest structure built
    // (refused above it as a slip of the exponent, not computed).
    bool length = false;
};

// Longer than the longest dam crest built (a few km) with room to spare:
// beyond it a length is a slip, and a crest "1e300 m" wide only overflows.
constexpr double MAX_STRUCTURE_LENGTH_M = 10000;

constexpr Rule RULES[] = {
    {"crest", Range::Name},
    {"gate", Range::Name},
    {"entrance", Range::Name},
    {"pier", Range::Name},
    {"abutment", Range::Name},
    {"width", Range::Positive, true},
    {"bays", Range::Bays},
    {"height", Range::NonNegative, true},
    {"downstream-height", Range::Positive, true},
    {"approach-width", Range::Positive, true},
    {"design-head", Range::Positive, true},
    {"notch-angle", Range::NotchAngle},
    {"opening", Range::Positive, true},
    {"lip-angle", Range::LipAngle},
    {"radius", Range::Positive, true},
    {"pivot-height", Range::Positive, true},
    {"area", Range::Positive},
    {"diameter", Range::Positive, true},
    {"m", Range::Positive},
    {"mu", Range::Positive},
    {"cc", Range::Fraction},
    {"epsilon", Range::Fraction},
    {"sigma", Range::Fraction},
    {"alpha", Range::NonNegative},
    {"g", Range::Positive},
    {"allow-extrapolation", Range::Flag},
    {"barrel", Range::Name},
    {"material", Range::Name},
    {"inlet", Range::Name},
    {"span", Range::Positive, true},
    {"rise", Range::Positive, true},
    {"barrels", Range::Bays},
    // a barrel's length is not bounded: a long culvert is a tunnel, and computes as one
    {"length", Range::Positive},
    {"slope", Range::Finite},
    {"n", Range::Positive},
    {"ke", Range::NonNegative},
    {"downstream-velocity", Range::NonNegative},
    {"tailwater", Range::Finite, true},
    {"head", Range::Positive, true},
};

const Rule& ruleOf(std::string_view key)
{
    for (const Rule& r : RULES)
        if (r.key == key) return r;
    static constexpr Rule ANY{"", Range::Finite};
    return ANY;
}

// The options of `velmora-calc weir`, `gate` and `orifice` that describe the
// structure (not the question asked of it), without their dashes.
constexpr std::string_view WEIR_KEYS[] = {"crest", "entrance", "width", "bays", "height", "downstream-height",
                                          "approach-width", "design-head", "notch-angle", "pier", "abutment",
                                          "m", "epsilon", "sigma", "mu", "alpha", "allow-extrapolation"};
constexpr std::string_view GATE_KEYS[] = {"gate", "opening", "width", "bays", "approach-width", "lip-angle",
                                          "radius", "pivot-height", "pier", "abutment", "mu", "cc", "sigma",
                                          "epsilon", "m", "alpha", "allow-extrapolation"};
// An orifice's law takes no approach velocity and has no range to extrapolate beyond.
constexpr std::string_view ORIFICE_KEYS[] = {"area", "diameter", "mu"};

// The options of `velmora-calc culvert` that describe the culvert.
constexpr std::string_view CULVERT_KEYS[] = {"barrel", "material", "inlet", "diameter", "span", "rise", "barrels",
                                             "length", "slope", "n", "ke", "downstream-velocity",
                                             "allow-extrapolation"};

constexpr std::string_view PIER_NAMES = "square, semicircular, pointed";
constexpr std::string_view ABUTMENT_NAMES = "square, rounded, streamlined";

std::string numberText(double v)
{
    return fiveDigits(v);
}

// The spec's values looked up by key, each checked against its rule.
class Values {
public:
    Values(const StructureSpec& spec, const std::vector<std::string_view>& keys, const StructureContext& context)
        : spec_(spec), context_(context)
    {
        for (std::size_t k = 0; k < spec.values.size(); ++k) {
            const std::string& key = spec.values[k].first;
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                std::string taken;
                for (std::string_view t : keys) taken += (taken.empty() ? "" : ", ") + spelled(t);
                throw StructureSpecError(ErrorKind::StructureSpecUnknownKey, {spelled(key), taken});
            }
            for (std::size_t j = 0; j < k; ++j)
                if (spec.values[j].first == key) throw StructureSpecError(ErrorKind::StructureSpecRepeatedKey, {spelled(key)});
        }
        for (const auto& [key, text] : spec.values) check(key, text);
    }
    std::string spelled(std::string_view key) const { return spelledKey(key, context_.spelling); }
    const std::string* text(std::string_view key) const
    {
        for (const auto& [k, v] : spec_.values)
            if (k == key) return &v;
        return nullptr;
    }
    bool has(std::string_view key) const { return text(key) != nullptr; }
    [[noreturn]] void bad(std::string_view key, std::string_view names) const
    {
        throw StructureSpecError(ErrorKind::StructureSpecBadValue, {spelled(key), *text(key), std::string(names)});
    }
    // NaN when not given; the value has passed its rule.
    double number(std::string_view key) const
    {
        const std::string* t = text(key);
        return t ? *strictNumber(*t) : NaN;
    }
    template <class T, class Named>
    std::optional<T> name(std::string_view key, Named named, std::string_view names) const
    {
        const std::string* t = text(key);
        if (!t) return std::nullopt;
        const std::optional<T> v = named(lowerName(*t));
        if (!v) bad(key, names);
        return v;
    }
    bool flag(std::string_view key) const
    {
        const std::string* t = text(key);
        if (!t) return false;
        const std::string v = lowerName(*t);
        return v == "true" || v == "yes" || v == "1" || v.empty();
    }
    void refuse(std::initializer_list<std::string_view> keys) const
    {
        for (std::string_view k : keys)
            if (has(k)) throw StructureSpecError(ErrorKind::StructureOptionNotApplicable, {spelled(k)});
    }

private:
    void check(const std::string& key, const std::string& text) const
    {
        const Rule& rule = ruleOf(key);
        if (rule.range == Range::Name) return;  // read against its words where it is used
        if (rule.range == Range::Flag) {
            const std::string v = lowerName(text);
            if (!(v == "true" || v == "yes" || v == "1" || v.empty() || v == "false" || v == "no" || v == "0"))
                throw StructureSpecError(ErrorKind::StructureSpecBadValue, {spelled(key), text, "true, false"});
            return;
        }
        const std::optional<double> v = strictNumber(text);
        const auto refuse = [&](ErrorKind kind) { throw StructureSpecError(kind, {spelled(key), text}); };
        if (!v || !std::isfinite(*v)) refuse(ErrorKind::StructureSpecNotNumber);
        const double x = *v;
        switch (rule.range) {
        case Range::Positive:
            if (!(x > 0)) refuse(ErrorKind::StructureSpecNotPositive);
            break;
        case Range::NonNegative:
            if (!(x >= 0)) refuse(ErrorKind::StructureSpecNegative);
            break;
        case Range::Fraction:
            if (!(x > 0 && x <= 1)) refuse(ErrorKind::StructureSpecNotFraction);
            break;
        case Range::Bays:
            if (!(x >= 1 && x <= 1000 && x == std::floor(x))) refuse(ErrorKind::StructureSpecBaysInvalid);
            break;
        case Range::NotchAngle:
            if (!(x > 0 && x < 180)) refuse(ErrorKind::StructureSpecNotchAngleInvalid);
            break;
        case Range::LipAngle:
            if (!(x > 0 && x <= 90)) refuse(ErrorKind::StructureSpecLipAngleInvalid);
            break;
        default: break;
        }
        if (rule.length) {
            const double metresPerUnit = context_.units->system == UnitSystem::US ? 0.3048 : 1.0;
            const double bound = MAX_STRUCTURE_LENGTH_M / metresPerUnit;
            if (std::abs(x) > bound)
                throw StructureSpecError(ErrorKind::StructureSpecTooLarge,
                                         {spelled(key), text, numberText(bound) + " " + std::string(context_.units->length)});
        }
    }

    const StructureSpec& spec_;
    const StructureContext& context_;
};

LawCommon commonOf(const Values& v, const StructureContext& context)
{
    LawCommon c;
    c.g = v.has("g") ? v.number("g") : context.g;
    if (v.has("alpha")) c.alpha = v.number("alpha");
    c.metresPerUnit = context.units->system == UnitSystem::US ? 0.3048 : 1.0;
    c.allowExtrapolation = v.flag("allow-extrapolation");
    return c;
}

int baysOf(const Values& v)
{
    return v.has("bays") ? static_cast<int>(v.number("bays")) : 1;
}

void weirOf(const Values& v, const StructureContext& context, BuiltStructure& out)
{
    WeirInput in;
    const auto crest = v.name<WeirCrest>("crest", weirCrestNamed, "sharp, broad, practical, vnotch");
    if (!crest) throw StructureSpecError(ErrorKind::StructureSpecKeyMissing, {"weir", v.spelled("crest")});
    in.crest = *crest;
    // each crest's law reads only some of the keys: the rest are refused, not ignored
    switch (in.crest) {
    case WeirCrest::Sharp:
        out.form = "sharp";
        v.refuse({"entrance", "design-head", "notch-angle", "pier", "abutment", "epsilon", "mu"});
        break;
    case WeirCrest::Broad:
        out.form = "broad";
        v.refuse({"design-head", "notch-angle", "mu", "downstream-height"});
        break;
    case WeirCrest::Practical:
        out.form = "practical";
        v.refuse({"entrance", "notch-angle", "mu"});
        break;
    case WeirCrest::VNotch:
        out.form = "vnotch";
        v.refuse({"entrance", "height", "downstream-height", "design-head", "pier", "abutment", "m", "epsilon", "sigma",
                  "bays", "width", "approach-width", "alpha"});
        break;
    }
    if (const auto e = v.name<BroadEntrance>("entrance", broadEntranceNamed, "square, rounded")) in.entrance = *e;
    in.width = v.number("width");
    in.bays = baysOf(v);
    in.height = v.number("height");
    in.downstreamHeight = v.number("downstream-height");
    in.approachWidth = v.number("approach-width");
    in.designHead = v.number("design-head");
    if (v.has("notch-angle")) in.notchAngle = v.number("notch-angle");
    in.pier = v.name<PierShape>("pier", pierShapeNamed, PIER_NAMES);
    in.abutment = v.name<AbutmentShape>("abutment", abutmentShapeNamed, ABUTMENT_NAMES);
    in.m = v.number("m");
    in.epsilon = v.number("epsilon");
    in.sigma = v.number("sigma");
    in.mu = v.number("mu");
    in.common = commonOf(v, context);
    out.problem = checkWeir(in);
    out.structure = std::make_shared<Weir>(in);
}

std::optional<GateKind> gateKindNamed(std::string_view name)
{
    if (name == "sluice") return GateKind::Sluice;
    if (name == "radial") return GateKind::Radial;
    return std::nullopt;
}

void gateOf(const Values& v, const StructureContext& context, BuiltStructure& out)
{
    GateInput in;
    in.kind = v.name<GateKind>("gate", gateKindNamed, "sluice, radial").value_or(GateKind::Sluice);
    out.form = in.kind == GateKind::Radial ? "radial" : "sluice";
    if (in.kind == GateKind::Sluice) v.refuse({"lip-angle", "radius", "pivot-height"});
    if (v.has("lip-angle")) v.refuse({"radius", "pivot-height"});
    if (context.openingSolved) v.refuse({"opening"});
    else if (!v.has("opening"))
        throw StructureSpecError(ErrorKind::StructureSpecKeyMissing, {"gate", v.spelled("opening")});
    in.opening = v.number("opening");
    in.width = v.number("width");
    in.bays = baysOf(v);
    in.approachWidth = v.number("approach-width");
    in.lipAngle = v.number("lip-angle");
    in.radius = v.number("radius");
    in.pivotHeight = v.number("pivot-height");
    in.pier = v.name<PierShape>("pier", pierShapeNamed, PIER_NAMES);
    in.abutment = v.name<AbutmentShape>("abutment", abutmentShapeNamed, ABUTMENT_NAMES);
    in.mu = v.number("mu");
    in.cc = v.number("cc");
    in.sigma = v.number("sigma");
    in.epsilon = v.number("epsilon");
    in.m = v.number("m");
    in.common = commonOf(v, context);
    out.problem = checkGate(in);
    auto gate = std::make_shared<Gate>(in);
    out.gate = gate.get();
    out.structure = std::move(gate);
}

void orificeOf(const Values& v, const StructureContext& context, BuiltStructure& out)
{
    if (v.has("area") && v.has("diameter"))
        throw StructureSpecError(ErrorKind::StructureOptionNotApplicable,
                                 {v.spelled("area") + " with " + v.spelled("diameter")});
    OrificeInput in;
    in.area = v.number("area");
    in.diameter = v.number("diameter");
    in.mu = v.number("mu");
    in.common = commonOf(v, context);
    out.problem = checkOrifice(in);
    out.structure = std::make_shared<Orifice>(in);
}

std::optional<Barrel> barrelNamed(std::string_view name)
{
    if (name == "circular") return Barrel::Circular;
    if (name == "box") return Barrel::Box;
    return std::nullopt;
}

std::optional<BarrelMaterial> materialNamed(std::string_view name)
{
    if (name == "concrete") return BarrelMaterial::Concrete;
    if (name == "cmp") return BarrelMaterial::CorrugatedMetal;
    return std::nullopt;
}

void culvertOf(const Values& v, const StructureContext& context, BuiltStructure& out)
{
    const auto required = [&](std::string_view key) {
        if (!v.has(key)) throw StructureSpecError(ErrorKind::StructureSpecKeyMissing, {"culvert", v.spelled(key)});
    };
    const auto optional = [&](std::string_view key) {
        return v.has(key) ? std::optional<double>(v.number(key)) : std::nullopt;
    };
    CulvertSpec s;
    s.barrel = v.name<Barrel>("barrel", barrelNamed, "circular, box").value_or(Barrel::Circular);
    s.material = v.name<BarrelMaterial>("material", materialNamed, "concrete, cmp").value_or(BarrelMaterial::Concrete);
    if (s.barrel == Barrel::Box) {
        out.form = "box";
        v.refuse({"diameter"});
        required("span");
        required("rise");
        s.span = v.number("span");
        s.rise = v.number("rise");
    } else {
        out.form = "circular";
        v.refuse({"span", "rise"});
        required("diameter");
        s.diameter = v.number("diameter");
    }
    required("inlet");
    s.inlet = std::string(trimmedText(*v.text("inlet")));  // the inlet keys are matched as written
    required("length");
    s.length = v.number("length");
    s.barrels = optional("barrels").value_or(1);
    s.slope = optional("slope").value_or(0);
    s.n = optional("n");
    s.ke = optional("ke");
    s.g = optional("g");
    s.downstreamVelocity = optional("downstream-velocity").value_or(0);
    s.units = context.units->system;
    s.allowExtrapolation = v.flag("allow-extrapolation");
    // what the keys' ranges leave to the culvert itself: the inlet among its barrel's
    if (const CulvertCheck c = checkCulvert(s); !c.ok()) throw StructureSpecError(c.kind, c.details);
    auto culvert = std::make_shared<Culvert>(s);
    out.culvert = culvert.get();
    out.culvertSpec = s;
    out.structure = std::move(culvert);
}

}  // namespace

std::string structureKindOf(std::string_view typed)
{
    return lowerName(typed);
}

std::vector<std::string_view> structureSpecKeys(std::string_view kind)
{
    if (kind == "weir") return {std::begin(WEIR_KEYS), std::end(WEIR_KEYS)};
    if (kind == "gate") return {std::begin(GATE_KEYS), std::end(GATE_KEYS)};
    if (kind == "orifice") return {std::begin(ORIFICE_KEYS), std::end(ORIFICE_KEYS)};
    if (kind == "culvert") return {std::begin(CULVERT_KEYS), std::end(CULVERT_KEYS)};
    return {};
}

std::string spelledKey(std::string_view key, KeySpelling spelling)
{
    std::string s(key);
    switch (spelling) {
    case KeySpelling::Spec: break;
    case KeySpelling::Option: s = "--" + s; break;
    case KeySpelling::Python: std::replace(s.begin(), s.end(), '-', '_'); break;
    }
    return s;
}

BuiltStructure buildStructure(const StructureSpec& spec, const StructureContext& context)
{
    const std::string kind = lowerName(spec.kind);
    std::vector<std::string_view> keys = structureSpecKeys(kind);
    if (keys.empty()) throw StructureSpecError(ErrorKind::StructureSpecUnknownKind, {spec.kind});
    for (std::string_view extra : context.extraKeys) keys.push_back(extra);
    const Values v(spec, keys, context);
    BuiltStructure out;
    out.kind = kind;
    if (kind == "weir") weirOf(v, context, out);
    else if (kind == "gate") gateOf(v, context, out);
    else if (kind == "culvert") culvertOf(v, context, out);
    else orificeOf(v, context, out);
    out.g = v.has("g") ? v.number("g") : kind == "culvert" ? context.units->gravity : context.g;
    out.tailwater = v.number("tailwater");
    out.head = v.number("head");
    return out;
}

}  // namespace velmora::analysis
