#include "analysis/sections/section_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "analysis/core/math_policy.h"
#include "analysis/sections/polygon_roots.h"

namespace velmora {
namespace {

// Samples per smooth piece: enough to see both crossings of a normal-depth
// curve that rises and falls again inside one piece (a pipe near its crown).
// This serves sections of few pieces (the classic shapes, the exact ones); a
// section of polygon parts is searched without sampling (polygon_roots.h).
constexpr int SAMPLES_PER_PIECE = 48;
constexpr double OPEN_TOP_LIMIT = 1e6;

// Closes a bracket by TOMS 748 to a relative width of SECTION_ROOT_TOLERANCE.
// Its errors (a bracket that is none, which the callers never pass) are
// ignored rather than thrown: the middle of what is left is taken.
double closeBracket(const std::function<double(double)>& fn, double lo, double flo, double hi, double fhi)
{
    std::uintmax_t maxIter = 200;
    const auto tol = [](double a, double b) { return std::fabs(b - a) <= SECTION_ROOT_TOLERANCE * std::fabs(a); };
    const auto r = boost::math::tools::toms748_solve(fn, lo, hi, flo, fhi, tol, maxIter, NO_THROW_POLICY);
    const double root = (r.first + r.second) / 2;
    // the ends do bracket a root: only a NaN met inside leaves none, and the middle stands for it
    return std::isfinite(root) ? root : (lo + hi) / 2;
}

}  // namespace

std::vector<SignChange> signChangesOf(const Section& section, const std::function<double(double)>& fn,
                                      bool risingOnly)
{
    std::vector<double> edges = section.breakDepths();
    double top = section.maxDepth();
    if (!std::isfinite(top)) {
        top = std::max(1.0, edges.empty() ? 1.0 : 2 * edges.back());
        while (top < OPEN_TOP_LIMIT && !(fn(top) > 0)) top *= 2;
    }
    std::erase_if(edges, [top](double b) { return !(b > 0) || !(b < top); });
    edges.push_back(top * (1 - 1e-12));

    std::vector<SignChange> roots;
    double lo = top * 1e-12, flo = fn(lo);
    bool first = true;
    for (double hi : edges) {
        if (!(hi > lo)) continue;
        const int samples = SAMPLES_PER_PIECE;
        const double start = lo;
        for (int k = 1; k <= samples; ++k) {
            // the first piece reaches down towards zero depth: sample it in log depth
            const double t = static_cast<double>(k) / samples;
            const double x = k == samples ? hi : first ? start * std::pow(hi / start, t) : start + (hi - start) * t;
            const double fx = fn(x);
            if (fx == 0) {
                if (!risingOnly || flo < 0) roots.push_back({x, flo < 0});
            } else if (std::isfinite(flo) && std::isfinite(fx) && (flo < 0) != (fx < 0) && flo != 0 &&
                       (!risingOnly || flo < 0)) {
                roots.push_back({closeBracket(fn, lo, flo, x, fx), flo < 0});
            }
            lo = x, flo = fx;
        }
        first = false;
    }
    return roots;
}

std::vector<double> rootsOf(const Section& section, const std::function<double(double)>& fn)
{
    std::vector<double> roots;
    for (const SignChange& c : signChangesOf(section, fn)) roots.push_back(c.depth);
    return roots;
}

std::vector<double> normalDepths(const Section& section, double Q, double i)
{
    if (!(i > 0) || !(Q > 0)) return {};
    std::vector<double> roots;
    if (section.polygonParts()) {
        for (const SignChange& c : polygonConveyanceChanges(section, Q, i)) roots.push_back(c.depth);
        return roots;
    }
    const double si = std::sqrt(i);
    const auto residual = [&](double h) { return section.at(h).K * si - Q; };
    // a jump in conveyance changes the sign without a root: such a depth
    // carries another discharge
    roots = rootsOf(section, residual);
    std::erase_if(roots, [&](double h) { return !(std::fabs(residual(h)) <= NORMAL_DEPTH_RESIDUAL * Q); });
    return roots;
}

std::vector<double> criticalDepths(const Section& section, double Q, double g, double alpha)
{
    if (!(Q > 0)) return {};
    return rootsOf(section, [&](double h) {
        const SectionElements e = section.at(h);
        return g * e.A * e.A * e.A - section.energyCoefficient(h, alpha) * Q * Q * e.B;
    });
}

double froudeNumber(const Section& section, double h, double Q, double g, double alpha)
{
    const SectionElements e = section.at(h);
    return std::sqrt(section.energyCoefficient(h, alpha) * Q * Q * e.B / (g * e.A * e.A * e.A));
}

}  // namespace velmora
