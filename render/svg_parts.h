// Small pieces the drawings share: number texts, SVG elements written as
// text, and round axis ticks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "svg.h"

namespace velmora::svg_parts {

inline constexpr std::string_view FONT = "DejaVu Sans, WenQuanYi Micro Hei, AR PL UMing CN, sans-serif";

struct Pt {
    double x, y;
};

// Pixel coordinates: two decimals, '.' whatever the locale.
std::string px(double v);
// An input as typed: up to six significant digits, no trailing zeros.
std::string shortNumber(double v);
std::string fixed(double v, int decimals);

// The XML declaration, the <svg> element and a white background.
std::string header(SvgSize size);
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

}  // namespace velmora::svg_parts
