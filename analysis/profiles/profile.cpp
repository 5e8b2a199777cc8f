#include "analysis/profiles/profile.h"
#include "analysis/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>

#include "analysis/profiles/profile_path.h"
#include "analysis/sections/section_solver.h"
#include "analysis/sections/specific_energy.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A branch as shown: the part of a path between lo and hi.
struct Shown {
    std::shared_ptr<const Path> path;
    ProfileClass kind;
    double lo, hi;
};

// A reach too long to place its stations, a control depth that cannot be
// taken at all, a normal depth too thin to draw down to, or a bed whose fall
// over the reach is beyond a double, as the profile's error.
std::optional<ProfileNote> inputProblem(const Section& section, const ProfileInput& in)
{
    if (in.length > MAX_REACH_LENGTH) return ProfileNote{ErrorKind::ProfileReachTooLong, {in.length, MAX_REACH_LENGTH}};
    if (!std::isfinite(in.i * in.length)) return ProfileNote{ErrorKind::NumberTooLarge, {}};
    // a discharge so small that the calculator's depths round to nothing
    if (!(in.hk > 0) || !std::isfinite(in.hk) || (in.i > 0 && !(in.h0 > 0) && !std::isnan(in.h0)))
        return ProfileNote{ErrorKind::NoPhysicalSolution, {}};
    for (const std::optional<double>& d : {in.downstreamDepth, in.upstreamDepth}) {
        if (!d) continue;
        if (!(*d > 0) || !std::isfinite(*d)) return ProfileNote{ErrorKind::ProfileControlNotPositive, {*d}};
        if (*d > MAX_CONTROL_DEPTH) return ProfileNote{ErrorKind::ProfileControlTooDeep, {*d, MAX_CONTROL_DEPTH}};
        if (*d < MIN_DEPTH_FRACTION * in.hk) return ProfileNote{ErrorKind::ProfileControlTooShallow, {*d, in.hk}};
        if (*d >= section.maxDepth())
            return ProfileNote{ErrorKind::ProfileControlAboveSection, {*d, section.maxDepth()}};
    }
    if (in.i > 0 && in.h0 < MIN_DEPTH_FRACTION * in.hk)
        return ProfileNote{ErrorKind::ProfileNormalDepthTooShallow, {in.h0, in.hk}};
    return std::nullopt;
}

// The next critical depth above (or below) h, where a divided section has
// more than one: a local minimum of the specific energy.
std::optional<double> criticalDepthBeyond(const ProfileChannel& c, double h, bool above)
{
    std::optional<double> found;
    for (const EnergyMinimum& m : energyMinima(*c.section, c.Q, c.g, c.alpha)) {
        if (above && m.depth > h && !found) found = m.depth;
        if (!above && m.depth < h) found = m.depth;
    }
    return found;
}

// The depths the two branches start from.
struct Starts {
    std::optional<double> sub, sup;  // subcritical at x = length, supercritical at x = 0
};

