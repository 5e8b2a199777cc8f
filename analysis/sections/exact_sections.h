// Sections with their exact geometry, for the shapes whose classic formulas
// approximate: the parabola y = F x^2 with the closed-form length of its arc
// (the classic three-term series falls short of it by 3% at F h = 0.5 and
// by 14% at F h = 1), and the circle and the U section with pi to full
// precision. Conveyance is Manning's, K = A R^(2/3) / n, as in the
// calculator.
#pragma once

#include <memory>

#include "engine/calc_state.h"
#include "analysis/core/section.h"

namespace velmora {

class ExactParabola final : public Section {
public:
    ExactParabola(double F, double n);  // y = F x^2, roughness n
    SectionElements at(double h) const override;
    double centroidDepth(double h) const override;

    // Length of the wetted arc at depth h:
    // (t sqrt(1 + t^2) + asinh t) / (2F) with t = 2 sqrt(F h).
    double arcLength(double h) const;

private:
    double F_, n_;
};

class ExactCircle final : public Section {
public:
    ExactCircle(double radius, double n);
    SectionElements at(double h) const override;
    double centroidDepth(double h) const override;
    double maxDepth() const override { return 2 * r_; }
    std::vector<double> breakDepths() const override { return {r_}; }

private:
    double r_, n_;
};

// A circular arc of radius r and central angle theta0 (degrees) at the
// bottom, vertical walls from its ends upwards.
class ExactUSection final : public Section {
public:
    ExactUSection(double radius, double theta0, double n);
    SectionElements at(double h) const override;
    double centroidDepth(double h) const override;
    std::vector<double> breakDepths() const override { return {arcHeight_}; }

private:
    double r_, n_, halfAngle_, arcHeight_, chord_;
};

// The record's section (code, F, m, theta0, n) with exact geometry: the
// parabola, circle and U section above; the rectangle, trapezoid and
// triangle, whose classic formulas are exact already, as ClassicSection.
std::unique_ptr<Section> exactSection(const CalcState& record);

// True where exactSection gives the classic routines themselves, so that the
// calculator's own solver (mmx) remains the reference for the record.
bool classicIsExact(const CalcState& record);

}  // namespace velmora
