#include "analysis/sections/surveyed_section.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora {

// Largest number of entries of the grid of all parts' states (some 60 MB).
constexpr std::size_t MAX_GRID_ENTRIES = std::size_t{1} << 20;

// A segment that rises by less than this fraction of its width is taken as
// level, at the middle of its rise. The width it adds per metre of rise,
// dx/dz, would swamp the rates of the segments summed with it (and for a
// rise below the normal numbers overflow altogether); as a level segment the
// area above it is the same, and within its rise, a fraction of a micrometre
// per metre of width, its width comes in at once instead of gradually.
constexpr double LEVEL_SLOPE = 0x1p-26;

namespace {

// The section's elements are the sums of its parts'.
void addPart(SectionElements& e, const SurveyedSection::PartElements& p)
{
    e.A += p.A;
    e.chi += p.P;
    e.B += p.B;
    e.dB += p.dB;
    e.K += p.K;
}

}  // namespace

SurveyProblem checkSurvey(const std::vector<SurveyPoint>& points)
{
    if (points.size() < MIN_SURVEY_POINTS) return {ErrorKind::SurveyTooFewPoints, points.size()};
    if (points.size() > MAX_SURVEY_POINTS) return {ErrorKind::SurveyTooManyPoints, MAX_SURVEY_POINTS};
    for (std::size_t k = 0; k < points.size(); ++k) {
        const SurveyPoint& p = points[k];
        if (std::isnan(p.station) || std::isnan(p.elevation)) return {ErrorKind::SurveyCoordinateMissing, k};
        if (!std::isfinite(p.station) || !std::isfinite(p.elevation)) return {ErrorKind::SurveyCoordinateNotFinite, k};
        if (k > 0 && p.station < points[k - 1].station) return {ErrorKind::SurveyOverhang, k};
        if (k + 1 < points.size()) {
            if (std::isnan(p.n)) return {ErrorKind::SurveyRoughnessMissing, k};
            if (!(p.n > 0) || !std::isfinite(p.n)) return {ErrorKind::SurveyRoughnessNotPositive, k};
        }
    }
    const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                              [](const SurveyPoint& a, const SurveyPoint& b) {
                                                  return a.elevation < b.elevation;
                                              });
    if (!(lo->elevation < hi->elevation)) return {ErrorKind::SurveyNoLowPoint, 0};
    return {};
}

bool banksFit(const std::vector<SurveyPoint>& points, BankStations banks)
{
    return !points.empty() && std::isfinite(banks.left) && std::isfinite(banks.right) &&
           banks.left >= points.front().station && banks.left < banks.right && banks.right <= points.back().station;
}

namespace {

// The index of the point at station s, a point inserted there on the ground
// line if there is none. Where a wall stands at s (two points at one
// station) the wall goes with the channel between the banks: the left bank
// is its first point, the right bank its last.
std::size_t pointAt(std::vector<SurveyPoint>& points, double s, bool rightBank)
{
    std::size_t k = 0;
    while (k < points.size() && points[k].station < s) ++k;
    if (k == points.size()) return k - 1;
    if (points[k].station == s) {
        while (rightBank && k + 1 < points.size() && points[k + 1].station == s) ++k;
        return k;
    }
    if (k == 0) return 0;
    const SurveyPoint& a = points[k - 1];
    const SurveyPoint& b = points[k];
    const double t = (s - a.station) / (b.station - a.station);
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(k),
                  SurveyPoint{s, a.elevation + t * (b.elevation - a.elevation), a.n});
    return k;
}

}  // namespace

SurveyedSection::SurveyedSection(std::vector<SurveyPoint> points, std::optional<BankStations> banks,
                                 bool deriveAlpha, const Units& units)
    : SurveyedSection(std::move(points), banks, deriveAlpha, EndWalls{}, units)
{
}

