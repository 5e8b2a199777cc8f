// velmora.weir, velmora.gate and velmora.orifice: the structure laws of the
// analysis over arrays of heads or discharges, as the command line's weir,
// gate and orifice subcommands compute them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "python/binding.h"
#include "analysis/core/units.h"
#include "analysis/structures/weir.h"

namespace velmora::python {
namespace {

using analysis::StructureFlow;

// The options the Python half passes: numbers (None for not given) and names.
class Options {
public:
    explicit Options(const py::dict& d) : d_(d) {}
    double number(const char* key) const
    {
        if (!d_.contains(key) || d_[key].is_none()) return NaN;
        return d_[key].cast<double>();
    }
    std::string name(const char* key) const
    {
        if (!d_.contains(key) || d_[key].is_none()) return {};
        return d_[key].cast<std::string>();
    }
    template <typename T>
    T named(const char* key, std::optional<T> (*lookup)(std::string_view), T fallback) const
    {
        const std::string n = name(key);
        if (n.empty()) return fallback;
        const std::optional<T> v = lookup(n);
        if (!v) invalid(std::string(key) + " cannot be \"" + n + "\"");
        return *v;
    }

private:
    const py::dict& d_;
};

int baysOf(const Options& o)
{
    const double n = o.number("bays");
    if (std::isnan(n)) return 1;
    if (!(n >= 1 && n <= 1000 && n == std::floor(n))) refuse(ErrorKind::StructureDimensionInvalid, numberText(n));
    return static_cast<int>(n);
}

analysis::LawCommon commonOf(const Options& o, const Units& units)
{
    analysis::LawCommon c;
    c.g = std::isnan(o.number("g")) ? units.gravity : o.number("g");
    c.alpha = std::isnan(o.number("alpha")) ? 1.0 : o.number("alpha");
    c.metresPerUnit = units.system == UnitSystem::US ? 0.3048 : 1.0;
    c.allowExtrapolation = o.number("allow_extrapolation") == 1;
    return c;
}

std::unique_ptr<analysis::Structure> build(const std::string& kind, const Options& o, const Units& units,
                                           std::optional<StructureFlow>& problem)
{
    const analysis::LawCommon common = commonOf(o, units);
    if (kind == "weir") {
        analysis::WeirInput in;
        const std::string crest = o.name("crest");
        const auto c = analysis::weirCrestNamed(crest);
        if (!c) invalid("crest must be \"sharp\", \"broad\", \"practical\" or \"vnotch\", not \"" + crest + "\"");
        in.crest = *c;
        in.entrance = o.named<analysis::BroadEntrance>("entrance", analysis::broadEntranceNamed, in.entrance);
        in.width = o.number("width");
        in.bays = baysOf(o);
        in.height = o.number("height");
        in.downstreamHeight = o.number("downstream_height");
        in.approachWidth = o.number("approach_width");
        in.designHead = o.number("design_head");
        if (!std::isnan(o.number("notch_angle"))) in.notchAngle = o.number("notch_angle");
        if (!o.name("pier").empty()) in.pier = o.named<analysis::PierShape>("pier", analysis::pierShapeNamed, {});
        if (!o.name("abutment").empty())
            in.abutment = o.named<analysis::AbutmentShape>("abutment", analysis::abutmentShapeNamed, {});
        in.m = o.number("m");
        in.epsilon = o.number("epsilon");
        in.sigma = o.number("sigma");
        in.mu = o.number("mu");
        in.common = common;
        problem = analysis::checkWeir(in);
        return std::make_unique<analysis::Weir>(in);
    }
    if (kind == "gate") {
        analysis::GateInput in;
        const std::string gate = o.name("gate");
        if (gate == "radial") in.kind = analysis::GateKind::Radial;
        else if (!gate.empty() && gate != "sluice") invalid("gate must be \"sluice\" or \"radial\", not \"" + gate + "\"");
        in.opening = o.number("opening");
        in.width = o.number("width");
        in.bays = baysOf(o);
        in.approachWidth = o.number("approach_width");
        in.lipAngle = o.number("lip_angle");
        in.radius = o.number("radius");
        in.pivotHeight = o.number("pivot_height");
        if (!o.name("pier").empty()) in.pier = o.named<analysis::PierShape>("pier", analysis::pierShapeNamed, {});
        if (!o.name("abutment").empty())
            in.abutment = o.named<analysis::AbutmentShape>("abutment", analysis::abutmentShapeNamed, {});
        in.mu = o.number("mu");
        in.cc = o.number("cc");
        in.sigma = o.number("sigma");
        in.epsilon = o.number("epsilon");
        in.m = o.number("m");
        in.common = common;
        problem = analysis::checkGate(in);
        return std::make_unique<analysis::Gate>(in);
    }
    analysis::OrificeInput in;
    in.area = o.number("area");
    in.diameter = o.number("diameter");
    if (!std::isnan(in.area) && !std::isnan(in.diameter)) invalid("give area or diameter, not both");
    in.mu = o.number("mu");
    in.common = common;
    problem = analysis::checkOrifice(in);
    return std::make_unique<analysis::Orifice>(in);
}

py::dict structure(const std::string& kind, const py::dict& options, const Doubles& values, bool byHead,
                   const Doubles& tailwater, const std::string& unitsKey, const std::string& lang, int threads)
{
    const std::size_t limit = threadLimit(threads);
    const Units* units = unitsKey == "us" ? &US_UNITS : unitsKey == "si" ? &SI_UNITS : nullptr;
    if (!units) invalid("units must be \"si\" or \"us\", not \"" + unitsKey + "\"");
    if (lang != "en" && lang != "zh") invalid("lang must be \"en\" or \"zh\", not \"" + lang + "\"");
    const Language language = lang == "zh" ? Language::Chinese : Language::English;
    std::optional<StructureFlow> problem;
    const std::unique_ptr<analysis::Structure> s = build(kind, Options(options), *units, problem);
    if (problem) throw py::value_error(analysis::structureMessage(*problem, Language::English, units->length, units->discharge));

    const auto count = static_cast<std::size_t>(values.size());
    const Column<double> tw(tailwater, count, "tailwater");
    std::vector<StructureFlow> flows(count);
    const double* given = values.data();
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, limit, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                flows[k] = byHead ? s->atHead(given[k], tw[k]) : s->atDischarge(given[k], tw[k]);
        });
    }

    std::vector<std::string> names;
    for (const StructureFlow& f : flows)
        for (const analysis::NamedValue& c : f.coefficients)
            if (std::find(names.begin(), names.end(), c.name) == names.end()) names.push_back(c.name);
    py::array_t<double> Q = output<double>(count), head = output<double>(count), tail = output<double>(count);
    py::array_t<bool> extrapolated = output<bool>(count);
    py::array_t<std::int32_t> error = output<std::int32_t>(count);
    std::map<std::string, py::array_t<double>> coefficients;
    for (const std::string& n : names) coefficients[n] = output<double>(count);
    py::list regime, message;
    for (std::size_t k = 0; k < count; ++k) {
        const StructureFlow& f = flows[k];
        Q.mutable_data()[k] = f.error ? NaN : f.Q;
        head.mutable_data()[k] = f.error ? NaN : f.head;
        tail.mutable_data()[k] = tw[k];
        extrapolated.mutable_data()[k] = f.extrapolated;
        error.mutable_data()[k] = f.error ? static_cast<std::int32_t>(*f.error) : 0;
        for (auto& [n, a] : coefficients) a.mutable_data()[k] = f.error ? NaN : f.coefficient(n).value_or(NaN);
        regime.append(f.error ? std::string() : f.regime);
        message.append(analysis::structureMessage(f, language, units->length, units->discharge));
    }
    py::dict out;
    out["Q"] = Q;
    out["head"] = head;
    out["tailwater"] = tail;
    out["regime"] = regime;
    out["extrapolated"] = extrapolated;
    py::dict c;
    for (auto& [n, a] : coefficients) c[py::str(n)] = a;
    out["coefficients"] = c;
    out["error"] = error;
    out["message"] = message;
    return out;
}

}  // namespace

void defineStructures(py::module_& mod)
{
    mod.def("structure", &structure, py::arg("kind"), py::arg("options"), py::arg("values"), py::arg("by_head"),
            py::arg("tailwater"), py::arg("units"), py::arg("lang"),
            py::arg("threads") = 0);
}

}  // namespace velmora::python
