// A cross-section for the unsteady solver, tabulated once on equal steps of
// depth from its lowest point: the top width b(h), the area A(h), the
// hydrostatic pressure force per unit weight I1(h) = integral of (h - y) b(y)
// dy, and the conveyance K(h).
//
// Between two table depths the width is taken linear in depth, so that A is
// its exact integral (quadratic) and I1 the exact integral of A (cubic): the
// pressure force is then the exact derivative-consistent partner of the area,
// which is what lets the scheme hold a lake at rest to round-off. A
// rectangle (constant width) is represented exactly by any step. Above the
// top of the table the section goes on between vertical walls.
//
// Two tables on the same step blend linearly: A and I1 are linear in b, so the
// blend of two tables is the table of the blended widths. That is how the
// river's geometry is interpolated between surveyed sections.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace velmora {

class Section;

class SectionTable {
public:
    SectionTable() = default;

    // A rectangle of width B whose conveyance is Manning's with roughness n
    // (n <= 0: frictionless, infinite conveyance).
    static SectionTable rectangle(double width, double n);

    // The section's widths and conveyance at depths 0, step, 2 step, ... up to
    // at least top. A closed section (finite maxDepth) continues above its
    // crown as a narrow slot, so that it can still be computed when it runs
    // full.
    static SectionTable fromSection(const Section& section, double step, double top);

    // The same section without friction.
    static SectionTable frictionlessOf(SectionTable t)
    {
        t.frictionless_ = true;
        return t;
    }

    // (1 - w) a + w b, on the step of a (both must share it).
    static SectionTable blend(const SectionTable& a, const SectionTable& b, double w);

    double step() const { return step_; }
    std::size_t levels() const { return b_.size(); }
    bool frictionless() const { return frictionless_; }

    double width(double h) const;
    double area(double h) const;
    double pressure(double h) const;  // I1
    double conveyance(double h) const;
    // The depth at which the area is A (A >= 0).
    double depth(double A) const;
    // The same, searching from the interval `hint` (which it updates): the
    // solver's cells move by a small part of an interval per step, so that
    // the search ends at once where a bisection of the table would not.
    double depth(double A, std::size_t& hint) const;

    // area and pressure together (they share the look-up)
    void areaPressure(double h, double& A, double& I1) const;
    // area, pressure and width from one look-up, each the same number as
    // area(), pressure() and width() give
    void elements(double h, double& A, double& I1, double& b) const;

private:
    void integrate();
    double depthIn(double A, std::size_t k) const;
    double conveyanceAbove(double h, double d) const;

    double step_ = 1;
    double perStep_ = 1;  // 1 / step_
    bool frictionless_ = false;
    std::vector<double> b_, A_, I1_, K_;
    std::vector<double> rise_;  // of each interval, the width's rise per unit depth (0 above the last)
    // Beyond the table: the perimeter added per unit rise (2 for walls, the
    // slot's for a closed section) and the perimeter at the top, so that
    // conveyance extrapolates as A R^(2/3) / n would.
    double topPerimeter_ = 0;
    double risePerimeter_ = 2;
    // A rectangle's conveyance is computed, not tabulated: its table has one step.
    double rectangleN_ = 0;
    double perN_ = 0;  // 1 / rectangleN_
};

}  // namespace velmora

// The look-ups the solver makes a few times per cell and step, inline so that
// they cost their arithmetic alone.
namespace velmora {

namespace section_table_detail {

// The interval of the table below depth h and the rise into it; past the
// last level the last interval's top with the rise beyond it.
inline void locate(double h, double step, double perStep, std::size_t levels, std::size_t& k, double& d)
{
    const double r = h * perStep;
    const std::size_t last = levels - 1;
    if (!(r < static_cast<double>(last))) {
        k = last;
        d = h - static_cast<double>(last) * step;
        return;
    }
    k = static_cast<std::size_t>(r);
    d = h - static_cast<double>(k) * step;
}

// The cube root of x: a first guess from the exponent's bits, then three of
// Halley's steps (each cubes the relative error), which leave it within
// round-off of std::cbrt at a third of its cost. Where x is not a normal
// double the library's.
inline double cubeRoot(double x)
{
    if (!(x >= 1e-300 && x <= 1e300)) return std::cbrt(x);
    double y = std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) / 3 + 0x2A9F7893782DA1CEull);
    for (int k = 0; k < 3; ++k) {
        const double y3 = y * y * y;
        y *= (y3 + 2 * x) / (2 * y3 + x);
    }
    return y;
}

}  // namespace section_table_detail

