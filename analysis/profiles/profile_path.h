// One branch of a gradually varied profile as integrated from its control,
// and the lookup of its depth at any x. Internal to the profile (profile.h).
//
// The profile is integrated along a parameter s rather than x:
//   dx/ds = Fr^2 - 1,  dh/ds = Sf - i.
// Both stay finite at the critical depth, where dh/dx is infinite: there x
// stops advancing and turns back, which marks the end of a branch without
// any step landing on the singularity. With this sign, s increasing moves a
// subcritical branch upstream and a supercritical one downstream, the
// directions in which each is stable.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include <boost/numeric/odeint.hpp>

#include "engine/errors.h"
#include "analysis/channel/jump.h"
#include "analysis/core/section.h"

namespace velmora {

// A prismatic channel carrying Q, as the equations see it.
struct ProfileChannel {
    const Section* section = nullptr;
    double Q = 0, i = 0, g = 9.8, alpha = 1.05;
    double bottom = 0;  // depths are kept above this, and below top
    double top = std::numeric_limits<double>::infinity();
    // On the critical slope the critical and normal depths are one: a branch
    // that reaches the critical depth goes on there as uniform flow.
    bool criticalSlope = false;

    // The square of the Froude number as the energy equation has it, 1 - dE/dh:
    // where the energy coefficient changes with depth (a divided section),
    // its change counts too, so that the profile turns critical exactly at
    // the least specific energy. For a constant coefficient it is the usual
    // alpha Q^2 B / (g A^3).
    double froude2(const EnergyElements& x) const
    {
        const SectionElements& e = x.e;
        const double f = x.alpha * Q * Q * e.B / (g * e.A * e.A * e.A);
        return x.dAlpha == 0 ? f : f - x.dAlpha * Q * Q / (2 * g * e.A * e.A);
    }
    double frictionSlope(const SectionElements& e) const { return Q * Q / (e.K * e.K); }
    double froude2(double h) const { return froude2(section->energyAt(h, alpha)); }
    double frictionSlope(double h) const { return frictionSlope(section->at(h)); }
    Momentum momentum() const { return {section, Q, g, top}; }
    double energy(double h) const
    {
        const SectionElements e = section->at(h);
        const double V = Q / e.A;
        return h + section->energyCoefficient(h, alpha) * V * V / (2 * g);
    }
    double clamp(double h) const { return std::min(std::max(h, bottom), top); }
};

// Where the last depths were looked up along one branch.
struct PathCursor {
    std::size_t step = 0;
    int known = 0;  // how many of the last two lookups below are usable
    double s1 = 0, x1 = 0, s2 = 0, x2 = 0;
};

using PathState = std::array<double, 2>;  // x, h
using PathStep = boost::numeric::odeint::dense_output_runge_kutta<
    boost::numeric::odeint::controlled_runge_kutta<boost::numeric::odeint::runge_kutta_dopri5<PathState>>>;

enum class PathEnd { Reach, Critical, SectionFull };

// One branch as integrated from its control: the accepted steps, each with
// its dense output, up to the parameter sEnd where it ended.
struct Path {
    bool upstream = true;  // computed towards x = 0
    PathState start{};
    std::vector<PathStep> steps;
    double sEnd = 0;
    PathState stepsEnd{};  // where the last step ends
    PathState end{};       // where the path ends: beyond stepsEnd only after a uniform tail
    PathEnd how = PathEnd::Reach;
    // The depth has settled on the normal depth to far below a printed digit:
    // from stepsEnd on the flow is uniform, and is not integrated further.
    bool uniformTail = false;

    double stepStart(std::size_t k) const { return steps[k].previous_time(); }
    double stepEnd(std::size_t k) const { return k + 1 == steps.size() ? sEnd : steps[k].current_time(); }
    double xAtStepStart(std::size_t k) const { return steps[k].previous_state()[0]; }
    double xAtStepEnd(std::size_t k) const
    {
        return k + 1 == steps.size() ? stepsEnd[0] : steps[k].current_state()[0];
    }
    PathState inStep(std::size_t k, double s) const
    {
        PathState y;
        steps[k].calc_state(s, y);
        return y;
    }

    double xLo() const { return upstream ? end[0] : start[0]; }
    double xHi() const { return upstream ? start[0] : end[0]; }

    // The depth at x (within [xLo, xHi]), searching from the cursor's step
    // on. Stations come in order, so the parameters of the last two give a
    // secant guess that is nearly exact; the bracketed search is the fallback.
    double depthAt(double x, PathCursor& c) const;
    // The last step that starts at or before x along the path: where a
    // lookup of x alone begins.
    std::size_t stepNear(double x) const;

private:
    double paramAt(double x, std::size_t k, double sa, double sb, double xa, double xb, const PathCursor& c) const;
};

// Integrates one branch from (x0, hStart) until it leaves the reach [0,
// length], reaches the critical depth or fills a closed section. error is
// set where the integration fails.
Path integratePath(const ProfileChannel& c, bool upstream, double x0, double hStart, double length, ErrorKind& error);

// Where the path comes within the fraction `fraction` of the normal depth h0, if it does.
std::optional<double> nearNormalX(const Path& p, double h0, double fraction);

}  // namespace velmora
