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

namespace velmora {
namespace {

using Json = nlohmann::json;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Where a value stands in the file: keys and indices from the top, a
// section or profile also by its name.
class Place {
public:
    Place() = default;
    Place key(std::string_view k) const
    {
        Place p = *this;
        if (!p.text_.empty()) p.text_ += '.';
        p.text_ += k;
        return p;
    }
    Place at(std::size_t index) const
    {
        Place p = *this;
        p.text_ += '[';
        p.text_ += std::to_string(index);
        p.text_ += ']';
        return p;
    }
    Place named(const std::string& name) const
    {
        Place p = *this;
        p.text_ += " (";
        p.text_ += name;
        p.text_ += ')';
        return p;
    }
    std::string text() const { return text_.empty() ? std::string(1, '$') : text_; }

private:
    std::string text_;
};

// The first fault found, thrown to the top of the reader.
struct Fault {
    ReachProblem problem;
};

[[noreturn]] void fault(ErrorKind kind, std::vector<std::string> details)
{
    throw Fault{{kind, std::move(details)}};
}

[[noreturn]] void fault(ErrorKind kind, const Place& place)
{
    fault(kind, {place.text()});
}

// An object whose keys are among `allowed` (and "comment", which is free).
const Json& object(const Json& j, const Place& place, std::initializer_list<std::string_view> allowed)
{
    if (!j.is_object()) fault(ErrorKind::ReachFileNotObject, place);
    for (const auto& item : j.items()) {
        const std::string& k = item.key();
        if (k == "comment") continue;
        bool known = false;
        for (std::string_view a : allowed) known = known || k == a;
        if (!known) fault(ErrorKind::ReachFileUnknownKey, place.key(k));
    }
    return j;
}

const Json* find(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& required(const Json& object, std::string_view key, const Place& place)
{
    const Json* j = find(object, key);
    if (!j) fault(ErrorKind::ReachFileMissingKey, place.key(key));
    return *j;
}

double number(const Json& j, const Place& place)
{
    // a document from memory may hold what no text can: a number that is not finite
    if (!j.is_number() || !std::isfinite(j.get<double>())) fault(ErrorKind::ReachFileNotNumber, place);
    return j.get<double>();
}

std::optional<double> optionalNumber(const Json& object, std::string_view key, const Place& place)
{
    const Json* j = find(object, key);
    if (!j) return std::nullopt;
    return number(*j, place.key(key));
}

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
    for (std::size_t k = 0; k < count; ++k) out.push_back(number(j[k], place.at(k)));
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
    object(*j, place, {"left", "right"});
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
    object(j, place,
           {"name", "x", "lengths", "points", "n", "banks", "contraction", "expansion", "alpha", "levees",
            "ineffective"});
    required(j, "name", at);
    s.x = optionalNumber(j, "x", place);
    if (const Json* L = find(j, "lengths")) {
        const std::vector<double> v = numbers(*L, 3, place.key("lengths"));
        s.lengths = std::array<double, 3>{v[0], v[1], v[2]};
    }
    const std::optional<double> n = optionalNumber(j, "n", place);
    const Place pointsPlace = place.key("points");
    const Json& points = list(required(j, "points", place), pointsPlace);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Json& row = points[k];
        const Place p = pointsPlace.at(k);
        if (!row.is_array() || row.size() < 2 || row.size() > 3) fault(ErrorKind::ReachFilePointRow, p);
        SurveyPoint pt{number(row[0], p.at(0)), number(row[1], p.at(1)), NaN};
        if (row.size() == 3) {
            if (n) fault(ErrorKind::ReachRoughnessTwice, {s.name, std::to_string(k + 1)});
            pt.n = number(row[2], p.at(2));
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
    s.geometry.alpha = optionalNumber(j, "alpha", place);
    s.contraction = optionalNumber(j, "contraction", place).value_or(DEFAULT_CONTRACTION);
    s.expansion = optionalNumber(j, "expansion", place).value_or(DEFAULT_EXPANSION);
    s.geometry.levees = limits(find(j, "levees"), place.key("levees"));
    s.geometry.ineffective = limits(find(j, "ineffective"), place.key("ineffective"));
    return s;
}

ReachBoundary boundary(const Json& j, const Place& place)
{
    object(j, place, {"type", "level", "slope", "table"});
    const BoundaryKind kind = word<BoundaryKind>(required(j, "type", place), place.key("type"), boundaryKindFromKey,
                                                 {"known", "normal", "critical", "rating"});
    // only the key of its own kind
    const char* own = kind == BoundaryKind::Known    ? "level"
                      : kind == BoundaryKind::Normal ? "slope"
                      : kind == BoundaryKind::Rating ? "table"
                                                     : "";
    for (const char* k : {"level", "slope", "table"})
        if (std::string_view(k) != own && find(j, k)) fault(ErrorKind::ReachFileUnknownKey, place.key(k));
    switch (kind) {
    case BoundaryKind::Known: return ReachBoundary::known(number(required(j, "level", place), place.key("level")));
    case BoundaryKind::Normal: return ReachBoundary::normal(number(required(j, "slope", place), place.key("slope")));
    case BoundaryKind::Critical: return ReachBoundary::critical();
    case BoundaryKind::Rating: {
        const Place tablePlace = place.key("table");
        const Json& table = list(required(j, "table", place), tablePlace);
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
    object(j, place, {"name", "Q", "changes", "downstream", "upstream"});
    required(j, "name", at);
    p.Q = number(required(j, "Q", place), place.key("Q"));
    if (const Json* changes = find(j, "changes")) {
        const Place changesPlace = place.key("changes");
        list(*changes, changesPlace);
        for (std::size_t k = 0; k < changes->size(); ++k) {
            const Place c = changesPlace.at(k);
            const Json& change = object((*changes)[k], c, {"at", "Q"});
            const std::string name = text(required(change, "at", c), c.key("at"));
            std::size_t index = 0;
            while (index < sections.size() && sections[index].name != name) ++index;
            const std::string field = "changes[" + std::to_string(k) + "].at";
            if (index == sections.size()) fault(ErrorKind::ReachFlowChangeInvalid, {p.name, field});
            p.changes.push_back({index, number(required(change, "Q", c), c.key("Q"))});
        }
    }
    p.downstream = optionalBoundary(j, "downstream", place);
    p.upstream = optionalBoundary(j, "upstream", place);
    return p;
}

// Keys given twice in one object, which the parser would silently take
// the last of, and nesting deeper than any reach file needs.
class Watch {
public:
    bool operator()(int depth, Json::parse_event_t event, const Json& parsed)
    {
        using E = Json::parse_event_t;
        if (depth > MAX_REACH_FILE_DEPTH) throw Fault{{ErrorKind::ReachFileTooDeep, {std::to_string(MAX_REACH_FILE_DEPTH)}}};
        switch (event) {
        case E::object_start: frames_.emplace_back().list = false; break;
        case E::array_start: frames_.emplace_back().list = true; break;
        case E::key: {
            Frame& f = frames_.back();
            f.key = parsed.get<std::string>();
            if (!f.keys.insert(f.key).second && !duplicate_) duplicate_ = path();
            break;
        }
        case E::object_end:
        case E::array_end:
            frames_.pop_back();
            next();
            break;
        case E::value: next(); break;
        }
        return true;
    }
    const std::optional<std::string>& duplicate() const { return duplicate_; }

private:
    struct Frame {
        bool list = false;
        std::size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };
    void next()
    {
        if (!frames_.empty() && frames_.back().list) ++frames_.back().index;
    }
    std::string path() const
    {
        Place p;
        for (const Frame& f : frames_) p = f.list ? p.at(f.index) : p.key(f.key);
        return p.text();
    }

    std::vector<Frame> frames_;
    std::optional<std::string> duplicate_;
};

// A weir or gate between two sections: "after" (the section above it),
// "kind", "crest_elevation" (of the crest, or a gate's sill), and the keys
// of `velmora-calc weir|gate` without their dashes, numbers or names.
ReachStructureInput structure(const Json& j, const Place& place, const std::vector<ReachSectionInput>& sections,
                              const Units& units, double g)
{
    if (!j.is_object()) fault(ErrorKind::ReachFileNotObject, place);
    ReachStructureInput s;
    const std::string after = text(required(j, "after", place), place.key("after"));
    s.after = 0;
    while (s.after < sections.size() && sections[s.after].name != after) ++s.after;
    if (s.after + 1 >= sections.size()) fault(ErrorKind::ReachStructurePlace, place.key("after"));
    s.crestElevation = number(required(j, "crest_elevation", place), place.key("crest_elevation"));
    analysis::StructureSpec spec;
    spec.kind = text(required(j, "kind", place), place.key("kind"));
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
        Watch watch;
        Json j;
        try {
            j = Json::parse(text.begin(), text.end(), std::ref(watch));
        } catch (const Json::parse_error& e) {
            return ReachProblem{ErrorKind::ReachFileNotJson, {std::to_string(e.byte)}};
        } catch (const Json::out_of_range& e) {
            // a number beyond a double: the parser's message quotes it
            const std::string_view what = e.what();
            const auto from = what.find('\''), to = what.rfind('\'');
            const std::string quoted(from < to && to != std::string_view::npos ? what.substr(from + 1, to - from - 1) : "");
            return ReachProblem{ErrorKind::ReachFileNumberTooLarge, {quoted}};
        } catch (const Json::exception&) {
            return ReachProblem{ErrorKind::ReachFileNotJson, {"0"}};
        }
        if (watch.duplicate()) return ReachProblem{ErrorKind::ReachFileDuplicateKey, {*watch.duplicate()}};
        return readReachDocument(j, units);
    } catch (const Fault& f) {
        return f.problem;
    }
}

std::variant<ReachInput, ReachProblem> readReachDocument(const Json& j, const Units& units)
{
    try {
        const Place top;
        object(j, top, {"g", "regime", "friction", "sections", "profiles", "downstream", "upstream", "structures"});
        ReachInput in;
        in.g = optionalNumber(j, "g", top).value_or(units.gravity);
        if (const Json* r = find(j, "regime"))
            in.regime = word<ReachRegime>(*r, top.key("regime"), reachRegimeFromKey,
                                          {"subcritical", "supercritical", "mixed"});
        if (const Json* f = find(j, "friction"))
            in.friction = word<FrictionAverage>(*f, top.key("friction"), frictionAverageFromKey,
                                                {"average-conveyance", "average-friction-slope", "geometric-mean",
                                                 "harmonic-mean"});
        const Place sectionsPlace = top.key("sections");
        const Json& sections = list(required(j, "sections", top), sectionsPlace);
        for (std::size_t k = 0; k < sections.size(); ++k)
            in.sections.push_back(section(sections[k], sectionsPlace.at(k), units));
        const Place profilesPlace = top.key("profiles");
        const Json& profiles = list(required(j, "profiles", top), profilesPlace);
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
    } catch (const Fault& f) {
        return f.problem;
    }
}

}  // namespace velmora
