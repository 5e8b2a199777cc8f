#include "analysis/reach/reach_section.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Where the flowing section is cut on one side, and whether the cut is a
// levee's face.
struct Cut {
    double station = 0;
    bool wall = false;
    bool operator==(const Cut&) const = default;
};

// The cuts in force in one band of levels: those whose trigger the level
// has not passed.
struct Cuts {
    double top = INF;  // elevation, inclusive
    std::optional<Cut> left, right;
};

struct Trigger {
    ReachLimit limit;
    bool levee = false, left = false;
};

std::vector<Trigger> triggersOf(const ReachGeometry& g)
{
    std::vector<Trigger> t;
    if (g.levees.left) t.push_back({*g.levees.left, true, true});
    if (g.levees.right) t.push_back({*g.levees.right, true, false});
    if (g.ineffective.left) t.push_back({*g.ineffective.left, false, true});
    if (g.ineffective.right) t.push_back({*g.ineffective.right, false, false});
    return t;
}

// The bands of levels, lowest first, neighbours with the same cuts merged.
std::vector<Cuts> bandsOf(const ReachGeometry& g)
{
    const std::vector<Trigger> triggers = triggersOf(g);
    std::vector<double> tops;
    for (const Trigger& t : triggers) tops.push_back(t.limit.elevation);
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    tops.push_back(INF);
    std::vector<Cuts> bands;
    for (double top : tops) {
        Cuts b{top, std::nullopt, std::nullopt};
        for (const Trigger& t : triggers) {
            if (!(t.limit.elevation >= top)) continue;  // topped below this band
            std::optional<Cut>& side = t.left ? b.left : b.right;
            const bool further = !side || (t.left ? t.limit.station > side->station : t.limit.station < side->station);
            if (further) side = Cut{t.limit.station, t.levee};
            else if (t.limit.station == side->station) side->wall = side->wall || t.levee;
        }
        if (!bands.empty() && bands.back().left == b.left && bands.back().right == b.right) bands.back().top = top;
        else bands.push_back(b);
    }
    return bands;
}

SurveyPoint pointOn(const SurveyPoint& a, const SurveyPoint& b, double s)
{
    const double t = (s - a.station) / (b.station - a.station);
    return {s, a.elevation + t * (b.elevation - a.elevation), a.n};
}

// The points between the cuts, with a point on the ground at each cut.
std::vector<SurveyPoint> pointsBetween(const std::vector<SurveyPoint>& points, const Cuts& band)
{
    if (!band.left && !band.right) return points;
    const double lo = band.left ? band.left->station : -INF, hi = band.right ? band.right->station : INF;
    std::vector<SurveyPoint> out;
    if (!(lo < hi)) return out;
    // Of several points at a cut's station (a wall standing there, a levee
    // drawn as a spike) the section keeps the one on its own side: the
    // cut's face is the section's end, wetted or not as the cut is.
    for (std::size_t k = 0; k < points.size(); ++k) {
        const SurveyPoint& p = points[k];
        const bool beforeLo = p.station < lo || (p.station == lo && k + 1 < points.size() && points[k + 1].station == lo);
        if (beforeLo) {
            if (k + 1 < points.size() && points[k + 1].station > lo && p.station < lo)
                out.push_back(pointOn(p, points[k + 1], lo));
            continue;
        }
        if (p.station > hi || (p.station == hi && !out.empty() && out.back().station == hi)) {
            if (k > 0 && points[k - 1].station < hi && p.station > hi) out.push_back(pointOn(points[k - 1], p, hi));
            break;
        }
        out.push_back(p);
    }
    // a cut within one segment leaves it alone: a point on it makes a section
    if (out.size() == 2 && out[0].station < out[1].station)
        out.insert(out.begin() + 1, pointOn(out[0], out[1], (out[0].station + out[1].station) / 2));
    return out;
}

// The banks as they lie in the cut section; none where they do not fit it.
std::optional<BankStations> banksBetween(const std::optional<BankStations>& banks, const std::vector<SurveyPoint>& points)
{
    if (!banks || points.empty()) return banks;
    const BankStations b{std::max(banks->left, points.front().station), std::min(banks->right, points.back().station)};
    if (!banksFit(points, b)) return std::nullopt;
    return b;
}

bool bandFlows(const ReachGeometry& g, const Cuts& band)
{
    const std::vector<SurveyPoint> points = pointsBetween(g.points, band);
    if (!checkSurvey(points).ok()) return false;
    return !g.banks || banksBetween(g.banks, points).has_value();
}

}  // namespace

