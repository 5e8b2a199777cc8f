// Drawings as standalone SVG 1.1 text (UTF-8): the cross-section with its
// water levels, and the rating curves. Written by hand, no graphics library.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "analysis/channel/rating.h"
#include "analysis/core/units.h"
#include "render/svg_base.h"

namespace velmora {

// How section drawings place metres: a point (x, y) in metres, x across the
// channel from its axis and y up from the lowest point of the bed, is drawn at
// (originX + scale x, originY - scale y) pixels. One scale for both axes.
struct SectionFrame {
    double scale = 1;
    double originX = 0;
    double originY = 0;
};

// The frame sectionSvg uses for this record and size.
SectionFrame sectionFrame(const CalcState& solved, SvgSize size = {});

// Where a chart drawing places its numbers: the plot area in pixels (of
// its view box) and the values at its edges, so that a window can tell
// which value lies under the cursor.
struct PlotFrame {
    double left = 0, top = 0, right = 1, bottom = 1;  // px
    double xlo = 0, xhi = 1, ylo = 0, yhi = 1;
    double valueX(double px) const { return xlo + (px - left) / (right - left) * (xhi - xlo); }
    double valueY(double py) const { return ylo + (bottom - py) / (bottom - top) * (yhi - ylo); }
    bool inside(double px, double py) const { return px >= left && px <= right && py >= top && py <= bottom; }
};

// The cross-section of a record mmx has run on, to scale: the bed or pipe wall
// with hatched ground, the water below the normal depth, the normal and
// critical water levels as horizontal lines labelled "h0 = 1.3180 m" and
// "hk = 1.0620 m" in the engine's four-decimal text (ids "normal-level" and
// "critical-level"; the normal level only where there is a normal depth), and
// the dimensions of the kind: bottom width F and side slope 1:m, parabola
// coefficient, radius and arc angle theta0. The inputs Q, n and i are noted
// beneath. Lengths and discharge are labelled in `units`; the record holds
// the engine's roughness, shown as typed (times Manning's factor). The view
// box is fitted to all this with a narrow margin. Throws DrawingNotFinite
// rather than draw a coordinate that is not a finite number.
std::string sectionSvg(const CalcState& solved, SvgSize size = {}, const Units& units = SI_UNITS);

struct RatingSvgOptions {
    Language lang = Language::English;  // axis titles, legend, default title
    SvgSize size = {720, 480};
    std::string title;                  // empty: "Rating curves" in lang
    Units units = SI_UNITS;             // of the axis titles
};

// Normal depth (id "normal-curve") and critical depth (id "critical-curve")
// against discharge, from the ok rows of a rating table; an error row breaks
// the curves. Axes with round tick values and titles with units, a legend.
// Throws DrawingNotFinite as sectionSvg does.
std::string ratingSvg(const std::vector<RatingRow>& rows, const RatingSvgOptions& options = {});

}  // namespace velmora
