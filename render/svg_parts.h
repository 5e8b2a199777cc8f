// Small pieces the drawings share: number texts, SVG elements written as
// text, and round axis ticks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/drawn_box.h"
#include "render/svg_base.h"

namespace velmora::svg_parts {

inline constexpr std::string_view FONT = "DejaVu Sans, WenQuanYi Micro Hei, AR PL UMing CN, sans-serif";

struct Pt {
    double x, y;
};

// Set by px and fixed when a number that is not finite, or too long to
// write, was to be written: a drawing checks it when done and refuses itself
// as a whole (DrawingNotFinite). One flag per thread.
bool& drawingNotFinite();

// Pixel coordinates: two decimals, '.' whatever the locale.
std::string px(double v);
// An input as typed: up to six significant digits, no trailing zeros.
std::string shortNumber(double v);
std::string fixed(double v, int decimals);

// The part of the drawing's plane shown, in pixels; also the size of the picture.
struct ViewBox {
    int left = 0, top = 0, width = 0, height = 0;
};

// The font size of text that does not name its own, px.
inline constexpr double FONT_SIZE = 13;

// The view box around what an SVG body draws, with a narrow margin all round,
// so that a drawing has no empty bands.
ViewBox fittedTo(const std::string& body);

// The XML declaration, the <svg> element and a white background.
std::string header(ViewBox view);
inline std::string header(SvgSize size) { return header(ViewBox{0, 0, size.width, size.height}); }
std::string points(const std::vector<Pt>& pts);
std::string line(Pt a, Pt b, std::string_view attrs);
std::string text(Pt at, std::string_view content, std::string_view attrs = {});

struct Axis {
    double lo, hi, step;
    int decimals;
};
// A round number near x: 1, 2, 5 or 10 times a power of ten, rounded to the
// nearest when `round`, else the next above.
double niceNumber(double x, bool round);
// Round ticks covering [lo, hi], starting at zero when the data come near it.
Axis niceAxis(double lo, double hi);

// A chart's plot area, in pixels, with an axis along its bottom (x) and one
// along its left side (y).
struct Chart {
    Axis x, y;
    double left, top, right, bottom;
    double toX(double v) const { return left + (v - x.lo) / (x.hi - x.lo) * (right - left); }
    double toY(double v) const { return bottom - (v - y.lo) / (y.hi - y.lo) * (bottom - top); }
};
// The grid lines across the plot area at every tick of both axes, the ticks
// outside it and their labels.
std::string gridAndTicks(const Chart& c);

// A legend outside the plot, beneath its axis title, where it hides
// nothing: entries side by side, each a sample of its line and its text, a
// row broken where the next entry would run past `right`.
struct LegendEntry {
    std::string text;
    std::string style;   // the sample line's attributes; empty: no line
    std::string marker;  // the colour of a dot on the sample; empty: none
};
inline constexpr double LEGEND_ROW = 20;
int legendRows(const std::vector<LegendEntry>& entries, double left, double right);
// The rows from `top` (the first row's middle) down.
std::string legendBelow(const std::vector<LegendEntry>& entries, double left, double right, double top);

// An axis title with its unit, "Depth h (m)".
std::string withUnit(std::string_view title, std::string_view unit);

}  // namespace velmora::svg_parts
