#include "channel_model.h"

#include <cmath>

#include "exact_sections.h"
#include "section_limits.h"
#include "section_case.h"
#include "solver.h"

namespace velmora {
namespace {

std::unique_ptr<Section> exactGeometry(const CalcState& s)
{
    return exactSection(s);
}

}  // namespace

bool isDefaultModel(const Model& m)
{
    return m.geometry == Geometry::Classic && m.units->system == UnitSystem::SI && m.g == GRAVITY;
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
    if (effectiveGeometry(model, s) == Geometry::Classic) return mmx(s);
    std::shared_ptr<const Section> section = exactSection(s);
    const ErrorKind e = solveOnSection(s, *section);
    if (e == ErrorKind::None && geometry) *geometry = std::move(section);
    return e;
}

InverseResult solveForUnderModel(const CalcState& s, const Model& model, Unknown what, double depth)
{
    return effectiveGeometry(model, s) == Geometry::Classic ? solveForNormalDepth(s, what, depth)
                                                            : solveForNormalDepth(s, exactGeometry, what, depth);
}

std::vector<RatingRow> ratingTable(const CalcState& read, const Model& model, bool byDepth, double from, double to,
                                   int steps)
{
    CalcState s = read;
    applyModel(model, s);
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
