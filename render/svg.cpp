#include "render/svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "analysis/core/labels.h"
#include "analysis/core/quantity_text.h"
#include "engine/sections.h"
#include "render/svg_parts.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

using namespace svg_parts;

constexpr double DEG = 3.14159265358979323846 / 180;

// ---------------------------------------------------------------- section

// The section in metres: x from the axis, y up from the lowest point of the bed.
struct Geometry {
    SectionKind kind;
    double F, m, theta0;
    double ha = 0;     // U section: height of the arc
    double top = 1;    // height drawn
    double berm = 0;   // ground drawn beside an open channel

    double halfWidth(double y) const
    {
        switch (kind) {
        case SectionKind::Trapezoid: return F / 2 + m * y;
        case SectionKind::Triangle: return m * y;
        case SectionKind::Parabola: return std::sqrt(std::max(0.0, y / F));
        case SectionKind::UShape:
            if (y >= ha) return F * std::sin(theta0 / 2 * DEG);
            [[fallthrough]];
        case SectionKind::Circle: return std::sqrt(std::max(0.0, F * F - (F - y) * (F - y)));
        default: return F / 2;
        }
    }

    // A point of the circular arc at angle phi (degrees) from the lowest point.
    Pt arc(double phi) const { return {F * std::sin(phi * DEG), F - F * std::cos(phi * DEG)}; }

    // The bed or pipe wall, ground on its right-hand side walking along it:
    // from the left ground surface down and up to the right ground surface;
    // the pipe all round from its crown.
    std::vector<Pt> outline() const
    {
        std::vector<Pt> pts;
        if (kind == SectionKind::Circle) {
            for (int k = 0; k <= 144; ++k) pts.push_back(arc(-180 + 2.5 * k));
            return pts;
        }
        const double wTop = halfWidth(top);
        pts.push_back({-wTop - berm, top});
        switch (kind) {
        case SectionKind::Parabola:
            for (int k = 0; k <= 80; ++k) {
                const double x = -wTop + 2 * wTop * k / 80;
                pts.push_back({x, F * x * x});
            }
            break;
        case SectionKind::UShape: {
            const int n = std::max(8, static_cast<int>(theta0 / 2.5));
            pts.push_back({-wTop, top});
            for (int k = 0; k <= n; ++k) pts.push_back(arc(-theta0 / 2 + theta0 * k / n));
            pts.push_back({wTop, top});
            break;
        }
        case SectionKind::Triangle:
            pts.insert(pts.end(), {{-wTop, top}, {0, 0}, {wTop, top}});
            break;
        default:
            pts.insert(pts.end(), {{-wTop, top}, {-F / 2, 0}, {F / 2, 0}, {wTop, top}});
        }
        pts.push_back({wTop + berm, top});
        return pts;
    }

    // The wetted area below depth h, as a polygon.
    std::vector<Pt> water(double h) const
    {
        std::vector<Pt> pts;
        constexpr int N = 60;
        for (int k = N; k >= 0; --k) {
            const double y = h * (double(k) / N) * (double(k) / N);
            pts.push_back({-halfWidth(y), y});
        }
        if (kind == SectionKind::Rectangle || kind == SectionKind::Trapezoid) pts.push_back({F / 2, 0});
        for (int k = 1; k <= N; ++k) {
            const double y = h * (double(k) / N) * (double(k) / N);
            pts.push_back({halfWidth(y), y});
        }
        return pts;
    }
};

struct Levels {
    double hk = 0;
    double h0 = 0;  // 0 when there is no normal depth
    bool hasNormal() const { return h0 > 0; }
};

Levels levelsOf(const CalcState& s)
{
    Levels l;
    l.hk = std::isfinite(s.hk) && s.hk > 0 ? s.hk : 0;
    l.h0 = std::isfinite(s.h0) && s.h0 > 0 && s.i > 0 ? s.h0 : 0;
    return l;
}

