#include "analysis/sections/exact_sections.h"

#include <cmath>
#include <numbers>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "analysis/sections/classic_section.h"
#include "analysis/core/math_policy.h"

namespace velmora {
namespace {

constexpr double PI = std::numbers::pi;
// A circular segment less deep than this fraction of its radius is thin.
constexpr double THIN_SEGMENT = 0.05;

SectionElements withConveyance(SectionElements e, double n)
{
    const double R = e.A / e.chi;
    e.K = e.A * std::cbrt(R * R) / n;
    return e;
}

// The circle of radius r filled to depth h, 0 < h < 2r.
SectionElements circleAt(double r, double h)
{
    const double theta = 2 * std::acos(1 - h / r);  // wetted central angle
    const double rise = h * (2 * r - h);
    SectionElements e;
    e.A = r * r / 2 * (theta - std::sin(theta));
    e.chi = r * theta;
    e.B = 2 * std::sqrt(rise);
    e.dB = 2 * (r - h) / std::sqrt(rise);
    return e;
}

// Depth of the centroid of a circular segment below its chord, from the
// centroid's distance to the centre 4 r sin^3(theta/2) / (3 (theta - sin theta)).
double segmentCentroidDepth(double r, double h)
{
    const double theta = 2 * std::acos(1 - h / r);
    const double s = std::sin(theta / 2);
    return h - r + 4 * r * s * s * s / (3 * (theta - std::sin(theta)));
}

}  // namespace

ExactParabola::ExactParabola(double F, double n) : F_(F), n_(n) {}

double ExactParabola::arcLength(double h) const
{
    const double t = 2 * std::sqrt(F_ * h);
    return (t * std::sqrt(1 + t * t) + std::asinh(t)) / (2 * F_);
}

SectionElements ExactParabola::at(double h) const
{
    const double half = std::sqrt(h / F_);  // half the surface width
    SectionElements e;
    e.A = 4.0 / 3.0 * h * half;
    e.chi = arcLength(h);
    e.B = 2 * half;
    e.dB = 1 / std::sqrt(F_ * h);
    return withConveyance(e, n_);
}

double ExactParabola::centroidDepth(double h) const
{
    return 0.4 * h;  // the area grows as h^(3/2)
}

ExactCircle::ExactCircle(double radius, double n) : r_(radius), n_(n) {}

SectionElements ExactCircle::at(double h) const
{
    return withConveyance(circleAt(r_, h), n_);
}

double ExactCircle::centroidDepth(double h) const
{
    return segmentCentroidDepth(r_, h);
}

ExactUSection::ExactUSection(double radius, double theta0, double n)
    : r_(radius), n_(n), halfAngle_(theta0 / 2 * PI / 180), arcHeight_(radius * (1 - std::cos(halfAngle_))),
      chord_(2 * radius * std::sin(halfAngle_))
{
}

SectionElements ExactUSection::at(double h) const
{
    if (h < arcHeight_) return withConveyance(circleAt(r_, h), n_);
    SectionElements e;
    const double above = h - arcHeight_;
    e.A = r_ * r_ / 2 * (2 * halfAngle_ - std::sin(2 * halfAngle_)) + above * chord_;
    e.chi = 2 * halfAngle_ * r_ + 2 * above;
    e.B = chord_;
    e.dB = 0;
    return withConveyance(e, n_);
}

double ExactUSection::centroidDepth(double h) const
{
    if (h < arcHeight_) return segmentCentroidDepth(r_, h);
    // first moment about the surface: the integral of the area below each level
    const auto area = [this](double y) { return at(y).A; };
    using Quad = boost::math::quadrature::gauss_kronrod<double, 21, NoThrowPolicy>;
    // The arc's own part is its segment's moment; a thin arc (a small central
    // angle) takes it in closed form, where the quadrature would refine the
    // area's y^(3/2) start to its depth limit, thousands of calls a depth.
    const double arc = arcHeight_ < THIN_SEGMENT * r_ ? circleAt(r_, arcHeight_).A * segmentCentroidDepth(r_, arcHeight_)
                                                      : Quad::integrate(area, 0, arcHeight_, 8, 1e-12);
    const double moment = arc + Quad::integrate(area, arcHeight_, h, 8, 1e-12);
    return moment / at(h).A;
}

std::unique_ptr<Section> exactSection(const CalcState& record)
{
    switch (sectionKindOf(record)) {
    case SectionKind::Parabola: return std::make_unique<ExactParabola>(record.F, record.n);
    case SectionKind::Circle: return std::make_unique<ExactCircle>(record.F, record.n);
    case SectionKind::UShape: return std::make_unique<ExactUSection>(record.F, record.theta0, record.n);
    default: return std::make_unique<ClassicSection>(record);
    }
}

bool classicIsExact(const CalcState& record)
{
    const SectionKind kind = sectionKindOf(record);
    return kind != SectionKind::Parabola && kind != SectionKind::Circle && kind != SectionKind::UShape;
}

}  // namespace velmora
