// The command line is written in the names of the input and output library
// below it (cases, models, CSV, points files, failures) as in its own.
#pragma once

namespace velmora::io {
}

namespace velmora::cli {
using namespace velmora::io;
}  // namespace velmora::cli
