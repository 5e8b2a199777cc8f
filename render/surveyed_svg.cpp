#include "render/surveyed_svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "analysis/core/labels.h"
#include "analysis/core/quantity_text.h"
#include "render/drawn_box.h"
#include "render/svg_parts.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

using namespace svg_parts;

constexpr double LEFT = 64, RIGHT = 190, TOP = 36, BOTTOM = 84;

// A round step for about five ticks over span.
double tickStep(double span)
{
    const double raw = span / 5, e = std::pow(10, std::floor(std::log10(raw))), f = raw / e;
    return (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * e;
}

int decimalsFor(double step)
{
    int d = 0;
    while (d < 6 && std::fabs(step * std::pow(10, d) - std::round(step * std::pow(10, d))) > 1e-6) ++d;
    return d;
}

// The section's lengths to pixels: station x to the right, elevation z up.
struct Frame {
    double x0, z0, sx, sz, left, bottom;
    Pt at(double x, double z) const { return {left + (x - x0) * sx, bottom - (z - z0) * sz}; }
};



}  // namespace

double verticalExaggeration(double width, double height, double pw, double ph)
{
    if (!(width > 0) || !(height > 0)) return 1;
    const double raw = (ph / height) / (pw / width);
    if (raw <= 1.5) return 1;
    const double e = std::pow(10, std::floor(std::log10(raw))), f = raw / e;
    return (f >= 5 ? 5 : f >= 2 ? 2 : 1) * e;
}

