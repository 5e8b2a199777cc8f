// A weir, gate, orifice or culvert written as named values: the one place
// that says which keys each structure takes, the range of each value, and
// the words that refuse it. The keys are the options of `velmora-calc
// weir|gate|orifice|culvert` without their dashes ("crest", "width",
// "design-head", "downstream-velocity", ...), so that a structure is built
// and refused alike on the command line (its options and
// --downstream-control weir:crest=broad,...), in Python, in the workbench
// and in a reach file.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/errors.h"
#include "analysis/structures/culvert.h"
#include "analysis/structures/gate.h"
#include "analysis/structures/orifice.h"
#include "analysis/core/units.h"
#include "analysis/structures/weir.h"

namespace velmora::analysis {

// The values as typed, in order; the kind ("weir", "gate", "orifice" or
// "culvert") apart.
struct StructureSpec {
    std::string kind;
    std::vector<std::pair<std::string, std::string>> values;
};

// The kind as typed, without the blanks around it and in lower case: "weir"
// for " Weir".
std::string structureKindOf(std::string_view typed);

// The keys a kind takes, in the order the help lists them ("crest", "width",
// ...), the question's keys (tailwater, head) apart; empty for an unknown kind.
std::vector<std::string_view> structureSpecKeys(std::string_view kind);

// How a front-end spells a key in its messages: "design-head" in a spec,
// "--design-head" on the command line, "design_head" in Python.
enum class KeySpelling { Spec, Option, Python };
std::string spelledKey(std::string_view key, KeySpelling spelling);

// What the front-end or the channel around the structure decides.
struct StructureContext {
    const Units* units = &SI_UNITS;
    double g = 9.8;
    // Keys taken besides the structure's own: "tailwater" where the caller
    // gives one (a profile's control, the command line), "head" for a
    // profile's upstream gate, "g" where the caller lets it be typed. A reach
    // takes neither tailwater nor head: its levels give them.
    std::vector<std::string_view> extraKeys{"tailwater"};
    KeySpelling spelling = KeySpelling::Spec;
    // A gate without its opening: the command line's --solve-for opening.
    bool openingSolved = false;
};

// A spec that builds no structure: a catalogue kind and the texts of its "{}"
// (the key spelled as the context spells it first).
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

// A structure built from a spec, with the values the question takes.
struct BuiltStructure {
    std::shared_ptr<const Structure> structure;
    const Gate* gate = nullptr;       // the structure, when it is a gate
    const Culvert* culvert = nullptr;  // the structure, when it is a culvert
    CulvertSpec culvertSpec;          // a culvert's description
    std::string kind;                 // "weir", "gate", "orifice", "culvert"
    std::string form;                 // "broad", ..., "sluice", "radial", "circular", "box"; empty for an orifice
    double g = 9.8;
    double tailwater = NOT_GIVEN;     // NaN: not given (a free outfall)
    double head = NOT_GIVEN;          // NaN: not given
    // The law's own verdict on the whole of the values (a width missing, an
    // approach narrower than the bays): none when it computes.
    std::optional<StructureFlow> problem;
};

// Throws StructureSpecError for an unknown kind or key, a key given twice,
// a value that is not a number or a name the key takes, a value outside the
// key's range (saying the bound), or a key the structure's form does not
// take (StructureOptionNotApplicable).
BuiltStructure buildStructure(const StructureSpec& spec, const StructureContext& context);

}  // namespace velmora::analysis
