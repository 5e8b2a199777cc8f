// What every drawing shares and the small pieces they are built of
// (svg_parts.h) need too, apart from the drawings themselves: the size of a
// picture, the refusal of a coordinate that cannot be written, and text made
// safe for XML.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/errors.h"

namespace velmora {

// Thrown by the drawings in place of a drawing that would hold a coordinate
// that is not a finite number, or one too large to write.
class DrawingNotFinite : public std::runtime_error {
public:
    DrawingNotFinite() : std::runtime_error(errorText(ErrorKind::DrawingNotFinite, Language::English)) {}
};

// The size of a rating drawing, and of its view box. A section drawing is
// scaled to fit this size and then cut to what it holds, so that it has no
// empty bands: its picture is about this size or smaller, and its view box
// keeps the coordinates sectionFrame gives.
struct SvgSize {
    int width = 640;   // px
    int height = 480;  // px
};

// Text made safe for XML character data and attribute values.
std::string xmlEscape(std::string_view text);

}  // namespace velmora
