#include "io/unsteady_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "analysis/reach/reach.h"
#include "analysis/reach/reach_section.h"
#include "io/json_reader.h"
#include "io/reach_file.h"
#include "io/calc_case.h"
#include "analysis/sections/exact_sections.h"

namespace velmora {
namespace {

using jsonfile::fault;
using jsonfile::find;
using jsonfile::Json;
using jsonfile::Place;

// Nesting too deep is the reach file's fault, as an unsteady file may hold a
// reach; a number beyond a double is no JSON this reader takes.
constexpr jsonfile::Reader json({.notJson = ErrorKind::UnsteadyFileNotJson,
                                 .numberTooLarge = ErrorKind::None,
                                 .duplicateKey = ErrorKind::UnsteadyFileDuplicateKey,
                                 .tooDeep = ErrorKind::ReachFileTooDeep,
                                 .notObject = ErrorKind::UnsteadyFileNotObject,
                                 .unknownKey = ErrorKind::UnsteadyFileUnknownKey,
                                 .missingKey = ErrorKind::UnsteadyFileMissingKey,
                                 .notNumber = ErrorKind::UnsteadyFileNotNumber,
                                 .maxDepth = MAX_REACH_FILE_DEPTH});

double positive(const Json& j, const Place& place)
{
    const double v = json.number(j, place);
    if (!(v > 0)) fault(ErrorKind::UnsteadyFileNotPositive, place);
    return v;
}

double nonNegative(const Json& j, const Place& place)
{
    const double v = json.number(j, place);
    if (v < 0) fault(ErrorKind::UnsteadyFileNegative, place);
    return v;
}

const Json& list(const Json& j, const Place& place)
{
    if (!j.is_array() || j.empty()) fault(ErrorKind::UnsteadyFileNotList, place);
    return j;
}

// Rows of two numbers, the first increasing strictly.
std::vector<std::pair<double, double>> pairs(const Json& j, const Place& place, const char* first, const char* second)
{
    list(j, place);
    std::vector<std::pair<double, double>> out;
    for (std::size_t k = 0; k < j.size(); ++k) {
        const Json& row = j[k];
        if (!row.is_array() || row.size() != 2) fault(ErrorKind::UnsteadyFilePair, {place.at(k).text(), first, second});
        out.emplace_back(json.number(row[0], place.at(k).at(0)), json.number(row[1], place.at(k).at(1)));
        if (k > 0 && !(out[k].first > out[k - 1].first)) fault(ErrorKind::UnsteadyFileNotIncreasing, place);
    }
    return out;
}

std::vector<double> numbers(const Json& j, const Place& place)
{
    list(j, place);
    std::vector<double> out;
    for (std::size_t k = 0; k < j.size(); ++k) out.push_back(json.number(j[k], place.at(k)));
    return out;
}

std::string word(const Json& j, const Place& place, std::initializer_list<std::string_view> words)
{
    std::string choices;
    for (std::string_view c : words) {
        if (!choices.empty()) choices += ", ";
        choices += c;
    }
    if (!j.is_string()) fault(ErrorKind::UnsteadyFileUnknownValue, {place.text(), j.dump(), choices});
    const std::string w = j.get<std::string>();
    for (std::string_view c : words)
        if (w == c) return w;
    fault(ErrorKind::UnsteadyFileUnknownValue, {place.text(), w, choices});
}

UnsteadyBoundary boundary(const Json& j, const Place& place, const Units& units)
{
    if (!j.is_object()) fault(ErrorKind::UnsteadyFileNotObject, place);
    const std::string kind = word(json.required(j, "kind", place), place.key("kind"),
                                  {"wall", "free", "depth", "level", "discharge", "normal", "rating"});
    UnsteadyBoundary b;
    if (kind == "wall" || kind == "free") {
        json.object(j, place, {"kind"});
        b.kind = kind == "wall" ? UnsteadyBoundaryKind::Wall : UnsteadyBoundaryKind::Free;
    } else if (kind == "depth") {
        json.object(j, place, {"kind", "depth", "hydrograph"});
        b.kind = UnsteadyBoundaryKind::Depth;
        const Json* d = find(j, "depth");
        const Json* h = find(j, "hydrograph");
        if ((d != nullptr) == (h != nullptr)) fault(ErrorKind::UnsteadyFileOneOf, {place.text(), "depth, hydrograph"});
        if (d) {
            b.series.points = {{0.0, nonNegative(*d, place.key("depth"))}};
        } else {
            b.series.points = pairs(*h, place.key("hydrograph"), "t", "h");
            for (std::size_t k = 0; k < b.series.points.size(); ++k)
                if (b.series.points[k].second < 0)
                    fault(ErrorKind::UnsteadyFileNegative, place.key("hydrograph").at(k).at(1));
        }
    } else if (kind == "level" || kind == "discharge") {
        json.object(j, place, {"kind", "hydrograph"});
        b.kind = kind == "level" ? UnsteadyBoundaryKind::Level : UnsteadyBoundaryKind::Discharge;
        b.series.points = pairs(json.required(j, "hydrograph", place), place.key("hydrograph"), "t",
                                kind == "level" ? "level" : "Q");
    } else if (kind == "normal") {
        json.object(j, place, {"kind", "slope"});
        b.kind = UnsteadyBoundaryKind::Normal;
        b.slope = positive(json.required(j, "slope", place), place.key("slope"));
    } else {
        json.object(j, place, {"kind", "table"});
        b.kind = UnsteadyBoundaryKind::Rating;
        b.rating = pairs(json.required(j, "table", place), place.key("table"), "Q", "level");
    }
    (void)units;
    return b;
}

// Levels of the table: fine enough that a surveyed section's breaks are
// followed closely, few enough that a long river's tables stay small.
constexpr double TABLE_LEVELS = 400;

std::size_t cellCount(double length, double dx, const Place& place)
{
    const double cells = std::ceil(length / dx * (1 - 1e-12));
    if (!(cells <= static_cast<double>(MAX_UNSTEADY_CELLS)))
        fault(ErrorKind::UnsteadyTooManyCells, {std::to_string(static_cast<long long>(std::min(cells, 1e18))),
                                                std::to_string(MAX_UNSTEADY_CELLS)});
    (void)place;
    return std::max<std::size_t>(2, static_cast<std::size_t>(cells));
}

// The river of a reach file's sections, blended cell by cell between them.
void riverGeometry(const Json& reach, const std::string& where, double dx, const Units& units, UnsteadyCase& out)
{
    Json copy = reach;
    if (copy.is_object() && !copy.contains("profiles"))
        copy["profiles"] = Json::array({Json{{"name", "unsteady"}, {"Q", 1}}});
    if (copy.is_object() && !copy.contains("downstream")) copy["downstream"] = Json{{"type", "critical"}};
    auto read = readReachJson(copy.dump(), units);
    if (auto* p = std::get_if<ReachProblem>(&read)) fault(ErrorKind::UnsteadyReachFault, {where, p->message(Language::English)});
    ReachInput& r = std::get<ReachInput>(read);
    if (auto p = checkReach(r)) fault(ErrorKind::UnsteadyReachFault, {where, p->message(Language::English)});

    const std::size_t m = r.sections.size();
    std::vector<double> pos(m, 0);
    for (std::size_t k = 1; k < m; ++k) {
        const auto& a = r.sections[k - 1];
        const double step = a.lengths ? (*a.lengths)[1] : *r.sections[k].x - *a.x;
        pos[k] = pos[k - 1] + step;
    }
    std::vector<std::unique_ptr<ReachSection>> sections;
    double top = 0;
    std::vector<double> tops(m);
    for (std::size_t k = 0; k < m; ++k) {
        sections.push_back(std::make_unique<ReachSection>(r.sections[k].geometry));
        double high = -std::numeric_limits<double>::infinity();
        for (const auto& p : r.sections[k].geometry.points) high = std::max(high, p.elevation);
        tops[k] = std::max(high - sections[k]->datum(), 1e-3);
        top = std::max(top, tops[k]);
        out.sectionNames.push_back(r.sections[k].name);
        out.sectionX.push_back(pos[k]);
    }
    const double step = top / TABLE_LEVELS;
    std::vector<SectionTable> tables;
    for (std::size_t k = 0; k < m; ++k) tables.push_back(SectionTable::fromSection(*sections[k], step, tops[k]));

    UnsteadyGeometry& g = out.input.geometry;
    g.length = pos.back();
    if (!(g.length > 0)) fault(ErrorKind::UnsteadyReachFault, {where, "length 0"});
    const std::size_t n = cellCount(g.length, dx, Place().key("dx"));
    g.bed.resize(n);
    g.cellTable.resize(n);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = g.x(i);
        while (k + 2 < m && x > pos[k + 1]) ++k;
        const double w = std::clamp((x - pos[k]) / (pos[k + 1] - pos[k]), 0.0, 1.0);
        g.tables.push_back(SectionTable::blend(tables[k], tables[k + 1], w));
        g.cellTable[i] = i;
        g.bed[i] = (1 - w) * sections[k]->datum() + w * sections[k + 1]->datum();
    }
}

}  // namespace

