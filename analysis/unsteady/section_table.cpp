#include "analysis/unsteady/section_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "analysis/core/section.h"

namespace velmora {

namespace {

// A closed section's slot above the crown, as a fraction of its widest
// width: narrow enough to store little, wide enough that the celerity
// sqrt(g A / b) keeps the explicit step usable.
constexpr double SLOT_FRACTION = 0.01;

}  // namespace

SectionTable SectionTable::rectangle(double width, double n)
{
    SectionTable t;
    t.step_ = 1;
    t.b_ = {width, width};
    t.K_ = {0, 0};
    t.frictionless_ = !(n > 0);
    t.rectangleN_ = n > 0 ? n : 0;
    t.perN_ = n > 0 ? 1 / n : 0;
    t.integrate();
    return t;
}

SectionTable SectionTable::fromSection(const Section& section, double step, double top)
{
    if (!(step > 0) || !(top > 0)) throw std::invalid_argument("section table step");
    SectionTable t;
    t.step_ = step;
    const double crown = section.maxDepth();
    const std::size_t n = static_cast<std::size_t>(std::ceil(top / step)) + 1;
    t.b_.resize(n + 1);
    t.K_.resize(n + 1);
    double widest = 0;
    double lastChi = 0;
    bool frictionless = true;
    for (std::size_t k = 0; k <= n; ++k) {
        double h = static_cast<double>(k) * step;
        if (std::isfinite(crown) && h >= crown) {
            t.b_[k] = -1;  // the slot's, once the widest is known
            t.K_[k] = t.K_[k - 1];
            continue;
        }
        // The elements are defined for h > 0; the bottom takes the limit.
        const SectionElements e = section.at(std::max(h, step * 1e-9));
        t.b_[k] = std::isfinite(e.B) && e.B > 0 ? e.B : 0;
        t.K_[k] = k == 0 ? 0 : (std::isfinite(e.K) ? e.K : std::numeric_limits<double>::infinity());
        if (k > 0 && std::isfinite(e.K)) frictionless = false;
        if (std::isfinite(e.chi)) lastChi = e.chi;
        widest = std::max(widest, t.b_[k]);
    }
    for (double& b : t.b_)
        if (b < 0) b = SLOT_FRACTION * widest;
    t.frictionless_ = frictionless;
    t.topPerimeter_ = lastChi;
    t.risePerimeter_ = std::isfinite(crown) ? 0 : 2;
    t.integrate();
    return t;
}

SectionTable SectionTable::blend(const SectionTable& a, const SectionTable& b, double w)
{
    SectionTable t;
    t.step_ = a.step_;
    const std::size_t n = std::max(a.levels(), b.levels());
    t.b_.resize(n);
    t.K_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double h = static_cast<double>(k) * t.step_;
        t.b_[k] = (1 - w) * a.width(h) + w * b.width(h);
        t.K_[k] = (1 - w) * a.conveyance(h) + w * b.conveyance(h);
    }
    t.frictionless_ = a.frictionless_ && b.frictionless_;
    t.topPerimeter_ = (1 - w) * a.topPerimeter_ + w * b.topPerimeter_;
    t.risePerimeter_ = (1 - w) * a.risePerimeter_ + w * b.risePerimeter_;
    t.integrate();
    return t;
}

void SectionTable::integrate()
{
    const std::size_t n = b_.size();
    A_.assign(n, 0);
    I1_.assign(n, 0);
    rise_.assign(n, 0);
    const double d = step_;
    perStep_ = 1 / step_;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double s = (b_[k + 1] - b_[k]) / d;
        rise_[k] = s;
        A_[k + 1] = A_[k] + b_[k] * d + s * d * d / 2;
        I1_[k + 1] = I1_[k] + A_[k] * d + b_[k] * d * d / 2 + s * d * d * d / 6;
    }
}

double SectionTable::conveyanceAbove(double h, double d) const
{
    // Above the table: K = A R^(2/3) / n with the top's n, the area and
    // perimeter growing between the walls.
    const double At = A_.back(), Kt = K_.back();
    if (!(At > 0) || !(topPerimeter_ > 0)) return Kt;
    const double A = area(h), P = topPerimeter_ + risePerimeter_ * d;
    return Kt * std::pow(A / At, 5.0 / 3.0) * std::pow(topPerimeter_ / P, 2.0 / 3.0);
}

double SectionTable::depth(double A) const
{
    if (!(A > 0)) return 0;
    // the interval: the last level whose area is at most A
    std::size_t k;
    if (A >= A_.back()) {
        k = A_.size() - 1;
    } else {
        k = static_cast<std::size_t>(std::upper_bound(A_.begin(), A_.end(), A) - A_.begin()) - 1;
    }
    return depthIn(A, k);
}

}  // namespace velmora
