// Integer powers at a quarter of the cost of the general power function, with
// the value it aims at: the exact power rounded once. The product is carried
// as an unevaluated sum of two doubles, each partial product made exact by
// Dekker's splitting (no fused multiply-add needed, so this holds on any
// x86-64), and rounded at the end. The pair is within about 2^-104 of the
// exact power, so the result is the correctly rounded power unless the exact
// power lies that close to a halfway point between two doubles without being
// on it. The general power function itself rounds the other way on about one
// argument in 1200, where it is off by a hair less than half a unit.
#pragma once

#include <cmath>

#include "shortcuts.h"

namespace velmora {
namespace exact {

struct Sum {
    double hi, lo;  // the value is hi + lo exactly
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

}  // namespace exact

// x^2: one product, already correctly rounded.
inline double square(double x)
{
    if constexpr (!SHORTCUTS) return std::pow(x, 2);
    else return x * x;
}

inline double cube(double x)
{
    if constexpr (!SHORTCUTS) return std::pow(x, 3);
    else {
        if (!exact::inRange(x)) return std::pow(x, 3);
        const exact::Sum x2 = exact::product(x, x);
        const exact::Sum x3 = exact::product(x2.hi, x);
        return x3.hi + (x3.lo + x2.lo * x);
    }
}

inline double fourth(double x)
{
    if constexpr (!SHORTCUTS) return std::pow(x, 4);
    else {
        if (!exact::inRange(x)) return std::pow(x, 4);
        const exact::Sum x2 = exact::product(x, x);
        const exact::Sum x4 = exact::product(x2.hi, x2.hi);
        return x4.hi + (x4.lo + 2 * x2.hi * x2.lo);
    }
}

}  // namespace velmora
