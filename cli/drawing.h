// A drawing made for an output option: one that would hold a coordinate that
// is not a finite number is refused as a run-ending failure.
#pragma once

#include <string>

#include "cli/io_names.h"
#include "io/failure.h"
#include "render/svg.h"

namespace velmora::cli {

template <class Draw>
std::string drawing(Draw draw)
{
    try {
        return draw();
    } catch (const DrawingNotFinite&) {
        throw Failure(ErrorKind::DrawingNotFinite, {});
    }
}

}  // namespace velmora::cli
