// Integer powers with the value of the general power function at a fraction
// of its cost. The general power function (glibc's pow) returns the exact
// power correctly rounded except where the exact power lies within 0.04 of
// a unit in the last place of a halfway point between two doubles (its error
// is at most 0.54 of such a unit); it rounds the other way on about one
// argument in 1200. So the power is carried here as an unevaluated sum of two
// doubles, each partial product made exact by Dekker's splitting (no fused
// multiply-add needed, so this holds on any x86-64), and rounded once; where
// the exact power lies farther than 1/16 of a unit from a halfway point, that
// is the number the general power function returns, and for the rest (about
// one call in eight) the general power function is asked.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/shortcuts.h"

namespace velmora {
namespace exact {

struct Sum {
    double hi, lo;  // the value is hi + lo
};

// a = hi + lo with both halves 26 bits or less, so their products are exact.
inline Sum split(double a)
{
    const double c = 134217729.0 * a;  // 2^27 + 1
    const double hi = c - (c - a);
    return {hi, a - hi};
}

// a * b = hi + lo exactly.
inline Sum product(double a, double b)
{
    const double p = a * b;
    const Sum x = split(a), y = split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// Within these bounds no partial product of a fourth power overflows or
// falls below the normal doubles, where it would lose its exactness; outside
// them (and for 0, infinities and NaN) the general power function decides.
inline bool inRange(double x)
{
    const double a = std::fabs(x);
    return a > 0x1p-200 && a < 0x1p200;
}

// v = hi + lo, within 2^-100 of itself, rounded to r; true when v lies
// farther than 1/16 of a unit in the last place of r from the halfway points
// around r, so that any rounding of v off by less than 9/16 of a unit is r.
inline bool roundsClearly(Sum v, double& r)
{
    r = v.hi + v.lo;
    const double dropped = (v.hi - r) + v.lo;
    const auto bits = std::bit_cast<std::uint64_t>(r);
    // at a power of two the unit below is half the unit above: let pow decide
    if ((bits & 0x000f'ffff'ffff'ffffu) == 0) return false;
    const double unit = std::bit_cast<double>(bits & 0x7ff0'0000'0000'0000u) * 0x1p-52;
    return std::fabs(dropped) <= 0.4375 * unit;
}

}  // namespace exact

// x^2: the one product, correctly rounded; g++ compiles pow(x, 2) to this
// very product (without optimisation it calls pow, which can differ).
inline double square(double x)
{
    if constexpr (SHORTCUTS) return x * x;
    else return std::pow(x, 2);
}

inline double cube(double x)
{
    if constexpr (SHORTCUTS) {
        if (exact::inRange(x)) {
            const exact::Sum x2 = exact::product(x, x);
            const exact::Sum x3 = exact::product(x2.hi, x);
            double r;
            if (exact::roundsClearly({x3.hi, x3.lo + x2.lo * x}, r)) return r;
        }
    }
    return std::pow(x, 3);
}

inline double fourth(double x)
{
    if constexpr (SHORTCUTS) {
        if (exact::inRange(x)) {
            const exact::Sum x2 = exact::product(x, x);
            const exact::Sum x4 = exact::product(x2.hi, x2.hi);
            double r;
            if (exact::roundsClearly({x4.hi, x4.lo + 2 * x2.hi * x2.lo}, r)) return r;
        }
    }
    return std::pow(x, 4);
}

}  // namespace velmora
