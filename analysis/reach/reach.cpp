#include "analysis/reach/reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <utility>

#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/minima.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include "analysis/core/math_policy.h"
#include "analysis/sections/section_solver.h"
#include "analysis/sections/specific_energy.h"
#include "analysis/structures/structure_laws.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Width, m, to which a level's bracket is closed: the level returned lies
// within half of it of the energy equation's root, far inside the 1e-6 m
// a level must meet.
constexpr double LEVEL_BRACKET = 1e-8;
// How far from zero, m, the energy balance may be at a level returned: a
// bracket closed on a leap of the balance (where a limit is topped) that is
// further off holds no root.
constexpr double LEVEL_BALANCE = 1e-7;
// How near, as a fraction of the depth, a minimum of the specific energy
// found by closing a bracket lies to a limit's level for it to stand there:
// its bracket closes to 1e-13 of the depth.
constexpr double LIMIT_MATCH = 1e-10;
// TOMS 748 is called again on what is left of the bracket until it is that
// narrow: every call shrinks it, so no count of trials can run out first.
constexpr std::uintmax_t TOMS748_ITERATIONS = 100;
// The first step away from the critical level, as a fraction of the
// critical depth; each further step doubles.
constexpr double FIRST_STEP = 0.05;
// How far from the critical level, as a fraction of the critical depth, a
// dip of the energy balance is looked for (see levelOnBranch).
constexpr double DIP_BAND = 0.5;
// A depth just above a section's datum, where the Froude number says whether the
// flow there is already subcritical (the section flows wide from its first level).
constexpr double FIRST_FLOWING_DEPTH = 1e-9;

std::string count(std::size_t n)
{
    return std::to_string(n);
}

// an unnamed one by its number
std::string numbered(std::size_t k)
{
    std::string label(1, '#');
    label += count(k + 1);
    return label;
}

std::string sectionLabel(const ReachInput& in, std::size_t k)
{
    return in.sections[k].name.empty() ? numbered(k) : in.sections[k].name;
}

std::string profileLabel(const ReachInput& in, std::size_t k)
{
    return in.profiles[k].name.empty() ? numbered(k) : in.profiles[k].name;
}

// x of every section and the lengths down to the next; the problem where
// they cannot be had.
struct Positions {
    std::vector<double> x;
    std::vector<std::array<double, 3>> lengths;
};

std::optional<ReachProblem> resolvePositions(const ReachInput& in, Positions& out)
{
    const std::size_t n = in.sections.size();
    out.x.assign(n, 0);
    out.lengths.assign(n, {0, 0, 0});
    for (std::size_t k = 0; k < n; ++k) {
        const ReachSectionInput& s = in.sections[k];
        if (k + 1 < n && s.lengths) {
            const auto& L = *s.lengths;
            if (!std::isfinite(L[0]) || !std::isfinite(L[1]) || !std::isfinite(L[2]) || L[0] < 0 || L[2] < 0 ||
                !(L[1] > 0))
                return ReachProblem{ErrorKind::ReachLengthsInvalid, {sectionLabel(in, k)}};
        }
        if (s.x && !std::isfinite(*s.x)) return ReachProblem{ErrorKind::ReachPositionMissing, {sectionLabel(in, k)}};
        if (k == 0) {
            out.x[0] = s.x.value_or(0);
            continue;
        }
        const ReachSectionInput& up = in.sections[k - 1];
        if (s.x) {
            if (!(*s.x > out.x[k - 1]))
                return ReachProblem{ErrorKind::ReachOutOfOrder,
                                    {sectionLabel(in, k), formatResult(*s.x), formatResult(out.x[k - 1])}};
            out.x[k] = *s.x;
        } else if (up.lengths) {
            out.x[k] = out.x[k - 1] + (*up.lengths)[1];
        } else {
            return ReachProblem{ErrorKind::ReachPositionMissing, {sectionLabel(in, k - 1)}};
        }
        if (up.lengths) {
            out.lengths[k - 1] = *up.lengths;
        } else {
            const double d = out.x[k] - out.x[k - 1];
            out.lengths[k - 1] = {d, d, d};
        }
    }
    return std::nullopt;
}

std::optional<ReachProblem> checkSection(const ReachInput& in, std::size_t k)
{
    const ReachSectionInput& s = in.sections[k];
    const std::string name = sectionLabel(in, k);
    const ReachGeometry& g = s.geometry;
    const SurveyProblem p = checkSurvey(g.points);
    const std::string point = count(p.point + 1);
    switch (p.kind) {
    case ErrorKind::None: break;
    case ErrorKind::SurveyTooFewPoints: return ReachProblem{ErrorKind::ReachPointsTooFew, {name, count(p.point)}};
    case ErrorKind::SurveyTooManyPoints: return ReachProblem{ErrorKind::ReachPointsTooMany, {name}};
    case ErrorKind::SurveyCoordinateMissing:
    case ErrorKind::SurveyCoordinateNotFinite: return ReachProblem{ErrorKind::ReachPointNotFinite, {name, point}};
    case ErrorKind::SurveyOverhang: return ReachProblem{ErrorKind::ReachPointOverhang, {name, point}};
    case ErrorKind::SurveyRoughnessMissing: return ReachProblem{ErrorKind::ReachRoughnessMissing, {name, point}};
    case ErrorKind::SurveyRoughnessNotPositive: return ReachProblem{ErrorKind::ReachRoughnessInvalid, {name, point}};
    default: return ReachProblem{ErrorKind::ReachNoLowPoint, {name}};
    }
    if (g.banks && !banksFit(g.points, *g.banks)) return ReachProblem{ErrorKind::ReachBanksOutside, {name}};
    if (g.alpha && !(*g.alpha > 0 && std::isfinite(*g.alpha)))
        return ReachProblem{ErrorKind::ReachAlphaInvalid, {name}};
    const LimitCheck limits = checkLimits(g);
    if (limits.problem == LimitProblem::Outside) {
        const std::string field =
            std::string(limits.levee ? "levees" : "ineffective") + (limits.left ? ".left" : ".right");
        return ReachProblem{ErrorKind::ReachLimitInvalid, {name, field}};
    }
    if (limits.problem == LimitProblem::NoChannel) return ReachProblem{ErrorKind::ReachLimitsLeaveNoChannel, {name}};
    for (const auto& [value, field] : {std::pair{s.contraction, "contraction"}, std::pair{s.expansion, "expansion"}})
        if (!(value >= 0 && value <= 1)) return ReachProblem{ErrorKind::ReachCoefficientInvalid, {name, field}};
    return std::nullopt;
}