Geometry geometryOf(const CalcState& s)
{
    Geometry g{sectionKindOf(s), s.F, s.m, s.theta0};
    const Levels l = levelsOf(s);
    double hmax = std::max(l.hk, l.h0);
    if (!(hmax > 0)) hmax = g.kind == SectionKind::Triangle ? 1 : std::max(s.F, 0.1);
    g.top = 1.3 * hmax;
    if (g.kind == SectionKind::UShape) {
        g.ha = (1 - std::cos(g.theta0 / 2 * DEG)) * g.F;
        g.top = std::max(g.top, g.ha + 0.3 * g.F);
    }
    if (g.kind == SectionKind::Circle) g.top = 2 * g.F;
    g.berm = 0.2 * g.top + 0.1 * g.halfWidth(g.top);
    return g;
}

constexpr double MARGIN_LEFT = 30, MARGIN_RIGHT = 160, MARGIN_TOP = 40, MARGIN_BOTTOM = 80;

SectionFrame frameFor(const Geometry& g, SvgSize size)
{
    const double halfSpan = g.kind == SectionKind::Circle ? g.F : g.halfWidth(g.top) + g.berm;
    const double pw = size.width - MARGIN_LEFT - MARGIN_RIGHT, ph = size.height - MARGIN_TOP - MARGIN_BOTTOM;
    SectionFrame f;
    f.scale = std::min(pw / (2 * halfSpan), ph / g.top);
    f.originX = MARGIN_LEFT + pw / 2;
    f.originY = MARGIN_TOP + (ph + g.top * f.scale) / 2;
    return f;
}

struct Painter {
    SectionFrame f;
    Pt at(Pt m) const { return {f.originX + f.scale * m.x, f.originY - f.scale * m.y}; }
    Pt at(double x, double y) const { return at(Pt{x, y}); }
    std::vector<Pt> at(const std::vector<Pt>& pts) const
    {
        std::vector<Pt> out;
        for (const Pt& p : pts) out.push_back(at(p));
        return out;
    }
};

// Short slanted strokes on the ground side of a line walked in pixels (y
// down): the ground lies to the right of the walking direction.
std::string hatching(const std::vector<Pt>& pts)
{
    constexpr double SPACING = 9, LENGTH = 9;
    std::string d;
    double carry = 0;
    for (std::size_t k = 1; k < pts.size(); ++k) {
        const double dx = pts[k].x - pts[k - 1].x, dy = pts[k].y - pts[k - 1].y;
        const double len = std::hypot(dx, dy);
        if (len == 0) continue;
        const double tx = dx / len, ty = dy / len;
        const double nx = -ty, ny = tx;  // towards the ground
        const double sx = (nx - tx) / std::sqrt(2.0), sy = (ny - ty) / std::sqrt(2.0);
        double t = carry;
        for (; t < len; t += SPACING) {
            const Pt p{pts[k - 1].x + tx * t, pts[k - 1].y + ty * t};
            d.append("M").append(px(p.x)).append(",").append(px(p.y));
            d.append("l").append(px(sx * LENGTH)).append(",").append(px(sy * LENGTH));
        }
        carry = t - len;
    }
    return "<path d=\"" + d + "\" fill=\"none\" stroke=\"#6b5a45\" stroke-width=\"1\"/>\n";
}

std::string arrowHead(Pt tip, Pt from)
{
    const double len = std::hypot(tip.x - from.x, tip.y - from.y);
    if (!(len > 0)) return {};  // a dimension too small to show has no direction
    const double ux = (tip.x - from.x) / len, uy = (tip.y - from.y) / len;
    const Pt a{tip.x - 8 * ux + 3 * uy, tip.y - 8 * uy - 3 * ux}, b{tip.x - 8 * ux - 3 * uy, tip.y - 8 * uy + 3 * ux};
    return "<polygon points=\"" + points({tip, a, b}) + "\" fill=\"#333333\"/>\n";
}

// A dimension between two points, arrows at both ends, with an id.
std::string dimension(Pt a, Pt b, std::string_view id)
{
    return line(a, b, "id=\"" + std::string(id) + "\" stroke=\"#333333\" stroke-width=\"1\"") + arrowHead(a, b) +
           arrowHead(b, a);
}

