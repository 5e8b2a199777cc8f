#include "render/profile_svg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/core/labels.h"
#include "analysis/core/quantity_text.h"
#include "render/svg_parts.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

using namespace svg_parts;

// Samples along the reach for the drawing: evenly spaced, plus the ends of
// every branch so that each is drawn to its end.
std::vector<double> sampleStations(const WaterProfile& p)
{
    constexpr int N = 480;
    std::vector<double> xs;
    for (int k = 0; k <= N; ++k) xs.push_back(p.length * k / N);
    for (const ProfileBranch& b : p.branches) xs.insert(xs.end(), {b.from, b.to});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    return xs;
}

}  // namespace

namespace {

constexpr double L = 78, R = 30, T = 56, B = 64;

const std::string NORMAL_STYLE = "stroke=\"#2e7d32\" stroke-width=\"1.5\" stroke-dasharray=\"10 5\"";
const std::string CRITICAL_STYLE = "stroke=\"#c0392b\" stroke-width=\"1.5\" stroke-dasharray=\"3 4\"";

// The legend's entries: the surface and the two depth lines with their depths.
std::vector<LegendEntry> legendEntries(const WaterProfile& p, const ProfileSvgOptions& o)
{
    const auto w = [&](Label l) { return std::string(label(l, o.lang)); };
    std::vector<LegendEntry> out{{w(Label::ProfileWaterSurface), "stroke=\"#1f5fa8\" stroke-width=\"2.4\"", {}}};
    if (p.h0 > 0)
        out.push_back({w(Label::ProfileNormalLine) + " = " + quantityText(Quantity::Length, p.h0, o.lengthUnit), NORMAL_STYLE, {}});
    out.push_back({w(Label::ProfileCriticalLine) + " = " + quantityText(Quantity::Length, p.hk, o.lengthUnit), CRITICAL_STYLE, {}});
    return out;
}

// The plot area and its axes, with the points sampled for the drawing; the
// legend's rows beneath the axis title take from its height.
Chart profileChart(const WaterProfile& p, const ProfileSvgOptions& o, std::vector<ProfilePoint>& pts)
{
    const double W = o.size.width, H = o.size.height;
    // the bed lies at z = i (length - x): i from the profile's own stations
    const double zUp = p.pointAt(0).z, zDown = p.pointAt(p.length).z;
    double yLo = std::min(zUp, zDown), yHi = std::max(zUp, zDown) + p.hk;
    if (p.h0 > 0) yHi = std::max(yHi, std::max(zUp, zDown) + p.h0);
    for (double x : sampleStations(p)) {
        pts.push_back(p.pointAt(x));
        if (pts.back().wet) yHi = std::max(yHi, pts.back().level);
    }
    const double rows = legendRows(legendEntries(p, o), L, W - R);
    return Chart{niceAxis(0, p.length), niceAxis(yLo, yHi + 0.08 * (yHi - yLo)), L, T, W - R, H - B - LEGEND_ROW * rows};
}

std::string drawProfile(const WaterProfile& p, const ProfileSvgOptions& o)
{
    const auto w = [&](Label l) { return std::string(label(l, o.lang)); };
    const std::string unit = " " + o.lengthUnit;
    const double W = o.size.width;
    const double zUp = p.pointAt(0).z, zDown = p.pointAt(p.length).z;
    const bool hasNormal = p.h0 > 0;
    std::vector<ProfilePoint> pts;
    const Chart chart = profileChart(p, o, pts);
    const auto X = [&](double x) { return chart.toX(x); };
    const auto Y = [&](double y) { return chart.toY(y); };
    const auto at = [&](double x, double y) { return Pt{X(x), Y(y)}; };

    std::string out = header(o.size);
    out += text({W / 2, 30}, o.title.empty() ? w(Label::ProfileTitle) : o.title,
                "text-anchor=\"middle\" font-size=\"17\" font-weight=\"bold\"");

    out += gridAndTicks(chart);

    // ground under the bed, then the water body of each branch
    out += "<polygon id=\"ground\" points=\"" +
           points({at(0, zUp), at(p.length, zDown), at(p.length, chart.y.lo), at(0, chart.y.lo)}) +
           "\" fill=\"#e9dfcc\" stroke=\"none\"/>\n";
    std::string surface;
    for (const ProfileBranch& b : p.branches) {
        std::vector<Pt> top, bed;
        for (const ProfilePoint& q : pts) {
            if (q.x < b.from || q.x > b.to || !q.wet) continue;
            // at the jump's station the downstream side is shown; the branch ending there keeps y1
            const double level = (q.x == b.to && b.end == BranchEnd::Jump && !b.fromDownstream) ? q.z + b.toDepth
                                                                                                 : q.level;
            top.push_back(at(q.x, level));
            bed.push_back(at(q.x, q.z));
        }
        if (top.size() < 2) continue;
        std::vector<Pt> body = top;
        body.insert(body.end(), bed.rbegin(), bed.rend());
        out += "<polygon points=\"" + points(body) + "\" fill=\"#cfe6f7\" stroke=\"none\"/>\n";
        surface += "M";
        surface += points(top);
    }
    out += "<line id=\"bed\" x1=\"" + px(X(0)) + "\" y1=\"" + px(Y(zUp)) + "\" x2=\"" + px(X(p.length)) +
           "\" y2=\"" + px(Y(zDown)) + "\" stroke=\"#6b5a45\" stroke-width=\"2.5\"/>\n";

    const std::string& normalStyle = NORMAL_STYLE;
    const std::string& criticalStyle = CRITICAL_STYLE;
    if (hasNormal)
        out += line(at(0, zUp + p.h0), at(p.length, zDown + p.h0), "id=\"normal-depth-line\" " + normalStyle);
    out += line(at(0, zUp + p.hk), at(p.length, zDown + p.hk), "id=\"critical-depth-line\" " + criticalStyle);
    out += "<path id=\"water-surface\" d=\"" + surface +
           "\" fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2.4\" stroke-linejoin=\"round\"/>\n";

    // the class of each branch above its middle
    for (const ProfileBranch& b : p.branches) {
        if (!(b.to > b.from)) continue;
        const ProfilePoint mid = p.pointAt((b.from + b.to) / 2);
        if (!mid.wet) continue;
        const std::string name(profileClassName(b.kind));
        out += text({X(mid.x), Y(mid.level) - 10}, name,
                    "id=\"branch-" + name + "\" text-anchor=\"middle\" font-weight=\"bold\" fill=\"#1f5fa8\"");
    }

    if (p.jump && p.jump->place == JumpPlace::InReach) {
        const HydraulicJump& j = *p.jump;
        const double z = p.pointAt(j.x).z;
        const Pt a = at(j.x, z + j.y1), b = at(j.x, z + j.y2);
        out += line(a, b, "id=\"jump\" stroke=\"#d35400\" stroke-width=\"3\"");
        out += "<circle cx=\"" + px(b.x) + "\" cy=\"" + px(b.y) + "\" r=\"3.5\" fill=\"#d35400\"/>\n";
        const bool right = b.x < W / 2;
        out += text({b.x + (right ? 8 : -8), b.y - 8},
                    w(Label::ProfileJump) + " x = " + formatResult(j.x) + unit,
                    std::string("fill=\"#d35400\" text-anchor=\"") + (right ? "start" : "end") + "\"");
    }

    // the structure that set a control depth, beside the end it holds
    for (const analysis::ControlDepth& c : p.controls) {
        const bool down = c.end == analysis::ControlEnd::Downstream;
        const double x = down ? p.length : 0;
        const Pt a = at(x, (down ? zDown : zUp) + c.depth);
        out += "<rect x=\"" + px(a.x - 3) + "\" y=\"" + px(a.y - 3) + "\" width=\"6\" height=\"6\" fill=\"#6b5a45\"/>\n";
        out += text({a.x + (down ? -8 : 8), a.y - 10}, sentenceText(analysis::controlLabel(c, o.lang)),
                    std::string("id=\"") + (down ? "downstream" : "upstream") + "-control\" fill=\"#6b5a45\" text-anchor=\"" +
                        (down ? "end" : "start") + "\"");
    }

    // frame, axis titles, and the legend beneath, where it hides nothing of the plot
    const double bottom = chart.bottom;
    out += "<polyline points=\"" + points({{L, T}, {L, bottom}, {W - R, bottom}}) +
           "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1.2\"/>\n";
    out += text({(L + W - R) / 2, bottom + 46}, w(Label::ProfileStationAxis) + " (" + o.lengthUnit + ")", "text-anchor=\"middle\"");
    out += text({18, (T + bottom) / 2}, w(Label::ProfileElevationAxis) + " (" + o.lengthUnit + ")",
                "text-anchor=\"middle\" transform=\"rotate(-90 18 " + px((T + bottom) / 2) + ")\"");
    out += legendBelow(legendEntries(p, o), L, W - R, bottom + 66);
    return out + "</svg>\n";
}

}  // namespace

PlotFrame profileSvgFrame(const WaterProfile& p, const ProfileSvgOptions& o)
{
    std::vector<ProfilePoint> pts;
    const Chart c = profileChart(p, o, pts);
    return {c.left, c.top, c.right, c.bottom, c.x.lo, c.x.hi, c.y.lo, c.y.hi};
}

std::string profileSvg(const WaterProfile& p, const ProfileSvgOptions& o)
{
    svg_parts::drawingNotFinite() = false;
    std::string out = drawProfile(p, o);
    if (svg_parts::drawingNotFinite()) throw DrawingNotFinite();
    return out;
}

}  // namespace velmora