bool validDischarge(double Q)
{
    return Q > 0 && std::isfinite(Q);
}

std::optional<ReachProblem> checkBoundary(const ReachInput& in, std::size_t profile, const ReachBoundary& b,
                                          const std::string& field, std::size_t section, double Q)
{
    const std::string name = profileLabel(in, profile);
    const double bed = ReachSection(in.sections[section].geometry).datum();
    const auto levelProblem = [&](double level, const std::string& where) -> std::optional<ReachProblem> {
        if (level > bed && std::isfinite(level)) return std::nullopt;
        return ReachProblem{ErrorKind::ReachBoundaryLevelInvalid, {name, where, formatResult(level), formatResult(bed)}};
    };
    switch (b.kind) {
    case BoundaryKind::Known: return levelProblem(b.level, field + ".level");
    case BoundaryKind::Normal:
        if (!(b.slope > 0 && std::isfinite(b.slope)))
            return ReachProblem{ErrorKind::ReachBoundarySlopeInvalid, {name, field + ".slope"}};
        return std::nullopt;
    case BoundaryKind::Critical: return std::nullopt;
    case BoundaryKind::Rating: {
        const std::string table = field + ".table";
        bool ok = b.table.size() >= 2;
        for (std::size_t r = 0; ok && r < b.table.size(); ++r)
            ok = std::isfinite(b.table[r].Q) && std::isfinite(b.table[r].level) &&
                 (r == 0 || b.table[r].Q > b.table[r - 1].Q);
        if (!ok) return ReachProblem{ErrorKind::ReachRatingInvalid, {name, table}};
        for (std::size_t r = 0; r < b.table.size(); ++r)
            if (auto p = levelProblem(b.table[r].level, table + "[" + count(r) + "]")) return p;
        // a level that falls as more water comes down would let the profile start below a smaller flow's
        for (std::size_t r = 1; r < b.table.size(); ++r)
            if (b.table[r].level < b.table[r - 1].level)
                return ReachProblem{ErrorKind::ReachRatingLevelFalls, {name, table + "[" + count(r) + "]"}};
        if (!ratingLevel(b.table, Q))
            return ReachProblem{ErrorKind::ReachDischargeOutsideRating,
                                {name, table, formatResult(Q), formatResult(b.table.front().Q),
                                 formatResult(b.table.back().Q)}};
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// A name goes into CSV rows, drawings, file names and one-line messages: a
// control character in it would break every one of them.
bool holdsControlCharacter(const std::string& name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

std::string shownName(const std::string& name)
{
    std::string s;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') s += "\\n";
        else if (c == '\r') s += "\\r";
        else if (c == '\0') s += "\\0";
        else if (u < 0x20 || u == 0x7f) {
            constexpr char HEX[] = "0123456789abcdef";
            s += "\\x";
            s += HEX[u >> 4];
            s += HEX[u & 15];
        } else s += c;
    }
    return s;
}

std::optional<ReachProblem> checkProfile(const ReachInput& in, std::size_t k, std::set<std::string>& names)
{
    const ReachProfileInput& p = in.profiles[k];
    const std::string name = profileLabel(in, k);
    if (holdsControlCharacter(p.name)) return ReachProblem{ErrorKind::ReachNameControlCharacter, {shownName(p.name)}};
    if (p.name.empty() || !names.insert(p.name).second)
        return ReachProblem{ErrorKind::ReachProfileNameRepeated, {name}};
    if (!validDischarge(p.Q)) return ReachProblem{ErrorKind::ReachDischargeInvalid, {name, "Q"}};
    std::set<std::size_t> at;
    for (std::size_t c = 0; c < p.changes.size(); ++c) {
        const std::string field = "changes[" + count(c) + "]";
        const FlowChange& change = p.changes[c];
        if (change.section == 0 || change.section >= in.sections.size() || !at.insert(change.section).second)
            return ReachProblem{ErrorKind::ReachFlowChangeInvalid, {name, field + ".at"}};
        if (!validDischarge(change.Q)) return ReachProblem{ErrorKind::ReachDischargeInvalid, {name, field + ".Q"}};
    }
    const auto& down = p.downstream ? p.downstream : in.downstream;
    const auto& up = p.upstream ? p.upstream : in.upstream;
    if (in.regime != ReachRegime::Supercritical && !down)
        return ReachProblem{ErrorKind::ReachDownstreamMissing, {name}};
    if (in.regime != ReachRegime::Subcritical && !up) return ReachProblem{ErrorKind::ReachUpstreamMissing, {name}};
    // the discharge at the downstream end: the last change's
    double lastQ = p.Q;
    std::size_t lastAt = 0;
    for (const FlowChange& c : p.changes)
        if (c.section >= lastAt) lastAt = c.section, lastQ = c.Q;
    if (down)
        if (auto problem = checkBoundary(in, k, *down, "downstream", in.sections.size() - 1, lastQ)) return problem;
    if (up)
        if (auto problem = checkBoundary(in, k, *up, "upstream", 0, p.Q)) return problem;
    return std::nullopt;
}

// The water at one section at one level, for its discharge.
struct Water {
    double level = NaN, depth = NaN;
    double A = 0, B = 0, K = 0;
    ReachSection::Split split;
    double alpha = 1, dAlpha = 0;
    double hv = 0;  // velocity head
    double Sf = 0;
    bool finite() const { return std::isfinite(hv) && std::isfinite(Sf) && A > 0; }
};

// One level at one section, and how it came.
struct Answer {
    double level = NaN;
    FlowKind flow = FlowKind::Subcritical;
    // the critical level was taken for want of a level on the branch; the
    // notice it carries
    ErrorKind taken = ErrorKind::None;
};

class ProfileSolver {
public:
    // `step`, where given, is called before each step between sections; false stops the run.
    ProfileSolver(const RiverReach& reach, std::size_t profile, const std::function<bool()>* step = nullptr)
        : reach_(reach), in_(reach.input()), n_(reach.size()), Q_(reach.discharges(profile)), step_(step)
    {
        out_.name = in_.profiles[profile].name;
        out_.Q = in_.profiles[profile].Q;
        const ReachProfileInput& p = in_.profiles[profile];
        down_ = p.downstream ? p.downstream : in_.downstream;
        up_ = p.upstream ? p.upstream : in_.upstream;
    }

    bool stopped() const { return stopped_; }

    ReachProfile run()
    {
        critical_.resize(n_);
        for (std::size_t k = 0; k < n_; ++k) {
            const ReachSection& s = reach_.section(k);
            const std::vector<EnergyMinimum> minima = energyMinima(s, Q_[k], in_.g, s.alpha());
            if (minima.empty()) {
                // An ineffective area or a levee over the channel's bottom leaves nothing flowing below
                // its trigger level and the whole width above it: the specific energy only rises from
                // that first flowing level, which is then the least.
                if (!(energyFroudeNumber(s, FIRST_FLOWING_DEPTH, Q_[k], in_.g, s.alpha()) < 1)) {
                    fail(k);
                    return std::move(out_);
                }
                critical_[k] = s.datum();
                continue;
            }
            critical_[k] = leastEnergyLevel(k, minima);
        }
        std::vector<Answer> answers;
        switch (in_.regime) {
        case ReachRegime::Subcritical:
            if (!subcritical(answers)) return std::move(out_);
            break;
        case ReachRegime::Supercritical:
            if (!supercritical(answers)) return std::move(out_);
            break;
        case ReachRegime::Mixed:
            if (!mixed(answers)) return std::move(out_);
            break;
        }
        finish(answers);
        return std::move(out_);
    }

private:
    const ReachSection& section(std::size_t k) const { return reach_.section(k); }

    // The first level above section k's limit at depth d, where the whole
    // width flows.
    double levelAbove(std::size_t k, double d) const
    {
        const double datum = section(k).datum();
        double level = datum + d;
        while (!(level - datum > d)) level = std::nextafter(level, INFINITY);
        return level;
    }

    // The level of least specific energy among the minima (the first of
    // equals). A minimum where a limit is topped is no level of the water
    // below it (the small section, with its film's velocity head) but the
    // first level of the whole width above it, where the energy has leapt
    // down: that is its level and its energy.
    double leastEnergyLevel(std::size_t k, const std::vector<EnergyMinimum>& minima) const
    {
        const ReachSection& s = section(k);
        const double datum = s.datum();
        const std::vector<double> limits = s.limitDepths();
        double level = NaN, least = INFINITY;
        for (const EnergyMinimum& m : minima) {
            double here = datum + m.depth, E = m.E;
            for (double d : limits) {
                if (!(std::fabs(m.depth - d) <= LIMIT_MATCH * (1 + d))) continue;
                const double above = levelAbove(k, d);
                const double Eabove = specificEnergy(s, above - datum, Q_[k], in_.g, s.alpha());
                if (Eabove < specificEnergy(s, d, Q_[k], in_.g, s.alpha())) here = above, E = Eabove;
            }
            if (E < least) least = E, level = here;
        }
        return level;
    }

    Water water(std::size_t k, double level) const
    {
        const ReachSection& s = section(k);
        Water w;
        w.level = level;
        w.depth = level - s.datum();
        const ReachSection::Hydraulics y = s.hydraulicsAt(w.depth);
        w.A = y.x.e.A;
        w.B = y.x.e.B;
        w.K = y.x.e.K;
        w.split = y.K;
        w.alpha = y.x.alpha;
        w.dAlpha = y.x.dAlpha;
        const double V = Q_[k] / w.A;
        w.hv = w.alpha * V * V / (2 * in_.g);
        w.Sf = Q_[k] * Q_[k] / (w.K * w.K);
        return w;
    }

    struct Losses {
        double friction = 0, eddy = 0;
    };

    // The losses from section k (water up) down to section k + 1 (water down).
    Losses losses(std::size_t k, const Water& up, const Water& down) const
    {
        const double Qu = Q_[k], Qd = Q_[k + 1];
        const auto mean = [&](double Ku, double Kd) { return (Qu * Ku / up.K + Qd * Kd / down.K) / 2; };
        const double ql = mean(up.split.left, down.split.left);
        const double qc = mean(up.split.channel, down.split.channel);
        const double qr = mean(up.split.right, down.split.right);
        const std::array<double, 3>& L = reach_.lengths(k);
        const double length = (L[0] * ql + L[1] * qc + L[2] * qr) / (ql + qc + qr);
        double Sf = 0;
        switch (in_.friction) {
        case FrictionAverage::Conveyance: {
            const double r = (Qu + Qd) / (up.K + down.K);
            Sf = r * r;
            break;
        }
        case FrictionAverage::Arithmetic: Sf = (up.Sf + down.Sf) / 2; break;
        case FrictionAverage::Geometric: Sf = std::sqrt(up.Sf * down.Sf); break;
        case FrictionAverage::Harmonic: Sf = 2 * up.Sf * down.Sf / (up.Sf + down.Sf); break;
        }
        const ReachSectionInput& s = in_.sections[k];
        const double C = down.hv > up.hv ? s.contraction : s.expansion;
        return {length * Sf, C * std::fabs(up.hv - down.hv)};
    }

    double specificForce(std::size_t k, double level) const
    {
        const ReachSection& s = section(k);
        const double h = level - s.datum();
        const double A = s.at(h).A;
        return Q_[k] * Q_[k] / (in_.g * A) + A * s.centroidDepth(h);
    }

    // The level on one side of section k's critical level (side +1 above,
    // subcritical; -1 below, supercritical) where the energy balance r is
    // zero. r must grow without bound away from the critical level on that
    // side, as an energy balance does. Near the critical level the balance
    // may dip before it grows (where the eddy loss changes faster than the
    // specific energy): when r is not negative at the critical level, its
    // least value in the band next to it decides whether there is a root.
    // Nothing where there is none; NaN where r is not finite.
    template <class R>
    std::optional<double> levelOnBranch(std::size_t k, int side, R r) const
    {
        const double crit = critical_[k];
        const double yc = crit - section(k).datum();
        // no water flows below a critical level at the first flowing level
        if (side < 0 && !(yc > 0)) return std::nullopt;
        // the steps go by the depth over the lowest point, flowing or not
        double lowest = std::numeric_limits<double>::infinity();
        for (const SurveyPoint& p : in_.sections[k].geometry.points) lowest = std::min(lowest, p.elevation);
        const double scale = yc > 0 ? yc : crit - lowest;
        if (!(scale > 0)) return NaN;
        // t: the distance from the critical level
        const auto f = [&](double t) { return r(crit + side * t); };
        // at a critical level where the flow starts wide, the first water is just above it
        const double start = yc > 0 ? 0 : FIRST_FLOWING_DEPTH;
        double a = start, fa = f(start);
        if (std::isnan(fa)) return NaN;
        if (!(fa < 0)) {
            const auto least = boost::math::tools::brent_find_minima(f, start, DIP_BAND * scale, 30);
            if (!(least.second < 0)) return std::nullopt;
            a = least.first, fa = least.second;
        }
        // A section that starts wide (above a limit's trigger over the
        // channel's bottom) has water at depth 0 and a finite energy there:
        // where even that is too little, no level below the critical one
        // takes the energy.
        const bool wide = side < 0 && section(k).at(0).A > 0;
        if (wide) {
            const double fEnd = f(yc);
            if (std::isnan(fEnd)) return NaN;
            if (fEnd < 0) return std::nullopt;
        }
        // step away from the critical level until the balance turns
        // positive; below it, halving the way left down to the bed (or
        // reaching it, where the section starts wide)
        double step = FIRST_STEP * scale, b = a, fb = fa;
        while (true) {
            b = side > 0 ? a + step : std::min(a + step, wide ? yc : (a + yc) / 2);
            if (side < 0 && !(b > a && (b < yc || (wide && b == yc)))) return NaN;
            fb = f(b);
            if (std::isnan(fb)) return NaN;
            if (!(fb < 0)) break;
            a = b, fa = fb;
            step *= 2;
            if (!std::isfinite(a + step)) return NaN;
        }
        // a balance that overflows (the velocity head of a film of water) is
        // no end for the interpolation: halve towards the negative end
        while (!std::isfinite(fb) && b - a > LEVEL_BRACKET) {
            const double m = (a + b) / 2, fm = f(m);
            if (std::isnan(fm)) return NaN;
            if (fm < 0) a = m, fa = fm;
            else b = m, fb = fm;
        }
        if (fb == 0 || !std::isfinite(fb)) return crit + side * b;
        while (b - a > LEVEL_BRACKET) {
            std::uintmax_t iterations = TOMS748_ITERATIONS;
            const auto bracket = boost::math::tools::toms748_solve(
                f, a, b, fa, fb, [](double u, double v) { return std::fabs(v - u) <= LEVEL_BRACKET; }, iterations,
                NO_THROW_POLICY);
            if (!(bracket.first >= a && bracket.second <= b && bracket.first <= bracket.second)) return NaN;
            const bool progress = bracket.first != a || bracket.second != b;
            a = bracket.first, b = bracket.second;
            if (b - a <= LEVEL_BRACKET || !progress) break;  // without progress: as close as doubles go
            fa = f(a), fb = f(b);
            if (fa == 0) return crit + side * a;
            if (fb == 0) return crit + side * b;
        }
        // Where a limit is topped within the bracket the balance may leap
        // across zero there without reaching it: the water on this branch
        // cannot take the energy it is given, as at a level above the
        // critical one going downstream.
        const double t = (a + b) / 2;
        if (!(std::fabs(f(t)) <= LEVEL_BALANCE) && limitWithin(k, crit + side * a, crit + side * b))
            return std::nullopt;
        return crit + side * t;
    }

    // Whether a limit of section k is topped at a level between lo and hi (either order).
    bool limitWithin(std::size_t k, double lo, double hi) const
    {
        if (lo > hi) std::swap(lo, hi);
        const double datum = section(k).datum();
        for (double d : section(k).limitDepths())
            if (datum + d >= lo && datum + d <= hi) return true;
        return false;
    }

    // The subcritical level at section k from the water downstream.
    std::optional<double> levelGoingUpstream(std::size_t k, const Water& down) const
    {
        return levelOnBranch(k, 1, [&](double level) {
            const Water up = water(k, level);
            if (!up.finite()) return NaN;
            const Losses l = losses(k, up, down);
            return level + up.hv - (down.level + down.hv + l.friction + l.eddy);
        });
    }

    // The supercritical level at section k from the water upstream.
    std::optional<double> levelGoingDownstream(std::size_t k, const Water& up) const
    {
        return levelOnBranch(k, -1, [&](double level) {
            const Water down = water(k, level);
            if (!down.finite()) return NaN;
            const Losses l = losses(k - 1, up, down);
            return level + down.hv + l.friction + l.eddy - (up.level + up.hv);
        });
    }

    bool fail(std::size_t k, ErrorKind kind = ErrorKind::ReachLevelNotFound)
    {
        out_.error = kind;
        out_.errorSection = k;
        return false;
    }

    void note(ErrorKind kind, std::size_t k, std::vector<double> values)
    {
        out_.notes.push_back({kind, k, std::move(values)});
    }

    // The level a boundary sets at section k; nothing where there is none.
    std::optional<double> boundaryLevel(const ReachBoundary& b, std::size_t k)
    {
        switch (b.kind) {
        case BoundaryKind::Known: return b.level;
        case BoundaryKind::Critical: return critical_[k];
        case BoundaryKind::Rating: return ratingLevel(b.table, Q_[k]);
        case BoundaryKind::Normal: {
            const ReachSection& s = section(k);
            const std::vector<double> h = normalDepths(s, Q_[k], b.slope);
            if (!h.empty()) return s.datum() + h.front();
            // Where a limit is topped the conveyance leaps, and it may leap past
            // the one that carries Q: the flow is uniform with the water at the
            // limit's level, where the whole width starts to flow.
            const double K = Q_[k] / std::sqrt(b.slope);
            if (!(s.at(0).K < K)) return s.datum();  // the section starts wide enough to carry Q
            for (double d : s.limitDepths())
                if (s.at(d).K < K && !(s.at(levelAbove(k, d) - s.datum()).K < K)) return levelAbove(k, d);
            return std::nullopt;
        }
        }
        return std::nullopt;
    }

    // The downstream end's answer for subcritical flow.
    std::optional<Answer> downstreamStart()
    {
        const std::size_t k = n_ - 1;
        const std::optional<double> level = boundaryLevel(*down_, k);
        if (!level) {
            fail(k, ErrorKind::ReachNoNormalDepth);
            return std::nullopt;
        }
        if (down_->kind == BoundaryKind::Critical) return Answer{critical_[k], FlowKind::Critical};
        if (*level < critical_[k]) {
            note(ErrorKind::ReachDownstreamBelowCritical, k, {*level, critical_[k]});
            return Answer{critical_[k], FlowKind::Critical};
        }
        return Answer{*level, FlowKind::Subcritical};
    }

    std::optional<Answer> upstreamStart()
    {
        const std::optional<double> level = boundaryLevel(*up_, 0);
        if (!level) {
            fail(0, ErrorKind::ReachNoNormalDepth);
            return std::nullopt;
        }
        if (up_->kind == BoundaryKind::Critical) return Answer{critical_[0], FlowKind::Critical};
        if (*level > critical_[0]) {
            note(ErrorKind::ReachUpstreamAboveCritical, 0, {*level, critical_[0]});
            return Answer{critical_[0], FlowKind::Critical};
        }
        return Answer{*level, FlowKind::Supercritical};
    }

    // The answer at section k computed upstream from the answer below.
    // Whether the caller lets the next step go ahead.
    bool goOn()
    {
        if (step_ && !stopped_ && !(*step_)()) stopped_ = true;
        return !stopped_;
    }

    std::optional<Answer> stepUpstream(std::size_t k, const Answer& below)
    {
        if (!goOn()) return std::nullopt;
        if (const ReachStructureInput* s = reach_.structureAfter(k)) return overStructure(k, *s, below);
        const std::optional<double> level = levelGoingUpstream(k, water(k + 1, below.level));
        if (level && std::isnan(*level)) {
            fail(k);
            return std::nullopt;
        }
        if (!level) return Answer{critical_[k], FlowKind::Critical, ErrorKind::ReachCriticalGoingUpstream};
        return Answer{*level, FlowKind::Subcritical};
    }

    // The level above a structure: its crest plus the head that passes Q
    // over the tailwater the level below stands at.
    std::optional<Answer> overStructure(std::size_t k, const ReachStructureInput& s, const Answer& below)
    {
        ReachStructureFlow f;
        f.section = k;
        f.structure = s.control.structure->kind();
        f.crestElevation = s.crestElevation;
        f.tailwaterLevel = below.level;
        f.flow = s.control.structure->atDischarge(Q_[k], below.level - s.crestElevation);
        f.level = s.crestElevation + f.flow.head;
        out_.structures.push_back(f);
        if (f.flow.error) {
            fail(k, ErrorKind::ReachStructureCannotPass);
            return std::nullopt;
        }
        if (f.level < critical_[k]) return Answer{critical_[k], FlowKind::Critical, ErrorKind::ReachCriticalGoingUpstream};
        return Answer{f.level, FlowKind::Subcritical};
    }

    std::optional<Answer> stepDownstream(std::size_t k, const Answer& above)
    {
        if (!goOn()) return std::nullopt;
        const std::optional<double> level = levelGoingDownstream(k, water(k - 1, above.level));
        if (level && std::isnan(*level)) {
            fail(k);
            return std::nullopt;
        }
        if (!level) return Answer{critical_[k], FlowKind::Critical, ErrorKind::ReachCriticalGoingDownstream};
        return Answer{*level, FlowKind::Supercritical};
    }

    bool subcritical(std::vector<Answer>& answers)
    {
        answers.assign(n_, {});
        const std::optional<Answer> start = downstreamStart();
        if (!start) return false;
        answers[n_ - 1] = *start;
        for (std::size_t k = n_ - 1; k-- > 0;) {
            const std::optional<Answer> a = stepUpstream(k, answers[k + 1]);
            if (!a) return false;
            answers[k] = *a;
        }
        return true;
    }

    bool supercritical(std::vector<Answer>& answers)
    {
        answers.assign(n_, {});
        const std::optional<Answer> start = upstreamStart();
        if (!start) return false;
        answers[0] = *start;
        for (std::size_t k = 1; k < n_; ++k) {
            const std::optional<Answer> a = stepDownstream(k, answers[k - 1]);
            if (!a) return false;
            answers[k] = *a;
        }
        return true;
    }

    // Both passes. The supercritical one runs from the upstream boundary
    // while its levels carry more specific force than the subcritical ones;
    // where they carry less, a jump stands between the two sections and the
    // subcritical levels hold, until a section where the subcritical pass
    // found nothing but the critical level: there the flow passes critical
    // and a supercritical pass starts again.
    bool mixed(std::vector<Answer>& answers)
    {
        std::vector<Answer> sub;
        if (!subcritical(sub)) return false;
        answers = sub;
        const std::optional<Answer> start = upstreamStart();
        if (!start) return false;
        std::optional<Answer> running;
        const double M0 = specificForce(0, start->level), S0 = specificForce(0, sub[0].level);
        if (M0 > S0 || sub[0].flow == FlowKind::Critical) {
            answers[0] = *start;
            running = *start;
        } else if (start->flow == FlowKind::Supercritical) {
            note(ErrorKind::ReachUpstreamDrowned, 0, {sub[0].level, start->level});
        }
        for (std::size_t k = 1; k < n_; ++k) {
            if (running) {
                const std::optional<Answer> a = stepDownstream(k, answers[k - 1]);
                if (!a) return false;
                const double Msup = specificForce(k, a->level), Msub = specificForce(k, sub[k].level);
                const bool bothCritical = a->flow == FlowKind::Critical && sub[k].flow == FlowKind::Critical;
                if (Msup > Msub || bothCritical) {
                    answers[k] = *a;
                    running = *a;
                    continue;
                }
                // the jump: the specific forces' difference, linear between the sections, is zero at x
                const double before = specificForce(k - 1, answers[k - 1].level) - specificForce(k - 1, sub[k - 1].level);
                const double after = Msup - Msub;
                // (from a critical level, where the forces are equal, the jump stands at the upstream section)
                const double share = before >= 0 && after < before ? before / (before - after) : 1;
                ReachJump j;
                j.upstream = k - 1;
                j.downstream = k;
                j.x = reach_.x(k - 1) + share * (reach_.x(k) - reach_.x(k - 1));
                j.upstreamLevel = answers[k - 1].level;
                j.downstreamLevel = sub[k].level;
                out_.jumps.push_back(j);
                running.reset();
            }
            if (!running && sub[k].flow == FlowKind::Critical) running = sub[k];
        }
        // a supercritical flow still running at the downstream end passes over the tailwater
        const std::size_t last = n_ - 1;
        if (running && answers[last].flow == FlowKind::Supercritical && sub[last].flow == FlowKind::Subcritical)
            note(ErrorKind::ReachJumpSweptOut, last, {answers[last].level, sub[last].level});
        return true;
    }

    void finish(const std::vector<Answer>& answers)
    {
        std::vector<Water> w(n_);
        for (std::size_t k = 0; k < n_; ++k) w[k] = water(k, answers[k].level);
        for (std::size_t k = 0; k < n_; ++k) {
            const ReachSection& s = section(k);
            const Water& here = w[k];
            ReachPoint p;
            p.x = reach_.x(k);
            p.Q = Q_[k];
            p.bed = s.datum();
            p.level = here.level;
            p.depth = here.depth;
            p.criticalLevel = critical_[k];
            p.energyLevel = here.level + here.hv;
            p.V = Q_[k] / here.A;
            p.alpha = here.alpha;
            p.area = here.A;
            p.topWidth = here.B;
            p.Qleft = Q_[k] * here.split.left / here.K;
            p.Qchannel = Q_[k] * here.split.channel / here.K;
            p.Qright = Q_[k] * here.split.right / here.K;
            p.Sf = here.Sf;
            // the Froude number that is 1 at the least specific energy, as the critical level is found
            const double A = here.A, Q2 = Q_[k] * Q_[k];
            const double fr2 = here.alpha * Q2 * here.B / (in_.g * A * A * A) - here.dAlpha * Q2 / (2 * in_.g * A * A);
            p.Fr = std::sqrt(std::max(fr2, 0.0));
            p.specificForce = specificForce(k, here.level);
            if (k + 1 < n_) {
                const Losses l = losses(k, here, w[k + 1]);
                p.frictionLoss = l.friction;
                p.eddyLoss = l.eddy;
            }
            p.flow = answers[k].flow;
            p.criticalTaken = answers[k].taken != ErrorKind::None;
            if (p.criticalTaken) note(answers[k].taken, k, {critical_[k]});
            p.wallWet = s.wallWet(here.depth);
            if (p.wallWet) note(ErrorKind::ReachWallWet, k, {here.level});
            out_.points.push_back(p);
        }
        for (ReachJump& j : out_.jumps) j.froude = out_.points[j.upstream].Fr;
        std::stable_sort(out_.notes.begin(), out_.notes.end(),
                         [](const ReachNote& a, const ReachNote& b) { return a.section < b.section; });
    }

    const RiverReach& reach_;
    const ReachInput& in_;
    std::size_t n_;
    std::vector<double> Q_;
    const std::function<bool()>* step_ = nullptr;
    bool stopped_ = false;
    std::optional<ReachBoundary> down_, up_;
    std::vector<double> critical_;
    ReachProfile out_;
};

}  // namespace

std::string_view reachRegimeKey(ReachRegime regime)
{
    switch (regime) {
    case ReachRegime::Subcritical: return "subcritical";
    case ReachRegime::Supercritical: return "supercritical";
    case ReachRegime::Mixed: return "mixed";
    }
    return "subcritical";
}

std::optional<ReachRegime> reachRegimeFromKey(std::string_view key)
{
    for (ReachRegime r : {ReachRegime::Subcritical, ReachRegime::Supercritical, ReachRegime::Mixed})
        if (reachRegimeKey(r) == key) return r;
    return std::nullopt;
}

std::string_view frictionAverageKey(FrictionAverage method)
{
    switch (method) {
    case FrictionAverage::Conveyance: return "average-conveyance";
    case FrictionAverage::Arithmetic: return "average-friction-slope";
    case FrictionAverage::Geometric: return "geometric-mean";
    case FrictionAverage::Harmonic: return "harmonic-mean";
    }
    return "average-conveyance";
}

std::optional<FrictionAverage> frictionAverageFromKey(std::string_view key)
{
    for (FrictionAverage f : {FrictionAverage::Conveyance, FrictionAverage::Arithmetic, FrictionAverage::Geometric,
                              FrictionAverage::Harmonic})
        if (frictionAverageKey(f) == key) return f;
    return std::nullopt;
}

std::string_view boundaryKindKey(BoundaryKind kind)
{
    switch (kind) {
    case BoundaryKind::Known: return "known";
    case BoundaryKind::Normal: return "normal";
    case BoundaryKind::Critical: return "critical";
    case BoundaryKind::Rating: return "rating";
    }
    return "known";
}

std::optional<BoundaryKind> boundaryKindFromKey(std::string_view key)
{
    for (BoundaryKind k : {BoundaryKind::Known, BoundaryKind::Normal, BoundaryKind::Critical, BoundaryKind::Rating})
        if (boundaryKindKey(k) == key) return k;
    return std::nullopt;
}

std::string_view flowKindKey(FlowKind kind)
{
    switch (kind) {
    case FlowKind::Subcritical: return "subcritical";
    case FlowKind::Supercritical: return "supercritical";
    case FlowKind::Critical: return "critical";
    }
    return "subcritical";
}

std::optional<double> ratingLevel(const std::vector<RatingEntry>& table, double Q)
{
    if (table.empty() || !(Q >= table.front().Q) || !(Q <= table.back().Q)) return std::nullopt;
    const auto above = std::lower_bound(table.begin(), table.end(), Q,
                                        [](const RatingEntry& r, double q) { return r.Q < q; });
    if (above->Q == Q || above == table.begin()) return above->level;
    const RatingEntry& a = *(above - 1);
    const RatingEntry& b = *above;
    return a.level + (Q - a.Q) / (b.Q - a.Q) * (b.level - a.level);
}

std::optional<ReachProblem> checkReach(const ReachInput& in)
{
    if (!(in.g > 0) || !std::isfinite(in.g)) return ReachProblem{ErrorKind::InvalidGravity, {formatResult(in.g)}};
    if (in.sections.size() < 2) return ReachProblem{ErrorKind::ReachTooFewSections, {count(in.sections.size())}};
    std::set<std::string> names;
    for (std::size_t k = 0; k < in.sections.size(); ++k) {
        const std::string& name = in.sections[k].name;
        if (name.empty()) return ReachProblem{ErrorKind::ReachSectionNameMissing, {count(k + 1)}};
        if (holdsControlCharacter(name)) return ReachProblem{ErrorKind::ReachNameControlCharacter, {shownName(name)}};
        if (!names.insert(name).second) return ReachProblem{ErrorKind::ReachSectionNameRepeated, {name}};
        if (auto p = checkSection(in, k)) return p;
    }
    Positions positions;
    if (auto p = resolvePositions(in, positions)) return p;
    std::set<std::size_t> gaps;
    for (std::size_t k = 0; k < in.structures.size(); ++k) {
        const ReachStructureInput& s = in.structures[k];
        if (s.after + 1 >= in.sections.size() || !gaps.insert(s.after).second || !s.control.structure ||
            !std::isfinite(s.crestElevation))
            return ReachProblem{ErrorKind::ReachStructurePlace, {count(k + 1)}};
        // above every bank and levee of the section it holds up, the water goes round it, not over it
        const ReachSectionInput& above = in.sections[s.after];
        double highest = -std::numeric_limits<double>::infinity();
        for (const SurveyPoint& p : above.geometry.points) highest = std::max(highest, p.elevation);
        for (const auto& levee : {above.geometry.levees.left, above.geometry.levees.right})
            if (levee) highest = std::max(highest, levee->elevation);
        if (s.crestElevation > highest)
            return ReachProblem{ErrorKind::ReachStructureCrestOutside,
                                {count(k + 1), formatResult(s.crestElevation), above.name, formatResult(highest)}};
        if (in.regime != ReachRegime::Subcritical) return ReachProblem{ErrorKind::ReachStructureNeedsSubcritical, {}};
    }
    if (in.profiles.empty()) return ReachProblem{ErrorKind::ReachNoProfiles, {}};
    std::set<std::string> profiles;
    for (std::size_t k = 0; k < in.profiles.size(); ++k)
        if (auto p = checkProfile(in, k, profiles)) return p;
    return std::nullopt;
}

ReachInputError::ReachInputError(ReachProblem problem)
    : std::runtime_error(problem.message(Language::English)), problem_(std::move(problem))
{
}

RiverReach::RiverReach(ReachInput input) : input_(std::move(input))
{
    if (auto p = checkReach(input_)) throw ReachInputError(std::move(*p));
    Positions positions;
    resolvePositions(input_, positions);
    x_ = std::move(positions.x);
    lengths_ = std::move(positions.lengths);
    sections_.reserve(input_.sections.size());
    for (const ReachSectionInput& s : input_.sections) sections_.emplace_back(s.geometry);
}

std::vector<double> RiverReach::discharges(std::size_t profile) const
{
    const ReachProfileInput& p = input_.profiles.at(profile);
    std::vector<double> Q(size(), p.Q);
    std::vector<FlowChange> changes = p.changes;
    std::sort(changes.begin(), changes.end(),
              [](const FlowChange& a, const FlowChange& b) { return a.section < b.section; });
    for (const FlowChange& c : changes)
        for (std::size_t k = c.section; k < size(); ++k) Q[k] = c.Q;
    return Q;
}

ReachProfile RiverReach::solve(std::size_t profile) const
{
    return ProfileSolver(*this, profile).run();
}

std::vector<ReachProfile> RiverReach::solveAll() const
{
    std::vector<ReachProfile> out;
    for (std::size_t k = 0; k < input_.profiles.size(); ++k) out.push_back(solve(k));
    return out;
}

std::optional<std::vector<ReachProfile>> RiverReach::solveAll(const ReachProgress& progress) const
{
    const std::size_t profiles = input_.profiles.size();
    const std::size_t perProfile = (size() - 1) * (input_.regime == ReachRegime::Mixed ? 2 : 1);
    const std::size_t total = profiles * perProfile;
    std::vector<ReachProfile> out;
    for (std::size_t k = 0; k < profiles; ++k) {
        std::size_t done = k * perProfile;
        if (progress && !progress(done, total)) return std::nullopt;
        const std::function<bool()> step = [&] {
            // a mixed run may step less than twice over; the count stays inside its profile's share
            done = std::min(done + 1, (k + 1) * perProfile);
            return !progress || progress(done, total);
        };
        ProfileSolver solver(*this, k, &step);
        out.push_back(solver.run());
        if (solver.stopped()) return std::nullopt;
    }
    if (progress && !progress(total, total)) return std::nullopt;
    return out;
}

std::string RiverReach::noteText(const ReachNote& note, Language lang, std::string_view lengthUnit) const
{
    std::vector<std::string> texts{name(note.section)};
    for (double v : note.values) texts.push_back(formatResult(v) + " " + std::string(lengthUnit));
    return velmora::errorText(note.kind, lang, texts);
}

const ReachStructureInput* RiverReach::structureAfter(std::size_t k) const
{
    for (const ReachStructureInput& s : input_.structures)
        if (s.after == k) return &s;
    return nullptr;
}

std::string RiverReach::structureText(const ReachStructureFlow& f, Language lang, std::string_view lengthUnit) const
{
    const auto len = [&](double v) { return formatResult(v) + " " + std::string(lengthUnit); };
    const bool zh = lang == Language::Chinese;
    const std::string what = f.structure == "weir" ? (zh ? "堰" : "weir") : f.structure == "gate" ? (zh ? "闸门" : "gate") : f.structure;
    return velmora::errorText(ErrorKind::ReachStructureLevelSet, lang,
                              {name(f.section), what, analysis::regimeWords(f.flow.regime, lang),
                               len(f.tailwaterLevel), len(f.flow.head), len(f.crestElevation), len(f.flow.head),
                               len(f.level)});
}

std::string RiverReach::errorText(const ReachProfile& profile, Language lang, std::string_view lengthUnit) const
{
    if (profile.ok()) return {};
    if (profile.error == ErrorKind::ReachStructureCannotPass && !profile.structures.empty()) {
        const std::string_view q = lengthUnit == "ft" ? "ft3/s" : "m3/s";
        return velmora::errorText(profile.error, lang,
                                  {name(profile.errorSection),
                                   analysis::structureMessage(profile.structures.back().flow, lang, lengthUnit, q)});
    }
    return velmora::errorText(profile.error, lang, std::vector<std::string>{name(profile.errorSection)});
}

}  // namespace velmora
