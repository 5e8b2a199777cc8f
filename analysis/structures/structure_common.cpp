// What the weir, gate and orifice laws share: tables, the root searches and
// the checks common to every law.
#include "analysis/structures/structure_common.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <span>
#include <utility>

#include <boost/math/tools/roots.hpp>

#include "analysis/channel/jump.h"
#include "analysis/core/math_policy.h"
#include "analysis/core/section.h"

namespace velmora::analysis {
namespace laws {

double interpolate(std::span<const Point> table, double x)
{
    if (x <= table.front().first) return table.front().second;
    for (std::size_t k = 1; k < table.size(); ++k)
        if (x <= table[k].first) {
            const auto [x0, y0] = table[k - 1];
            const auto [x1, y1] = table[k];
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    return table.back().second;
}


// Pier coefficient zeta0 against hs/H0 (at and below 0.75 the free value),
// for square, semicircular (or wedge) and pointed noses.
constexpr std::array<double, 5> ZETA0_RATIOS{0.75, 0.80, 0.85, 0.90, 0.95};
constexpr std::array<std::array<double, 5>, 3> ZETA0{{
    {0.80, 0.86, 0.92, 0.98, 1.00},
    {0.45, 0.51, 0.57, 0.63, 0.69},
    {0.25, 0.32, 0.39, 0.46, 0.53},
}};

double zeta0(PierShape shape, double submergence)
{
    std::array<Point, 5> t{};
    for (std::size_t k = 0; k < t.size(); ++k) t[k] = {ZETA0_RATIOS[k], ZETA0[static_cast<int>(shape)][k]};
    return interpolate(t, submergence);
}

// Abutment coefficient zetak: square 1.0; rounded or 45-degree wing walls
// 0.7; streamlined 0.4 (the Chinese spillway design code's values).
double zetak(AbutmentShape shape)
{
    switch (shape) {
    case AbutmentShape::Square: return 1.0;
    case AbutmentShape::Rounded: return 0.7;
    case AbutmentShape::Streamlined: return 0.4;
    }
    return 1.0;
}

// A rectangular channel, for the sequent depth of the jump below a weir or gate.
class Rectangle final : public Section {
public:
    explicit Rectangle(double width) : b_(width) {}
    SectionElements at(double h) const override { return {b_ * h, b_ + 2 * h, b_, 0, 0}; }
    double centroidDepth(double h) const override { return h / 2; }

private:
    double b_;
};

double sequentOf(double y1, double Q, double width, double g)
{
    const Rectangle rect(width);
    return sequentDepth(Momentum{&rect, Q, g}, y1);
}


// The root of f on [lo, hi], where f changes sign.
double rootBetween(const std::function<double(double)>& f, double lo, double hi)
{
    boost::math::tools::eps_tolerance<double> tol(48);
    std::uintmax_t iterations = 200;
    const auto [a, b] = boost::math::tools::toms748_solve(f, lo, hi, tol, iterations, NO_THROW_POLICY);
    return (a + b) / 2;
}

// H0 = H + alpha Q(H0)^2 / (2 g A0^2), Q(H0) the law's discharge at total
// head H0: the smallest root above H, found by stepping up to a change of
// sign. A law without a result at some H0 (a weir drowned beyond its table)
// asks for more head there. Where the curve only touches zero (an approach
// channel at the critical depth), its highest point is taken. NaN where the
// approach channel cannot bring the flow at all.
double totalHead(double H, double alpha, double g, double area, const std::function<double(double)>& Q)
{
    if (alpha == 0 || !std::isfinite(area)) return H;
    const auto f = [&](double H0) {
        const double q = Q(H0);
        if (!std::isfinite(q)) return -H;
        return H0 - H - alpha * q * q / (2 * g * area * area);
    };
    double prev = H, fPrev = f(H);
    if (fPrev >= 0) return H;
    double best = H, fBest = fPrev;
    for (int k = 1; k <= 150; ++k) {
        const double H0 = H * (1 + 0.02 * k);
        const double fk = f(H0);
        if (fk >= 0) return rootBetween(f, prev, H0);
        if (fk > fBest) {
            best = H0;
            fBest = fk;
        }
        prev = H0;
        fPrev = fk;
    }
    return fBest > -0.005 * H ? best : NaN;
}

// The head at which q(H) - Q changes sign from below, searched from above
// (the pool's subcritical head where a low approach gives two).
double headFor(const std::function<double(double)>& excess, double start, double floor, double& found)
{
    double hi = std::max(start, floor * 1.01 + 1e-12);
    int k = 0;
    while (!(excess(hi) > 0)) {
        hi *= 2;
        if (++k > 80 || !std::isfinite(hi)) return NaN;
    }
    double lo = hi, best = hi, fBest = excess(hi);
    for (k = 0; k < 2000; ++k) {
        const double next = std::max(lo * 0.9, floor);
        if (next >= lo) break;
        const double fn = excess(next);
        if (fn <= 0) {
            found = rootBetween(excess, next, lo);
            return found;
        }
        if (fn < fBest) {
            best = next;
            fBest = fn;
        }
        lo = next;
        if (lo < floor * 1.000001 + 1e-300) break;
    }
    // the nearest approach to the discharge (an approach at the critical depth)
    found = best;
    return best;
}

// epsilon of the piers and abutments: 1 - 0.2 [(n - 1) zeta0 + zetak] H0 / (n b),
// H0 / b taken as 1 above 1 (the code's limit of the formula).
void sideContraction(Law& law, int bays, double b, std::optional<PierShape> pier, std::optional<AbutmentShape> abutment,
                     double epsilonGiven, double H0, double submergence, double& epsilon)
{
    if (given(epsilonGiven)) {
        epsilon = epsilonGiven;
        law.add("epsilon", epsilon);
        return;
    }
    const double z0 = pier && bays > 1 ? zeta0(*pier, submergence) : 0;
    const double zk = abutment ? zetak(*abutment) : 0;
    epsilon = 1 - 0.2 * ((bays - 1) * z0 + zk) * std::min(H0 / b, 1.0) / bays;
    if (bays > 1) law.add("zeta0", z0);
    if (abutment) law.add("zetak", zk);
    law.add("epsilon", epsilon);
}

std::optional<StructureFlow> checkCommon(const LawCommon& c)
{
    if (!positiveFinite(c.g)) return failure(ErrorKind::StructureDimensionInvalid, {c.g});
    if (!(c.alpha >= 0) || !std::isfinite(c.alpha)) return failure(ErrorKind::StructureDimensionInvalid, {c.alpha});
    return std::nullopt;
}

// A coefficient given must be positive; sigma, epsilon and Cc at most 1.
std::optional<StructureFlow> checkCoefficients(std::initializer_list<double> positive, std::initializer_list<double> fractions)
{
    for (double v : positive)
        if (given(v) && !positiveFinite(v)) return failure(ErrorKind::StructureDimensionInvalid, {v});
    for (double v : fractions)
        if (given(v) && !(v > 0 && v <= 1)) return failure(ErrorKind::StructureDimensionInvalid, {v});
    return std::nullopt;
}

void addApproach(StructureFlow& f, double H0, double v0, bool shown)
{
    if (!shown) return;
    f.coefficients.push_back({"H0", H0});
    f.coefficients.push_back({"v0", v0});
}

}  // namespace laws
}  // namespace velmora::analysis
