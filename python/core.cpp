// The compiled half of the Python module: loops over flat arrays of channels,
// run without the interpreter lock and split over threads when large. The
// Python half (velmora/__init__.py) turns the caller's arguments into these
// flat arrays and gives the results their shape.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "python/binding.h"
#include "version.h"
#include "io/calc_case.h"
#include "engine/calc_state.h"
#include "analysis/channel/channel_model.h"
#include "analysis/channel/converged.h"
#include "engine/errors.h"
#include "analysis/channel/flow.h"
#include "analysis/core/input_texts.h"
#include "analysis/channel/inverse.h"
#include "analysis/channel/rating.h"
#include "engine/solver.h"
#include "engine/text_number.h"

namespace velmora::python {
namespace {

// The inputs every channel is given by, as the record holds them.
struct ChannelColumns {
    Column<std::int32_t> section;
    Column<double> Q, n, F, i, m, theta0, alpha;

    // A fresh record for channel k, or the error that keeps it from one.
    ErrorKind record(std::size_t k, CalcState& s) const
    {
        s = CalcState{};
        const double a = alpha[k];
        if (!(a > 0)) return ErrorKind::InvalidAlpha;
        selectSection(s, section[k]);
        s.alpha = a;
        s.Q = Q[k];
        s.n = n[k];
        s.F = F[k];
        s.i = i[k];
        s.m = m[k];
        s.theta0 = theta0[k];
        return ErrorKind::None;
    }
};

ChannelColumns columns(const Codes& section, const Doubles& Q, const Doubles& n, const Doubles& F, const Doubles& i,
                       const Doubles& m, const Doubles& theta0, const Doubles& alpha, std::size_t count)
{
    return {{section, count, "section"}, {Q, count, "Q"},        {n, count, "n"},
            {F, count, "F"},             {i, count, "i"},        {m, count, "m"},
            {theta0, count, "theta0"},   {alpha, count, "alpha"}};
}

// Texts of equal width, count of them back to back, for NumPy's bytes dtype.
py::bytes fixedWidth(const std::vector<std::string>& texts, std::size_t& width)
{
    width = 1;
    for (const std::string& t : texts) width = std::max(width, t.size());
    std::string all(texts.size() * width, '\0');
    for (std::size_t k = 0; k < texts.size(); ++k) all.replace(k * width, texts[k].size(), texts[k]);
    return py::bytes(all);
}

py::dict depths(const Codes& section, const Doubles& Q, const Doubles& n, const Doubles& F, const Doubles& i,
                const Doubles& m, const Doubles& theta0, const Doubles& alpha, std::size_t count, bool texts,
                const std::string& geometry, const std::string& units, std::optional<double> g,
                const std::string& method, int threads)
{
    const Model model = modelFrom(geometry, units, g, method);
    const std::size_t limit = threadLimit(threads);
    const ChannelColumns in = columns(section, Q, n, F, i, m, theta0, alpha, count);
    auto hk = output<double>(count), ik = output<double>(count), h0 = output<double>(count);
    auto error = output<std::int32_t>(count);
    double *hkOut = hk.mutable_data(), *ikOut = ik.mutable_data(), *h0Out = h0.mutable_data();
    std::int32_t* errorOut = error.mutable_data();
    std::vector<std::string> hkText, ikText, h0Text;
    if (texts) {
        hkText.resize(count);
        ikText.resize(count);
        h0Text.resize(count);
    }
    const auto write = [&](std::size_t k, const CalcState& s, ErrorKind e) {
        errorOut[k] = static_cast<std::int32_t>(e);
        if (e != ErrorKind::None) {
            hkOut[k] = ikOut[k] = h0Out[k] = NaN;
            return;
        }
        hkOut[k] = s.hk;
        ikOut[k] = s.ik;
        h0Out[k] = s.h0 == NORMAL_DEPTH_NONE ? NaN : s.h0;
        if (texts) {
            hkText[k] = formatResult(s.hk);
            ikText[k] = formatResult(s.ik);
            h0Text[k] = formatResult(s.h0);
        }
    };
    // The converged searches are given the channels a block at a time, so
    // that those of one shape run side by side.
    const auto convergedRange = [&](std::size_t begin, std::size_t end) {
        constexpr std::size_t BLOCK = 64;
        std::array<CalcState, BLOCK> records;
        std::array<ErrorKind, BLOCK> errors;
        std::array<std::size_t, BLOCK> rows;
        std::size_t held = 0;
        const auto flush = [&] {
            solveConverged(std::span(records.data(), held), std::span(errors.data(), held), model.geometry);
            for (std::size_t j = 0; j < held; ++j) write(rows[j], records[j], errors[j]);
            held = 0;
        };
        for (std::size_t k = begin; k < end; ++k) {
            CalcState& s = records[held];
            if (const ErrorKind e = in.record(k, s); e != ErrorKind::None) {
                write(k, s, e);
                continue;
            }
            applyModel(model, s);
            rows[held++] = k;
            if (held == BLOCK) flush();
        }
        flush();
    };
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, limit, [&](std::size_t begin, std::size_t end) {
            if (model.method == Method::Converged) return convergedRange(begin, end);
            CalcState s;
            for (std::size_t k = begin; k < end; ++k) {
                ErrorKind e = in.record(k, s);
                if (e == ErrorKind::None) {
                    applyModel(model, s);
                    e = solveUnderModel(s, model);
                }
                write(k, s, e);
            }
        });
    }
    py::dict result;
    result["hk"] = hk;
    result["ik"] = ik;
    result["h0"] = h0;
    result["error"] = error;
    if (texts) {
        std::size_t width = 0;
        for (auto [name, column] : {std::pair{"hk_text", &hkText}, {"ik_text", &ikText}, {"h0_text", &h0Text}}) {
            py::bytes all = fixedWidth(*column, width);
            result[name] = py::make_tuple(all, width);
        }
    }
    return result;
}

