// A record with its section chosen and the inputs set, as the tests build it.
#pragma once

#include "engine/calc_state.h"

namespace velmora::testing {

struct Channel {
    double code, Q, n, F, i, m = 0, theta0 = 0;
};

inline CalcState recordOf(const Channel& c)
{
    CalcState s;
    selectSection(s, c.code);
    s.Q = c.Q;
    s.n = c.n;
    s.F = c.F;
    s.i = c.i;
    s.m = c.m;
    s.theta0 = c.theta0;
    return s;
}

}  // namespace velmora::testing