SurveyedSection::SurveyedSection(std::vector<SurveyPoint> points, std::optional<BankStations> banks,
                                 bool deriveAlpha, EndWalls walls, const Units& units)
    : points_(std::move(points)), deriveAlpha_(deriveAlpha), walls_(walls), units_(&units)
{
    std::vector<std::size_t> cuts;
    if (banks) {
        cuts.push_back(pointAt(points_, banks->left, false));
        cuts.push_back(pointAt(points_, banks->right, true));
    }
    datum_ = points_.front().elevation;
    for (const SurveyPoint& p : points_) datum_ = std::min(datum_, p.elevation);

    // the points where the section is parted: n changes and the banks
    const std::size_t last = points_.size() - 1;
    std::vector<std::size_t> bounds{0};
    for (std::size_t k = 1; k < last; ++k)
        if (points_[k].n != points_[k - 1].n || std::find(cuts.begin(), cuts.end(), k) != cuts.end())
            bounds.push_back(k);
    bounds.push_back(last);
    // A part that is only a wall (no width) holds no water of its own: the
    // wall goes with the water at its foot, in the part on that side.
    for (std::size_t b = 0; b + 1 < bounds.size() && bounds.size() > 2;) {
        const std::size_t from = bounds[b], to = bounds[b + 1];
        if (points_[from].station != points_[to].station) {
            ++b;
            continue;
        }
        const bool footRight = points_[from].elevation > points_[to].elevation;
        if ((footRight && b + 2 < bounds.size()) || b == 0) bounds.erase(bounds.begin() + static_cast<std::ptrdiff_t>(b + 1));
        else bounds.erase(bounds.begin() + static_cast<std::ptrdiff_t>(b));
    }
    for (std::size_t b = 0; b + 1 < bounds.size(); ++b) {
        const std::size_t from = bounds[b], to = bounds[b + 1];
        // the part's n is that of its first segment with width
        std::size_t nFrom = from;
        while (nFrom + 1 < to && points_[nFrom + 1].station == points_[nFrom].station) ++nFrom;
        parts_.push_back({points_[from].station, points_[to].station, points_[nFrom].n});
        // divided rather than K multiplied, so that SI conveyances keep every bit
        conveyanceN_.push_back(points_[nFrom].n / units.manning);
        tabulate(from, to);
    }

    spreadOnGrid();
    for (const std::vector<Level>& levels : levels_) {
        const std::size_t m = levels.size();
        std::vector<std::pair<double, double>>& tree = rateTrees_.emplace_back(2 * m);
        for (std::size_t k = 0; k < m; ++k) tree[m + k] = {levels[k].dP, levels[k].dP};
        for (std::size_t k = m - 1; k > 0; --k)
            tree[k] = {std::min(tree[2 * k].first, tree[2 * k + 1].first),
                       std::max(tree[2 * k].second, tree[2 * k + 1].second)};
    }
    std::sort(wetJumps_.begin(), wetJumps_.end());
    wetJumps_.erase(std::unique(wetJumps_.begin(), wetJumps_.end()), wetJumps_.end());
    // the parts' own levels, where their rates change: the points' elevations
    for (const std::vector<Level>& levels : levels_)
        for (const Level& l : levels)
            if (l.depth > 0) breaks_.push_back(l.depth);
    std::sort(breaks_.begin(), breaks_.end());
    breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
}

// Sweeps the part's levels upwards. Between two levels each sloping segment
// partly under water adds dx/dz to the width's rate and its length/dz to the
// perimeter's; a level segment adds its whole width and length at once; a
// wall at an end of the section adds 1 to the perimeter's rate from its foot.
void SurveyedSection::tabulate(std::size_t firstPoint, std::size_t lastPoint)
{
    struct Event {
        double depth;
        double jumpB, jumpP, rateB, rateP;
        int active;  // sloping segments starting (+1) or ending (-1) here
    };
    std::vector<Event> events;
    for (std::size_t s = firstPoint; s < lastPoint; ++s) {
        const double d1 = points_[s].elevation - datum_, d2 = points_[s + 1].elevation - datum_;
        const double dx = points_[s + 1].station - points_[s].station;
        const double length = std::hypot(dx, d2 - d1);
        if (d1 == d2 || std::fabs(d2 - d1) <= dx * LEVEL_SLOPE) {
            events.push_back({d1 == d2 ? d1 : d1 + (d2 - d1) / 2, dx, length, 0, 0, 0});
            continue;
        }
        const double lo = std::min(d1, d2), hi = std::max(d1, d2), dz = hi - lo;
        events.push_back({lo, 0, 0, dx / dz, length / dz, 1});
        events.push_back({hi, 0, 0, -dx / dz, -length / dz, -1});
    }
    int walls = 0;
    const auto wall = [&](std::size_t point) {
        events.push_back({points_[point].elevation - datum_, 0, 0, 0, 1, 0});
    };
    if (firstPoint == 0 && walls_.left) wall(0);
    if (lastPoint == points_.size() - 1 && walls_.right) wall(lastPoint);
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.depth < b.depth; });

    std::vector<Level>& levels = levels_.emplace_back();
    Level s{events.front().depth, 0, 0, 0, 0, 0, 0};
    int active = 0;
    for (std::size_t k = 0; k < events.size();) {
        const double t = events[k].depth - s.depth;
        s.IA += s.A * t + s.B * t * t / 2 + s.dB * t * t * t / 6;
        s.A += s.B * t + s.dB * t * t / 2;
        s.B += s.dB * t;
        s.P += s.dP * t;
        s.depth = events[k].depth;
        for (; k < events.size() && events[k].depth == s.depth; ++k) {
            const Event& e = events[k];
            if (e.jumpP > 0 && s.A > 0) wetJumps_.push_back(s.depth);
            s.B += e.jumpB;
            s.P += e.jumpP;
            s.dB += e.rateB;
            s.dP += e.rateP;
            active += e.active;
            if (e.rateP == 1 && e.active == 0) ++walls;
        }
        // once no sloping segment is partly wet the rates are exact again
        if (active == 0) s.dB = 0, s.dP = walls;
        levels.push_back(s);
    }
}

