#include "render/svg_parts.h"

#include <array>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "analysis/core/number_text.h"
#include "render/drawn_box.h"

namespace velmora::svg_parts {

bool& drawingNotFinite()
{
    thread_local bool flag = false;
    return flag;
}

std::string px(double v)
{
    if (!std::isfinite(v)) drawingNotFinite() = true;
    std::array<char, 64> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v) < 0.005 ? 0.0 : v,
                                 std::chars_format::fixed, 2);
    if (r.ec != std::errc()) drawingNotFinite() = true;  // too long to be a place on any page
    return std::string(buf.data(), r.ptr);
}

std::string shortNumber(double v)
{
    return sixDigits(v);
}

std::string fixed(double v, int decimals)
{
    if (!std::isfinite(v)) drawingNotFinite() = true;
    std::array<char, 64> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) drawingNotFinite() = true;
    return std::string(buf.data(), r.ptr);
}

ViewBox fittedTo(const std::string& body)
{
    constexpr double MARGIN = 14;
    const DrawnBox box = drawnBox(body, FONT_SIZE);
    if (box.empty) return {0, 0, 1, 1};
    const int left = static_cast<int>(std::floor(box.left - MARGIN));
    const int top = static_cast<int>(std::floor(box.top - MARGIN));
    return {left, top, static_cast<int>(std::ceil(box.right + MARGIN)) - left,
            static_cast<int>(std::ceil(box.bottom + MARGIN)) - top};
}

std::string header(ViewBox v)
{
    const std::string x = std::to_string(v.left), y = std::to_string(v.top), w = std::to_string(v.width),
                      h = std::to_string(v.height);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"" + x + " " + y + " " + w + " " + h + "\" font-family=\"" + std::string(FONT) +
           "\" font-size=\"" + std::to_string(static_cast<int>(FONT_SIZE)) + "\">\n<rect x=\"" + x + "\" y=\"" + y + "\" width=\"" + w + "\" height=\"" + h +
           "\" fill=\"#ffffff\"/>\n";
}

std::string points(const std::vector<Pt>& pts)
{
    std::string out;
    for (const Pt& p : pts) {
        if (!out.empty()) out += ' ';
        out += px(p.x) + ',' + px(p.y);
    }
    return out;
}

std::string line(Pt a, Pt b, std::string_view attrs)
{
    return "<line x1=\"" + px(a.x) + "\" y1=\"" + px(a.y) + "\" x2=\"" + px(b.x) + "\" y2=\"" + px(b.y) + "\" " +
           std::string(attrs) + "/>\n";
}

std::string text(Pt at, std::string_view content, std::string_view attrs)
{
    std::string out = "<text x=\"" + px(at.x) + "\" y=\"" + px(at.y) + "\"";
    if (!attrs.empty()) out += ' ' + std::string(attrs);
    return out + ">" + xmlEscape(content) + "</text>\n";
}

double niceNumber(double x, bool round)
{
    const double e = std::floor(std::log10(x));
    const double f = x / std::pow(10, e);
    double nf;
    if (round) nf = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
    else nf = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
    return nf * std::pow(10, e);
}


Axis niceAxis(double lo, double hi)
{
    if (!(hi > lo)) {
        const double pad = hi != 0 ? std::fabs(hi) * 0.5 : 1;
        lo -= pad;
        hi += pad;
    }
    if (lo > 0 && lo < 0.4 * hi) lo = 0;
    const double step = niceNumber(niceNumber(hi - lo, false) / 5, true);
    Axis a{std::floor(lo / step + 1e-9) * step, std::ceil(hi / step - 1e-9) * step, step, 0};
    while (a.decimals < 8 && std::fabs(step * std::pow(10, a.decimals) - std::round(step * std::pow(10, a.decimals))) >
                                 1e-6 * step * std::pow(10, a.decimals))
        ++a.decimals;
    return a;
}

std::string gridAndTicks(const Chart& c)
{
    std::string out;
    const std::string grid = "stroke=\"#e3e3e3\" stroke-width=\"1\"";
    for (int k = 0; c.x.lo + k * c.x.step <= c.x.hi + 1e-9 * c.x.step; ++k) {
        const double v = c.x.lo + k * c.x.step, x = c.toX(v);
        out += line({x, c.top}, {x, c.bottom}, grid) + line({x, c.bottom}, {x, c.bottom + 5}, "stroke=\"#333333\"");
        out += text({x, c.bottom + 19}, fixed(v, c.x.decimals), "text-anchor=\"middle\"");
    }
    for (int k = 0; c.y.lo + k * c.y.step <= c.y.hi + 1e-9 * c.y.step; ++k) {
        const double v = c.y.lo + k * c.y.step, y = c.toY(v);
        out += line({c.left, y}, {c.right, y}, grid) + line({c.left - 5, y}, {c.left, y}, "stroke=\"#333333\"");
        out += text({c.left - 8, y + 4}, fixed(v, c.y.decimals), "text-anchor=\"end\"");
    }
    return out;
}

void Obstacles::line(Pt a, Pt b)
{
    const double n = std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 4);
    if (!std::isfinite(n)) return;
    const int steps = static_cast<int>(std::clamp(n, 1.0, 4000.0));
    for (int k = 0; k <= steps; ++k) points.push_back({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
}

void Obstacles::polyline(const std::vector<Pt>& pts)
{
    for (std::size_t k = 1; k < pts.size(); ++k) line(pts[k - 1], pts[k]);
}

void Obstacles::element(std::string_view svg)
{
    const DrawnBox b = drawnBox(svg, FONT_SIZE);
    if (!b.empty) boxes.push_back(b);
}

Pt legendPlace(const Chart& plot, double w, double h, const Obstacles& drawn)
{
    constexpr double INSET = 8, CLEAR = 3;
    const double left = plot.left + INSET, right = plot.right - INSET - w, top = plot.top + INSET,
                 bottom = plot.bottom - INSET - h, middle = (plot.left + plot.right - w) / 2;
    const Pt candidates[] = {{right, top}, {left, top}, {right, bottom}, {left, bottom}, {middle, top}, {middle, bottom}};
    Pt best = candidates[0];
    double bestCost = std::numeric_limits<double>::infinity();
    for (const Pt& c : candidates) {
        const double x0 = c.x - CLEAR, y0 = c.y - CLEAR, x1 = c.x + w + CLEAR, y1 = c.y + h + CLEAR;
        double cost = 0;
        for (const Pt& p : drawn.points)
            if (p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1) cost += 1;
        for (const DrawnBox& b : drawn.boxes)
            if (b.left < x1 && b.right > x0 && b.top < y1 && b.bottom > y0) cost += 1e6;
        if (cost < bestCost) bestCost = cost, best = c;
    }
    return best;
}

// An axis title with its unit, "Depth h (m)".
std::string withUnit(std::string_view title, std::string_view unit)
{
    std::string out(title);
    out += " (";
    out += unit;
    out += ')';
    return out;
}

}  // namespace velmora::svg_parts
