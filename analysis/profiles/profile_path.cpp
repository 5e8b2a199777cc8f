#include "analysis/profiles/profile_path.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora {
namespace {

namespace odeint = boost::numeric::odeint;

// Error per step, metres. Far below the 1e-5 m the printed depths must meet,
// so that interpolated stations between steps meet it too.
constexpr double ABS_TOLERANCE = 1e-10;
constexpr double REL_TOLERANCE = 1e-10;
constexpr std::size_t MAX_STEPS = 200'000;
// Depth change below which a branch is taken as settled on the normal depth, m.
constexpr double UNIFORM_REMAINDER = 1e-11;
// A step that spans this many decay lengths of the approach to the normal
// depth no longer follows it: the stepper is at the edge of its stability,
// and the depth wanders within its tolerance instead of settling further.
constexpr double STIFF_STEP = 2;
// What is left to change there, relative to 1 + h, is then the stepper's own
// error: ten times its tolerance.
constexpr double SETTLED_REMAINDER = 10 * ABS_TOLERANCE;

struct Equations {
    const ProfileChannel* c;
    void operator()(const PathState& y, PathState& dy, double /*s*/) const
    {
        const double h = c->clamp(y[1]);
        const EnergyElements x = c->section->energyAt(h, c->alpha);
        dy[0] = c->froude2(x) - 1;
        dy[1] = c->frictionSlope(x.e) - c->i;
    }
};

// A root of g on [a, b] by the Illinois variant of regula falsi. Where g does
// not change sign, the end nearer to zero.
template <class G>
double solveBetween(G g, double a, double b, double ga, double gb)
{
    if (ga == 0) return a;
    if (gb == 0) return b;
    if ((ga < 0) == (gb < 0)) return std::fabs(ga) <= std::fabs(gb) ? a : b;
    int side = 0;
    for (int it = 0; it < 100; ++it) {
        double c = (a * gb - b * ga) / (gb - ga);
        if (!(c > std::min(a, b) && c < std::max(a, b))) c = (a + b) / 2;
        const double gc = g(c);
        if (gc == 0 || std::fabs(b - a) <= 1e-14 * (std::fabs(a) + std::fabs(b)) + 1e-300) return c;
        if ((gc < 0) == (gb < 0)) {
            b = c, gb = gc;
            if (side == -1) ga /= 2;
            side = -1;
        } else {
            a = c, ga = gc;
            if (side == 1) gb /= 2;
            side = 1;
        }
        if (std::fabs(b - a) <= 4e-16 * (std::fabs(a) + std::fabs(b))) break;
    }
    return std::fabs(ga) <= std::fabs(gb) ? a : b;
}

}  // namespace

double Path::depthAt(double x, PathCursor& c) const
{
    if (steps.empty()) return start[1];
    if (uniformTail && (upstream ? x <= stepsEnd[0] : x >= stepsEnd[0])) return end[1];
    std::size_t k = std::min(c.step, steps.size() - 1);
    for (std::size_t guard = 0; guard <= steps.size(); ++guard) {
        const double xa = xAtStepStart(k), xb = xAtStepEnd(k);
        const double lo = std::min(xa, xb), hi = std::max(xa, xb);
        // larger x lies at earlier steps of an upstream path
        const bool wantEarlier = upstream ? x > hi : x < lo;
        const bool wantLater = upstream ? x < lo : x > hi;
        if (wantEarlier && k > 0) {
            --k;
        } else if (wantLater && k + 1 < steps.size()) {
            ++k;
        } else {
            break;
        }
    }
    if (k != c.step) c.known = std::min(c.known, 1);
    c.step = k;
    const double sa = stepStart(k), sb = stepEnd(k);
    const double xa = xAtStepStart(k), xb = xAtStepEnd(k);
    const double s = paramAt(x, k, sa, sb, xa, xb, c);
    c.s1 = c.s2, c.x1 = c.x2;
    c.s2 = s, c.x2 = x;
    c.known = std::min(c.known + 1, 2);
    return inStep(k, s)[1];
}

std::size_t Path::stepNear(double x) const
{
    std::size_t lo = 0, hi = steps.size();
    while (lo + 1 < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const bool before = upstream ? xAtStepStart(mid) >= x : xAtStepStart(mid) <= x;
        (before ? lo : hi) = mid;
    }
    return lo;
}

double Path::paramAt(double x, std::size_t k, double sa, double sb, double xa, double xb, const PathCursor& c) const
{
    if (x == xa) return sa;
    if (x == xb) return sb;
    const double lo = std::min(sa, sb), hi = std::max(sa, sb);
    const double tol = 1e-13 * (std::fabs(sa) + std::fabs(sb));
    if (c.known == 2 && c.x2 != c.x1) {
        double s0 = c.s2, g0 = c.x2 - x;
        double s1 = c.s2 + (x - c.x2) * (c.s2 - c.s1) / (c.x2 - c.x1);
        for (int it = 0; it < 6 && s1 > lo && s1 < hi; ++it) {
            const double g1 = inStep(k, s1)[0] - x;
            if (g1 == 0 || g1 == g0) return s1;
            const double next = s1 - g1 * (s1 - s0) / (g1 - g0);
            if (std::fabs(next - s1) <= tol) return next > lo && next < hi ? next : s1;
            s0 = s1, g0 = g1, s1 = next;
        }
    }
    return solveBetween([&](double t) { return inStep(k, t)[0] - x; }, sa, sb, xa - x, xb - x);
}

