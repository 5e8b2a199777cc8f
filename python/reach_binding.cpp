// velmora.Reach: steady flow along a river reach of surveyed sections, from
// the reach file's JSON, as the command line's `reach` computes it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "python/binding.h"
#include "analysis/reach/reach.h"
#include "io/reach_file.h"

namespace velmora::python {
namespace {

Language language(const std::string& lang)
{
    if (lang == "en") return Language::English;
    if (lang == "zh") return Language::Chinese;
    invalid("lang must be \"en\" or \"zh\", not \"" + lang + "\"");
}

const Units& unitsNamed(std::string key)
{
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == "si") return SI_UNITS;
    if (key == "us") return US_UNITS;
    invalid("units must be \"si\" or \"us\", not \"" + key + "\"");
}

// The reach the text describes, checked as the command line checks it; its
// first fault raises ValueError with the catalogue's message.
// The text it was read from is kept: read again, it gives the same reach to
// the bit, which is how a pickled reach travels.
struct PyReach {
    std::shared_ptr<const RiverReach> reach;
    const Units* units = &SI_UNITS;
    std::string text;
};

PyReach fromJson(const std::string& text, const std::string& unitsKey)
{
    const Units& units = unitsNamed(unitsKey);
    std::variant<ReachInput, ReachProblem> read = readReachJson(text, units);
    if (const ReachProblem* p = std::get_if<ReachProblem>(&read)) throw py::value_error(p->message(Language::English));
    ReachInput& input = std::get<ReachInput>(read);
    if (const auto p = checkReach(input)) throw py::value_error(p->message(Language::English));
    return {std::make_shared<const RiverReach>(std::move(input)), &units, text};
}

PyReach fromFile(const std::string& path, const std::string& unitsKey)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) refuse(ErrorKind::InputUnreadable, path);
    return fromJson(text.str(), unitsKey);
}

constexpr std::array<const char*, 19> FIELDS{"x",     "Q",        "bed",     "level",         "depth",
                                             "critical_level", "energy_level", "V",   "Fr",        "alpha",
                                             "area",  "top_width", "Q_left", "Q_channel",     "Q_right",
                                             "Sf",    "friction_loss", "eddy_loss", "specific_force"};

py::dict profileDict(const RiverReach& reach, const ReachProfile& p, Language lang, const Units& units)
{
    py::dict d;
    d["name"] = p.name;
    d["Q"] = p.Q;
    d["error"] = static_cast<int>(p.error);
    d["message"] = reach.errorText(p, lang, units.length);
    NamedArrays<FIELDS.size()> arrays(FIELDS, p.points.size());
    py::list regime, critical;
    for (std::size_t k = 0; k < p.points.size(); ++k) {
        const ReachPoint& pt = p.points[k];
        arrays.set(k, {pt.x, pt.Q, pt.bed, pt.level, pt.depth, pt.criticalLevel, pt.energyLevel, pt.V, pt.Fr,
                       pt.alpha, pt.area, pt.topWidth, pt.Qleft, pt.Qchannel, pt.Qright, pt.Sf, pt.frictionLoss,
                       pt.eddyLoss, pt.specificForce});
        regime.append(std::string(flowKindKey(pt.flow)));
    }
    arrays.addTo(d);
    d["regime"] = regime;
    py::list jumps;
    for (const ReachJump& j : p.jumps) {
        py::dict jd;
        jd["upstream"] = reach.name(j.upstream);
        jd["downstream"] = reach.name(j.downstream);
        jd["x"] = j.x;
        jd["upstream_level"] = j.upstreamLevel;
        jd["downstream_level"] = j.downstreamLevel;
        jd["Fr"] = j.froude;
        jumps.append(jd);
    }
    d["jumps"] = jumps;
    py::list warnings;
    for (const ReachNote& n : p.notes) {
        py::dict w;
        w["kind"] = static_cast<int>(n.kind);
        w["key"] = std::string(errorKey(n.kind));
        w["section"] = reach.name(n.section);
        w["message"] = reach.noteText(n, lang, units.length);
        warnings.append(w);
    }
    // the weirs and gates that set a level, as the command line's JSON has them
    py::list structures;
    for (const ReachStructureFlow& f : p.structures) {
        py::dict w;
        w["kind"] = static_cast<int>(ErrorKind::ReachStructureLevelSet);
        w["key"] = std::string(errorKey(ErrorKind::ReachStructureLevelSet));
        w["section"] = reach.name(f.section);
        w["message"] = reach.structureText(f, lang, units.length);
        warnings.append(w);
        py::dict coefficients;
        for (const analysis::NamedValue& v : f.flow.coefficients) coefficients[py::str(v.name)] = v.value;
        py::dict sd;
        sd["section"] = reach.name(f.section);
        sd["structure"] = f.structure;
        sd["regime"] = f.flow.regime;
        sd["crest_elevation"] = f.crestElevation;
        sd["tailwater_level"] = f.tailwaterLevel;
        sd["head"] = f.flow.head;
        sd["level"] = f.level;
        sd["extrapolated"] = f.flow.extrapolated;
        sd["coefficients"] = coefficients;
        structures.append(sd);
    }
    d["warnings"] = warnings;
    d["structures"] = structures;
    return d;
}

}  // namespace

void defineReach(py::module_& mod)
{
    py::class_<PyReach>(mod, "Reach")
        .def_property_readonly("names",
                               [](const PyReach& r) {
                                   std::vector<std::string> names;
                                   for (std::size_t k = 0; k < r.reach->size(); ++k) names.push_back(r.reach->name(k));
                                   return names;
                               })
        .def_property_readonly("x",
                               [](const PyReach& r) {
                                   py::array_t<double> x(static_cast<py::ssize_t>(r.reach->size()));
                                   for (std::size_t k = 0; k < r.reach->size(); ++k) x.mutable_data()[k] = r.reach->x(k);
                                   return x;
                               })
        .def_property_readonly("profiles",
                               [](const PyReach& r) {
                                   std::vector<std::string> names;
                                   for (const ReachProfileInput& p : r.reach->input().profiles) names.push_back(p.name);
                                   return names;
                               })
        .def_property_readonly("length_unit", [](const PyReach& r) { return std::string(r.units->length); })
        .def(py::pickle(
            [](const PyReach& r) { return pickledState(py::make_tuple(py::bytes(r.text), std::string(r.units->key))); },
            [](const py::object& pickled) {
                const py::tuple state = stateItems(pickled, 2, "reach");
                return fromJson(state[0].cast<std::string>(), state[1].cast<std::string>());
            }))
        .def("solve", [](const PyReach& r, const std::string& lang) {
            const Language l = language(lang);
            std::vector<ReachProfile> profiles;
            {
                py::gil_scoped_release release;
                profiles = r.reach->solveAll();
            }
            py::list out;
            for (const ReachProfile& p : profiles) out.append(profileDict(*r.reach, p, l, *r.units));
            return out;
        });
    mod.def("reach_from_json", &fromJson);
    mod.def("reach_from_file", &fromFile);
}

}  // namespace velmora::python
