#include "classic_section.h"

#include <cmath>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "math_policy.h"
#include "section_limits.h"
#include "sections.h"

namespace velmora {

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
    double lo = 0, total = 0;
    for (double b : breakDepths()) {
        if (b <= lo || b >= h) continue;
        total += Quad::integrate(area, lo, b, 8, 1e-12);
        lo = b;
    }
    total += Quad::integrate(area, lo, h, 8, 1e-12);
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