std::string levelLine(const Geometry& g, const Painter& p, double h, double labelX, double labelDy, double mark,
                      std::string_view id, std::string_view name, std::string_view colour, bool dashed,
                      const Units& units)
{
    const Pt a = p.at(-g.halfWidth(h), h), b = p.at(g.halfWidth(h), h);
    const std::string style = "stroke=\"" + std::string(colour) + "\" stroke-width=\"2\"" +
                              (dashed ? " stroke-dasharray=\"8 4\"" : "");
    std::string out = line(a, b, "id=\"" + std::string(id) + "\" " + style);
    out += line(b, {labelX - 4, b.y}, "stroke=\"" + std::string(colour) + "\" stroke-width=\"0.8\"");
    // the water-surface mark
    const Pt c{a.x + (b.x - a.x) * mark, a.y};
    out += "<polygon points=\"" + points({{c.x - 6, c.y - 10}, {c.x + 6, c.y - 10}, {c.x, c.y}}) +
           "\" fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.2\"/>\n";
    out += text({labelX, b.y + 4 + labelDy}, std::string(name) + " = " + formatResult(h) + " " + std::string(units.length),
                "fill=\"" + std::string(colour) + "\"");
    return out;
}

std::string sectionDimensions(const Geometry& g, const Painter& p, const Units& units)
{
    const std::string metres = " " + std::string(units.length);
    std::string out;
    const std::string thin = "stroke=\"#333333\" stroke-width=\"0.8\"";
    const std::string dashDot = "stroke=\"#777777\" stroke-width=\"0.8\" stroke-dasharray=\"10 3 2 3\"";
    // the axis of symmetry
    out += line(p.at(0, g.kind == SectionKind::Circle ? -0.08 * g.F : -0.05 * g.top),
                p.at(0, g.top + 0.08 * g.top), dashDot);

    if ((g.kind == SectionKind::Rectangle || g.kind == SectionKind::Trapezoid) && g.F > 0) {
        const Pt l = p.at(-g.F / 2, 0), r = p.at(g.F / 2, 0);
        const double y = l.y + 26;
        out += line({l.x, l.y + 4}, {l.x, y + 5}, thin) + line({r.x, r.y + 4}, {r.x, y + 5}, thin);
        out += dimension({l.x, y}, {r.x, y}, "width-dimension");
        out += text({(l.x + r.x) / 2, y + 16}, "b = " + typedQuantityText(Quantity::Length, g.F) + metres, "text-anchor=\"middle\"");
    }
    if ((g.kind == SectionKind::Trapezoid || g.kind == SectionKind::Triangle) && g.m > 0) {
        // slope triangle on the right bank, above the water: one up, m across
        const double y1 = 0.8 * g.top, u = 0.12 * g.top;
        const Pt p1 = p.at(g.halfWidth(y1), y1), corner = p.at(g.halfWidth(y1), y1 + u),
                 p2 = p.at(g.halfWidth(y1 + u), y1 + u);
        out += "<polyline id=\"slope-mark\" points=\"" + points({p1, corner, p2}) +
               "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\"/>\n";
        out += text({corner.x - 6, (p1.y + corner.y) / 2 + 4}, "1:" + shortNumber(g.m), "text-anchor=\"end\"");
    }
    if (g.kind == SectionKind::Parabola) {
        const Pt t = p.at(0, g.top);
        out += text({t.x, t.y - 14}, "y = p x\u00b2,  p = " + typedQuantityText(Quantity::Length, g.F) + " " + std::string(units.inverseLengthSet),
                    "text-anchor=\"middle\"");
    }
    if (g.kind == SectionKind::Circle || g.kind == SectionKind::UShape) {
        const Pt c = p.at(0, g.F);
        out += "<circle cx=\"" + px(c.x) + "\" cy=\"" + px(c.y) + "\" r=\"2.5\" fill=\"#333333\"/>\n";
        const double phi = g.kind == SectionKind::Circle ? 135 : -g.theta0 / 4;
        const Pt e = p.at(g.F * std::sin(phi * DEG), g.F - g.F * std::cos(phi * DEG));
        out += line(c, e, "id=\"radius-dimension\" stroke=\"#333333\" stroke-width=\"1\"") + arrowHead(e, c);
        // the label along the line, reading left to right, just above it
        const Pt mid{(c.x + e.x) / 2, (c.y + e.y) / 2};
        double angle = std::atan2(e.y - c.y, e.x - c.x) / DEG;
        if (angle > 90) angle -= 180;
        if (angle < -90) angle += 180;
        out += text({mid.x, mid.y - 5}, "r = " + typedQuantityText(Quantity::Length, g.F) + metres,
                    "text-anchor=\"middle\" transform=\"rotate(" + px(angle) + " " + px(mid.x) + " " + px(mid.y) +
                        ")\"");
    }
    if (g.kind == SectionKind::UShape) {
        const Pt c = p.at(0, g.F);
        const Pt a = p.at(g.arc(-g.theta0 / 2)), b = p.at(g.arc(g.theta0 / 2));
        out += line(c, a, thin + " stroke-dasharray=\"4 3\"") + line(c, b, thin + " stroke-dasharray=\"4 3\"");
        const double r = 0.3 * g.F * p.f.scale;
        const Pt s{c.x + r * std::sin(-g.theta0 / 2 * DEG), c.y + r * std::cos(g.theta0 / 2 * DEG)};
        const Pt t{c.x + r * std::sin(g.theta0 / 2 * DEG), s.y};
        out += "<path d=\"M" + px(s.x) + "," + px(s.y) + "A" + px(r) + "," + px(r) + " 0 " +
               (g.theta0 > 180 ? "1" : "0") + ",0 " + px(t.x) + "," + px(t.y) + "\" fill=\"none\" " + thin + "/>\n";
        out += text({c.x + 6, c.y - 8}, "\u03b80 = " + shortNumber(g.theta0) + "\u00b0");
    }
    return out;
}

