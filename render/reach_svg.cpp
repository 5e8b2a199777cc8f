#include "render/reach_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "analysis/core/labels.h"
#include "analysis/core/quantity_text.h"
#include "render/surveyed_svg.h"
#include "render/svg_parts.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

using namespace svg_parts;

// The drawings' words, from the labels every front-end shows.
struct Words {
    std::string_view title, xTitle, yTitle, energy, critical, jump, natural, exaggeration, station, elevation;
};

Words wordsIn(Language lang)
{
    const auto w = [lang](Label l) { return label(l, lang); };
    return {w(Label::ReachDrawingTitle),  w(Label::ProfileStationAxis), w(Label::ProfileElevationAxis),
            w(Label::ReachEnergyLine),    w(Label::ReachCriticalLevel), w(Label::ReachJump),
            w(Label::SurveyToScale),      w(Label::SurveyExaggerated),  w(Label::ReachSectionStationAxis),
            w(Label::ProfileElevationAxis)};
}

// One colour per profile, repeating after eight.
constexpr std::array<std::string_view, 8> COLOURS{"#1f5fa8", "#c0392b", "#2e7d32", "#8e44ad",
                                                  "#d35400", "#16a085", "#7f8c8d", "#b7950b"};

std::string colourOf(std::size_t k)
{
    return std::string(COLOURS[k % COLOURS.size()]);
}

constexpr double L = 78, R = 30, T = 70, B = 64;

// The legend's entries: each profile computed with its discharge, then the line styles.
std::vector<LegendEntry> legendEntries(const std::vector<ReachProfile>& profiles, const ReachSvgOptions& o)
{
    const Words w = wordsIn(o.lang);
    std::vector<LegendEntry> out;
    for (std::size_t p = 0; p < profiles.size(); ++p)
        if (profiles[p].ok())
            out.push_back({profiles[p].name + "  Q = " +
                               typedQuantityText(Quantity::Discharge, profiles[p].Q, o.lengthUnit + "\u00b3/s"),
                           "stroke=\"" + colourOf(p) + "\" stroke-width=\"2.4\"", {}});
    out.push_back({std::string(w.energy), "stroke=\"#333333\" stroke-width=\"1.2\" stroke-dasharray=\"9 4\"", {}});
    out.push_back({std::string(w.critical), "stroke=\"#333333\" stroke-width=\"1\" stroke-dasharray=\"2 3\"", {}});
    return out;
}

// The longitudinal drawing's plot area and axes.
Chart profilesChart(const RiverReach& reach, const std::vector<ReachProfile>& profiles, const ReachSvgOptions& o)
{
    const std::size_t n = reach.size();
    const double W = o.size.width, H = o.size.height;
    double yLo = std::numeric_limits<double>::infinity(), yHi = -yLo;
    for (std::size_t k = 0; k < n; ++k) {
        yLo = std::min(yLo, reach.section(k).datum());
        yHi = std::max(yHi, reach.section(k).datum());
    }
    for (const ReachProfile& p : profiles)
        for (const ReachPoint& pt : p.points) yHi = std::max({yHi, pt.level, pt.energyLevel});
    const double pad = 0.08 * std::max(yHi - yLo, 1e-3);
    // the legend's rows beneath the axis title take from the plot's height
    const double rows = legendRows(legendEntries(profiles, o), L, W - R);
    return Chart{niceAxis(reach.x(0), reach.x(n - 1)), niceAxis(yLo - pad, yHi + pad), L, T, W - R, H - B - LEGEND_ROW * rows};
}

