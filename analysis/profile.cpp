#include "profile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include <boost/math/tools/toms748_solve.hpp>
#include <boost/numeric/odeint.hpp>

#include "flow.h"
#include "section_solver.h"
#include "specific_energy.h"
#include "text_number.h"

namespace velmora {
namespace {

namespace odeint = boost::numeric::odeint;

// The profile is integrated along a parameter s rather than x:
//   dx/ds = Fr^2 - 1,  dh/ds = Sf - i.
// Both stay finite at the critical depth, where dh/dx is infinite: there x
// stops advancing and turns back, which marks the end of a branch without
// any step landing on the singularity. With this sign, s increasing moves a
// subcritical branch upstream and a supercritical one downstream, the
// directions in which each is stable.
using State = std::array<double, 2>;  // x, h
using Dense = odeint::dense_output_runge_kutta<odeint::controlled_runge_kutta<odeint::runge_kutta_dopri5<State>>>;

// Error per step, metres. Far below the 1e-5 m the printed depths must meet,
// so that interpolated stations between steps meet it too.
constexpr double ABS_TOLERANCE = 1e-10;
constexpr double REL_TOLERANCE = 1e-10;
constexpr std::size_t MAX_STEPS = 200'000;
// Depth change below which a branch is taken as settled on the normal depth, m.
constexpr double UNIFORM_REMAINDER = 1e-11;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Channel {
    const Section* section = nullptr;
    double Q = 0, i = 0, g = 9.8, alpha = 1.05;
    double bottom = 0;  // depths are kept above this, and below top
    double top = std::numeric_limits<double>::infinity();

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
    double momentum(double h) const
    {
        const SectionElements e = section->at(h);
        return Q * Q / (g * e.A) + e.A * section->centroidDepth(h);
    }
    double energy(double h) const
    {
        const SectionElements e = section->at(h);
        const double V = Q / e.A;
        return h + section->energyCoefficient(h, alpha) * V * V / (2 * g);
    }
    double clamp(double h) const { return std::min(std::max(h, bottom), top); }
};

struct Equations {
    const Channel* c;
    void operator()(const State& y, State& dy, double /*s*/) const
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

enum class PathEnd { Reach, Critical, SectionFull };

// One branch as integrated from its control: the accepted steps, each with
// its dense output, up to the parameter sEnd where it ended.
struct Path {
    bool upstream = true;  // computed towards x = 0
    State start{};
    std::vector<Dense> steps;
    double sEnd = 0;
    State stepsEnd{};  // where the last step ends
    State end{};       // where the path ends: beyond stepsEnd only after a uniform tail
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

    State inStep(std::size_t k, double s) const
    {
        State y;
        steps[k].calc_state(s, y);
        return y;
    }

    State at(double s) const
    {
        if (steps.empty() || s <= 0) return start;
        if (s >= sEnd) return end;
        const auto it = std::lower_bound(steps.begin(), steps.end(), s,
                                         [](const Dense& d, double v) { return d.current_time() < v; });
        return inStep(static_cast<std::size_t>(std::min<std::ptrdiff_t>(it - steps.begin(), steps.size() - 1)), s);
    }

    double xLo() const { return upstream ? end[0] : start[0]; }
    double xHi() const { return upstream ? start[0] : end[0]; }

    // The depth at x (within [xLo, xHi]), searching from the cursor's step
    // on. Stations come in order, so the parameters of the last two give a
    // secant guess that is nearly exact; the bracketed search is the fallback.
    double depthAt(double x, PathCursor& c) const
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

