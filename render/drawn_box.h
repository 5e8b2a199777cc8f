// The box an SVG drawing's elements cover, read back from the elements as
// they were written, so that a drawing's view box can be fitted to whatever
// it holds. Understands what this program writes: lines, polygons and
// polylines, circles, paths of M, L, l and A commands, and text, whose extent
// is estimated from its characters and font size (and turned with a
// rotate() transform). Rectangles are backgrounds and are left out.
#pragma once

#include <string_view>

namespace velmora {

struct DrawnBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    void add(double x, double y);
};

// fontSize: the size of text that does not name its own.
DrawnBox drawnBox(std::string_view svg, double fontSize);

}  // namespace velmora