inline double SectionTable::width(double h) const
{
    if (!(h > 0)) return b_[0];
    std::size_t k;
    double d;
    section_table_detail::locate(h, step_, perStep_, b_.size(), k, d);
    if (k + 1 >= b_.size()) return b_.back();
    return b_[k] + rise_[k] * d;
}

inline void SectionTable::areaPressure(double h, double& A, double& I1) const
{
    if (!(h > 0)) {
        A = 0, I1 = 0;
        return;
    }
    std::size_t k;
    double d;
    section_table_detail::locate(h, step_, perStep_, b_.size(), k, d);
    const double s = rise_[k];
    A = A_[k] + b_[k] * d + s * d * d / 2;
    I1 = I1_[k] + A_[k] * d + b_[k] * d * d / 2 + s * d * d * d / 6;
}

inline void SectionTable::elements(double h, double& A, double& I1, double& b) const
{
    if (!(h > 0)) {
        A = 0, I1 = 0, b = b_[0];
        return;
    }
    std::size_t k;
    double d;
    section_table_detail::locate(h, step_, perStep_, b_.size(), k, d);
    const bool inside = k + 1 < b_.size();
    const double s = rise_[k];
    A = A_[k] + b_[k] * d + s * d * d / 2;
    I1 = I1_[k] + A_[k] * d + b_[k] * d * d / 2 + s * d * d * d / 6;
    b = inside ? b_[k] + s * d : b_.back();
}

inline double SectionTable::area(double h) const
{
    double A, I1;
    areaPressure(h, A, I1);
    return A;
}

inline double SectionTable::pressure(double h) const
{
    double A, I1;
    areaPressure(h, A, I1);
    return I1;
}

// The depth of area A in the interval above level k (whose area is at most A).
inline double SectionTable::depthIn(double A, std::size_t k) const
{
    const double s = rise_[k];
    const double rest = A - A_[k], b = b_[k];
    double d;
    if (std::abs(s) * rest < 1e-12 * b * b) {
        d = b > 0 ? rest / b : 0;
    } else {
        // s/2 d^2 + b d - rest = 0, in the form that does not cancel
        const double disc = std::max(0.0, b * b + 2 * s * rest);
        d = 2 * rest / (b + std::sqrt(disc));
    }
    if (b <= 0 && s <= 0) d = 0;
    return static_cast<double>(k) * step_ + d;
}

inline double SectionTable::depth(double A, std::size_t& hint) const
{
    if (!(A > 0)) return 0;
    // the last level whose area is at most A, walked to from the hint
    const std::size_t n = A_.size();
    std::size_t k = hint < n ? hint : n - 1;
    while (k + 1 < n && A_[k + 1] <= A) ++k;
    while (k > 0 && A_[k] > A) --k;
    hint = k;
    return depthIn(A, k);
}

inline double SectionTable::conveyance(double h) const
{
    if (frictionless_) return std::numeric_limits<double>::infinity();
    if (!(h > 0)) return 0;
    if (rectangleN_ > 0) {
        const double b = b_[0], A = b * h, R = A / (b + 2 * h);
        return A * section_table_detail::cubeRoot(R * R) * perN_;
    }
    std::size_t k;
    double d;
    section_table_detail::locate(h, step_, perStep_, K_.size(), k, d);
    if (k + 1 < K_.size()) return K_[k] + (K_[k + 1] - K_[k]) * d * perStep_;
    return conveyanceAbove(h, d);
}

}  // namespace velmora