    double paramAt(double x, std::size_t k, double sa, double sb, double xa, double xb, const PathCursor& c) const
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
};

// Integrates one branch from (x0, h0) until it leaves the reach, reaches the
// critical depth or fills a closed section.
Path integrate(const Channel& c, bool upstream, double x0, double hStart, double length, ErrorKind& error)
{
    Path p;
    p.upstream = upstream;
    p.start = {x0, hStart};
    p.end = p.stepsEnd = p.start;
    const double boundary = upstream ? 0 : length;
    const double sign = upstream ? -1 : 1;  // of dx/ds while the branch lasts
    if ((boundary - x0) * sign <= 0) return p;

    const Equations eq{&c};
    Dense stepper = odeint::make_dense_output(ABS_TOLERANCE, REL_TOLERANCE, odeint::runge_kutta_dopri5<State>());
    stepper.initialize(p.start, 0.0, 0.01 * std::max(hStart, 1e-3));
    while (true) {
        if (p.steps.size() >= MAX_STEPS) {
            error = ErrorKind::NoConvergence;
            return p;
        }
        stepper.do_step(eq);
        p.steps.push_back(stepper);
        const std::size_t k = p.steps.size() - 1;
        const double sa = stepper.previous_time();
        double sb = stepper.current_time();
        const State y = stepper.current_state();
        if (!std::isfinite(y[0]) || !std::isfinite(y[1])) {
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
            p.how = *how;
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
        if (slope < 0 && std::fabs(N / slope) <= UNIFORM_REMAINDER) {
            p.uniformTail = true;
            p.end = {boundary, y[1]};
            p.how = PathEnd::Reach;
            return p;
        }
    }
}

// Where the path comes within NEAR_NORMAL of h0, if it does.
std::optional<double> nearNormalX(const Path& p, double h0)
{
    if (!(h0 > 0)) return std::nullopt;
    const double band = NEAR_NORMAL * h0;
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

ProfileSlope slopeOf(const ProfileInput& in)
{
    if (in.i < 0) return ProfileSlope::Adverse;
    if (in.i == 0) return ProfileSlope::Horizontal;
    if (std::fabs(in.i - in.ik) <= CRITICAL_BAND * in.ik) return ProfileSlope::Critical;
    return in.i < in.ik ? ProfileSlope::Mild : ProfileSlope::Steep;
}

// The sequent depth above critical of a supercritical depth: M(y2) = M(y1).
double sequentDepth(const Channel& c, double y1, double hk)
{
    const double m1 = c.momentum(y1);
    double lo = hk, hi = 2 * hk;
    while (c.momentum(hi) < m1) {
        lo = hi;
        hi *= 2;
        if (hi >= c.top) {
            hi = c.top;
            if (c.momentum(hi) < m1) return NaN;
            break;
        }
        if (hi > 1e9) return NaN;
    }
    std::uintmax_t iterations = 200;
    const auto r = boost::math::tools::toms748_solve(
        [&](double h) { return c.momentum(h) - m1; }, lo, hi,
        [](double a, double b) { return std::fabs(b - a) <= 1e-14 * std::fabs(a); }, iterations);
    return (r.first + r.second) / 2;
}

// A branch as shown: the part of a path between lo and hi.
struct Shown {
    std::shared_ptr<const Path> path;
    ProfileClass kind;
    double lo, hi;
};

}  // namespace

struct WaterProfile::Impl {
    Channel channel;
    double length = 0;
    // subcritical branch first: it holds the jump's own station
    std::vector<Shown> shown;
    std::size_t steps = 0;

    ProfilePoint point(double x, std::vector<PathCursor>& hints) const
    {
        ProfilePoint pt;
        pt.x = x;
        pt.z = channel.i * (length - x);
        pt.h = pt.level = pt.V = pt.Fr = pt.E = pt.Sf = NaN;
        for (std::size_t b = 0; b < shown.size(); ++b) {
            const Shown& s = shown[b];
            if (!(x >= s.lo && x <= s.hi)) continue;
            const double h = s.path->depthAt(x, hints[b]);
            const EnergyElements x = channel.section->energyAt(h, channel.alpha);
            pt.wet = true;
            pt.kind = s.kind;
            pt.h = h;
            pt.level = pt.z + h;
            pt.V = channel.Q / x.e.A;
            pt.Fr = std::sqrt(channel.froude2(x));
            pt.E = h + x.alpha * pt.V * pt.V / (2 * channel.g);
            pt.Sf = channel.frictionSlope(x.e);
            break;
        }
        return pt;
    }
};

StationGrid::StationGrid(double length, double step) : length_(length), step_(step)
{
    if (!(length > 0) || !(step > 0) || !std::isfinite(length) || !std::isfinite(step)) return;
    const double q = length / step;
    if (!(q < 1e18)) {
        count_ = UINT64_MAX;
        return;
    }
    const double whole = std::round(q);
    const std::uint64_t intervals = whole >= 1 && std::fabs(q - whole) <= 1e-9 * whole
                                        ? static_cast<std::uint64_t>(whole)
                                        : static_cast<std::uint64_t>(std::ceil(q));
    count_ = intervals + 1;
    for (int digits = 0; digits <= 9; ++digits) {
        const double scale = std::pow(10.0, digits);
        const double units = std::round(step * scale);
        if (units >= 1 && std::fabs(step * scale - units) <= 1e-9 * units &&
            units * static_cast<double>(count_) < 9e15) {
            units_ = static_cast<std::int64_t>(units);
            scale_ = scale;
            break;
        }
    }
}

double StationGrid::x(std::uint64_t k) const
{
    if (k + 1 >= count_) return length_;
    if (scale_ > 0) return static_cast<double>(static_cast<std::int64_t>(k) * units_) / scale_;
    return static_cast<double>(k) * step_;
}

ChannelDepths channelDepths(const Section& section, double Q, double i, double g, double alpha)
{
    ChannelDepths d;
    // the depth of least specific energy, where the profile's Froude number is 1
    const std::vector<EnergyMinimum> minima = energyMinima(section, Q, g, alpha);
    if (!minima.empty()) {
        d.hk = minima[leastEnergy(minima)].depth;
        const double K = section.at(d.hk).K;
        d.ik = Q * Q / (K * K);
    }
    const std::vector<double> h0 = normalDepths(section, Q, i);
    if (!h0.empty()) d.h0 = h0.front();
    return d;
}

std::string_view profileSlopeKey(ProfileSlope slope)
{
    switch (slope) {
    case ProfileSlope::Mild: return "mild";
    case ProfileSlope::Critical: return "critical";
    case ProfileSlope::Steep: return "steep";
    case ProfileSlope::Horizontal: return "horizontal";
    case ProfileSlope::Adverse: return "adverse";
    }
    return "mild";
}

std::string_view profileClassName(ProfileClass kind)
{
    static constexpr std::array<std::string_view, 12> names{"M1", "M2", "M3", "S1", "S2", "S3",
                                                            "C1", "C3", "H2", "H3", "A2", "A3"};
    return names[static_cast<std::size_t>(kind)];
}

ProfileClass classifyDepth(ProfileSlope slope, double h, double hk, double h0)
{
    using P = ProfileClass;
    switch (slope) {
    case ProfileSlope::Horizontal: return h > hk ? P::H2 : P::H3;
    case ProfileSlope::Adverse: return h > hk ? P::A2 : P::A3;
    case ProfileSlope::Critical: return h > hk ? P::C1 : P::C3;
    case ProfileSlope::Steep: return h > hk ? P::S1 : (h > h0 ? P::S2 : P::S3);
    case ProfileSlope::Mild:
        // without a normal depth (a conduit that cannot carry Q uniformly) there is no zone 1
        return h > hk ? (h > h0 ? P::M1 : P::M2) : P::M3;
    }
    return P::M1;
}

std::string_view branchEndKey(BranchEnd end)
{
    switch (end) {
    case BranchEnd::Reach: return "reach";
    case BranchEnd::Critical: return "critical";
    case BranchEnd::Jump: return "jump";
    case BranchEnd::SectionFull: return "section-full";
    }
    return "reach";
}

std::string_view jumpPlaceKey(JumpPlace place)
{
    switch (place) {
    case JumpPlace::InReach: return "in-reach";
    case JumpPlace::SweptOut: return "swept-out";
    case JumpPlace::Drowned: return "drowned";
    }
    return "in-reach";
}

std::string noteText(const ProfileNote& note, Language lang, std::string_view lengthUnit)
{
    std::vector<std::string> texts;
    for (double v : note.values) texts.push_back(formatResult(v) + " " + std::string(lengthUnit));
    return errorText(note.kind, lang, texts);
}

std::string WaterProfile::errorMessage(Language lang, std::string_view lengthUnit) const
{
    return ok() ? std::string() : noteText({error, errorValues}, lang, lengthUnit);
}

ProfilePoint WaterProfile::pointAt(double x) const
{
    if (!impl) return {};
    std::vector<PathCursor> hints(impl->shown.size());
    for (std::size_t b = 0; b < impl->shown.size(); ++b) {
        // a first guess by the step x would fall in, then the walk
        const Path& p = *impl->shown[b].path;
        std::size_t lo = 0, hi = p.steps.size();
        while (lo + 1 < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const bool before = p.upstream ? p.xAtStepStart(mid) >= x : p.xAtStepStart(mid) <= x;
            (before ? lo : hi) = mid;
        }
        hints[b].step = lo;
    }
    return impl->point(x, hints);
}

std::size_t WaterProfile::storedSteps() const
{
    return impl ? impl->steps : 0;
}

ProfileWalker::ProfileWalker(const WaterProfile& profile) : profile_(profile)
{
    if (!profile.impl) return;
    // stations come in increasing x: an upstream path is walked from its end
    for (const Shown& s : profile.impl->shown) {
        PathCursor c;
        c.step = s.path->upstream ? s.path->steps.size() : 0;
        hints_.push_back(c);
    }
}

ProfilePoint ProfileWalker::at(double x)
{
    if (!profile_.impl) return {};
    return profile_.impl->point(x, hints_);
}

WaterProfile computeProfile(const Section& section, const ProfileInput& in)
{
    WaterProfile out;
    out.slope = slopeOf(in);
    out.hk = in.hk;
    out.h0 = in.i > 0 ? in.h0 : NaN;
    out.ik = in.ik;
    out.length = in.length;

    auto impl = std::make_shared<WaterProfile::Impl>();
    Channel& c = impl->channel;
    c.section = &section;
    c.Q = in.Q, c.i = in.i, c.g = in.g, c.alpha = in.alpha;
    c.bottom = 1e-9 * in.hk;
    c.top = section.maxDepth() * (1 - 1e-9);
    impl->length = in.length;
    const double hk = in.hk, L = in.length;

    for (const std::optional<double>& d : {in.downstreamDepth, in.upstreamDepth}) {
        if (!d) continue;
        if (!(*d > 0) || !std::isfinite(*d)) {
            out.error = ErrorKind::ProfileControlNotPositive;
            out.errorValues = {*d};
            return out;
        }
        if (*d >= section.maxDepth()) {
            out.error = ErrorKind::ProfileControlAboveSection;
            out.errorValues = {*d, section.maxDepth()};
            return out;
        }
    }

    // Which controls hold, judged by the slope's effect at the critical depth:
    // on a steep slope the friction there is below the bed slope.
    const bool steep = in.i > c.frictionSlope(hk);
    std::optional<double> subStart, supStart;
    if (const auto& hd = in.downstreamDepth) {
        if (*hd > hk) {
            subStart = *hd;
        } else if (!steep) {
            subStart = hk;
            if (*hd < hk) out.notes.push_back({ErrorKind::ProfileDownstreamFreeOverfall, {*hd, hk}});
        } else {
            out.notes.push_back({ErrorKind::ProfileDownstreamIgnoredSteep, {*hd, hk}});
        }
    }
    if (const auto& hu = in.upstreamDepth) {
        if (*hu < hk) {
            supStart = *hu;
        } else if (steep) {
            supStart = hk;
            if (*hu > hk) out.notes.push_back({ErrorKind::ProfileUpstreamCriticalSteep, {*hu, hk}});
        } else {
            out.notes.push_back({ErrorKind::ProfileUpstreamIgnoredSubcritical, {*hu, hk}});
        }
    }
    if (!subStart && !supStart) {
        out.error = ErrorKind::ProfileNoControlLeft;
        out.errorValues = {hk};
        return out;
    }

    ErrorKind error = ErrorKind::None;
    std::shared_ptr<const Path> sub, sup;
    if (subStart) sub = std::make_shared<const Path>(integrate(c, true, L, *subStart, L, error));
    if (supStart && error == ErrorKind::None)
        sup = std::make_shared<const Path>(integrate(c, false, 0, *supStart, L, error));
    if (error != ErrorKind::None) {
        out.error = error;
        return out;
    }

    const auto classOf = [&](const Path& p) {
        // by its control, or where the control is the critical depth, by the end of its first step
        double h = p.start[1];
        if (h == hk && !p.steps.empty()) h = p.steps.front().current_state()[1];
        return classifyDepth(out.slope, h, hk, in.h0);
    };

    // where the two branches meet, the jump: M(supercritical) = M(subcritical)
    bool showSub = sub != nullptr, showSup = sup != nullptr;
    double subLo = sub ? sub->xLo() : L, supHi = sup ? sup->xHi() : 0;
    if (sub && sup) {
        const double a = std::max(0.0, sub->xLo()), b = std::min(sup->xHi(), L);
        if (a <= b) {
            const PathCursor hs{}, hb{sub->steps.size()};
            const auto gap = [&](double x) {
                PathCursor h1 = hs, h2 = hb;
                return c.momentum(sup->depthAt(x, h1)) - c.momentum(sub->depthAt(x, h2));
            };
            double xa = a, ga = gap(a);
            std::optional<double> xj;
            if (ga <= 0) {
                if (a == 0) {
                    const double y1 = sup->start[1];
                    PathCursor h = hb;
                    out.jump = HydraulicJump{JumpPlace::Drowned, NaN, y1, sequentDepth(c, y1, hk)};
                    out.notes.push_back({ErrorKind::ProfileJumpDrowned, {y1, out.jump->y2, sub->depthAt(0, h)}});
                    showSup = false;
                } else {
                    xj = a;
                }
            } else {
                // samples: the supercritical path's step ends inside the overlap, then b
                std::vector<double> xs;
                for (std::size_t k = 0; k < sup->steps.size(); ++k) {
                    const double x = sup->xAtStepEnd(k);
                    if (x > a && x < b) xs.push_back(x);
                }
                xs.push_back(b);
                for (double x : xs) {
                    const double gx = gap(x);
                    if (gx <= 0) {
                        std::uintmax_t iterations = 200;
                        const auto r = boost::math::tools::toms748_solve(
                            gap, xa, x, ga, gx,
                            [](double u, double v) { return std::fabs(v - u) <= 1e-13 * (1 + std::fabs(u)); },
                            iterations);
                        xj = (r.first + r.second) / 2;
                        break;
                    }
                    xa = x, ga = gx;
                }
                if (!xj) {
                    // still more momentum than the tailwater at the downstream end
                    PathCursor h1{}, h2 = hb;
                    const double y1 = sup->depthAt(L, h1);
                    out.jump = HydraulicJump{JumpPlace::SweptOut, NaN, y1, sequentDepth(c, y1, hk)};
                    out.notes.push_back({ErrorKind::ProfileJumpSweptOut, {y1, out.jump->y2, sub->depthAt(L, h2)}});
                    showSub = false;
                }
            }
            if (xj) {
                PathCursor h1 = hs, h2 = hb;
                HydraulicJump j;
                j.x = *xj;
                j.y1 = sup->depthAt(*xj, h1);
                j.y2 = sub->depthAt(*xj, h2);
                out.jump = j;
                subLo = supHi = *xj;
            }
            if (out.jump) {
                HydraulicJump& j = *out.jump;
                j.froude1 = std::sqrt(c.froude2(j.y1));
                if (std::isfinite(j.y2)) {
                    j.headLoss = c.energy(j.y1) - c.energy(j.y2);
                    j.length = JUMP_LENGTH_FACTOR * j.y2;
                } else {
                    j.headLoss = j.length = NaN;
                }
            }
        }
    }

    const auto addBranch = [&](const std::shared_ptr<const Path>& p, double lo, double hi) {
        ProfileBranch b;
        b.kind = classOf(*p);
        b.fromDownstream = p->upstream;
        b.from = lo;
        b.to = hi;
        const bool cut = p->upstream ? lo > p->xLo() : hi < p->xHi();
        b.end = cut ? BranchEnd::Jump
                    : p->how == PathEnd::Critical    ? BranchEnd::Critical
                      : p->how == PathEnd::SectionFull ? BranchEnd::SectionFull
                                                       : BranchEnd::Reach;
        const std::optional<double> near = nearNormalX(*p, in.h0);
        if (near && *near >= lo && *near <= hi && in.i > 0) b.nearNormal = near;
        impl->shown.push_back({p, b.kind, lo, hi});
        if (b.end == BranchEnd::Critical)
            out.notes.push_back({p->upstream ? ErrorKind::ProfileCriticalGoingUpstream
                                             : ErrorKind::ProfileCriticalGoingDownstream,
                                 {p->upstream ? lo : hi}});
        if (b.end == BranchEnd::SectionFull) out.notes.push_back({ErrorKind::ProfileSectionFull, {p->upstream ? lo : hi}});
        return b;
    };
    std::optional<ProfileBranch> subBranch, supBranch;
    if (showSub) subBranch = addBranch(sub, subLo, L);
    if (showSup) supBranch = addBranch(sup, 0, supHi);
    impl->steps = (sub ? sub->steps.size() : 0) + (sup ? sup->steps.size() : 0);
    out.impl = impl;

    // depths at the ends of what is shown
    for (auto* b : {&supBranch, &subBranch}) {
        if (!*b) continue;
        const ProfilePoint lo = out.pointAt((*b)->from), hi = out.pointAt((*b)->to);
        (*b)->fromDepth = lo.h;
        (*b)->toDepth = hi.h;
        out.branches.push_back(**b);
    }
    // at the jump the downstream side is shown; the branch ending there has y1
    if (out.jump && out.jump->place == JumpPlace::InReach && supBranch) out.branches.front().toDepth = out.jump->y1;
    return out;
}

}  // namespace velmora
