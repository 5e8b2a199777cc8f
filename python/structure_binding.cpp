// velmora.weir, velmora.gate and velmora.orifice: the structure laws of the
// analysis over arrays of heads or discharges, as the command line's weir,
// gate and orifice subcommands compute them.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "python/binding.h"
#include "analysis/core/units.h"
#include "analysis/structures/structure_values.h"

namespace velmora::python {
namespace {

using analysis::StructureFlow;

// options: the arguments given, each as the text the Python half wrote for
// it (a name, or a number written to round-trip), by their Python names.
py::dict structure(const std::string& kind, const std::vector<std::pair<std::string, std::string>>& options,
                   const Doubles& values, bool byHead, const Doubles& tailwater, const std::string& unitsKey,
                   const std::string& lang, int threads)
{
    const std::size_t limit = threadLimit(threads);
    const Units* units = unitsKey == "us" ? &US_UNITS : unitsKey == "si" ? &SI_UNITS : nullptr;
    if (!units) invalid("units must be \"si\" or \"us\", not \"" + unitsKey + "\"");
    if (lang != "en" && lang != "zh") invalid("lang must be \"en\" or \"zh\", not \"" + lang + "\"");
    const Language language = lang == "zh" ? Language::Chinese : Language::English;
    analysis::StructureSpec spec;
    spec.kind = kind;
    for (const auto& [key, text] : options) {
        std::string dashed = key;
        std::replace(dashed.begin(), dashed.end(), '_', '-');
        spec.values.emplace_back(std::move(dashed), text);
    }
    analysis::StructureContext context;
    context.units = units;
    context.g = units->gravity;
    context.extraKeys = {"g"};  // the tailwater is an array of its own
    context.spelling = analysis::KeySpelling::Python;
    analysis::BuiltStructure built;
    try {
        built = analysis::buildStructure(spec, context);
    } catch (const analysis::StructureSpecError& e) {
        throw py::value_error(e.what());
    }
    if (built.problem)
        throw py::value_error(analysis::structureMessage(*built.problem, Language::English, units->length, units->discharge));
    const analysis::Structure* s = built.structure.get();

    const auto count = static_cast<std::size_t>(values.size());
    const Column<double> tw(tailwater, count, "tailwater");
    std::vector<StructureFlow> flows(count);
    std::vector<std::string> messages(count);
    const double* given = values.data();
    // every coefficient any row has, an array each
    std::mutex namesLock;
    std::set<std::string> names;
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, limit, [&](std::size_t begin, std::size_t end) {
            std::vector<std::string> seen;
            for (std::size_t k = begin; k < end; ++k) {
                StructureFlow& f = flows[k];
                f = byHead ? s->atHead(given[k], tw[k]) : s->atDischarge(given[k], tw[k]);
                messages[k] = analysis::structureMessage(f, language, units->length, units->discharge);
                for (const analysis::NamedValue& c : f.coefficients)
                    if (std::find(seen.begin(), seen.end(), c.name) == seen.end()) seen.push_back(c.name);
            }
            const std::lock_guard<std::mutex> hold(namesLock);
            names.insert(seen.begin(), seen.end());
        });
    }

    py::array_t<double> Q = output<double>(count), head = output<double>(count), tail = output<double>(count);
    py::array_t<bool> extrapolated = output<bool>(count);
    py::array_t<std::int32_t> error = output<std::int32_t>(count);
    std::map<std::string, py::array_t<double>> coefficients;
    for (const std::string& n : names) coefficients[n] = output<double>(count);
    {
        double *q = Q.mutable_data(), *h = head.mutable_data(), *t = tail.mutable_data();
        bool* x = extrapolated.mutable_data();
        std::int32_t* e = error.mutable_data();
        std::vector<std::pair<const std::string*, double*>> c;
        for (auto& [n, a] : coefficients) c.emplace_back(&n, a.mutable_data());
        py::gil_scoped_release unlocked;
        parallelFor(count, limit, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                StructureFlow& f = flows[k];
                q[k] = f.error ? NaN : f.Q;
                h[k] = f.error ? NaN : f.head;
                t[k] = tw[k];
                x[k] = f.extrapolated;
                e[k] = f.error ? static_cast<std::int32_t>(*f.error) : 0;
                for (auto [n, a] : c) a[k] = f.error ? NaN : f.coefficient(*n).value_or(NaN);
                // let go here, on many threads, what the row took
                f.coefficients = {};
                f.errorValues = {};
            }
        });
    }
    const py::list regime = textList(count, [&](std::size_t k) -> const std::string& {
        static const std::string none;
        return flows[k].error ? none : flows[k].regime;
    });
    const py::list message = textList(count, [&](std::size_t k) -> const std::string& { return messages[k]; });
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