namespace {

std::string drawSurveyed(const SurveyedSection& section, const SurveyedLevels& levels, Language lang, SvgSize size)
{
    const auto w = [&](Label l) { return label(l, lang); };
    const Units& units = section.units();
    const std::string length(units.length);
    const std::vector<SurveyPoint>& pts = section.points();
    const double datum = section.datum();
    double zHigh = datum;
    for (const SurveyPoint& p : pts) zHigh = std::max(zHigh, p.elevation);
    double topLevel = datum;
    for (double h : levels.criticals) topLevel = std::max(topLevel, datum + h);
    for (double h : levels.normals) topLevel = std::max(topLevel, datum + h);
    const double zTop = std::max(zHigh, topLevel);
    const double x0 = pts.front().station, x1 = pts.back().station;
    const double width = x1 - x0, height = (zTop - datum) * 1.15;

    const double pw = size.width - LEFT - RIGHT, ph = size.height - TOP - BOTTOM;
    const double ex = verticalExaggeration(width, height, pw, ph);
    const double sx = std::min(pw / width, ph / height / ex);
    const Frame f{x0, datum, sx, sx * ex, LEFT + (pw - width * sx) / 2, TOP + ph - (ph - height * sx * ex) / 2};

    std::string out;

    // elevation ticks on the left, station ticks below
    const double bottomY = f.at(x0, datum).y + 12;
    const double zStep = tickStep(height);
    for (double z = std::ceil(datum / zStep) * zStep; z <= datum + height + 1e-9; z += zStep) {
        const Pt p = f.at(x0, z);
        out += line({LEFT - 6, p.y}, {LEFT, p.y}, "stroke=\"#333333\"");
        out += text({LEFT - 9, p.y + 4}, fixed(z, decimalsFor(zStep)), "text-anchor=\"end\"");
    }
    out += line({LEFT, f.at(x0, datum + height).y}, {LEFT, bottomY}, "stroke=\"#333333\"");
    const double xStep = tickStep(width);
    for (double x = std::ceil(x0 / xStep) * xStep; x <= x1 + 1e-9; x += xStep) {
        const Pt p = f.at(x, datum);
        out += line({p.x, bottomY}, {p.x, bottomY + 5}, "stroke=\"#333333\"");
        out += text({p.x, bottomY + 18}, fixed(x, decimalsFor(xStep)), "text-anchor=\"middle\"");
    }
    out += line({f.at(x0, 0).x, bottomY}, {f.at(x1, 0).x, bottomY}, "stroke=\"#333333\"");
    out += text({(f.at(x0, 0).x + f.at(x1, 0).x) / 2, bottomY + 34}, withUnit(sentenceText(w(Label::SurveyStationAxis)), length),
                "text-anchor=\"middle\"");
    out += text({16, TOP + ph / 2}, withUnit(sentenceText(w(Label::SurveyElevationAxis)), length),
                "text-anchor=\"middle\" transform=\"rotate(-90 16 " + px(TOP + ph / 2) + ")\"");

    // the water below the normal level (the critical one without a normal depth)
    const double wet = datum + (levels.normals.empty() ? (levels.criticals.empty() ? 0 : levels.criticals[levels.critical])
                                                       : levels.normals.front());
    if (wet > datum) {
        std::vector<Pt> water{f.at(x0, wet), f.at(x1, wet)};
        for (std::size_t k = pts.size(); k-- > 0;) {
            water.push_back(f.at(pts[k].station, std::min(pts[k].elevation, wet)));
            if (k > 0 && (pts[k].elevation - wet) * (pts[k - 1].elevation - wet) < 0) {
                const double t = (wet - pts[k].elevation) / (pts[k - 1].elevation - pts[k].elevation);
                water.push_back(f.at(pts[k].station + t * (pts[k - 1].station - pts[k].station), wet));
            }
        }
        out += "<polygon id=\"water\" points=\"" + points(water) + "\" fill=\"#cfe6f7\" stroke=\"none\"/>\n";
    }

    // the ground, shaded below
    std::vector<Pt> ground;
    for (const SurveyPoint& p : pts) ground.push_back(f.at(p.station, p.elevation));
    std::vector<Pt> earth = ground;
    earth.push_back({ground.back().x, bottomY});
    earth.push_back({ground.front().x, bottomY});
    out += "<polygon points=\"" + points(earth) + "\" fill=\"#e9e0d0\" stroke=\"none\"/>\n";
    out += "<polyline id=\"ground\" points=\"" + points(ground) +
           "\" fill=\"none\" stroke=\"#3b2f22\" stroke-width=\"2\" stroke-linejoin=\"round\"/>\n";

    // walls where the water stands above an end
    const std::string wallStyle = "stroke=\"#3b2f22\" stroke-width=\"2\" stroke-dasharray=\"5 3\"";
    if (topLevel > pts.front().elevation)
        out += line(f.at(x0, pts.front().elevation), f.at(x0, zTop + 0.05 * height),
                    "id=\"wall-left\" " + wallStyle);
    if (topLevel > pts.back().elevation)
        out += line(f.at(x1, pts.back().elevation), f.at(x1, zTop + 0.05 * height),
                    "id=\"wall-right\" " + wallStyle);

    // the parts, parted by dash-dotted lines, each with its n on top
    const auto& parts = section.parts();
    // the right end of the last label in each line beneath the top; a narrow part's label takes the first
    // line it fits in rather than going over its neighbour's
    std::vector<double> lineEnds;
    for (std::size_t j = 0; j < parts.size(); ++j) {
        if (j > 0) {
            const Pt a = f.at(parts[j].from, datum + height), b = f.at(parts[j].from, datum);
            out += line({a.x, a.y}, {b.x, bottomY}, "id=\"division-" + std::to_string(j) +
                                                        "\" stroke=\"#777777\" stroke-width=\"1\" "
                                                        "stroke-dasharray=\"10 3 2 3\"");
        }
        const Pt mid = f.at((parts[j].from + parts[j].to) / 2, datum + height);
        const std::string label = "n = " + shortNumber(parts[j].n);
        const DrawnBox box = drawnBox(text({mid.x, mid.y + 14}, label, "text-anchor=\"middle\""), FONT_SIZE);
        std::size_t row = 0;
        while (row < lineEnds.size() && !box.empty && box.left < lineEnds[row] + 4) ++row;
        if (row == lineEnds.size()) lineEnds.push_back(-1e9);
        if (!box.empty) lineEnds[row] = box.right;
        out += text({mid.x, mid.y + 14 + 16 * static_cast<double>(row)}, label, "text-anchor=\"middle\" fill=\"#555555\"");
    }

    // levels, labelled on the right and kept apart
    struct LevelTag {
        double y;
        std::string text, colour;
    };
    std::vector<LevelTag> labels;
    const double right = f.at(x1, 0).x;
    const auto level = [&](double h, const std::string& id, const std::string& name, const std::string& colour,
                           bool dashed, double widthPx) {
        const Pt a = f.at(x0, datum + h);
        std::string d;
        for (auto [from, to] : wetStretches(pts, datum + h)) {
            const Pt p = f.at(from, datum + h), q = f.at(to, datum + h);
            d.append("M").append(px(p.x)).append(",").append(px(p.y)).append("H").append(px(q.x));
        }
        // the level continues faintly across the ground to its label
        out += line(a, f.at(x1, datum + h), "stroke=\"" + colour + "\" stroke-width=\"0.5\" stroke-opacity=\"0.5\"");
        out += "<path id=\"" + id + "\" d=\"" + d + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
               px(widthPx) + "\"" + (dashed ? " stroke-dasharray=\"8 4\"" : "") + "/>\n";
        labels.push_back({a.y, name + " = " + formatResult(h) + " " + length + "  \u25bd" + formatResult(datum + h), colour});
    };
    int other = 2;
    for (std::size_t k = 0; k < levels.criticals.size(); ++k) {
        const bool main = k == levels.critical;
        level(levels.criticals[k], main ? "critical-level" : "critical-level-" + std::to_string(other++),
              main ? "hk" : "hk'", "#c0392b", true, main ? 2 : 1.2);
    }
    for (std::size_t k = 0; k < levels.normals.size(); ++k)
        level(levels.normals[k], k == 0 ? "normal-level" : "normal-level-" + std::to_string(k + 1),
              k == 0 ? "h0" : "h0'", "#1f5fa8", false, k == 0 ? 2 : 1.2);
    std::sort(labels.begin(), labels.end(), [](const LevelTag& a, const LevelTag& b) { return a.y > b.y; });
    double lastY = 1e9;
    for (LevelTag& l : labels) {
        const double y = std::min(l.y + 4, lastY - 14);
        out += line({right, l.y}, {right + 10, y - 4}, "stroke=\"" + l.colour + "\" stroke-width=\"0.8\"");
        out += text({right + 13, y}, l.text, "fill=\"" + l.colour + "\"");
        lastY = y;
    }

    // the inputs and the scale under the drawing
    const std::string caption =
        "Q = " + shortNumber(levels.Q) + " " + std::string(units.dischargeSet) + ",  i = " + shortNumber(levels.i);
    const std::string scale = sentenceText(ex > 1 ? std::string(w(Label::SurveyExaggerated)) + shortNumber(ex) + "\u00d7"
                                     : std::string(w(Label::SurveyToScale)));
    out += text({LEFT, bottomY + 60}, caption, "fill=\"#333333\"");
    // a line of its own: beside the inputs it overprinted them in a narrow drawing
    out += text({LEFT, bottomY + 78}, scale, "id=\"exaggeration\" fill=\"#333333\"");
    return header(fittedTo(out)) + out + "</svg>\n";
}

}  // namespace

std::vector<std::pair<double, double>> wetStretches(const std::vector<SurveyPoint>& pts, double z)
{
    std::vector<std::pair<double, double>> out;
    const auto add = [&](double a, double b) {
        if (!out.empty() && out.back().second >= a) out.back().second = std::max(out.back().second, b);
        else out.push_back({a, b});
    };
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        const SurveyPoint &p = pts[k], &q = pts[k + 1];
        const bool pWet = p.elevation < z, qWet = q.elevation < z;
        if (!pWet && !qWet) continue;
        double a = p.station, b = q.station;
        if (pWet != qWet) {
            const double x = p.station + (z - p.elevation) / (q.elevation - p.elevation) * (q.station - p.station);
            (pWet ? b : a) = x;
        }
        add(a, b);
    }
    return out;
}

std::string surveyedSvg(const SurveyedSection& section, const SurveyedLevels& levels, Language lang, SvgSize size)
{
    drawingNotFinite() = false;
    std::string out = drawSurveyed(section, levels, lang, size);
    if (drawingNotFinite()) throw DrawingNotFinite();
    return out;
}

}  // namespace velmora