// Which controls hold, and what each branch starts from instead where one
// cannot: the notes say why.
Starts chooseStarts(const ProfileChannel& c, const ProfileInput& in, ProfileSlope slope,
                    std::vector<ProfileNote>& notes)
{
    const double hk = in.hk;
    const bool critical = slope == ProfileSlope::Critical;
    // Judged by the slope's effect at the critical depth: on a steep slope the
    // friction there is below the bed slope. On the critical slope, as on a
    // steep one, the flow arrives at the critical depth.
    const bool steep = critical || in.i > c.frictionSlope(hk);
    Starts s;
    if (const auto& hd = in.downstreamDepth) {
        if (*hd > hk) {
            // above the critical depth of least energy, yet supercritical: below another one
            const std::optional<double> upper =
                c.froude2(*hd) >= 1 ? criticalDepthBeyond(c, *hd, true) : std::nullopt;
            if (upper) notes.push_back({ErrorKind::ProfileDownstreamBetweenCriticalDepths, {*hd, hk, *upper}});
            else s.sub = *hd;
        } else if (!steep) {
            s.sub = hk;
            if (*hd < hk) notes.push_back({ErrorKind::ProfileDownstreamFreeOverfall, {*hd, hk}});
        } else {
            notes.push_back({critical ? ErrorKind::ProfileDownstreamIgnoredCritical
                                      : ErrorKind::ProfileDownstreamIgnoredSteep,
                             {*hd, hk}});
        }
    }
    if (const auto& hu = in.upstreamDepth) {
        if (*hu < hk) {
            // below the critical depth of least energy, yet subcritical: above another one
            const std::optional<double> lower =
                c.froude2(*hu) <= 1 ? criticalDepthBeyond(c, *hu, false) : std::nullopt;
            if (lower) notes.push_back({ErrorKind::ProfileUpstreamBetweenCriticalDepths, {*hu, *lower, hk}});
            else s.sup = *hu;
        } else if (steep) {
            s.sup = hk;
            if (*hu > hk)
                notes.push_back({critical ? ErrorKind::ProfileUpstreamCriticalOnCriticalSlope
                                          : ErrorKind::ProfileUpstreamCriticalSteep,
                                 {*hu, hk}});
        } else {
            notes.push_back({ErrorKind::ProfileUpstreamIgnoredSubcritical, {*hu, hk}});
        }
    }
    return s;
}

// Where the two branches meet, and what of each is shown.
struct Meeting {
    std::optional<HydraulicJump> jump;
    bool showSub = true, showSup = true;
    double subLo = 0, supHi = 0;  // the stretch each branch keeps
};

// The jump between the supercritical branch and the subcritical one, where
// their momentum functions meet; drowned where the tailwater already covers
// the upstream control, swept out where the supercritical flow keeps more
// momentum to the downstream end.
Meeting placeJump(const ProfileChannel& c, const Path* sub, const Path* sup, double L, double hk,
                  std::vector<ProfileNote>& notes)
{
    Meeting m;
    m.showSub = sub != nullptr, m.showSup = sup != nullptr;
    m.subLo = sub ? sub->xLo() : L, m.supHi = sup ? sup->xHi() : 0;
    if (!sub || !sup) return m;
    const double a = std::max(0.0, sub->xLo()), b = std::min(sup->xHi(), L);
    if (!(a <= b)) return m;

    const Momentum M = c.momentum();
    const PathCursor hs{}, hb{sub->steps.size()};
    // The samples come in increasing x: each lookup starts where the last
    // sample's ended, not at the paths' ends, and from scratch otherwise
    // (known = 0), so that it finds what a walk from the ends finds.
    PathCursor onSup = hs, onSub = hb;
    double sampled = -std::numeric_limits<double>::infinity();
    const std::function<double(double)> surplus = [&](double x) {
        PathCursor h1 = onSup, h2 = onSub;
        h1.known = h2.known = 0;
        const double gap = M(sup->depthAt(x, h1)) - M(sub->depthAt(x, h2));
        if (x > sampled) onSup = h1, onSub = h2, sampled = x;
        return gap;
    };
    const double ga = surplus(a);
    std::optional<double> xj;
    if (ga <= 0) {
        if (a == 0) {
            const double y1 = sup->start[1];
            PathCursor h = hb;
            m.jump = HydraulicJump{JumpPlace::Drowned, NaN, y1, sequentDepth(M, y1, hk)};
            notes.push_back({ErrorKind::ProfileJumpDrowned, {y1, m.jump->y2, sub->depthAt(0, h)}});
            m.showSup = false;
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
        xj = jumpPosition(surplus, a, ga, xs);
        if (!xj) {
            // still more momentum than the tailwater at the downstream end
            PathCursor h1{}, h2 = hb;
            const double y1 = sup->depthAt(L, h1);
            m.jump = HydraulicJump{JumpPlace::SweptOut, NaN, y1, sequentDepth(M, y1, hk)};
            const double tailwater = sub->depthAt(L, h2);
            const double crown = c.section->maxDepth();
            if (std::isnan(m.jump->y2) && std::isfinite(crown))
                notes.push_back({ErrorKind::ProfileJumpSweptOutAboveTop, {y1, crown, tailwater}});
            else
                notes.push_back({ErrorKind::ProfileJumpSweptOut, {y1, m.jump->y2, tailwater}});
            m.showSub = false;
        }
    }
    if (xj) {
        PathCursor h1 = hs, h2 = hb;
        HydraulicJump j;
        j.x = *xj;
        j.y1 = sup->depthAt(*xj, h1);
        j.y2 = sub->depthAt(*xj, h2);
        m.jump = j;
        m.subLo = m.supHi = *xj;
    }
    if (m.jump) {
        HydraulicJump& j = *m.jump;
        j.froude1 = std::sqrt(c.froude2(j.y1));
        if (std::isfinite(j.y2)) {
            j.headLoss = c.energy(j.y1) - c.energy(j.y2);
            j.length = JUMP_LENGTH_FACTOR * j.y2;
        } else {
            j.headLoss = j.length = NaN;
        }
    }
    return m;
}

}  // namespace

