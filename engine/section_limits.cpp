#include "engine/section_limits.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <boost/math/tools/minima.hpp>

#include "engine/sections.h"

namespace velmora {

double parabolaSeriesLimit(double F)
{
    return PARABOLA_SERIES_FH / F;
}

double parabolaSeriesZero(double F)
{
    const double u = (2.0 / 3.0 + std::sqrt(4.0 / 9.0 + 1.6)) / 0.8;
    return u / F;
}

double circleCapacityDepth(double radius)
{
    // Conveyance scales with the radius, so the fraction of the radius is
    // found once, for a unit circle.
    static const double fraction = [] {
        CalcState unit;
        selectSection(unit, static_cast<double>(SectionKind::Circle));
        unit.F = 1;
        unit.n = 1;
        const auto negConveyance = [&](double h) {
            unit.h = h;
            mx1(unit);
            const double k = -(unit.A * unit.C) * std::sqrt(unit.R);
            return std::isfinite(k) ? k : std::numeric_limits<double>::infinity();
        };
        std::uintmax_t maxIter = 200;
        return boost::math::tools::brent_find_minima(negConveyance, 1.0, 2.0 - 1e-9, 50, maxIter).first;
    }();
    return fraction * radius;
}

double depthLimit(const CalcState& s)
{
    switch (sectionKindOf(s)) {
    case SectionKind::Circle: return 2 * s.F;
    case SectionKind::Parabola: return parabolaSeriesLimit(s.F);
    default: return std::numeric_limits<double>::infinity();
    }
}

double formulaLimit(const CalcState& s)
{
    switch (sectionKindOf(s)) {
    case SectionKind::Circle: return 2 * s.F;
    case SectionKind::Parabola: return parabolaSeriesZero(s.F);
    default: return std::numeric_limits<double>::infinity();
    }
}

ErrorKind dimensionProblem(const CalcState& s)
{
    const SectionKind kind = sectionKindOf(s);
    if (kind != SectionKind::Triangle) {
        // a trapezoid without a bottom is a triangle, which is fine
        if (s.F < 0) return ErrorKind::NegativeSectionParameter;
        if (s.F == 0 && !(kind == SectionKind::Trapezoid && s.m > 0)) return ErrorKind::MissingSectionParameter;
    }
    if (kind == SectionKind::Trapezoid || kind == SectionKind::Triangle) {
        if (s.m < 0) return ErrorKind::NegativeSideSlope;
        if (kind == SectionKind::Triangle && s.m == 0) return ErrorKind::MissingSideSlope;
    }
    if (kind == SectionKind::UShape) {
        if (s.theta0 == 0) return ErrorKind::MissingArcAngle;
        if (s.theta0 < 0 || s.theta0 > 360) return ErrorKind::ArcAngleOutOfRange;
    }
    return ErrorKind::None;
}

}  // namespace velmora