void SurveyedSection::spreadOnGrid()
{
    for (const std::vector<Level>& levels : levels_)
        for (const Level& l : levels) grid_.push_back(l.depth);
    std::sort(grid_.begin(), grid_.end());
    grid_.erase(std::unique(grid_.begin(), grid_.end()), grid_.end());
    if (grid_.size() * parts_.size() > MAX_GRID_ENTRIES) {
        grid_.clear();
        return;
    }
    dense_.resize(grid_.size() * parts_.size());
    for (std::size_t j = 0; j < parts_.size(); ++j) {
        const std::vector<Level>& levels = levels_[j];
        std::size_t k = 0;
        for (std::size_t g = 0; g < grid_.size(); ++g) {
            while (k < levels.size() && levels[k].depth <= grid_[g]) ++k;
            Level& out = dense_[g * parts_.size() + j];
            if (k == 0) {
                out = Level{grid_[g], 0, 0, 0, 0, 0, 0};
                continue;
            }
            const Level& l = levels[k - 1];
            const double t = grid_[g] - l.depth;
            out = l;
            out.depth = grid_[g];
            out.IA = l.IA + l.A * t + l.B * t * t / 2 + l.dB * t * t * t / 6;
            out.A = l.A + l.B * t + l.dB * t * t / 2;
            out.B = l.B + l.dB * t;
            out.P = l.P + l.dP * t;
        }
    }
}

std::ptrdiff_t SurveyedSection::gridIndex(double h) const
{
    return std::upper_bound(grid_.begin(), grid_.end(), h) - grid_.begin() - 1;
}

const SurveyedSection::Level* SurveyedSection::levelOf(std::size_t part, double h, std::ptrdiff_t grid) const
{
    if (std::isnan(h)) return nullptr;
    if (!dense_.empty()) return grid < 0 ? nullptr : &dense_[static_cast<std::size_t>(grid) * parts_.size() + part];
    const std::vector<Level>& levels = levels_[part];
    const auto above = std::upper_bound(levels.begin(), levels.end(), h,
                                        [](double x, const Level& l) { return x < l.depth; });
    return above == levels.begin() ? nullptr : &*(above - 1);
}

SurveyedSection::PartElements SurveyedSection::elementsOf(std::size_t part, const Level* level, double h) const
{
    PartElements p;
    if (!level) return p;
    const Level& l = *level;
    const double t = h - l.depth;
    p.A = l.A + l.B * t + l.dB * t * t / 2;
    p.B = l.B + l.dB * t;
    p.dB = l.dB;
    p.P = l.P + l.dP * t;
    p.dP = l.dP;
    if (p.A > 0 && p.P > 0) {
        const double r = p.A / p.P;
        p.K = p.A * twoThirdsPower(r) / conveyanceN_[part];
    }
    return p;
}

SurveyedSection::PartElements SurveyedSection::partAt(std::size_t part, double h) const
{
    return elementsOf(part, levelOf(part, h, gridIndex(h)), h);
}

void SurveyedSection::partStates(double h, PartState* out) const
{
    const std::ptrdiff_t grid = gridIndex(h);
    for (std::size_t j = 0; j < parts_.size(); ++j) {
        const Level* l = levelOf(j, h, grid);
        if (!l) {
            out[j] = {};
            continue;
        }
        const double t = h - l->depth;
        out[j] = {l->A + l->B * t + l->dB * t * t / 2, l->B + l->dB * t, l->P + l->dP * t, l->dB, l->dP};
    }
}