std::string drawProfiles(const RiverReach& reach, const std::vector<ReachProfile>& profiles, const ReachSvgOptions& o)
{
    const Words w = wordsIn(o.lang);
    const std::string unit = " " + o.lengthUnit;
    const std::size_t n = reach.size();
    const double W = o.size.width;
    const Chart chart = profilesChart(reach, profiles, o);
    const auto at = [&](double x, double y) { return Pt{chart.toX(x), chart.toY(y)}; };

    std::string out = header(o.size);
    out += text({W / 2, 28}, w.title, "text-anchor=\"middle\" font-size=\"17\" font-weight=\"bold\"");
    out += gridAndTicks(chart);

    std::vector<Pt> bed;
    for (std::size_t k = 0; k < n; ++k) bed.push_back(at(reach.x(k), reach.section(k).datum()));
    std::vector<Pt> earth = bed;
    earth.push_back({bed.back().x, chart.bottom});
    earth.push_back({bed.front().x, chart.bottom});
    out += "<polygon points=\"" + points(earth) + "\" fill=\"#e9dfcc\" stroke=\"none\"/>\n";

    // the sections as faint verticals, named above the plot where they leave room
    const double room = (chart.right - chart.left) / std::max<double>(1, static_cast<double>(n));
    for (std::size_t k = 0; k < n; ++k) {
        const double x = chart.toX(reach.x(k));
        out += line({x, chart.top}, {x, bed[k].y}, "stroke=\"#999999\" stroke-width=\"0.6\" stroke-opacity=\"0.6\"");
        if (room >= 24)
            out += text({x, chart.top - 6}, reach.name(k),
                        "text-anchor=\"start\" font-size=\"10\" fill=\"#555555\" transform=\"rotate(-45 " + px(x) +
                            " " + px(chart.top - 6) + ")\"");
    }

    for (std::size_t p = 0; p < profiles.size(); ++p) {
        const ReachProfile& prof = profiles[p];
        if (!prof.ok() || prof.points.size() != n) continue;
        const std::string id = std::to_string(p + 1), colour = colourOf(p);
        std::vector<Pt> surface, energy, critical;
        for (std::size_t k = 0; k < n; ++k) {
            surface.push_back(at(prof.points[k].x, prof.points[k].level));
            energy.push_back(at(prof.points[k].x, prof.points[k].energyLevel));
            critical.push_back(at(prof.points[k].x, prof.points[k].criticalLevel));
        }
        std::vector<Pt> body = surface;
        body.insert(body.end(), bed.rbegin(), bed.rend());
        if (p == 0) out += "<polygon points=\"" + points(body) + "\" fill=\"#cfe6f7\" fill-opacity=\"0.7\" stroke=\"none\"/>\n";
        out += "<polyline id=\"critical-level-" + id + "\" points=\"" + points(critical) + "\" fill=\"none\" stroke=\"" +
               colour + "\" stroke-width=\"1\" stroke-dasharray=\"2 3\"/>\n";
        out += "<polyline id=\"energy-line-" + id + "\" points=\"" + points(energy) + "\" fill=\"none\" stroke=\"" +
               colour + "\" stroke-width=\"1.2\" stroke-dasharray=\"9 4\"/>\n";
        out += "<polyline id=\"water-surface-" + id + "\" points=\"" + points(surface) + "\" fill=\"none\" stroke=\"" +
               colour + "\" stroke-width=\"2.4\" stroke-linejoin=\"round\"/>\n";
        for (std::size_t j = 0; j < prof.jumps.size(); ++j) {
            const ReachJump& jump = prof.jumps[j];
            const Pt a = at(jump.x, jump.upstreamLevel), b = at(jump.x, jump.downstreamLevel);
            out += line(a, b, "id=\"jump-" + id + "-" + std::to_string(j + 1) + "\" stroke=\"" + colour +
                                  "\" stroke-width=\"4\" stroke-opacity=\"0.8\"");
            out += text({b.x + 5, b.y - 6}, std::string(w.jump), "fill=\"" + colour + "\" font-size=\"11\"");
        }
    }
    out += "<polyline id=\"bed\" points=\"" + points(bed) +
           "\" fill=\"none\" stroke=\"#6b5a45\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>\n";

    // frame, axis titles, and the legend beneath, where it hides nothing of the plot
    const double bottom = chart.bottom;
    out += "<polyline points=\"" + points({{L, T}, {L, bottom}, {W - R, bottom}}) +
           "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1.2\"/>\n";
    out += text({(L + W - R) / 2, bottom + 46}, std::string(w.xTitle) + " (" + o.lengthUnit + ")", "text-anchor=\"middle\"");
    out += text({18, (T + bottom) / 2}, std::string(w.yTitle) + " (" + o.lengthUnit + ")",
                "text-anchor=\"middle\" transform=\"rotate(-90 18 " + px((T + bottom) / 2) + ")\"");
    out += legendBelow(legendEntries(profiles, o), L, W - R, bottom + 66);
    return out + "</svg>\n";
}

