#include "render/svg_parts.h"

#include <array>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <utility>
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

namespace {

constexpr double SAMPLE = 34, SAMPLE_GAP = 8, ENTRY_GAP = 22;

// Where each entry starts and in which row.
std::vector<std::pair<double, int>> legendLayout(const std::vector<LegendEntry>& entries, double left, double right)
{
    std::vector<std::pair<double, int>> out;
    double x = left;
    int row = 0;
    for (const LegendEntry& e : entries) {
        const DrawnBox box = drawnBox(text({0, 0}, e.text), FONT_SIZE);
        const double w = SAMPLE + SAMPLE_GAP + (box.empty ? 0 : box.width());
        if (x > left && x + w > right) ++row, x = left;
        out.push_back({x, row});
        x += w + ENTRY_GAP;
    }
    return out;
}

}  // namespace

int legendRows(const std::vector<LegendEntry>& entries, double left, double right)
{
    const auto placed = legendLayout(entries, left, right);
    return placed.empty() ? 0 : placed.back().second + 1;
}

std::string legendBelow(const std::vector<LegendEntry>& entries, double left, double right, double top)
{
    std::string out;
    const auto placed = legendLayout(entries, left, right);
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const double x = placed[k].first, y = top + LEGEND_ROW * placed[k].second;
        if (!entries[k].style.empty()) out += line({x, y}, {x + SAMPLE, y}, entries[k].style);
        if (!entries[k].marker.empty())
            out += "<circle cx=\"" + px(x + SAMPLE / 2) + "\" cy=\"" + px(y) + "\" r=\"3\" fill=\"" +
                   xmlEscape(entries[k].marker) + "\"/>\n";
        out += text({x + SAMPLE + SAMPLE_GAP, y + 4}, entries[k].text, "class=\"legend\"");
    }
    return out;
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
