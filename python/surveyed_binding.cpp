// velmora.SurveyedSection: a section given by surveyed points, solved by the
// generic searches (every critical and normal depth), as the command line's
// --section surveyed does.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/channel/all_depths.h"
#include "engine/calc_state.h"
#include "python/binding.h"
#include "io/failure.h"
#include "io/points_file.h"
#include "io/surveyed_input.h"
#include "analysis/sections/section_solver.h"
#include "python/surveyed_binding.h"

namespace velmora::python {
namespace {

using Banks = std::optional<std::pair<double, double>>;

// The points and options checked as the command line checks a points file,
// --n, --banks, --alpha, --units and --g; lines[k] names point k in
// messages.
Surveyed build(io::PointsFile points, std::optional<double> n, const Banks& banks, std::optional<double> alpha,
               const std::string& units, std::optional<double> g)
{
    Surveyed out;
    out.recipe = {points, n, banks, alpha, units, g};
    const Model model = modelFrom("classic", units, g);
    out.g = model.g;
    if (alpha) {
        if (!(*alpha > 0) || !std::isfinite(*alpha)) refuse(ErrorKind::InvalidAlpha, numberText(*alpha));
        out.alpha = *alpha;
        out.alphaGiven = true;
    }
    try {
        out.ground = io::surveyedGround(std::move(points), n, false, *model.units);
        if (banks)
            io::divideAtBanks(out.ground, {banks->first, banks->second},
                              numberText(banks->first) + "," + numberText(banks->second));
    } catch (const io::Failure& f) {
        refuse(f.kind(), f.detail());
    }
    out.section = io::sectionOf(out.ground, !out.alphaGiven);
    return out;
}

// From an (N, 2) or (N, 3) array: station, elevation and n per row; row k
// is "line" k + 1 in messages.
Surveyed fromArray(const Doubles& rows, std::optional<double> n, const Banks& banks, std::optional<double> alpha,
                   const std::string& units, std::optional<double> g)
{
    if (rows.ndim() != 2 || (rows.shape(1) != 2 && rows.shape(1) != 3))
        invalid("points must be an (N, 2) array of station, elevation or (N, 3) with n, not shape " +
                std::string(py::str(py::tuple(py::cast(std::vector<py::ssize_t>(rows.shape(), rows.shape() + rows.ndim()))))));
    const std::size_t count = static_cast<std::size_t>(rows.shape(0)), width = static_cast<std::size_t>(rows.shape(1));
    if (count > MAX_SURVEY_POINTS) refuse(ErrorKind::SurveyTooManyPoints, std::to_string(MAX_SURVEY_POINTS + 1));
    io::PointsFile points;
    points.points.resize(count);
    points.lines.resize(count);
    points.hasN = width == 3;
    const double* d = rows.data();
    for (std::size_t k = 0; k < count; ++k) {
        points.points[k] = {d[k * width], d[k * width + 1], width == 3 ? d[k * width + 2] : NaN};
        points.lines[k] = k + 1;
    }
    return build(std::move(points), n, banks, alpha, units, g);
}

Surveyed fromFile(const std::string& path, std::optional<double> n, const Banks& banks, std::optional<double> alpha,
                  const std::string& units, std::optional<double> g)
{
    io::PointsFile file;
    try {
        file = io::readPointsFile(path);
    } catch (const io::Failure& f) {
        refuse(f.kind(), f.detail());
    }
    return build(std::move(file), n, banks, alpha, units, g);
}

SectionCase caseOf(const Surveyed& s, double Q, double i, std::optional<double> g)
{
    SectionCase c;
    c.Q = Q;
    c.i = i;
    c.g = surveyedGravity(s, g);
    c.alpha = s.alpha;
    return c;
}

py::array_t<double> array(const std::vector<double>& v)
{
    return py::array_t<double>(static_cast<py::ssize_t>(v.size()), v.data());
}

// A solution's depths as solve() gives them.
py::dict solutionDict(const SectionSolution& x)
{
    std::vector<double> depth, E, alpha;
    for (const EnergyMinimum& m : x.criticals) {
        depth.push_back(m.depth);
        E.push_back(m.E);
        alpha.push_back(m.alpha);
    }
    // critical depths are kept where only the normal depth failed
    const bool critical = !x.criticals.empty();
    py::dict r;
    r["critical_depths"] = array(depth);
    r["critical_energies"] = array(E);
    r["critical_alphas"] = array(alpha);
    r["critical_slopes"] = array(x.slopes);
    r["least_energy"] = critical ? py::int_(x.critical) : py::object(py::none());
    r["hk"] = critical ? x.hk() : NaN;
    r["ik"] = critical ? x.ik : NaN;
    r["normal_depths"] = array(x.normals);
    r["h0"] = x.ok() && x.hasNormal() ? x.h0() : NaN;
    r["error"] = static_cast<int>(x.error);
    return r;
}

py::dict solve(const Surveyed& s, double Q, double i, std::optional<double> g)
{
    const SectionCase c = caseOf(s, Q, i, g);
    SectionSolution x;
    {
        py::gil_scoped_release unlocked;
        x = solveSection(*s.section, c);
    }
    return solutionDict(x);
}

// As the command line's --solve-for: Q, i or n (n only for a section of one
// roughness); the unknown's own argument is ignored.
py::dict solveFor(const Surveyed& s, const std::string& unknown, double depth, double Q, double i,
                  std::optional<double> g)
{
    Unknown what = Unknown::Discharge;
    if (unknown == "i") what = Unknown::Slope;
    else if (unknown == "n") what = Unknown::Roughness;
    else if (unknown == "F") refuse(ErrorKind::SurveyOptionNotApplicable, "unknown=\"F\"");
    else if (unknown != "Q") invalid("the unknown must be Q, i or n, not " + unknown);
    if (what == Unknown::Roughness && !s.ground.uniformN) refuse(ErrorKind::SurveyRoughnessNotUniform);
    const SectionCase c = caseOf(s, Q, i, g);
    io::SurveyedInverse inv;
    {
        py::gil_scoped_release unlocked;
        inv = io::solveSurveyedFor(s.ground, !s.alphaGiven, what, depth, c);
    }
    const bool ok = inv.error == ErrorKind::None;
    if (!ok) {
        inv.solution = {};
        inv.solution.error = inv.error;
    }
    py::dict r = solutionDict(inv.solution);
    r["value"] = ok ? inv.value : NaN;
    return r;
}

py::dict normals(const Surveyed& s, double Q, double i)
{
    const SectionCase c = caseOf(s, Q, i, std::nullopt);
    ErrorKind error = checkSectionCase(c);
    std::vector<double> depths;
    if (error == ErrorKind::None && !(i > 0)) error = ErrorKind::FlatOrAdverseSlope;
    if (error == ErrorKind::None) {
        py::gil_scoped_release unlocked;
        depths = normalDepths(*s.section, Q, i);
        if (depths.empty()) error = ErrorKind::NoPhysicalSolution;
    }
    py::dict r;
    r["normal_depths"] = array(depths);
    r["h0"] = depths.empty() ? NaN : depths.front();
    r["error"] = static_cast<int>(error);
    return r;
}

py::dict elements(const Surveyed& s, const Doubles& depth, std::size_t count, int threads)
{
    const std::size_t limit = threadLimit(threads);
    const Column<double> h(depth, count, "depth");
    NamedArrays<8> out({"A", "chi", "B", "R", "K", "alpha", "centroid_depth", "level"}, count);
    const SurveyedSection& section = *s.section;
    {
        py::gil_scoped_release unlocked;
        parallelFor(count, limit, [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k) {
                const double d = h[k];
                if (!(d > 0) || !std::isfinite(d)) {
                    out.setNone(k);
                    continue;
                }
                const EnergyElements e = section.energyAt(d, s.alpha);
                out.set(k, {e.e.A, e.e.chi, e.e.B, e.e.A / e.e.chi, e.e.K, e.alpha, section.centroidDepth(d),
                            section.datum() + d});
            }
        });
    }
    py::dict r;
    out.addTo(r);
    return r;
}

py::dict rating(const Surveyed& s, double i, std::optional<double> g, bool byDepth, double from, double to, int steps)
{
    if (steps < 0 || steps > MAX_RATING_STEPS)
        invalid("steps must be 0 to " + std::to_string(MAX_RATING_STEPS) + ", not " + std::to_string(steps));
    const SectionCase c = caseOf(s, 0, i, g);
    std::vector<RatingRow> rows;
    {
        py::gil_scoped_release unlocked;
        rows = byDepth ? sectionRatingByDepth(*s.section, c, from, to, steps)
                       : sectionRatingByDischarge(*s.section, c, from, to, steps);
    }
    return ratingArrays(rows);
}

py::array_t<double> pointsOf(const Surveyed& s)
{
    const std::vector<SurveyPoint>& p = s.section->points();
    py::array_t<double> a({static_cast<py::ssize_t>(p.size()), py::ssize_t{3}});
    for (std::size_t k = 0; k < p.size(); ++k) {
        a.mutable_at(k, 0) = p[k].station;
        a.mutable_at(k, 1) = p[k].elevation;
        a.mutable_at(k, 2) = k + 1 < p.size() ? p[k].n : NaN;
    }
    return a;
}

// The recipe as a tuple of Python values: the points as an (N, 3) array of
// station, elevation and n (NaN where none was given), their lines, whether
// n was a column, then the options.
py::object stateOf(const Surveyed& s)
{
    const SurveyedRecipe& r = s.recipe;
    py::array_t<double> rows({static_cast<py::ssize_t>(r.points.points.size()), py::ssize_t{3}});
    for (std::size_t k = 0; k < r.points.points.size(); ++k) {
        const SurveyPoint& p = r.points.points[k];
        rows.mutable_at(k, 0) = p.station;
        rows.mutable_at(k, 1) = p.elevation;
        rows.mutable_at(k, 2) = p.n;
    }
    return pickledState(py::make_tuple(rows, r.points.lines, r.points.hasN, r.n, r.banks, r.alpha, r.units, r.g));
}

constexpr const char* SURVEYED = "surveyed section";

Surveyed fromState(const py::object& pickled)
{
    const py::tuple state = stateItems(pickled, 8, SURVEYED);
    const auto rows = state[0].cast<Doubles>();
    io::PointsFile points;
    points.lines = state[1].cast<std::vector<std::size_t>>();
    points.hasN = state[2].cast<bool>();
    if (rows.ndim() != 2 || rows.shape(1) != 3 || static_cast<std::size_t>(rows.shape(0)) != points.lines.size())
        invalid(std::string("this is not the pickled state of a ") + SURVEYED);
    for (std::size_t k = 0; k < points.lines.size(); ++k)
        points.points.push_back({rows.at(k, 0), rows.at(k, 1), rows.at(k, 2)});
    return build(std::move(points), state[3].cast<std::optional<double>>(), state[4].cast<Banks>(),
                 state[5].cast<std::optional<double>>(), state[6].cast<std::string>(),
                 state[7].cast<std::optional<double>>());
}

}  // namespace

