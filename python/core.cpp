// The compiled half of the Python module: loops over flat arrays of channels,
// run without the interpreter lock and split over threads when large. The
// Python half (velmora/__init__.py) turns the caller's arguments into these
// flat arrays and gives the results their shape.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calc_case.h"
#include "calc_state.h"
#include "errors.h"
#include "flow.h"
#include "inverse.h"
#include "rating.h"
#include "solver.h"
#include "text_number.h"

namespace py = pybind11;

namespace velmora::python {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Codes = py::array_t<std::int32_t, py::array::c_style | py::array::forcecast>;

[[noreturn]] void invalid(const std::string& detail)
{
    throw py::value_error(errorText(ErrorKind::InvalidArgument, Language::English, detail));
}

// One argument over the channels: a single value for all, or one each.
template <typename T>
class Column {
public:
    Column(const py::array_t<T, py::array::c_style | py::array::forcecast>& a, std::size_t count, const char* name)
        : data_(a.data()), single_(a.size() == 1)
    {
        if (!single_ && static_cast<std::size_t>(a.size()) != count)
            invalid(std::string(name) + " has " + std::to_string(a.size()) + " values for " + std::to_string(count) +
                    " channels");
    }
    T operator[](std::size_t k) const { return single_ ? data_[0] : data_[k]; }

private:
    const T* data_;
    bool single_;
};

// Runs body(begin, end) over [0, count) on up to one thread per core, the
// calling one among them; small counts stay on the calling thread.
template <typename Body>
void parallelFor(std::size_t count, Body body)
{
    constexpr std::size_t MIN_PER_THREAD = 4096;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::clamp<std::size_t>(count / MIN_PER_THREAD, 1, cores);
    std::vector<std::exception_ptr> errors(threads);
    const auto run = [&](std::size_t t) {
        try {
            body(count * t / threads, count * (t + 1) / threads);
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run, t);
    run(0);
    for (std::thread& h : helpers) h.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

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

template <typename T>
py::array_t<T> output(std::size_t count)
{
    return py::array_t<T>(static_cast<py::ssize_t>(count));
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
                const Doubles& m, const Doubles& theta0, const Doubles& alpha, std::size_t count, bool texts)
{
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
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, [&](std::size_t begin, std::size_t end) {
            CalcState s;
            for (std::size_t k = begin; k < end; ++k) {
                ErrorKind e = in.record(k, s);
                if (e == ErrorKind::None) e = mmx(s);
                errorOut[k] = static_cast<std::int32_t>(e);
                if (e != ErrorKind::None) {
                    hkOut[k] = ikOut[k] = h0Out[k] = NaN;
                    continue;
                }
                hkOut[k] = s.hk;
                ikOut[k] = s.ik;
                h0Out[k] = s.h0 == NORMAL_DEPTH_NONE ? NaN : s.h0;
                if (texts) {
                    hkText[k] = formatResult(s.hk);
                    ikText[k] = formatResult(s.ik);
                    h0Text[k] = formatResult(s.h0);
                }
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
                       const Doubles& m, const Doubles& theta0, const Doubles& alpha, std::size_t count)
{
    Doubles zero(1);
    zero.mutable_data()[0] = 0;  // n and i play no part in the flow at a given depth
    const ChannelColumns in = columns(section, Q, zero, F, zero, m, theta0, alpha, count);
    const Column<double> h(depth, count, "depth");
    static constexpr const char* names[] = {"A", "chi", "R", "B", "V", "Fr", "E"};
    std::vector<py::array_t<double>> fields;
    std::vector<double*> out;
    for (std::size_t f = 0; f < std::size(names); ++f) {
        fields.push_back(output<double>(count));
        out.push_back(fields.back().mutable_data());
    }
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, [&](std::size_t begin, std::size_t end) {
            CalcState s;
            for (std::size_t k = begin; k < end; ++k) {
                if (in.record(k, s) != ErrorKind::None) {
                    for (double* o : out) o[k] = NaN;
                    continue;
                }
                const FlowState f = describeFlow(s, h[k]);
                const double values[] = {f.A, f.chi, f.R, f.B, f.V, f.Fr, f.E};
                for (std::size_t v = 0; v < std::size(values); ++v) out[v][k] = values[v];
            }
        });
    }
    py::dict result;
    for (std::size_t f = 0; f < std::size(names); ++f) result[names[f]] = fields[f];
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
                  const Doubles& alpha, std::size_t count)
{
    const Unknown what = unknownNamed(unknown);
    const ChannelColumns in = columns(section, Q, n, F, i, m, theta0, alpha, count);
    const Column<double> h(depth, count, "depth");
    auto value = output<double>(count), hk = output<double>(count);
    auto error = output<std::int32_t>(count);
    double *valueOut = value.mutable_data(), *hkOut = hk.mutable_data();
    std::int32_t* errorOut = error.mutable_data();
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, [&](std::size_t begin, std::size_t end) {
            CalcState s;
            for (std::size_t k = begin; k < end; ++k) {
                ErrorKind e = in.record(k, s);
                InverseResult r;
                if (e == ErrorKind::None) {
                    r = solveForNormalDepth(s, what, h[k]);
                    e = r.error;
                }
                errorOut[k] = static_cast<std::int32_t>(e);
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
                     double from, double to, int steps)
{
    if (steps < 0 || steps > MAX_RATING_STEPS)
        invalid("steps must be 0 to " + std::to_string(MAX_RATING_STEPS) + ", not " + std::to_string(steps));
    std::vector<RatingRow> rows;
    CalcState s;
    selectSection(s, section);
    if (alpha > 0) {
        s.alpha = alpha;
        s.n = n;
        s.F = F;
        s.i = i;
        s.m = m;
        s.theta0 = theta0;
        py::gil_scoped_release unlocked;
        rows = byDepth ? ratingByDepth(s, from, to, steps) : ratingByDischarge(s, from, to, steps);
    } else {
        for (double x : linearRange(from, to, steps)) {
            RatingRow r;
            (byDepth ? r.h0 : r.Q) = x;
            (byDepth ? r.Q : r.h0) = r.hk = r.V = r.Fr = NaN;
            r.error = ErrorKind::InvalidAlpha;
            rows.push_back(r);
        }
    }
    const std::size_t count = rows.size();
    auto Qs = output<double>(count), h0 = output<double>(count), hk = output<double>(count),
         V = output<double>(count), Fr = output<double>(count);
    auto error = output<std::int32_t>(count);
    for (std::size_t k = 0; k < count; ++k) {
        const RatingRow& r = rows[k];
        Qs.mutable_at(k) = r.Q;
        h0.mutable_at(k) = r.h0;
        hk.mutable_at(k) = r.hk;
        V.mutable_at(k) = r.V;
        Fr.mutable_at(k) = r.Fr;
        error.mutable_at(k) = static_cast<std::int32_t>(r.error);
    }
    py::dict result;
    result["Q"] = Qs;
    result["h0"] = h0;
    result["hk"] = hk;
    result["V"] = V;
    result["Fr"] = Fr;
    result["error"] = error;
    return result;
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
    for (int k = 0; k <= static_cast<int>(ErrorKind::InvalidArgument); ++k)
        kinds.emplace_back(k, std::string(errorKey(static_cast<ErrorKind>(k))));
    return kinds;
}

std::string errorMessage(int kind, const std::string& lang, const std::string& detail)
{
    if (kind < 0 || kind > static_cast<int>(ErrorKind::InvalidArgument))
        invalid("no error kind " + std::to_string(kind));
    return errorText(static_cast<ErrorKind>(kind), language(lang), detail);
}

}  // namespace
}  // namespace velmora::python

PYBIND11_MODULE(_core, mod)
{
    using namespace velmora::python;
    mod.doc() = "The compiled loops of velmora; use the velmora package, not this module.";
    mod.def("depths", &depths);
    mod.def("describe_flow", &describeFlows);
    mod.def("solve_for", &solveFor);
    mod.def("rating_table", &ratingTable);
    mod.def("error_kinds", &errorKinds);
    mod.def("error_message", &errorMessage);
    mod.def("section_code", [](const std::string& text) { return velmora::cli::sectionCode(text); });
    mod.attr("SECTION_NAMES") = [] {
        py::list names;
        for (std::string_view n : velmora::cli::SECTION_NAMES) names.append(std::string(n));
        return names;
    }();
    mod.attr("MAX_RATING_STEPS") = velmora::MAX_RATING_STEPS;
    mod.attr("GRAVITY") = velmora::GRAVITY;
    mod.attr("DEFAULT_ALPHA") = velmora::DEFAULT_ALPHA;
}
