#include "analysis/channel/channel_model.h"

#include <cmath>
#include <limits>

#include "analysis/channel/converged.h"
#include "analysis/sections/exact_sections.h"
#include "engine/section_limits.h"
#include "analysis/sections/section_case.h"
#include "engine/solver.h"

namespace velmora {
namespace {

std::unique_ptr<Section> exactGeometry(const CalcState& s)
{
    return exactSection(s);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A rating table's rows with converged depths, each row's flow taken on the
// geometry the model solves on. `solve` gives the row's record solved, or
// the error that keeps it from one.
template <class Solve>
std::vector<RatingRow> convergedRows(const Model& model, const std::vector<double>& values, bool byDepth, Solve solve)
{
    std::vector<RatingRow> rows;
    for (double x : values) {
        CalcState c;
        RatingRow row{byDepth ? NaN : x, byDepth ? x : NaN, NaN, NaN, NaN, solve(x, c)};
        if (row.ok()) {
            row.hk = c.hk;
            if (c.i > 0) {
                if (byDepth) row.Q = c.Q;
                row.h0 = byDepth ? x : c.h0;
                const FlowState f = flowUnderModel(c, model, row.h0);
                row.V = f.V;
                row.Fr = f.Fr;
            } else {
                row.error = ErrorKind::FlatOrAdverseSlope;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<RatingRow> convergedRatingTable(const CalcState& s, const Model& model, bool byDepth, double from,
                                            double to, int steps)
{
    const Geometry geometry = effectiveGeometry(model, s);
    const std::vector<double> values = linearRange(from, to, steps);
    if (byDepth)
        return convergedRows(model, values, true, [&](double depth, CalcState& c) {
            const InverseResult r = solveForNormalDepthConverged(s, geometry, Unknown::Discharge, depth);
            c = r.solved;
            return r.error;
        });
    return convergedRows(model, values, false, [&](double Q, CalcState& c) {
        c = s;
        c.Q = Q;
        return solveConverged(c, geometry);
    });
}

}  // namespace

bool isDefaultModel(const Model& m)
{
    return m.geometry == Geometry::Classic && m.method == Method::Classic && m.units->system == UnitSystem::SI &&
           m.g == GRAVITY;
}

void applyModel(const Model& model, CalcState& s)
{
    s.g = model.g;
    s.n = s.n / model.units->manning;
}

double typedRoughness(const Model& model, double engineN)
{
    return engineN * model.units->manning;
}

Geometry effectiveGeometry(const Model& model, const CalcState& s)
{
    if (model.geometry == Geometry::Exact && classicIsExact(s)) return Geometry::Classic;
    return model.geometry;
}

ErrorKind solveUnderModel(CalcState& s, const Model& model, std::shared_ptr<const Section>* geometry)
{
    if (geometry) geometry->reset();
    if (model.method == Method::Converged) {
        const Geometry on = effectiveGeometry(model, s);
        const ErrorKind e = solveConverged(s, on);
        if (e == ErrorKind::None && geometry && on == Geometry::Exact) *geometry = exactSection(s);
        return e;
    }
    if (effectiveGeometry(model, s) == Geometry::Classic) return mmx(s);
    std::shared_ptr<const Section> section = exactSection(s);
    const ErrorKind e = solveOnSection(s, *section);
    if (e == ErrorKind::None && geometry) *geometry = std::move(section);
    return e;
}

InverseResult solveForUnderModel(const CalcState& s, const Model& model, Unknown what, double depth)
{
    if (model.method == Method::Converged)
        return solveForNormalDepthConverged(s, effectiveGeometry(model, s), what, depth);
    return effectiveGeometry(model, s) == Geometry::Classic ? solveForNormalDepth(s, what, depth)
                                                            : solveForNormalDepth(s, exactGeometry, what, depth);
}

std::vector<RatingRow> ratingTable(const CalcState& read, const Model& model, bool byDepth, double from, double to,
                                   int steps)
{
    CalcState s = read;
    applyModel(model, s);
    if (model.method == Method::Converged) return convergedRatingTable(s, model, byDepth, from, to, steps);
    if (effectiveGeometry(model, s) == Geometry::Exact)
        return byDepth ? ratingByDepth(s, exactGeometry, from, to, steps)
                       : ratingByDischarge(s, exactGeometry, from, to, steps);
    return byDepth ? ratingByDepth(s, from, to, steps) : ratingByDischarge(s, from, to, steps);
}

FlowState flowUnderModel(const CalcState& s, const Model& model, double depth)
{
    if (effectiveGeometry(model, s) == Geometry::Classic) return describeFlow(s, depth);
    return describeFlow(*exactSection(s), s, depth);
}

ErrorKind flowProblem(const CalcState& s, const Model& model, double depth)
{
    for (double x : {s.Q, s.F, s.m, s.theta0, depth})
        if (!std::isfinite(x)) return ErrorKind::NumberTooLarge;
    if (s.Q < 0) return ErrorKind::NegativeDischarge;
    if (const ErrorKind e = dimensionProblem(s); e != ErrorKind::None) return e;
    if (!(depth > 0)) return ErrorKind::DepthNotPositive;
    // the exact parabola has no series to run out of
    const bool exactParabola =
        sectionKindOf(s) == SectionKind::Parabola && effectiveGeometry(model, s) == Geometry::Exact;
    if (!exactParabola && depth > depthLimit(s)) return ErrorKind::DepthAboveSection;
    return ErrorKind::None;
}

}  // namespace velmora
