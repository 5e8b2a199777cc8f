// What the weir, gate and orifice laws share and nothing else sees: the
// coefficient tables read by interpolation, a law evaluated once with its
// coefficients and the first range it left, and the root searches for the
// total head and for the head that passes a discharge.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "analysis/structures/structure_laws.h"
#include "analysis/structures/weir_input.h"

namespace velmora::analysis::laws {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using Point = std::pair<double, double>;

inline bool given(double v)
{
    return !std::isnan(v);
}

inline bool positiveFinite(double v)
{
    return v > 0 && std::isfinite(v);
}

// Linear between the points, the end values beyond them.
double interpolate(std::span<const Point> table, double x);

inline StructureFlow failure(ErrorKind kind, std::vector<double> values)
{
    StructureFlow f;
    f.error = kind;
    f.errorValues = std::move(values);
    return f;
}

// A law evaluated once: the flow and the first range it left.
struct Law {
    StructureFlow flow;
    std::optional<ErrorKind> range;
    std::vector<double> rangeValues;

    void outOfRange(ErrorKind kind, std::vector<double> values)
    {
        if (range) return;
        range = kind;
        rangeValues = std::move(values);
    }
    void add(const char* name, double value) { flow.coefficients.push_back({name, value}); }
    bool failed() const { return flow.error.has_value(); }
    // The flow the caller sees: out of range it is an error unless allowed.
    StructureFlow finish(bool allow) &&
    {
        if (!flow.error && range) {
            if (allow) {
                flow.extrapolated = true;
            } else {
                flow.error = range;
                flow.errorValues = rangeValues;
            }
        }
        return std::move(flow);
    }
};

// The sequent depth of y1 in a rectangular channel of the given width.
double sequentOf(double y1, double Q, double width, double g);

// The root of f on [lo, hi], where f changes sign.
double rootBetween(const std::function<double(double)>& f, double lo, double hi);

// H0 = H + alpha Q(H0)^2 / (2 g A0^2), Q(H0) the law's discharge at total
// head H0: the smallest root above H, found by stepping up to a change of
// sign. A law without a result at some H0 (a weir drowned beyond its table)
// asks for more head there. Where the curve only touches zero (an approach
// channel at the critical depth), its highest point is taken. NaN where the
// approach channel cannot bring the flow at all.
double totalHead(double H, double alpha, double g, double area, const std::function<double(double)>& Q);

// The head at which q(H) - Q changes sign from below, searched from above
// (the pool's subcritical head where a low approach gives two).
double headFor(const std::function<double(double)>& excess, double start, double floor, double& found);

inline double weirTotalWidth(const WeirInput& in)
{
    return in.bays * in.width;
}

inline double approachWidthOf(double given, double total)
{
    return given > 0 ? given : total;
}

// epsilon of the piers and abutments: 1 - 0.2 [(n - 1) zeta0 + zetak] H0 / (n b),
// H0 / b taken as 1 above 1 (the code's limit of the formula).
void sideContraction(Law& law, int bays, double b, std::optional<PierShape> pier, std::optional<AbutmentShape> abutment,
                     double epsilonGiven, double H0, double submergence, double& epsilon);

// A broad-crested weir (P may be 0: a flat bed, as under a gate opened clear).
Law broadWeir(const WeirInput& in, double H, double H0, double tw);

// The approach velocity head's total head and velocity among the coefficients, when shown.
void addApproach(StructureFlow& f, double H0, double v0, bool shown);

// A discharge or head that overflowed to infinity is no result.
inline void overflowIsError(StructureFlow& f)
{
    if (f.error || (std::isfinite(f.Q) && !std::isnan(f.head) && std::isfinite(f.head))) return;
    f.error = ErrorKind::NumberTooLarge;
    f.errorValues.clear();
}

// g and alpha of any law; a given coefficient positive, sigma, epsilon and Cc at most 1.
std::optional<StructureFlow> checkCommon(const LawCommon& c);
std::optional<StructureFlow> checkCoefficients(std::initializer_list<double> positive, std::initializer_list<double> fractions);

}  // namespace velmora::analysis::laws
