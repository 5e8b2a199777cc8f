// A weir or gate typed as one text, "weir:crest=broad,width=5,height=1"
// (--downstream-control, --upstream-control, Python's string form): read
// into named values and built by analysis/structure_spec.h, its faults as
// Failures the front-ends report.
#pragma once

#include <string_view>

#include "analysis/profiles/control_values.h"

namespace velmora::io {

using analysis::StructureContext;
using analysis::StructureSpec;
using analysis::structureSpecKeys;

// "weir:crest=broad,width=5": the kind before the colon, key=value pairs after
// it separated by commas (blanks around them ignored, keys in any case).
// Throws Failure (StructureSpecMalformed) for a text not of this form.
StructureSpec parseStructureSpec(std::string_view text);

// analysis::buildStructureControl, its StructureSpecError thrown as a Failure.
analysis::StructureControl buildStructureControl(const StructureSpec& spec, const StructureContext& context);

}  // namespace velmora::io
