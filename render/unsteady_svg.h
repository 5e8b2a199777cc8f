// An unsteady run drawn: the envelope of the highest levels over the bed
// along the channel, and below it the discharge hydrographs at the stations.
#pragma once

#include <string>
#include <string_view>

#include "analysis/unsteady/unsteady.h"
#include "engine/errors.h"

namespace velmora {

// A standalone SVG document; throws DrawingNotFinite (svg.h) rather than
// write a coordinate that is not finite.
std::string unsteadySvg(const UnsteadyResult& result, Language lang, std::string_view lengthUnit,
                        std::string_view dischargeUnit);

}  // namespace velmora
