// velmora.unsteady: a flood routed or a dam broken, from the unsteady-flow
// file's JSON, as the command line's `unsteady` computes it; the profiles
// come back as arrays of times x cells.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "python/binding.h"
#include "analysis/unsteady/unsteady.h"
#include "io/unsteady_file.h"

namespace velmora::python {
namespace {

py::array_t<double> array(const std::vector<double>& v)
{
    py::array_t<double> a(static_cast<py::ssize_t>(v.size()));
    std::copy(v.begin(), v.end(), a.mutable_data());
    return a;
}

// rows of equal length as one (rows x columns) array
template <class Get>
py::array_t<double> matrix(std::size_t rows, std::size_t cols, Get get)
{
    py::array_t<double> a({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(cols)});
    double* d = a.mutable_data();
    for (std::size_t r = 0; r < rows; ++r) {
        const std::vector<double>& row = get(r);
        std::copy(row.begin(), row.end(), d + r * cols);
    }
    return a;
}

std::optional<std::string> readPath(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream text;
    if (!f || !(text << f.rdbuf())) return std::nullopt;
    return text.str();
}

py::dict run(const std::string& text, const std::string& baseDir, const std::string& unitsKey)
{
    std::string key = unitsKey;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key != "si" && key != "us") invalid("units must be \"si\" or \"us\", not \"" + unitsKey + "\"");
    const Units& units = key == "us" ? US_UNITS : SI_UNITS;
    auto read = readUnsteadyJson(text, units, [&](const std::string& p) {
        std::filesystem::path path(p);
        if (path.is_relative() && !baseDir.empty()) path = std::filesystem::path(baseDir) / path;
        return readPath(path.string());
    });
    if (const auto* p = std::get_if<UnsteadyProblem>(&read)) throw py::value_error(p->message(Language::English));
    UnsteadyCase& c = std::get<UnsteadyCase>(read);
    UnsteadyResult r;
    {
        py::gil_scoped_release release;
        if (c.steadyQ) settleSteady(c.input, *c.steadyQ);
        r = runUnsteady(c.input);
    }
    const std::size_t nt = r.profiles.size(), nx = r.x.size();
    py::dict d;
    std::vector<double> times;
    for (const auto& p : r.profiles) times.push_back(p.t);
    d["t"] = array(times);
    d["x"] = array(r.x);
    d["bed"] = array(r.bed);
    d["h"] = matrix(nt, nx, [&](std::size_t k) -> const std::vector<double>& { return r.profiles[k].h; });
    d["level"] = matrix(nt, nx, [&](std::size_t k) -> const std::vector<double>& { return r.profiles[k].level; });
    d["Q"] = matrix(nt, nx, [&](std::size_t k) -> const std::vector<double>& { return r.profiles[k].Q; });
    py::list stations;
    for (const UnsteadyStation& s : r.stations) {
        py::dict sd;
        sd["x"] = s.x;
        sd["t"] = array(s.t);
        sd["h"] = array(s.h);
        sd["level"] = array(s.level);
        sd["Q"] = array(s.Q);
        stations.append(sd);
    }
    d["stations"] = stations;
    py::dict env;
    env["x"] = array(r.x);
    env["level"] = array(r.maxLevel);
    env["Q"] = array(r.maxQ);
    env["t_level"] = array(r.tMaxLevel);
    env["t_arrival"] = array(r.tArrival);
    d["max"] = env;
    py::dict vol;
    vol["initial"] = r.volume.initial;
    vol["inflow"] = r.volume.inflow;
    vol["outflow"] = r.volume.outflow;
    vol["final"] = r.volume.final;
    vol["error"] = r.volume.error();
    d["volume"] = vol;
    d["steps"] = r.steps;
    if (c.damBreak && c.width > 0 && c.damDepthDown == 0)
        d["ritter_peak_Q"] = ritterPeakDischarge(c.input.g, c.width, c.damDepthUp);
    return d;
}

}  // namespace

void defineUnsteady(py::module_& mod)
{
    mod.def("unsteady_run", &run, py::arg("text"), py::arg("base_dir"), py::arg("units"));
}

}  // namespace velmora::python
