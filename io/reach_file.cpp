#include "io/reach_file.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/profiles/control_values.h"
#include "io/json_reader.h"

namespace velmora {
namespace {

using jsonfile::fault;
using jsonfile::find;
using jsonfile::Json;
using jsonfile::Place;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

constexpr jsonfile::Reader json({.notJson = ErrorKind::ReachFileNotJson,
                                 .numberTooLarge = ErrorKind::ReachFileNumberTooLarge,
                                 .duplicateKey = ErrorKind::ReachFileDuplicateKey,
                                 .tooDeep = ErrorKind::ReachFileTooDeep,
                                 .notObject = ErrorKind::ReachFileNotObject,
                                 .unknownKey = ErrorKind::ReachFileUnknownKey,
                                 .missingKey = ErrorKind::ReachFileMissingKey,
                                 .notNumber = ErrorKind::ReachFileNotNumber,
                                 .maxDepth = MAX_REACH_FILE_DEPTH});

std::string text(const Json& j, const Place& place)
{
    if (!j.is_string()) fault(ErrorKind::ReachFileNotText, place);
    return j.get<std::string>();
}

const Json& list(const Json& j, const Place& place)
{
    if (!j.is_array()) fault(ErrorKind::ReachFileNotList, place);
    return j;
}

// A list of exactly `count` numbers.
std::vector<double> numbers(const Json& j, std::size_t count, const Place& place)
{
    if (!j.is_array() || j.size() != count) fault(ErrorKind::ReachFileListLength, {place.text(), std::to_string(count)});
    std::vector<double> out;
    for (std::size_t k = 0; k < count; ++k) out.push_back(json.number(j[k], place.at(k)));
    return out;
}

// One of a few words.
template <class T, class From>
T word(const Json& j, const Place& place, From from, std::initializer_list<std::string_view> words)
{
    const std::string w = text(j, place);
    if (const std::optional<T> v = from(w)) return *v;
    std::string choices;
    for (std::string_view c : words) {
        if (!choices.empty()) choices += ", ";
        choices += c;
    }
    fault(ErrorKind::ReachFileUnknownValue, {place.text(), w, choices});
}

ReachLimits limits(const Json* j, const Place& place)
{
    ReachLimits out;
    if (!j) return out;
    json.object(*j, place, {"left", "right"});
    for (const char* side : {"left", "right"}) {
        const Json* s = find(*j, side);
        if (!s) continue;
        const std::vector<double> v = numbers(*s, 2, place.key(side));
        (side[0] == 'l' ? out.left : out.right) = ReachLimit{v[0], v[1]};
    }
    return out;
}

// The name of a section or profile, read first so that any other fault of
// it can name it.
std::string nameOf(const Json& j, const Place& at)
{
    const Json* name = find(j, "name");
    return name ? text(*name, at.key("name")) : std::string();
}

Place namedPlace(const Place& at, const std::string& name)
{
    return name.empty() ? at : at.named(name);
}

ReachSectionInput section(const Json& j, const Place& at, const Units& units)
{
    ReachSectionInput s;
    if (!j.is_object()) fault(ErrorKind::ReachFileNotObject, at);
    s.name = nameOf(j, at);
    const Place place = namedPlace(at, s.name);
    json.object(j, place,
           {"name", "x", "lengths", "points", "n", "banks", "contraction", "expansion", "alpha", "levees",
            "ineffective"});
    json.required(j, "name", at);
    s.x = json.optionalNumber(j, "x", place);
    if (const Json* L = find(j, "lengths")) {
        const std::vector<double> v = numbers(*L, 3, place.key("lengths"));
        s.lengths = std::array<double, 3>{v[0], v[1], v[2]};
    }
    const std::optional<double> n = json.optionalNumber(j, "n", place);
    const Place pointsPlace = place.key("points");
    const Json& points = list(json.required(j, "points", place), pointsPlace);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Json& row = points[k];
        const Place p = pointsPlace.at(k);
        if (!row.is_array() || row.size() < 2 || row.size() > 3) fault(ErrorKind::ReachFilePointRow, p);
        SurveyPoint pt{json.number(row[0], p.at(0)), json.number(row[1], p.at(1)), NaN};
        if (row.size() == 3) {
            if (n) fault(ErrorKind::ReachRoughnessTwice, {s.name, std::to_string(k + 1)});
            pt.n = json.number(row[2], p.at(2));
        } else if (n) {
            pt.n = *n;
        }
        // the sections compute with the metric formula: in US units n carries the 1.486
        pt.n /= units.manning;
        s.geometry.points.push_back(pt);
    }
    if (const Json* b = find(j, "banks")) {
        const std::vector<double> v = numbers(*b, 2, place.key("banks"));
        s.geometry.banks = BankStations{v[0], v[1]};
    }
    s.geometry.alpha = json.optionalNumber(j, "alpha", place);
    s.contraction = json.optionalNumber(j, "contraction", place).value_or(DEFAULT_CONTRACTION);
    s.expansion = json.optionalNumber(j, "expansion", place).value_or(DEFAULT_EXPANSION);
    s.geometry.levees = limits(find(j, "levees"), place.key("levees"));
    s.geometry.ineffective = limits(find(j, "ineffective"), place.key("ineffective"));
    return s;
}

ReachBoundary boundary(const Json& j, const Place& place)
{
    json.object(j, place, {"type", "level", "slope", "table"});
    const BoundaryKind kind = word<BoundaryKind>(json.required(j, "type", place), place.key("type"), boundaryKindFromKey,
                                                 {"known", "normal", "critical", "rating"});
    // only the key of its own kind
    const char* own = kind == BoundaryKind::Known    ? "level"
                      : kind == BoundaryKind::Normal ? "slope"
                      : kind == BoundaryKind::Rating ? "table"
                                                     : "";
    for (const char* k : {"level", "slope", "table"})
        if (std::string_view(k) != own && find(j, k)) fault(ErrorKind::ReachFileUnknownKey, place.key(k));
    switch (kind) {
    case BoundaryKind::Known: return ReachBoundary::known(json.number(json.required(j, "level", place), place.key("level")));
    case BoundaryKind::Normal: return ReachBoundary::normal(json.number(json.required(j, "slope", place), place.key("slope")));
    case BoundaryKind::Critical: return ReachBoundary::critical();
    case BoundaryKind::Rating: {
        const Place tablePlace = place.key("table");
        const Json& table = list(json.required(j, "table", place), tablePlace);
        std::vector<RatingEntry> rows;
        for (std::size_t k = 0; k < table.size(); ++k) {
            const std::vector<double> v = numbers(table[k], 2, tablePlace.at(k));
            rows.push_back({v[0], v[1]});
        }
        return ReachBoundary::rating(std::move(rows));
    }
    }
    return ReachBoundary::critical();
}

std::optional<ReachBoundary> optionalBoundary(const Json& object, std::string_view key, const Place& place)
{
    const Json* j = find(object, key);
    if (!j) return std::nullopt;
    return boundary(*j, place.key(key));
}

ReachProfileInput profile(const Json& j, const Place& at, const std::vector<ReachSectionInput>& sections)
{
    ReachProfileInput p;
    if (!j.is_object()) fault(ErrorKind::ReachFileNotObject, at);
    p.name = nameOf(j, at);
    const Place place = namedPlace(at, p.name);
    json.object(j, place, {"name", "Q", "changes", "downstream", "upstream"});
    json.required(j, "name", at);
    p.Q = json.number(json.required(j, "Q", place), place.key("Q"));
    if (const Json* changes = find(j, "changes")) {
        const Place changesPlace = place.key("changes");
        list(*changes, changesPlace);
        for (std::size_t k = 0; k < changes->size(); ++k) {
            const Place c = changesPlace.at(k);
            const Json& change = json.object((*changes)[k], c, {"at", "Q"});
            const std::string name = text(json.required(change, "at", c), c.key("at"));
            std::size_t index = 0;
            while (index < sections.size() && sections[index].name != name) ++index;
            const std::string field = "changes[" + std::to_string(k) + "].at";
            if (index == sections.size()) fault(ErrorKind::ReachFlowChangeInvalid, {p.name, field});
            p.changes.push_back({index, json.number(json.required(change, "Q", c), c.key("Q"))});
        }
    }
    p.downstream = optionalBoundary(j, "downstream", place);
    p.upstream = optionalBoundary(j, "upstream", place);
    return p;
}

// A weir or gate between two sections: "after" (the section above it),
// "kind", "crest_elevation" (of the crest, or a gate's sill), and the keys
// of `velmora-calc weir|gate` without their dashes, numbers or names.
ReachStructureInput structure(const Json& j, const Place& place, const std::vector<ReachSectionInput>& sections,
                              const Units& units, double g)
{
    if (!j.is_object()) fault(ErrorKind::ReachFileNotObject, place);
    ReachStructureInput s;
    const std::string after = text(json.required(j, "after", place), place.key("after"));
    s.after = 0;
    while (s.after < sections.size() && sections[s.after].name != after) ++s.after;
    if (s.after + 1 >= sections.size()) fault(ErrorKind::ReachStructurePlace, place.key("after"));
    s.crestElevation = json.number(json.required(j, "crest_elevation", place), place.key("crest_elevation"));
    analysis::StructureSpec spec;
    spec.kind = text(json.required(j, "kind", place), place.key("kind"));
    for (const auto& item : j.items()) {
        const std::string& k = item.key();
        if (k == "after" || k == "kind" || k == "crest_elevation" || k == "comment") continue;
        const Json& v = item.value();
        std::string value;
        if (v.is_string()) value = v.get<std::string>();
        else if (v.is_number()) value = v.dump();
        else if (v.is_boolean()) value = v.get<bool>() ? "true" : "false";
        else fault(ErrorKind::ReachFileNotNumber, place.key(k));
        spec.values.emplace_back(k, std::move(value));
    }
    analysis::StructureContext context;
    context.units = &units;
    context.g = g;
    // the reach's levels give the tailwater and the head: a value typed for either would be ignored
    context.extraKeys.clear();
    try {
        s.control = analysis::buildStructureControl(spec, context);
    } catch (const analysis::StructureSpecError& e) {
        // the key named as the command line names it, in the language asked for
        fault(e.kind(), e.details());
    }
    return s;
}

}  // namespace