// The drawing made by draw, unless it wrote a number it could not.
template <class Draw>
std::string finiteDrawing(Draw draw)
{
    drawingNotFinite() = false;
    std::string out = draw();
    if (drawingNotFinite()) throw DrawingNotFinite();
    return out;
}

}  // namespace

SectionFrame sectionFrame(const CalcState& solved, SvgSize size)
{
    return frameFor(geometryOf(solved), size);
}

namespace {

std::string sectionDrawing(const CalcState& solved, SvgSize size, const Units& units)
{
    const Geometry g = geometryOf(solved);
    const Painter p{frameFor(g, size)};
    const Levels lv = levelsOf(solved);
    std::string out;

    const double wetted = lv.hasNormal() ? lv.h0 : lv.hk;
    if (wetted > 0)
        out += "<polygon id=\"water\" points=\"" + points(p.at(g.water(wetted))) +
               "\" fill=\"#cfe6f7\" stroke=\"none\"/>\n";
    const std::vector<Pt> bed = p.at(g.outline());
    out += hatching(bed);
    out += "<polyline id=\"bed\" points=\"" + points(bed) +
           "\" fill=\"none\" stroke=\"#222222\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>\n";
    out += sectionDimensions(g, p, units);

    // labels to the right of the section; pulled apart when the levels are close
    const double halfSpan = g.kind == SectionKind::Circle ? g.F : g.halfWidth(g.top) + g.berm;
    const double labelX = p.at(halfSpan, 0).x + 14;
    double dyNormal = 0, dyCritical = 0;
    if (lv.hasNormal() && std::fabs(lv.h0 - lv.hk) * p.f.scale < 16) {
        const double apart = 8 - std::fabs(lv.h0 - lv.hk) * p.f.scale / 2;
        (lv.h0 >= lv.hk ? dyNormal : dyCritical) = -apart;
        (lv.h0 >= lv.hk ? dyCritical : dyNormal) = apart;
    }
    if (lv.hk > 0) out += levelLine(g, p, lv.hk, labelX, dyCritical, 0.56, "critical-level", "hk", "#c0392b", true, units);
    if (lv.hasNormal()) out += levelLine(g, p, lv.h0, labelX, dyNormal, 0.72, "normal-level", "h0", "#1f5fa8", false, units);

    // the inputs under the drawing (SVG collapses runs of blanks, so commas part them)
    std::string caption = "Q = " + shortNumber(solved.Q);
    caption += ' ';
    caption += units.dischargeSet;
    caption += ",  n = " + shortNumber(solved.n * units.manning) + ",  i = " + shortNumber(solved.i);
    const bool widthDimension = (g.kind == SectionKind::Rectangle || g.kind == SectionKind::Trapezoid) && g.F > 0;
    const double below = std::min(p.at(0, 0).y + (widthDimension ? 64 : 36), size.height - 14.0);
    out += text({p.at(-halfSpan, 0).x, below}, caption, "fill=\"#333333\"");
    return header(fittedTo(out)) + out + "</svg>\n";
}

}  // namespace