void SurveyedSection::perimeterRates(double lo, double hi, double* least, double* greatest) const
{
    const auto below = [](double x, const Level& l) { return x < l.depth; };
    for (std::size_t j = 0; j < parts_.size(); ++j) {
        const std::vector<Level>& levels = levels_[j];
        const std::ptrdiff_t first = std::upper_bound(levels.begin(), levels.end(), lo, below) - levels.begin() - 1;
        const std::ptrdiff_t last = std::upper_bound(levels.begin(), levels.end(), hi, below) - levels.begin() - 1;
        // dry below its lowest level: no perimeter to grow
        double a = first < 0 ? 0 : INFINITY, b = first < 0 ? 0 : -INFINITY;
        if (last >= 0) {
            const std::vector<std::pair<double, double>>& tree = rateTrees_[j];
            std::size_t l = static_cast<std::size_t>(std::max<std::ptrdiff_t>(first, 0)) + levels.size();
            std::size_t r = static_cast<std::size_t>(last) + levels.size() + 1;
            for (; l < r; l /= 2, r /= 2) {
                if (l & 1) a = std::min(a, tree[l].first), b = std::max(b, tree[l].second), ++l;
                if (r & 1) --r, a = std::min(a, tree[r].first), b = std::max(b, tree[r].second);
            }
        }
        least[j] = a;
        greatest[j] = b;
    }
}

bool SurveyedSection::perimeterJumpsWithin(double lo, double hi) const
{
    const auto above = std::upper_bound(wetJumps_.begin(), wetJumps_.end(), lo);
    return above != wetJumps_.end() && *above <= hi;
}

SectionElements SurveyedSection::at(double h) const
{
    SectionElements e;
    const std::ptrdiff_t grid = gridIndex(h);
    for (std::size_t j = 0; j < parts_.size(); ++j) addPart(e, elementsOf(j, levelOf(j, h, grid), h));
    return e;
}

double SurveyedSection::centroidDepth(double h) const
{
    double moment = 0, area = 0;
    const std::ptrdiff_t grid = gridIndex(h);
    for (std::size_t j = 0; j < parts_.size(); ++j) {
        const Level* l = levelOf(j, h, grid);
        if (!l) continue;
        const double t = h - l->depth;
        moment += l->IA + l->A * t + l->B * t * t / 2 + l->dB * t * t * t / 6;
        area += l->A + l->B * t + l->dB * t * t / 2;
    }
    return moment / area;
}

double SurveyedSection::energyCoefficient(double h, double channelAlpha) const
{
    return energyAt(h, channelAlpha).alpha;
}

// alpha = (sum K^3/A^2) / (Kt^3/At^2) over the wet parts, where K^3/A^2 of a
// part is A^3 / (n^3 P^2); its derivative follows from dA = B, dP.
EnergyElements SurveyedSection::energyAt(double h, double channelAlpha) const
{
    EnergyElements out;
    SectionElements& e = out.e;
    double S = 0, dS = 0, dK = 0;
    const std::ptrdiff_t grid = gridIndex(h);
    for (std::size_t j = 0; j < parts_.size(); ++j) {
        const PartElements p = elementsOf(j, levelOf(j, h, grid), h);
        addPart(e, p);
        if (!(p.A > 0 && p.P > 0)) continue;
        const double n = conveyanceN_[j], n3 = n * n * n;
        S += p.A * p.A * p.A / (n3 * p.P * p.P);
        dS += (3 * p.A * p.A * p.B - 2 * p.A * p.A * p.A * p.dP / p.P) / (n3 * p.P * p.P);
        dK += (5.0 / 3) * p.B * p.K / p.A - (2.0 / 3) * p.K * p.dP / p.P;
    }
    if (!derivesAlpha()) {
        out.alpha = channelAlpha;
        return out;
    }
    if (!(e.A > 0 && e.K > 0)) return out;  // alpha 1, as for water in one part
    const double K3 = e.K * e.K * e.K;
    out.alpha = S * e.A * e.A / K3;
    out.dAlpha = dS * e.A * e.A / K3 + S * (2 * e.A * e.B / K3 - 3 * e.A * e.A * dK / (K3 * e.K));
    return out;
}

}  // namespace velmora