std::string drawSection(const RiverReach& reach, std::size_t k, const std::vector<ReachProfile>& profiles,
                        const ReachSvgOptions& o)
{
    const Words w = wordsIn(o.lang);
    const ReachGeometry& g = reach.input().sections[k].geometry;
    const std::vector<SurveyPoint>& pts = g.points;
    constexpr double LEFT = 70, RIGHT = 210, TOP = 50, BOTTOM = 80;
    const double W = o.size.width, H = o.size.height;

    double zLow = pts.front().elevation, zHigh = zLow;
    for (const SurveyPoint& p : pts) zLow = std::min(zLow, p.elevation), zHigh = std::max(zHigh, p.elevation);
    std::vector<std::pair<std::size_t, double>> levels;  // profile, level
    for (std::size_t p = 0; p < profiles.size(); ++p)
        if (profiles[p].ok() && k < profiles[p].points.size()) levels.push_back({p, profiles[p].points[k].level});
    for (const auto& l : levels) zHigh = std::max(zHigh, l.second);
    for (const auto& limit : {g.levees.left, g.levees.right, g.ineffective.left, g.ineffective.right})
        if (limit) zHigh = std::max(zHigh, limit->elevation);
    const double x0 = pts.front().station, x1 = pts.back().station;
    const double width = x1 - x0, height = std::max((zHigh - zLow) * 1.1, 1e-3);
    const double pw = W - LEFT - RIGHT, ph = H - TOP - BOTTOM;
    const double ex = verticalExaggeration(width, height, pw, ph);
    const double sx = std::min(pw / width, ph / height / ex), sz = sx * ex;
    const double left = LEFT + (pw - width * sx) / 2, bottom = TOP + ph - (ph - height * sz) / 2;
    const auto at = [&](double x, double z) { return Pt{left + (x - x0) * sx, bottom - (z - zLow) * sz}; };

    std::string out;
    out += text({LEFT, TOP - 22}, reach.name(k) + "   x = " + typedQuantityText(Quantity::Length, reach.x(k), o.lengthUnit),
                "font-size=\"16\" font-weight=\"bold\"");

    // ticks: elevation on the left, station below
    const double bottomY = bottom + 12;
    const Axis zAxis = niceAxis(zLow, zLow + height), xAxis = niceAxis(x0, x1);
    for (double z = zAxis.lo; z <= zAxis.hi + 1e-9 * zAxis.step; z += zAxis.step) {
        if (z < zLow - 1e-9 || z > zLow + height + 1e-9) continue;
        const Pt p = at(x0, z);
        out += line({left - 6, p.y}, {left, p.y}, "stroke=\"#333333\"");
        out += text({left - 9, p.y + 4}, fixed(z, zAxis.decimals), "text-anchor=\"end\"");
    }
    for (double x = xAxis.lo; x <= xAxis.hi + 1e-9 * xAxis.step; x += xAxis.step) {
        if (x < x0 - 1e-9 || x > x1 + 1e-9) continue;
        const Pt p = at(x, zLow);
        out += line({p.x, bottomY}, {p.x, bottomY + 5}, "stroke=\"#333333\"");
        out += text({p.x, bottomY + 18}, fixed(x, xAxis.decimals), "text-anchor=\"middle\"");
    }
    out += line({at(x0, 0).x, bottomY}, {at(x1, 0).x, bottomY}, "stroke=\"#333333\"");
    out += text({(at(x0, 0).x + at(x1, 0).x) / 2, bottomY + 34}, std::string(w.station) + " (" + o.lengthUnit + ")",
                "text-anchor=\"middle\"");
    out += text({18, TOP + ph / 2}, std::string(w.elevation) + " (" + o.lengthUnit + ")",
                "text-anchor=\"middle\" transform=\"rotate(-90 18 " + px(TOP + ph / 2) + ")\"");

    // Water stands wherever the ground is below its level, but not beyond a
    // levee it has not topped.
    const auto stretches = [&](double z) {
        double lo = -std::numeric_limits<double>::infinity(), hi = -lo;
        if (g.levees.left && z <= g.levees.left->elevation) lo = g.levees.left->station;
        if (g.levees.right && z <= g.levees.right->elevation) hi = g.levees.right->station;
        std::vector<std::pair<double, double>> out;
        for (auto [a, b] : wetStretches(pts, z))
            if (std::max(a, lo) < std::min(b, hi)) out.push_back({std::max(a, lo), std::min(b, hi)});
        return out;
    };
    const auto groundAt = [&](double s) {
        for (std::size_t j = 0; j + 1 < pts.size(); ++j)
            if (pts[j + 1].station >= s && pts[j + 1].station > pts[j].station)
                return pts[j].elevation +
                       (s - pts[j].station) / (pts[j + 1].station - pts[j].station) * (pts[j + 1].elevation - pts[j].elevation);
        return pts.back().elevation;
    };
    // the water under the highest level
    if (!levels.empty()) {
        const double top = std::max_element(levels.begin(), levels.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->second;
        for (auto [a, b] : stretches(top)) {
            std::vector<Pt> water{at(a, top), at(b, top), at(b, std::min(groundAt(b), top))};
            for (std::size_t j = pts.size(); j-- > 0;)
                if (pts[j].station > a && pts[j].station < b) water.push_back(at(pts[j].station, std::min(pts[j].elevation, top)));
            water.push_back(at(a, std::min(groundAt(a), top)));
            out += "<polygon class=\"water\" points=\"" + points(water) + "\" fill=\"#cfe6f7\" stroke=\"none\"/>\n";
        }
    }

    std::vector<Pt> ground;
    for (const SurveyPoint& p : pts) ground.push_back(at(p.station, p.elevation));
    std::vector<Pt> earth = ground;
    earth.push_back({ground.back().x, bottomY});
    earth.push_back({ground.front().x, bottomY});
    out += "<polygon points=\"" + points(earth) + "\" fill=\"#e9e0d0\" stroke=\"none\"/>\n";
    out += "<polyline id=\"ground\" points=\"" + points(ground) +
           "\" fill=\"none\" stroke=\"#3b2f22\" stroke-width=\"2\" stroke-linejoin=\"round\"/>\n";

    if (g.banks) {
        for (auto [station, id] : {std::pair{g.banks->left, "bank-left"}, std::pair{g.banks->right, "bank-right"}})
            out += line(at(station, zLow + height), {at(station, zLow).x, bottomY},
                        std::string("id=\"") + id + "\" stroke=\"#777777\" stroke-width=\"1\" stroke-dasharray=\"10 3 2 3\"");
    }
    const auto limit = [&](const std::optional<ReachLimit>& l, const char* id, bool levee) {
        if (!l) return;
        const Pt top = at(l->station, l->elevation);
        if (levee) {
            // the levee as a wall from the ground to its crest, capped
            out += line(at(l->station, std::min(groundAt(l->station), l->elevation)), top,
                        std::string("id=\"") + id + "\" stroke=\"#6b5a45\" stroke-width=\"4\"");
            out += line({top.x - 5, top.y}, {top.x + 5, top.y}, "stroke=\"#6b5a45\" stroke-width=\"2\"");
        } else {
            out += line(at(l->station, zLow), top,
                        std::string("id=\"") + id + "\" stroke=\"#8e44ad\" stroke-width=\"1.5\" stroke-dasharray=\"3 3\"");
        }
    };
    limit(g.levees.left, "levee-left", true);
    limit(g.levees.right, "levee-right", true);
    limit(g.ineffective.left, "ineffective-left", false);
    limit(g.ineffective.right, "ineffective-right", false);

    // each level across the water, labelled on the right, labels kept apart
    std::vector<std::pair<double, std::string>> labels;  // y, text with its colour
    const double right = at(x1, 0).x;
    for (const auto& [p, z] : levels) {
        std::string d;
        for (auto [from, to] : stretches(z)) {
            const Pt a = at(from, z), b = at(to, z);
            d.append("M").append(px(a.x)).append(",").append(px(a.y)).append("H").append(px(b.x));
        }
        out += "<path id=\"level-" + std::to_string(p + 1) + "\" d=\"" + d + "\" fill=\"none\" stroke=\"" +
               colourOf(p) + "\" stroke-width=\"2\"/>\n";
        labels.push_back({at(x1, z).y, profiles[p].name + "  \u25bd" + formatResult(z) + "|" + colourOf(p)});
    }
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    double lastY = 1e9;
    for (const auto& [y0, labelled] : labels) {
        const std::size_t bar = labelled.rfind('|');
        const std::string label = labelled.substr(0, bar), colour = labelled.substr(bar + 1);
        const double y = std::min(y0 + 4, lastY - 14);
        out += line({right, y0}, {right + 10, y - 4}, "stroke=\"" + colour + "\" stroke-width=\"0.8\"");
        out += text({right + 13, y}, label, "fill=\"" + colour + "\"");
        lastY = y;
    }
    const std::string scale = sentenceText(ex > 1 ? std::string(w.exaggeration) + shortNumber(ex) + "\u00d7" : std::string(w.natural));
    out += text({W - 12.0, bottomY + 56}, scale, "id=\"exaggeration\" text-anchor=\"end\" fill=\"#333333\"");
    return header(fittedTo(out)) + out + "</svg>\n";
}

template <class Draw>
std::string checked(Draw draw)
{
    drawingNotFinite() = false;
    std::string out = draw();
    if (drawingNotFinite()) throw DrawingNotFinite();
    return out;
}

}  // namespace

PlotFrame reachProfileSvgFrame(const RiverReach& reach, const std::vector<ReachProfile>& profiles,
                               const ReachSvgOptions& options)
{
    std::vector<ReachProfile> drawn;
    for (const ReachProfile& p : profiles)
        if (p.ok()) drawn.push_back(p);
    const Chart c = profilesChart(reach, drawn, options);
    return {c.left, c.top, c.right, c.bottom, c.x.lo, c.x.hi, c.y.lo, c.y.hi};
}

std::string reachProfileSvg(const RiverReach& reach, const std::vector<ReachProfile>& profiles,
                            const ReachSvgOptions& options)
{
    return checked([&] { return drawProfiles(reach, profiles, options); });
}

std::string reachSectionSvg(const RiverReach& reach, std::size_t section, const std::vector<ReachProfile>& profiles,
                            const ReachSvgOptions& options)
{
    return checked([&] { return drawSection(reach, section, profiles, options); });
}

}  // namespace velmora