double surveyedGravity(const Surveyed& s, std::optional<double> g)
{
    if (!g) return s.g;
    if (!(*g > 0) || !std::isfinite(*g)) refuse(ErrorKind::InvalidGravity, numberText(*g));
    return *g;
}

void defineSurveyed(py::module_& mod)
{
    py::class_<Surveyed>(mod, "Surveyed")
        .def_property_readonly("datum", [](const Surveyed& s) { return s.section->datum(); })
        .def_property_readonly("points", &pointsOf)
        .def_property_readonly("parts",
                               [](const Surveyed& s) {
                                   std::vector<std::tuple<double, double, double>> parts;
                                   for (const SurveyedSection::Part& p : s.section->parts())
                                       parts.emplace_back(p.from, p.to, p.n);
                                   return parts;
                               })
        .def_property_readonly("derives_alpha", [](const Surveyed& s) { return s.section->derivesAlpha(); })
        .def_property_readonly("alpha", [](const Surveyed& s) { return s.alpha; })
        .def_property_readonly("units", [](const Surveyed& s) { return std::string(s.section->units().key); })
        .def_property_readonly("g", [](const Surveyed& s) { return s.g; })
        .def("left_wall_wet", [](const Surveyed& s, double h) { return s.section->leftWallWet(h); })
        .def("right_wall_wet", [](const Surveyed& s, double h) { return s.section->rightWallWet(h); })
        .def("solve", &solve)
        .def("solve_for", &solveFor)
        .def("normal_depths", &normals)
        .def("elements", &elements, py::arg("depth"), py::arg("count"), py::arg("threads") = 0)
        .def("rating_table", &rating)
        .def(py::pickle(&stateOf, &fromState));
    mod.def("surveyed_from_array", &fromArray);
    mod.def("surveyed_from_file", &fromFile);
}

}  // namespace velmora::python
