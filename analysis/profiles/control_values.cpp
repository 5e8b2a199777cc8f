#include "analysis/profiles/control_values.h"

#include <string>

namespace velmora::analysis {

StructureControl buildStructureControl(const StructureSpec& spec, const StructureContext& context)
{
    // an orifice or a culvert holds no level a profile or a reach could take
    if (const std::string kind = structureKindOf(spec.kind); kind == "orifice" || kind == "culvert")
        throw StructureSpecError(ErrorKind::StructureSpecUnknownKind, {spec.kind});
    const BuiltStructure built = buildStructure(spec, context);
    StructureControl control;
    control.structure = built.structure;
    control.tailwater = built.tailwater;
    control.head = built.head;
    return control;
}

}  // namespace velmora::analysis
