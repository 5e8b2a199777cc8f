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

#include <cstddef>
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

    // area and pressure together (they share the look-up)
    void areaPressure(double h, double& A, double& I1) const;

private:
    void integrate();

    double step_ = 1;
    bool frictionless_ = false;
    std::vector<double> b_, A_, I1_, K_;
    // Beyond the table: the perimeter added per unit rise (2 for walls, the
    // slot's for a closed section) and the perimeter at the top, so that
    // conveyance extrapolates as A R^(2/3) / n would.
    double topPerimeter_ = 0;
    double risePerimeter_ = 2;
    // A rectangle's conveyance is computed, not tabulated: its table has one step.
    double rectangleN_ = 0;
};

}  // namespace velmora