std::variant<UnsteadyCase, UnsteadyProblem> readUnsteadyJson(
    std::string_view text, const Units& units, const std::function<std::optional<std::string>(const std::string&)>& readFile)
{
    try {
        const Json j = json.parse(text);
        return readUnsteadyValue(j, units, readFile);
    } catch (const jsonfile::Fault& f) {
        return UnsteadyProblem{f.kind, f.details};
    }
}

std::optional<RitterBreach> ritterBreach(const UnsteadyCase& c)
{
    if (!c.damBreak || !(c.width > 0) || c.damDepthDown != 0) return std::nullopt;
    return RitterBreach{c.input.g, c.width, c.damDepthUp};
}

std::variant<UnsteadyCase, UnsteadyProblem> readUnsteadyValue(
    const Json& j, const Units& units, const std::function<std::optional<std::string>(const std::string&)>& readFile)
{
    try {
        const Place top;
        json.object(j, top, {"g", "channel", "reach", "reach_file", "initial", "boundaries", "lateral", "dx", "duration",
                        "output_times", "stations", "output_every"});
        UnsteadyCase c;
        UnsteadyInput& in = c.input;
        in.g = units.gravity;
        if (const Json* g = find(j, "g")) in.g = positive(*g, top.key("g"));
        const double dx = positive(json.required(j, "dx", top), top.key("dx"));
        in.duration = positive(json.required(j, "duration", top), top.key("duration"));

        const int given = (find(j, "channel") ? 1 : 0) + (find(j, "reach") ? 1 : 0) + (find(j, "reach_file") ? 1 : 0);
        if (given != 1) fault(ErrorKind::UnsteadyFileOneOf, {top.text(), "channel, reach, reach_file"});
        if (const Json* ch = find(j, "channel")) {
            const Place p = top.key("channel");
            json.object(*ch, p, {"length", "width", "n", "slope", "shape", "F", "m", "theta0"});
            const double L = positive(json.required(*ch, "length", p), p.key("length"));
            double n = 0;
            if (const Json* nn = find(*ch, "n")) n = nonNegative(*nn, p.key("n"));
            double S = 0;
            if (const Json* s = find(*ch, "slope")) S = json.number(*s, p.key("slope"));
            const std::size_t cells = cellCount(L, dx, top.key("dx"));
            if ((find(*ch, "width") != nullptr) == (find(*ch, "shape") != nullptr))
                fault(ErrorKind::UnsteadyFileOneOf, {p.text(), "width, shape"});
            if (const Json* w = find(*ch, "width")) {
                for (const char* k : {"F", "m", "theta0"})
                    if (find(*ch, k)) fault(ErrorKind::UnsteadyFileUnknownKey, p.key(k));
                const double B = positive(*w, p.key("width"));
                in.geometry = UnsteadyGeometry::prismatic(SectionTable::rectangle(B, n / units.manning), L, S, cells);
                c.width = B;
            } else {
                // one of the calculator's six shapes, read as the command line reads it
                const Json& shape = *find(*ch, "shape");
                if (!shape.is_string() || !io::sectionCode(shape.get<std::string>()))
                    fault(ErrorKind::UnsteadyFileUnknownValue,
                          {p.key("shape").text(), shape.is_string() ? shape.get<std::string>() : shape.dump(),
                           "rect, trapezoid, triangle, parabola, u, circle"});
                auto textOf = [&](const char* k) {
                    const Json* v = find(*ch, k);
                    if (!v) return std::string();
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%.17g", json.number(*v, p.key(k)));
                    return std::string(buf);
                };
                const std::string sec = shape.get<std::string>(), F = textOf("F"), m = textOf("m"),
                                  theta = textOf("theta0");
                char nText[64];
                std::snprintf(nText, sizeof nText, "%.17g", n > 0 ? n / units.manning : 0.013);
                io::CaseInput ci;
                ci.section = sec;
                ci.values = {"1", nText, F, "0.001", m, theta};
                io::CaseResult cr;
                io::readCase(ci, cr);
                if (!cr.ok()) fault(ErrorKind::UnsteadyChannelFault, {p.text(), cr.message(Language::English)});
                const std::unique_ptr<Section> section = exactSection(cr.state);
                const double crown = section->maxDepth();
                const double F0 = cr.state.F > 0 ? cr.state.F : 1;
                const double depthTop = std::isfinite(crown) ? crown : 20 * F0;
                SectionTable t = SectionTable::fromSection(*section, depthTop / TABLE_LEVELS, depthTop);
                if (!(n > 0)) t = SectionTable::frictionlessOf(std::move(t));
                in.geometry = UnsteadyGeometry::prismatic(std::move(t), L, S, cells);
            }
        } else if (const Json* r = find(j, "reach")) {
            riverGeometry(*r, "reach", dx, units, c);
        } else {
            const Json& f = json.required(j, "reach_file", top);
            if (!f.is_string()) fault(ErrorKind::UnsteadyFileUnknownValue, {top.key("reach_file").text(), f.dump(), "a path"});
            const std::string path = f.get<std::string>();
            std::optional<std::string> t = readFile ? readFile(path) : std::nullopt;
            if (!t) fault(ErrorKind::InputUnreadable, {path});
            Json rj;
            try {
                rj = Json::parse(*t);
            } catch (const Json::exception&) {
                fault(ErrorKind::UnsteadyReachFault, {path, "not JSON"});
            }
            riverGeometry(rj, path, dx, units, c);
        }
        const UnsteadyGeometry& geo = in.geometry;
        const std::size_t n = geo.cells();
        const double L = geo.length;
        auto inside = [&](double x, const Place& p) {
            if (x < 0 || x > L) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.6g", L);
                fault(ErrorKind::UnsteadyFileOutside, {p.text(), buf});
            }
            return x;
        };

        // the initial state
        {
            const Place p = top.key("initial");
            const Json& ini = json.required(j, "initial", top);
            json.object(ini, p, {"dam_break", "uniform", "steady", "levels", "discharge"});
            const int kinds = (find(ini, "dam_break") ? 1 : 0) + (find(ini, "uniform") ? 1 : 0) +
                              (find(ini, "steady") ? 1 : 0) + (find(ini, "levels") ? 1 : 0);
            if (kinds != 1) fault(ErrorKind::UnsteadyFileOneOf, {p.text(), "dam_break, uniform, steady, levels"});
            if (find(ini, "discharge") && !find(ini, "levels")) fault(ErrorKind::UnsteadyFileUnknownKey, p.key("discharge"));
            in.depth.assign(n, 0);
            in.discharge.assign(n, 0);
            if (const Json* d = find(ini, "dam_break")) {
                const Place q = p.key("dam_break");
                json.object(*d, q, {"x0", "h_up", "h_down"});
                const double x0 = inside(json.number(json.required(*d, "x0", q), q.key("x0")), q.key("x0"));
                const double hu = nonNegative(json.required(*d, "h_up", q), q.key("h_up"));
                const double hd = nonNegative(json.required(*d, "h_down", q), q.key("h_down"));
                for (std::size_t i = 0; i < n; ++i) in.depth[i] = geo.x(i) < x0 ? hu : hd;
                c.damBreak = true, c.damX = x0, c.damDepthUp = hu, c.damDepthDown = hd;
            } else if (const Json* u = find(ini, "uniform")) {
                const Place q = p.key("uniform");
                json.object(*u, q, {"depth", "discharge"});
                const double h = nonNegative(json.required(*u, "depth", q), q.key("depth"));
                double Q = 0;
                if (const Json* qq = find(*u, "discharge")) Q = json.number(*qq, q.key("discharge"));
                in.depth.assign(n, h);
                in.discharge.assign(n, h > 0 ? Q : 0);
            } else if (const Json* s = find(ini, "steady")) {
                const Place q = p.key("steady");
                json.object(*s, q, {"Q"});
                c.steadyQ = nonNegative(json.required(*s, "Q", q), q.key("Q"));
                in.depth.assign(n, 0);
            } else {
                const Place q = p.key("levels");
                const auto pts = pairs(*find(ini, "levels"), q, "x", "level");
                double Q = 0;
                if (const Json* qq = find(ini, "discharge")) Q = json.number(*qq, p.key("discharge"));
                Hydrograph line{pts};
                for (std::size_t i = 0; i < n; ++i) {
                    in.depth[i] = std::max(0.0, line.at(geo.x(i)) - geo.bed[i]);
                    in.discharge[i] = in.depth[i] > 0 ? Q : 0;
                }
            }
        }
        {
            const Place p = top.key("boundaries");
            const Json& b = json.required(j, "boundaries", top);
            json.object(b, p, {"upstream", "downstream"});
            in.upstream = boundary(json.required(b, "upstream", p), p.key("upstream"), units);
            in.downstream = boundary(json.required(b, "downstream", p), p.key("downstream"), units);
        }
        if (const Json* lat = find(j, "lateral")) {
            const Place p = top.key("lateral");
            if (!lat->is_array()) fault(ErrorKind::UnsteadyFileNotList, p);
            for (std::size_t k = 0; k < lat->size(); ++k) {
                const Place q = p.at(k);
                const Json& l = (*lat)[k];
                json.object(l, q, {"x", "hydrograph"});
                LateralInflow li;
                li.x = inside(json.number(json.required(l, "x", q), q.key("x")), q.key("x"));
                li.discharge.points = pairs(json.required(l, "hydrograph", q), q.key("hydrograph"), "t", "Q");
                in.lateral.push_back(std::move(li));
            }
        }
        if (const Json* o = find(j, "output_times")) {
            in.outputTimes = numbers(*o, top.key("output_times"));
            for (std::size_t k = 0; k < in.outputTimes.size(); ++k) {
                if (in.outputTimes[k] < 0) fault(ErrorKind::UnsteadyFileNegative, top.key("output_times").at(k));
                if (in.outputTimes[k] > in.duration) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%.6g", in.duration);
                    fault(ErrorKind::UnsteadyFileOutside, {top.key("output_times").at(k).text(), buf});
                }
            }
        }
        if (const Json* s = find(j, "stations")) {
            in.stations = numbers(*s, top.key("stations"));
            for (std::size_t k = 0; k < in.stations.size(); ++k) inside(in.stations[k], top.key("stations").at(k));
        }
        if (const Json* e = find(j, "output_every")) in.outputEvery = positive(*e, top.key("output_every"));
        // an arrival is a rise of a millimetre (or a thousandth of the largest initial depth, if less)
        double hmax = 0;
        for (double h : in.depth) hmax = std::max(hmax, h);
        in.arrivalRise = std::min(units.system == UnitSystem::US ? 0.001 / 0.3048 : 0.001, hmax > 0 ? 1e-3 * hmax : 1.0);
        return c;
    } catch (const jsonfile::Fault& f) {
        return UnsteadyProblem{f.kind, f.details};
    }
}

}  // namespace velmora