std::variant<ReachInput, ReachProblem> readReachJson(std::string_view text, const Units& units)
{
    try {
        return readReachDocument(json.parse(text), units);
    } catch (const jsonfile::Fault& f) {
        return ReachProblem{f.kind, f.details};
    }
}

std::variant<ReachInput, ReachProblem> readReachDocument(const Json& j, const Units& units)
{
    try {
        const Place top;
        json.object(j, top, {"g", "regime", "friction", "sections", "profiles", "downstream", "upstream", "structures"});
        ReachInput in;
        in.g = json.optionalNumber(j, "g", top).value_or(units.gravity);
        if (const Json* r = find(j, "regime"))
            in.regime = word<ReachRegime>(*r, top.key("regime"), reachRegimeFromKey,
                                          {"subcritical", "supercritical", "mixed"});
        if (const Json* f = find(j, "friction"))
            in.friction = word<FrictionAverage>(*f, top.key("friction"), frictionAverageFromKey,
                                                {"average-conveyance", "average-friction-slope", "geometric-mean",
                                                 "harmonic-mean"});
        const Place sectionsPlace = top.key("sections");
        const Json& sections = list(json.required(j, "sections", top), sectionsPlace);
        for (std::size_t k = 0; k < sections.size(); ++k)
            in.sections.push_back(section(sections[k], sectionsPlace.at(k), units));
        const Place profilesPlace = top.key("profiles");
        const Json& profiles = list(json.required(j, "profiles", top), profilesPlace);
        for (std::size_t k = 0; k < profiles.size(); ++k)
            in.profiles.push_back(profile(profiles[k], profilesPlace.at(k), in.sections));
        in.downstream = optionalBoundary(j, "downstream", top);
        in.upstream = optionalBoundary(j, "upstream", top);
        if (const Json* structures = find(j, "structures")) {
            const Place structuresPlace = top.key("structures");
            list(*structures, structuresPlace);
            for (std::size_t k = 0; k < structures->size(); ++k)
                in.structures.push_back(structure((*structures)[k], structuresPlace.at(k), in.sections, units, in.g));
        }
        return in;
    } catch (const jsonfile::Fault& f) {
        return ReachProblem{f.kind, f.details};
    }
}

}  // namespace velmora
