// An unsteady run as NetCDF-4 (the format hydrologists open with xarray),
// laid out by the CF conventions: coordinates time and x, the depth, level
// and discharge at the kept times, the envelope of maxima along x, and the
// hydrographs at the stations on their own time axis.
#pragma once

#include <string>

#include "analysis/core/units.h"
#include "analysis/unsteady/unsteady.h"

namespace velmora {

// The file's bytes, made in memory so that the caller writes them as it
// writes any output (whole, or not at all). Throws std::runtime_error with
// the library's message when libnetcdf fails.
std::string unsteadyNetcdf(const UnsteadyResult& result, const Units& units);

}  // namespace velmora
