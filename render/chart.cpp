#include "render/chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "render/svg.h"
#include "render/svg_parts.h"

namespace velmora {

using svg_parts::Axis;
using svg_parts::drawingNotFinite;
using svg_parts::fixed;
using svg_parts::header;
using svg_parts::line;
using svg_parts::niceAxis;
using svg_parts::niceNumber;
using svg_parts::Pt;
using svg_parts::px;
using svg_parts::text;
using svg_parts::ViewBox;
using svg_parts::withUnit;

namespace {

constexpr double MARGIN_LEFT = 76, MARGIN_RIGHT = 24, MARGIN_TOP = 48, MARGIN_BOTTOM = 58;

bool finite(ChartPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The named series in the legend, side by side and broken into rows by
// their widths, so that long names never overprint.
std::vector<svg_parts::LegendEntry> legendEntries(const Chart& c)
{
    std::vector<svg_parts::LegendEntry> out;
    for (const ChartSeries& s : c.series) {
        if (s.name.empty()) continue;
        const std::string colour = xmlEscape(s.colour);
        out.push_back({s.name,
                       s.line ? "stroke=\"" + colour + "\" stroke-width=\"2\"" + (s.dashed ? " stroke-dasharray=\"7,4\"" : "")
                              : std::string(),
                       s.markers ? s.colour : std::string()});
    }
    return out;
}

// A segment cut to the rectangle (Liang-Barsky); false where nothing of it is inside.
bool clipSegment(Pt& a, Pt& b, double left, double top, double right, double bottom)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const Pt a0 = a;
    a = {a0.x + t0 * dx, a0.y + t0 * dy};
    b = {a0.x + t1 * dx, a0.y + t1 * dy};
    return true;
}

// Pixel coordinates far outside the picture are brought in, as the cut
// segments have them inside anyway; keeps px() from refusing a zoomed-in
// line whose far end lies a long way off.
double tame(double v)
{
    return std::clamp(v, -1e7, 1e7);
}

}  // namespace

std::string axisTitle(std::string_view title, std::string_view unit)
{
    return unit.empty() ? std::string(title) : withUnit(title, unit);
}

ChartTicks chartTicks(double lo, double hi)
{
    ChartTicks t;
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return t;
    const double step = niceNumber(niceNumber(hi - lo, false) / 5, true);
    if (!(step > 0) || !std::isfinite(step)) return t;
    const double first = std::ceil(lo / step - 1e-9);
    for (int k = 0; k < 40; ++k) {
        const double v = (first + k) * step;
        if (v > hi + 1e-9 * step) break;
        t.values.push_back(std::fabs(v) < 1e-12 * step ? 0.0 : v);
    }
    while (t.decimals < 10 && std::fabs(step * std::pow(10, t.decimals) - std::round(step * std::pow(10, t.decimals))) >
                                  1e-6 * step * std::pow(10, t.decimals))
        ++t.decimals;
    return t;
}

ChartWindow chartWindow(const Chart& chart)
{
    if (chart.window) return *chart.window;
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    const auto take = [&](ChartPoint p) {
        if (!finite(p)) return;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    for (const ChartSeries& s : chart.series)
        for (ChartPoint p : s.points) take(p);
    for (const ChartNote& n : chart.notes) take(n.at);
    if (!(x1 >= x0)) return {};
    const Axis ax = niceAxis(x0, x1), ay = niceAxis(y0, y1);
    return {ax.lo, ax.hi, ay.lo, ay.hi};
}

ChartFrame chartFrame(const Chart& chart, int width, int height)
{
    ChartFrame f;
    f.window = chartWindow(chart);
    if (!(f.window.xmax > f.window.xmin)) f.window.xmax = f.window.xmin + 1;
    if (!(f.window.ymax > f.window.ymin)) f.window.ymax = f.window.ymin + 1;
    f.left = MARGIN_LEFT;
    f.top = MARGIN_TOP;
    f.right = std::max(f.left + 10, width - MARGIN_RIGHT);
    f.bottom = std::max(f.top + 10, height - MARGIN_BOTTOM -
                                        svg_parts::LEGEND_ROW * svg_parts::legendRows(legendEntries(chart), f.left, f.right));
    return f;
}

std::string chartSvg(const Chart& chart, int width, int height)
{
    drawingNotFinite() = false;
    const ChartFrame f = chartFrame(chart, width, height);
    const auto P = [&](ChartPoint p) { return Pt{tame(f.toPixelX(p.x)), tame(f.toPixelY(p.y))}; };

    std::string out = header(ViewBox{0, 0, width, height});
    out += text({width / 2.0, 28}, chart.title, "text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"");

    // grid, ticks and their values
    const std::string grid = "stroke=\"#e3e3e3\" stroke-width=\"1\"";
    const ChartTicks tx = chartTicks(f.window.xmin, f.window.xmax), ty = chartTicks(f.window.ymin, f.window.ymax);
    for (double v : tx.values) {
        const double x = f.toPixelX(v);
        out += line({x, f.top}, {x, f.bottom}, grid) + line({x, f.bottom}, {x, f.bottom + 5}, "stroke=\"#333333\"");
        out += text({x, f.bottom + 19}, fixed(v, tx.decimals), "text-anchor=\"middle\"");
    }
    for (double v : ty.values) {
        const double y = f.toPixelY(v);
        out += line({f.left, y}, {f.right, y}, grid) + line({f.left - 5, y}, {f.left, y}, "stroke=\"#333333\"");
        out += text({f.left - 8, y + 4}, fixed(v, ty.decimals), "text-anchor=\"end\"");
    }
    out += "<rect x=\"" + px(f.left) + "\" y=\"" + px(f.top) + "\" width=\"" + px(f.right - f.left) + "\" height=\"" +
           px(f.bottom - f.top) + "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1.2\"/>\n";
    out += text({(f.left + f.right) / 2, f.bottom + 42}, chart.xTitle, "text-anchor=\"middle\"");
    const double yMid = (f.top + f.bottom) / 2;
    out += text({18, yMid}, chart.yTitle,
                "text-anchor=\"middle\" transform=\"rotate(-90 18 " + px(yMid) + ")\"");

    // the series, lines cut at the plot area
    for (const ChartSeries& s : chart.series) {
        const std::string colour = xmlEscape(s.colour);
        if (s.line) {
            std::string d;
            for (std::size_t k = 1; k < s.points.size(); ++k) {
                if (!finite(s.points[k - 1]) || !finite(s.points[k])) continue;
                Pt a = P(s.points[k - 1]), b = P(s.points[k]);
                if (!clipSegment(a, b, f.left, f.top, f.right, f.bottom)) continue;
                d += "M" + px(a.x) + "," + px(a.y) + "L" + px(b.x) + "," + px(b.y);
            }
            if (!d.empty())
                out += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"" +
                       (s.dashed ? " stroke-dasharray=\"7,4\"" : "") + "/>\n";
        }
        for (std::size_t k = 0; k < s.points.size(); ++k) {
            if (!finite(s.points[k])) continue;
            const Pt p = P(s.points[k]);
            if (!f.inside(p.x, p.y)) continue;
            if (s.markers)
                out += "<circle cx=\"" + px(p.x) + "\" cy=\"" + px(p.y) + "\" r=\"3\" fill=\"" + colour + "\"/>\n";
            if (k < s.labels.size() && !s.labels[k].empty())
                out += text({p.x + 6, p.y - 6}, s.labels[k], "font-size=\"11\" fill=\"" + colour + "\"");
        }
    }
    for (const ChartNote& n : chart.notes) {
        if (!finite(n.at)) continue;
        const Pt p = P(n.at);
        if (!f.inside(p.x, p.y)) continue;
        out += "<circle cx=\"" + px(p.x) + "\" cy=\"" + px(p.y) + "\" r=\"4.5\" fill=\"none\" stroke=\"#c0392b\" stroke-width=\"1.5\"/>\n";
        const bool leftSide = p.x > (f.left + f.right) / 2;
        out += text({leftSide ? p.x - 8 : p.x + 8, p.y - 8}, n.text,
                    std::string("font-size=\"12\" fill=\"#c0392b\"") + (leftSide ? " text-anchor=\"end\"" : ""));
    }

    // the legend beneath the axis title
    out += svg_parts::legendBelow(legendEntries(chart), f.left, f.right, f.bottom + 58);
    out += "</svg>\n";
    if (drawingNotFinite()) throw DrawingNotFinite();
    return out;
}

std::vector<NearestPoint> nearestPoints(const Chart& chart, double x)
{
    std::vector<NearestPoint> out;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
        const std::vector<ChartPoint>& pts = chart.series[s].points;
        double best = std::numeric_limits<double>::infinity();
        std::size_t bestIndex = pts.size();
        for (std::size_t k = 0; k < pts.size(); ++k) {
            if (!finite(pts[k])) continue;
            const double d = std::fabs(pts[k].x - x);
            if (d < best) best = d, bestIndex = k;
        }
        if (bestIndex < pts.size()) out.push_back({s, bestIndex, pts[bestIndex]});
    }
    return out;
}

}  // namespace velmora