std::string sectionSvg(const CalcState& solved, SvgSize size, const Units& units)
{
    return finiteDrawing([&] { return sectionDrawing(solved, size, units); });
}

// ---------------------------------------------------------------- rating

namespace {



std::string ratingDrawing(const std::vector<RatingRow>& rows, const RatingSvgOptions& o)
{
    const auto w = [&](Label l) { return label(l, o.lang); };
    const double W = o.size.width, H = o.size.height;
    constexpr double L = 72, R = 32, T = 52, B = 62;

    double qMin = std::numeric_limits<double>::infinity(), qMax = -qMin, hMax = 0;
    for (const RatingRow& r : rows) {
        if (!std::isfinite(r.Q)) continue;
        for (double h : {r.h0, r.hk}) {
            if (!std::isfinite(h)) continue;
            qMin = std::min(qMin, r.Q);
            qMax = std::max(qMax, r.Q);
            hMax = std::max(hMax, h);
        }
    }
    if (!(qMax >= qMin)) qMin = 0, qMax = 1;
    const Chart chart{niceAxis(qMin, qMax), niceAxis(0, hMax > 0 ? hMax : 1), L, T, W - R, H - B};
    const auto X = [&](double q) { return chart.toX(q); };
    const auto Y = [&](double h) { return chart.toY(h); };

    std::string out = header({0, 0, o.size.width, o.size.height});
    out += text({W / 2, 30}, o.title.empty() ? std::string(w(Label::RatingTitle)) : o.title,
                "text-anchor=\"middle\" font-size=\"17\" font-weight=\"bold\"");

    out += gridAndTicks(chart);
    out += "<polyline points=\"" + points({{L, T}, {L, H - B}, {W - R, H - B}}) +
           "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1.2\"/>\n";
    out += text({(L + W - R) / 2, H - 18}, withUnit(w(Label::RatingDischargeAxis), o.units.dischargeSet),
                "text-anchor=\"middle\"");
    out += text({18, (T + H - B) / 2}, withUnit(w(Label::RatingDepthAxis), o.units.length),
                "text-anchor=\"middle\" transform=\"rotate(-90 18 " + px((T + H - B) / 2) + ")\"");

    // the curves, broken at rows without an answer
    const auto curve = [&](double RatingRow::*field, std::string_view id, std::string_view style) {
        std::string d;
        bool pen = false;
        for (const RatingRow& r : rows) {
            const double h = r.*field;
            if (!std::isfinite(r.Q) || !std::isfinite(h)) {
                pen = false;
                continue;
            }
            d.append(pen ? "L" : "M").append(px(X(r.Q))).append(",").append(px(Y(h)));
            pen = true;
        }
        return "<path id=\"" + std::string(id) + "\" d=\"" + d + "\" fill=\"none\" " + std::string(style) + "/>\n";
    };
    const std::string normalStyle = "stroke=\"#1f5fa8\" stroke-width=\"2.2\"";
    const std::string criticalStyle = "stroke=\"#c0392b\" stroke-width=\"2.2\" stroke-dasharray=\"8 4\"";
    out += curve(&RatingRow::h0, "normal-curve", normalStyle);
    out += curve(&RatingRow::hk, "critical-curve", criticalStyle);

    // legend, top left inside the plot
    const double lx = L + 14, ly = T + 12;
    out += "<rect x=\"" + px(lx) + "\" y=\"" + px(ly) + "\" width=\"190\" height=\"50\" fill=\"#ffffff\" "
           "fill-opacity=\"0.9\" stroke=\"#999999\" stroke-width=\"0.8\"/>\n";
    out += line({lx + 10, ly + 17}, {lx + 44, ly + 17}, normalStyle) + text({lx + 52, ly + 21}, w(Label::RatingNormalCurve));
    out += line({lx + 10, ly + 37}, {lx + 44, ly + 37}, criticalStyle) + text({lx + 52, ly + 41}, w(Label::RatingCriticalCurve));
    return out + "</svg>\n";
}

}  // namespace

std::string ratingSvg(const std::vector<RatingRow>& rows, const RatingSvgOptions& o)
{
    return finiteDrawing([&] { return ratingDrawing(rows, o); });
}

}  // namespace velmora
