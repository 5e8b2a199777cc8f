#include "analysis/sections/section_case.h"

#include <cmath>

#include "engine/section_limits.h"
#include "analysis/sections/section_solver.h"

namespace velmora {
namespace {

ErrorKind inputProblem(const CalcState& s)
{
    if (s.g == 0 || s.eps == 0) return ErrorKind::NoSection;
    for (double x : {s.Q, s.n, s.F, s.i, s.m, s.theta0, s.alpha, s.g})
        if (!std::isfinite(x)) return ErrorKind::NumberTooLarge;
    if (ErrorKind e = dimensionProblem(s); e != ErrorKind::None) return e;
    if (s.Q == 0) return ErrorKind::ZeroDischarge;
    if (s.Q < 0) return ErrorKind::NegativeDischarge;
    if (s.n == 0) return ErrorKind::ZeroRoughness;
    if (s.n < 0) return ErrorKind::NegativeRoughness;
    return ErrorKind::None;
}

// No depth below a closed section's top: the pipe would flow full.
ErrorKind noDepth(const Section& section)
{
    return std::isfinite(section.maxDepth()) ? ErrorKind::PipeOverCapacity : ErrorKind::NoPhysicalSolution;
}

}  // namespace

ErrorKind solveOnSection(CalcState& s, const Section& section)
{
    if (ErrorKind e = inputProblem(s); e != ErrorKind::None) return e;
    const std::vector<double> critical = criticalDepths(section, s.Q, s.g, s.alpha);
    if (critical.empty()) return noDepth(section);
    const double K = section.at(critical.front()).K;
    const double ik = (s.Q * s.Q) / (K * K);
    if (!std::isfinite(ik) || !(ik > 0)) return ErrorKind::NoPhysicalSolution;
    s.hk = critical.front();
    s.ik = ik;
    if (!(s.i > 0)) {
        s.h0 = NORMAL_DEPTH_NONE;
        return ErrorKind::None;
    }
    const std::vector<double> normal = normalDepths(section, s.Q, s.i);
    if (normal.empty()) return noDepth(section);
    s.h0 = normal.front();
    return ErrorKind::None;
}

}  // namespace velmora