py::dict describeFlows(const Codes& section, const Doubles& depth, const Doubles& Q, const Doubles& F,
                       const Doubles& m, const Doubles& theta0, const Doubles& alpha, std::size_t count,
                       const std::string& geometry, const std::string& units, std::optional<double> g,
                       int threads)
{
    const Model model = modelFrom(geometry, units, g);
    const std::size_t limit = threadLimit(threads);
    Doubles zero(1);
    zero.mutable_data()[0] = 0;  // n and i play no part in the flow at a given depth
    const ChannelColumns in = columns(section, Q, zero, F, zero, m, theta0, alpha, count);
    const Column<double> h(depth, count, "depth");
    NamedArrays<7> out({"A", "chi", "R", "B", "V", "Fr", "E"}, count);
    auto error = output<std::int32_t>(count);
    std::int32_t* errorOut = error.mutable_data();
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, limit, [&](std::size_t begin, std::size_t end) {
            CalcState s;
            for (std::size_t k = begin; k < end; ++k) {
                ErrorKind e = in.record(k, s);
                if (e == ErrorKind::None) {
                    applyModel(model, s);
                    e = flowProblem(s, model, h[k]);
                }
                errorOut[k] = static_cast<std::int32_t>(e);
                if (e != ErrorKind::None) {
                    out.setNone(k);
                    continue;
                }
                const FlowState f = flowUnderModel(s, model, h[k]);
                out.set(k, {f.A, f.chi, f.R, f.B, f.V, f.Fr, f.E});
            }
        });
    }
    py::dict result;
    out.addTo(result);
    result["error"] = error;
    return result;
}

Unknown unknownNamed(const std::string& name)
{
    if (name == "Q") return Unknown::Discharge;
    if (name == "i") return Unknown::Slope;
    if (name == "n") return Unknown::Roughness;
    if (name == "F") return Unknown::SectionParameter;
    invalid("the unknown must be Q, i, n or F, not " + name);
}

