// A weir or gate written as named values (structure_values.h) made the
// control of a profile or a reach. It lives with the profiles: the
// structures room knows nothing of the controls built from it.
#pragma once

#include "analysis/profiles/structure_control.h"
#include "analysis/structures/structure_values.h"

namespace velmora::analysis {

// A profile's or a reach's control built from a spec: as buildStructure,
// and the law's verdict on the values refused too.
StructureControl buildStructureControl(const StructureSpec& spec, const StructureContext& context);

}  // namespace velmora::analysis