LimitCheck checkLimits(const ReachGeometry& g)
{
    if (g.points.empty()) return {};
    const double first = g.points.front().station, last = g.points.back().station;
    for (const Trigger& t : triggersOf(g)) {
        const ReachLimit& l = t.limit;
        if (!std::isfinite(l.station) || !std::isfinite(l.elevation) || l.station < first || l.station > last)
            return {LimitProblem::Outside, t.levee, t.left};
    }
    for (const Cuts& band : bandsOf(g))
        if (!bandFlows(g, band)) return {LimitProblem::NoChannel};
    return {};
}

ReachSection::ReachSection(const ReachGeometry& g) : alpha_(g.alpha.value_or(1.0))
{
    const std::vector<Cuts> bands = bandsOf(g);
    for (const Cuts& band : bands) {
        std::vector<SurveyPoint> points = pointsBetween(g.points, band);
        const std::optional<BankStations> banks = banksBetween(g.banks, points);
        const SurveyedSection::EndWalls walls{!band.left || band.left->wall, !band.right || band.right->wall};
        Variant v{SurveyedSection(std::move(points), banks, !g.alpha, walls), 0, {}, !band.left, !band.right};
        for (const SurveyedSection::Part& p : v.section.parts()) {
            int side = 0;
            if (g.banks && p.to <= g.banks->left) side = -1;
            if (g.banks && p.from >= g.banks->right) side = 1;
            v.side.push_back(side);
        }
        variants_.push_back(std::move(v));
    }
    // Each band's cuts are those of the band below less the ones topped, so
    // the flowing section only widens upwards: the lowest band that holds
    // water sets depth 0.
    datum_ = INF;
    double bottom = -INF;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const double lowest = std::max(variants_[k].section.datum(), bottom);
        if (lowest < bands[k].top) datum_ = std::min(datum_, lowest);
        bottom = bands[k].top;
    }
    bottom = 0;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        Variant& v = variants_[k];
        v.lift = v.section.datum() - datum_;
        const double top = bands[k].top - datum_;
        bands_.push_back(Band{top, k});
        for (double b : v.section.breakDepths())
            if (b + v.lift > bottom && b + v.lift < top) breaks_.push_back(b + v.lift);
        if (top > 0 && std::isfinite(top)) breaks_.push_back(top);
        bottom = std::max(bottom, top);
    }
    std::sort(breaks_.begin(), breaks_.end());
    breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
}

std::pair<const ReachSection::Variant*, double> ReachSection::variantAt(double h) const
{
    std::size_t k = 0;
    // A band topped at or below depth 0 holds no water: where the lowest
    // flowing section starts wide above the trigger of a limit over the
    // channel's bottom, depth 0 is already its water, and the section has
    // area from its first level.
    while (k + 1 < bands_.size() && (!(h <= bands_[k].top) || (h >= 0 && !(bands_[k].top > 0)))) ++k;
    const Variant& v = variants_[bands_[k].variant];
    return {&v, h - v.lift};
}

SectionElements ReachSection::at(double h) const
{
    const auto [v, hv] = variantAt(h);
    if (!(hv > 0)) return {};
    return v->section.at(hv);
}

double ReachSection::centroidDepth(double h) const
{
    const auto [v, hv] = variantAt(h);
    if (!(hv > 0)) return 0;
    return v->section.centroidDepth(hv);
}

double ReachSection::energyCoefficient(double h, double channelAlpha) const
{
    return energyAt(h, channelAlpha).alpha;
}

EnergyElements ReachSection::energyAt(double h, double channelAlpha) const
{
    const auto [v, hv] = variantAt(h);
    if (!(hv > 0)) return {{}, channelAlpha, 0};
    return v->section.energyAt(hv, channelAlpha);
}

ReachSection::Hydraulics ReachSection::hydraulicsAt(double h) const
{
    Hydraulics out;
    const auto [v, hv] = variantAt(h);
    if (!(hv > 0)) {
        out.x.alpha = alpha_;
        return out;
    }
    out.x = v->section.energyAt(hv, alpha_);
    for (std::size_t j = 0; j < v->side.size(); ++j) {
        const double K = v->section.partAt(j, hv).K;
        (v->side[j] < 0 ? out.K.left : v->side[j] > 0 ? out.K.right : out.K.channel) += K;
    }
    return out;
}

std::vector<double> ReachSection::limitDepths() const
{
    std::vector<double> depths;
    for (std::size_t k = 0; k + 1 < bands_.size(); ++k)
        if (bands_[k].top > 0) depths.push_back(bands_[k].top);
    return depths;
}

bool ReachSection::wallWet(double h) const
{
    const auto [v, hv] = variantAt(h);
    return (v->leftEnd && v->section.leftWallWet(hv)) || (v->rightEnd && v->section.rightWallWet(hv));
}

}  // namespace velmora