py::dict solveFor(const std::string& unknown, const Codes& section, const Doubles& depth, const Doubles& Q,
                  const Doubles& n, const Doubles& F, const Doubles& i, const Doubles& m, const Doubles& theta0,
                  const Doubles& alpha, std::size_t count, const std::string& geometry, const std::string& units,
                  std::optional<double> g, const std::string& method, int threads)
{
    const Unknown what = unknownNamed(unknown);
    const Model model = modelFrom(geometry, units, g, method);
    const std::size_t limit = threadLimit(threads);
    // as on the command line: the exact sections' parameter is not sought
    if (what == Unknown::SectionParameter && model.geometry == Geometry::Exact)
        invalid("the unknown F is not solved for with geometry \"exact\"");
    const ChannelColumns in = columns(section, Q, n, F, i, m, theta0, alpha, count);
    const Column<double> h(depth, count, "depth");
    auto value = output<double>(count), hk = output<double>(count);
    auto error = output<std::int32_t>(count);
    double *valueOut = value.mutable_data(), *hkOut = hk.mutable_data();
    std::int32_t* errorOut = error.mutable_data();
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, limit, [&](std::size_t begin, std::size_t end) {
            CalcState s;
            for (std::size_t k = begin; k < end; ++k) {
                ErrorKind e = in.record(k, s);
                InverseResult r;
                if (e == ErrorKind::None) {
                    applyModel(model, s);
                    r = solveForUnderModel(s, model, what, h[k]);
                    e = r.error;
                }
                errorOut[k] = static_cast<std::int32_t>(e);
                // the roughness as the caller gives it, not the engine's
                if (e == ErrorKind::None && what == Unknown::Roughness) r.value = typedRoughness(model, r.value);
                valueOut[k] = e == ErrorKind::None ? r.value : NaN;
                hkOut[k] = e == ErrorKind::None ? r.solved.hk : NaN;
            }
        });
    }
    py::dict result;
    result["value"] = value;
    result["hk"] = hk;
    result["error"] = error;
    return result;
}

py::dict ratingTable(int section, double n, double F, double i, double m, double theta0, double alpha, bool byDepth,
                     double from, double to, int steps, const std::string& geometry, const std::string& units,
                     std::optional<double> g, const std::string& method, int threads)
{
    const Model model = modelFrom(geometry, units, g, method);
    const std::size_t limit = threadLimit(threads);
    if (steps < 0 || steps > MAX_RATING_STEPS)
        invalid("steps must be 0 to " + std::to_string(MAX_RATING_STEPS) + ", not " + std::to_string(steps));
    CalcState s;
    selectSection(s, section);
    const std::vector<double> values = linearRange(from, to, steps);
    RatingColumns columns(values.size());
    if (alpha > 0) {
        s.alpha = alpha;
        s.n = n;
        s.F = F;
        s.i = i;
        s.m = m;
        s.theta0 = theta0;
        // Every row is computed on its own from its value of the range, so
        // that a row is the same whichever thread takes it; the rows go
        // straight into the arrays, whose first writing is then shared too.
        py::gil_scoped_release unlocked;
        parallelFor(values.size(), limit, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                columns.set(k, velmora::ratingTable(s, model, byDepth, values[k], values[k], 0).front());
        });
    } else {
        for (std::size_t k = 0; k < values.size(); ++k) {
            RatingRow r;
            (byDepth ? r.h0 : r.Q) = values[k];
            (byDepth ? r.Q : r.h0) = r.hk = r.V = r.Fr = NaN;
            r.error = ErrorKind::InvalidAlpha;
            columns.set(k, r);
        }
    }
    return columns.dict();
}

Language language(const std::string& lang)
{
    if (lang == "en") return Language::English;
    if (lang == "zh") return Language::Chinese;
    invalid("lang must be \"en\" or \"zh\", not \"" + lang + "\"");
}

// Every kind in the catalogue: its number and key.
std::vector<std::pair<int, std::string>> errorKinds()
{
    std::vector<std::pair<int, std::string>> kinds;
    for (ErrorKind k : velmora::errorKinds()) kinds.emplace_back(static_cast<int>(k), std::string(errorKey(k)));
    return kinds;
}