struct WaterProfile::Impl {
    ProfileChannel channel;
    double length = 0;
    // subcritical branch first: it holds the jump's own station
    std::vector<Shown> shown;
    std::size_t steps = 0;

    ProfilePoint point(double x, std::vector<PathCursor>& hints) const
    {
        ProfilePoint pt;
        pt.x = x;
        // + 0 for an adverse bed at its downstream end: no "-0"
        pt.z = channel.i * (length - x) + 0.0;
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

    // A path shown between lo and hi, as a branch of the profile; the notes
    // say where it ends at the critical depth or a full conduit.
    ProfileBranch show(const std::shared_ptr<const Path>& p, ProfileClass kind, double lo, double hi, double h0,
                       std::vector<ProfileNote>& notes)
    {
        // within the reach, and never turned inside out
        lo = std::clamp(lo, 0.0, length);
        hi = std::clamp(hi, lo, length);
        ProfileBranch b;
        b.kind = kind;
        b.fromDownstream = p->upstream;
        b.from = lo;
        b.to = hi;
        const bool cut = p->upstream ? lo > p->xLo() : hi < p->xHi();
        b.end = cut ? BranchEnd::Jump
                    : p->how == PathEnd::Critical    ? BranchEnd::Critical
                      : p->how == PathEnd::SectionFull ? BranchEnd::SectionFull
                                                       : BranchEnd::Reach;
        // uniform flow is on the normal depth throughout
        const std::optional<double> near = nearNormalX(*p, h0, NEAR_NORMAL);
        if (near && *near >= lo && *near <= hi && channel.i > 0 && kind != ProfileClass::N) b.nearNormal = near;
        shown.push_back({p, kind, lo, hi});
        if (b.end == BranchEnd::Critical)
            notes.push_back({p->upstream ? ErrorKind::ProfileCriticalGoingUpstream
                                         : ErrorKind::ProfileCriticalGoingDownstream,
                             {p->upstream ? lo : hi}});
        if (b.end == BranchEnd::SectionFull) notes.push_back({ErrorKind::ProfileSectionFull, {p->upstream ? lo : hi}});
        return b;
    }
};

namespace {

// The branches as shown, in x order, with their classes and the depths at
// their ends; the notes say where they end at the critical depth or a full
// conduit.
void showBranches(WaterProfile& out, WaterProfile::Impl& impl, const ProfileInput& in,
                  const std::shared_ptr<const Path>& sub, const std::shared_ptr<const Path>& sup, const Meeting& meeting)
{
    const double hk = in.hk, L = in.length;
    // A branch is of the class of its control or, where that is the critical
    // depth, of the end of its first step.
    const auto classOf = [&](const Path& p) {
        double h = p.start[1];
        if (h == hk && !p.steps.empty()) h = p.steps.front().current_state()[1];
        return classifyDepth(out.slope, h, hk, in.h0);
    };
    std::optional<ProfileBranch> subBranch, supBranch;
    if (meeting.showSub) subBranch = impl.show(sub, classOf(*sub), meeting.subLo, L, in.h0, out.notes);
    if (meeting.showSup) supBranch = impl.show(sup, classOf(*sup), 0, meeting.supHi, in.h0, out.notes);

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
}

}  // namespace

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
    // a short decimal: the step is the double nearest units / 10^digits
    for (int digits = 0; digits <= 9; ++digits) {
        const double scale = std::pow(10.0, digits);
        const double units = std::round(step * scale);
        if (units >= 1 && units / scale == step && units * static_cast<double>(count_) < 9e15) {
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

std::string noteText(const ProfileNote& note, Language lang, std::string_view lengthUnit)
{
    std::vector<std::string> texts;
    for (double v : note.values) {
        // a number that is not 0 is not shown as 0.0000 (a control depth of 1e-309, refused)
        const bool belowDigits = v != 0 && std::fabs(v) < 5e-5;
        texts.push_back((belowDigits ? shortestText(v) : fourDecimals(v)) + " " + std::string(lengthUnit));
    }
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
    // a first guess by the step x would fall in, then the walk
    for (std::size_t b = 0; b < impl->shown.size(); ++b) hints[b].step = impl->shown[b].path->stepNear(x);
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

ProfileWalker::~ProfileWalker() = default;

ProfilePoint ProfileWalker::at(double x)
{
    if (!profile_.impl) return {};
    return profile_.impl->point(x, hints_);
}

WaterProfile computeProfile(const Section& section, const ProfileInput& in)
{
    WaterProfile out;
    out.slope = slopeKind(in.i, in.ik);
    out.hk = in.hk;
    out.h0 = in.i > 0 ? in.h0 : NaN;
    out.ik = in.ik;
    out.length = in.length;
    out.controls = in.controls;
    if (const std::optional<ProfileNote> problem = inputProblem(section, in)) {
        out.error = problem->kind;
        out.errorValues = problem->values;
        return out;
    }

    auto impl = std::make_shared<WaterProfile::Impl>();
    ProfileChannel& c = impl->channel;
    c.section = &section;
    c.Q = in.Q, c.i = in.i, c.g = in.g, c.alpha = in.alpha;
    c.bottom = 1e-9 * in.hk;
    c.top = section.maxDepth() * (1 - 1e-9);
    c.criticalSlope = out.slope == ProfileSlope::Critical;
    impl->length = in.length;
    const double hk = in.hk, L = in.length;

    const Starts starts = chooseStarts(c, in, out.slope, out.notes);
    if (!starts.sub && !starts.sup) {
        out.error = ErrorKind::ProfileNoControlLeft;
        out.errorValues = {hk};
        return out;
    }

    ErrorKind error = ErrorKind::None;
    std::shared_ptr<const Path> sub, sup;
    if (starts.sub) sub = std::make_shared<const Path>(integratePath(c, true, L, *starts.sub, L, error));
    if (starts.sup && error == ErrorKind::None)
        sup = std::make_shared<const Path>(integratePath(c, false, 0, *starts.sup, L, error));
    if (error != ErrorKind::None) {
        out.error = error;
        return out;
    }

    const Meeting meeting = placeJump(c, sub.get(), sup.get(), L, hk, out.notes);
    out.jump = meeting.jump;
    impl->steps = (sub ? sub->steps.size() : 0) + (sup ? sup->steps.size() : 0);
    out.impl = impl;
    showBranches(out, *impl, in, sub, sup, meeting);
    return out;
}

}  // namespace velmora