Path integratePath(const ProfileChannel& c, bool upstream, double x0, double hStart, double length, ErrorKind& error)
{
    Path p;
    p.upstream = upstream;
    p.start = {x0, hStart};
    p.end = p.stepsEnd = p.start;
    const double boundary = upstream ? 0 : length;
    const double sign = upstream ? -1 : 1;  // of dx/ds while the branch lasts
    if ((boundary - x0) * sign <= 0) return p;

    const Equations eq{&c};
    PathStep stepper = odeint::make_dense_output(ABS_TOLERANCE, REL_TOLERANCE, odeint::runge_kutta_dopri5<PathState>());
    stepper.initialize(p.start, 0.0, 0.01 * std::max(hStart, 1e-3));
    while (true) {
        if (p.steps.size() >= MAX_STEPS) {
            error = ErrorKind::NoConvergence;
            return p;
        }
        try {
            stepper.do_step(eq);
        } catch (const odeint::odeint_error&) {
            // no step small enough met the tolerance
            error = ErrorKind::NoConvergence;
            return p;
        }
        p.steps.push_back(stepper);
        const std::size_t k = p.steps.size() - 1;
        const double sa = stepper.previous_time();
        double sb = stepper.current_time();
        const PathState y = stepper.current_state();
        // a step that no longer advances (its size has underflowed) or leaves the depths behind
        if (!(sb > sa) || !std::isfinite(y[0]) || !(y[1] > 0) || !std::isfinite(y[1])) {
            error = ErrorKind::NoConvergence;
            return p;
        }
        const auto xAt = [&](double s) { return p.inStep(k, s)[0]; };
        const auto hAt = [&](double s) { return p.inStep(k, s)[1]; };

        std::optional<PathEnd> how;
        // x no longer advancing: the depth has passed the critical depth
        const double hEnd = c.clamp(y[1]);
        const EnergyElements xEnd = c.section->energyAt(hEnd, c.alpha);
        const double d1 = c.froude2(xEnd) - 1;
        if (d1 * sign <= 0) {
            const double d0 = c.froude2(c.clamp(stepper.previous_state()[1])) - 1;
            sb = solveBetween([&](double s) { return c.froude2(c.clamp(hAt(s))) - 1; }, sa, sb, d0, d1);
            how = PathEnd::Critical;
        }
        if (c.top < std::numeric_limits<double>::infinity() && hAt(sb) >= c.top) {
            sb = solveBetween([&](double s) { return hAt(s) - c.top; }, sa, sb, stepper.previous_state()[1] - c.top,
                              hAt(sb) - c.top);
            how = PathEnd::SectionFull;
        }
        if ((xAt(sb) - boundary) * sign >= 0) {
            sb = solveBetween([&](double s) { return xAt(s) - boundary; }, sa, sb,
                              stepper.previous_state()[0] - boundary, xAt(sb) - boundary);
            how = PathEnd::Reach;
        }
        if (how) {
            p.sEnd = sb;
            p.end = p.stepsEnd = p.inStep(k, sb);
            if (*how == PathEnd::Reach) p.end[0] = p.stepsEnd[0] = boundary;
            // From a start on the critical depth (as the calculator finds it, a
            // hair off the section's own) x may creep the wrong way before it
            // turns: such a branch has no length.
            if ((p.end[0] - x0) * sign < 0) p.end[0] = p.stepsEnd[0] = x0;
            p.how = *how;
            if (*how == PathEnd::Critical && c.criticalSlope) {
                // the critical depth is the normal depth: uniform flow from here on
                p.uniformTail = true;
                p.end = {boundary, p.stepsEnd[1]};
                p.how = PathEnd::Reach;
            }
            return p;
        }
        p.sEnd = sb;
        p.end = p.stepsEnd = y;
        // Near the normal depth dh/ds = N(h) decays as exp(N' s): what is left
        // to change is about N / N'. Once that is far below a printed digit
        // the rest is uniform flow; integrating it would take ever more steps
        // where the normal depth lies close to the critical one.
        const double N = c.frictionSlope(xEnd.e) - c.i;
        const double dh = 1e-6 * hEnd;
        const double slope = (c.frictionSlope(c.clamp(hEnd + dh)) - c.i - N) / dh;
        const double remainder = std::fabs(N / slope);
        // Settled only to within the stepper's own error, the flow is uniform
        // too; it is still integrated on where the steps left reach the end,
        // and taken as uniform where they would not: a reach far longer than
        // its backwater, or the critical slope, where x hardly advances.
        const double advance = std::fabs(y[0] - stepper.previous_state()[0]);
        const bool outrun = std::fabs(boundary - y[0]) > static_cast<double>(MAX_STEPS - p.steps.size()) * advance;
        const bool settled = remainder <= UNIFORM_REMAINDER ||
                             (outrun && -slope * (sb - sa) >= STIFF_STEP && remainder <= SETTLED_REMAINDER * (1 + hEnd));
        if (slope < 0 && settled) {
            p.uniformTail = true;
            p.end = {boundary, y[1]};
            p.how = PathEnd::Reach;
            return p;
        }
    }
}

std::optional<double> nearNormalX(const Path& p, double h0, double fraction)
{
    if (!(h0 > 0)) return std::nullopt;
    const double band = fraction * h0;
    if (std::fabs(p.start[1] - h0) <= band) return p.start[0];
    const double target = p.start[1] > h0 ? h0 + band : h0 - band;
    for (std::size_t k = 0; k < p.steps.size(); ++k) {
        const double hb = k + 1 == p.steps.size() ? p.end[1] : p.steps[k].current_state()[1];
        if (std::fabs(hb - h0) > band) continue;
        const double sa = p.stepStart(k), sb = p.stepEnd(k);
        const double s = solveBetween([&](double t) { return p.inStep(k, t)[1] - target; }, sa, sb,
                                      p.steps[k].previous_state()[1] - target, hb - target);
        return p.inStep(k, s)[0];
    }
    return std::nullopt;
}

}  // namespace velmora