std::string errorMessage(int kind, const std::string& lang, const std::string& detail)
{
    const std::optional<ErrorKind> known = errorKindFromNumber(kind);
    if (!known) invalid("no error kind " + std::to_string(kind));
    return errorText(*known, language(lang), detail);
}

}  // namespace

RatingColumns::RatingColumns(std::size_t count)
    : values_({"Q", "h0", "hk", "V", "Fr"}, count), error_(output<std::int32_t>(count)), errorData_(error_.mutable_data())
{
}

void RatingColumns::set(std::size_t row, const RatingRow& r)
{
    values_.set(row, {r.Q, r.h0, r.hk, r.V, r.Fr});
    errorData_[row] = static_cast<std::int32_t>(r.error);
}

py::dict RatingColumns::dict() const
{
    py::dict result;
    values_.addTo(result);
    result["error"] = error_;
    return result;
}

py::dict ratingArrays(const std::vector<RatingRow>& rows)
{
    RatingColumns columns(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) columns.set(k, rows[k]);
    return columns.dict();
}

py::object TextObjects::operator()(const std::string& text)
{
    auto [at, fresh] = made_.try_emplace(text);
    if (fresh) at->second = py::str(text);
    return at->second;
}

}  // namespace velmora::python

PYBIND11_MODULE(_core, mod)
{
    using namespace velmora::python;
    mod.doc() = "The compiled loops of velmora; use the velmora package, not this module.";
    // An exception the module does not expect is a fault of its own: a
    // ValueError with the catalogue's text, which asks for a report, and
    // never the internal text of the library that threw it. Python's own
    // errors and the module's ValueErrors pass on as they are.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) std::rethrow_exception(thrown);
        } catch (const py::builtin_exception&) {
            throw;
        } catch (const py::error_already_set&) {
            throw;
        } catch (...) {
            const std::string text = velmora::errorText(velmora::ErrorKind::InternalFault, velmora::Language::English);
            PyErr_SetString(PyExc_ValueError, text.c_str());
        }
    });
    // For the tests of that: a library's exception thrown on count / 4096
    // threads at most, as the loops run.
    mod.def("_internal_fault_for_test", [](std::size_t count) {
        py::gil_scoped_release unlocked;
        parallelFor(count, [](std::size_t, std::size_t) {
            throw std::domain_error("Error in function boost::math::tools::toms748_solve<double>");
        });
    });
    mod.def("depths", &depths);
    mod.def("describe_flow", &describeFlows);
    mod.def("solve_for", &solveFor);
    mod.def("rating_table", &ratingTable);
    mod.def("error_kinds", &errorKinds);
    mod.def("error_message", &errorMessage);
    mod.def("section_code", [](const std::string& text) { return velmora::io::sectionCode(text); });
    mod.def("is_blank", [](const std::string& text) { return velmora::isBlankText(text); });
    mod.attr("SECTION_NAMES") = [] {
        py::list names;
        for (std::string_view n : velmora::io::SECTION_NAMES) names.append(std::string(n));
        return names;
    }();
    mod.attr("__version__") = std::string(velmora::VERSION);
    mod.attr("MAX_RATING_STEPS") = velmora::MAX_RATING_STEPS;
    mod.attr("GRAVITY") = velmora::GRAVITY;
    mod.attr("DEFAULT_ALPHA") = velmora::DEFAULT_ALPHA;
    mod.attr("US_GRAVITY") = velmora::US_UNITS.gravity;
    mod.attr("US_MANNING") = velmora::US_UNITS.manning;
    // the model's units key and g, for the callers that take no other option
    mod.def("model", [](const std::string& geometry, const std::string& units, std::optional<double> g) {
        const velmora::Model m = modelFrom(geometry, units, g);
        return std::make_pair(std::string(m.units->key), m.g);
    });
    defineSurveyed(mod);
    defineProfile(mod);
    defineReach(mod);
    defineUnsteady(mod);
    defineCulvert(mod);
    defineStructures(mod);
}
