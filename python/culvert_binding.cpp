// velmora.culvert: the headwater of a culvert for each discharge of an
// array, or the discharge for each headwater, without the interpreter lock.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <pybind11/stl.h>

#include "python/binding.h"
#include "analysis/core/number_text.h"
#include "analysis/structures/culvert.h"
#include "analysis/structures/structure_values.h"

namespace velmora::python {
namespace {

using analysis::StructureFlow;

py::dict culvert(const std::string& barrel, const std::string& material, const std::string& inlet,
                 std::optional<double> diameter, std::optional<double> span, std::optional<double> rise,
                 double barrels, double length, double slope, std::optional<double> n, std::optional<double> ke,
                 const Doubles& values, bool byHead, std::optional<double> tailwater, bool allowExtrapolation,
                 const std::string& units, std::optional<double> g, double downstreamVelocity,
                 int threads)
{
    const std::size_t limit = threadLimit(threads);
    if (units != "si" && units != "us") invalid("units must be \"si\" or \"us\", not \"" + units + "\"");
    // the culvert by the library's one builder, so that it is refused as on the command line
    analysis::StructureSpec spec{"culvert", {{"barrel", barrel}, {"material", material}, {"inlet", inlet}}};
    const auto add = [&](const char* key, std::optional<double> v) {
        if (v) spec.values.emplace_back(key, shortestText(*v));
    };
    add("diameter", diameter);
    add("span", span);
    add("rise", rise);
    add("barrels", barrels);
    add("length", length);
    add("slope", slope);
    add("n", n);
    add("ke", ke);
    add("g", g);
    add("downstream-velocity", downstreamVelocity);
    if (allowExtrapolation) spec.values.emplace_back("allow-extrapolation", "true");
    analysis::StructureContext context;
    context.units = &unitsOf(units == "us" ? UnitSystem::US : UnitSystem::SI);
    context.extraKeys = {"g"};
    context.spelling = analysis::KeySpelling::Python;
    analysis::BuiltStructure built;
    try {
        built = analysis::buildStructure(spec, context);
    } catch (const analysis::StructureSpecError& e) {
        throw py::value_error(errorText(e.kind(), Language::English, e.details()));
    }
    const double tw = tailwater.value_or(NaN);
    if (tailwater && !std::isfinite(tw))
        throw py::value_error(errorText(ErrorKind::CulvertValueNotFinite, Language::English, {"TW", numberText(tw)}));

    const analysis::Culvert& c = *built.culvert;
    const std::size_t count = static_cast<std::size_t>(values.size());
    const double* in = values.data();
    py::array_t<double> Q(count), head(count), HWi(count), HWo(count), X(count), V(count);
    py::array_t<bool> extrapolated(count);
    std::vector<std::string> regimes(count);
    // a fault's message writes its values as Python does, with the interpreter lock
    std::vector<std::optional<ErrorKind>> faults(count);
    std::vector<std::vector<double>> faultValues(count);
    {
        double *q = Q.mutable_data(), *h = head.mutable_data(), *hi = HWi.mutable_data(), *ho = HWo.mutable_data(),
               *x = X.mutable_data(), *v = V.mutable_data();
        bool* e = extrapolated.mutable_data();
        py::gil_scoped_release unlocked;
        parallelFor(count, limit, [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k) {
                StructureFlow f = byHead ? c.dischargeFor(in[k], tw) : c.headwaterFor(in[k], tw);
                const bool ok = !f.error;
                q[k] = ok ? f.Q : NaN;
                h[k] = ok ? f.head : NaN;
                hi[k] = ok ? f.coefficient("HWi").value_or(NaN) : NaN;
                ho[k] = ok ? f.coefficient("HWo").value_or(NaN) : NaN;
                x[k] = ok ? f.coefficient("X").value_or(NaN) : NaN;
                v[k] = ok ? f.coefficient("V").value_or(NaN) : NaN;
                e[k] = f.extrapolated;
                if (ok) regimes[k] = f.regime;
                faults[k] = f.error;
                if (f.error) faultValues[k] = std::move(f.errorValues);
            }
        });
    }
    const py::list regime = textList(count, [&](std::size_t k) -> const std::string& { return regimes[k]; });
    const py::list error = textList(count, [&](std::size_t k) {
        if (!faults[k]) return std::string();
        std::vector<std::string> details;
        for (double d : faultValues[k]) details.push_back(numberText(d));
        return errorText(*faults[k], Language::English, details);
    });
    py::dict r;
    r["Q"] = Q;
    r["head"] = head;
    r["HWi"] = HWi;
    r["HWo"] = HWo;
    r["X"] = X;
    r["V"] = V;
    r["extrapolated"] = extrapolated;
    r["regime"] = regime;
    r["error"] = error;
    r["ke"] = c.ke();
    r["n"] = c.n();
    return r;
}

}  // namespace

void defineCulvert(py::module_& mod)
{
    mod.def("culvert", &culvert);
}

}  // namespace velmora::python
