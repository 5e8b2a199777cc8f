#include "analysis/sections/classic_section.h"

#include <cmath>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "analysis/core/math_policy.h"
#include "engine/section_limits.h"
#include "engine/sections.h"

namespace velmora {
namespace {

// A circular segment at the bottom less deep than this fraction of the
// radius is integrated in the square root of its depth.
constexpr double THIN_SEGMENT = 0.05;

}  // namespace

ClassicSection::ClassicSection(const CalcState& record) : record_(record) {}

SectionElements ClassicSection::at(double h) const
{
    CalcState s = record_;
    s.h = h;
    mx1(s);
    SectionElements e;
    e.A = s.A;
    e.chi = s.chi;
    e.B = s.B;
    e.dB = s.dB;
    e.K = (s.A * s.C) * std::sqrt(s.R);
    return e;
}

double ClassicSection::centroidDepth(double h) const
{
    // A ybar, the first moment about the surface is the integral of the area below
    // each level: A ybar = integral over y from 0 to h of (h - y) B(y) dy =
    // integral of A(y) dy. Closed forms where they are short; otherwise
    // Gauss-Kronrod on the routine's own area, split where the shape changes.
    const double F = record_.F, m = record_.m;
    switch (sectionKindOf(record_)) {
    case SectionKind::Rectangle: return h / 2;
    case SectionKind::Trapezoid: return h * (F / 2 + m * h / 3) / (F + m * h);
    case SectionKind::Triangle: return h / 3;
    default: break;
    }
    const auto area = [this](double y) {
        CalcState s = record_;
        s.h = y;
        mx1(s);
        return s.A;
    };
    using Quad = boost::math::quadrature::gauss_kronrod<double, 21, NoThrowPolicy>;
    // From the bottom of a circle or a U section's arc the area grows as
    // y^(3/2): a thin segment (a shallow supercritical depth, the arc of a
    // small central angle) would be refined to the depth limit, thousands of
    // calls for each depth. In t = sqrt(y) it is smooth and converges at once.
    const SectionKind kind = sectionKindOf(record_);
    const bool arcAtBottom = kind == SectionKind::Circle || kind == SectionKind::UShape;
    const auto integral = [&](double from, double to) {
        if (arcAtBottom && from == 0 && to < THIN_SEGMENT * record_.F)
            return Quad::integrate([&](double t) { return 2 * t * area(t * t); }, 0.0, std::sqrt(to), 4, 1e-12);
        return Quad::integrate(area, from, to, 8, 1e-12);
    };
    double lo = 0, total = 0;
    for (double b : breakDepths()) {
        if (b <= lo || b >= h) continue;
        total += integral(lo, b);
        lo = b;
    }
    total += integral(lo, h);
    return total / area(h);
}

double ClassicSection::maxDepth() const
{
    return depthLimit(record_);
}

std::vector<double> ClassicSection::breakDepths() const
{
    const SectionKind kind = sectionKindOf(record_);
    if (kind == SectionKind::UShape) return {(1 - std::cos(((record_.theta0 / 2) * PI_11) / 180)) * record_.F};
    if (kind == SectionKind::Circle) return {record_.F};
    return {};
}

}  // namespace velmora
