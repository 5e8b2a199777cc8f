// A weir or gate written as named values: the keys are the options of
// `velmora-calc weir|gate` without their dashes ("crest", "width",
// "design-head", ...), so that a structure reads the same on the command line
// (--downstream-control weir:crest=broad,...), in Python and in a reach file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "analysis/structures/gate.h"
#include "analysis/profiles/structure_control.h"
#include "analysis/core/units.h"
#include "analysis/structures/weir.h"

namespace velmora::analysis {

// The values as typed, in order; the kind ("weir" or "gate") apart.
struct StructureSpec {
    std::string kind;
    std::vector<std::pair<std::string, std::string>> values;
};

// The keys a kind takes, in the order the help lists them ("crest", "width",
// ...); empty for a kind that is neither weir nor gate.
std::vector<std::string_view> structureSpecKeys(std::string_view kind);

// What the profile or the reach around the structure decides: its unit of
// length and g.
struct StructureContext {
    const Units* units = &SI_UNITS;
    double g = 9.8;
    // Keys taken besides the law's: "head" for an upstream gate, none else.
    std::vector<std::string_view> extraKeys;
};

// A spec that builds no structure: a catalogue kind and the texts of its "{}".
class StructureSpecError : public std::runtime_error {
public:
    StructureSpecError(ErrorKind kind, std::vector<std::string> details)
        : std::runtime_error(errorText(kind, Language::English, details)), kind_(kind), details_(std::move(details))
    {
    }
    ErrorKind kind() const { return kind_; }
    const std::vector<std::string>& details() const { return details_; }

private:
    ErrorKind kind_;
    std::vector<std::string> details_;
};

// A control built from a spec: the structure, its tailwater and (upstream
// gate) head. Throws StructureSpecError naming the key for an unknown kind or
// key, a key given twice, a value that is not a number or name, a key the
// structure's form does not take (StructureOptionNotApplicable, as the
// command line). The law's own check of the values is left to the law,
// which reports it with its flow.
StructureControl buildStructureControl(const StructureSpec& spec, const StructureContext& context);

}  // namespace velmora::analysis
