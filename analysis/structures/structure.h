// What every structure law (weir, gate, orifice, culvert) reports, and the
// one face a structure shows to a water-surface profile or a reach when it
// is the control that sets a depth.
//
// Heads are measured from the structure's own reference: the crest of a
// weir, the sill or floor of a gate or orifice, the inlet invert of a
// culvert. The tailwater is measured from the same reference (negative when
// it stands below it; NaN for a free outfall with no tailwater given).
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/errors.h"

namespace velmora::analysis {

// One coefficient or intermediate quantity of a law, under the name the
// command line's JSON and the Python results give it ("m", "epsilon",
// "sigma", "mu", "Cc", "H0", ...).
struct NamedValue {
    std::string name;
    double value = std::numeric_limits<double>::quiet_NaN();
};

// The discharge and the head that go together, how the water passes, and
// every coefficient the law took to get there, in the order it applied them.
struct StructureFlow {
    double Q = std::numeric_limits<double>::quiet_NaN();
    double head = std::numeric_limits<double>::quiet_NaN();  // upstream head over the reference
    double tailwater = std::numeric_limits<double>::quiet_NaN();
    std::string regime;  // a key: "free", "submerged", "gate-flow", "weir-flow", "inlet-control", ...
    std::vector<NamedValue> coefficients;
    // A head or ratio outside the range the law's coefficients were
    // established for, computed only because the caller allowed it.
    bool extrapolated = false;
    std::optional<ErrorKind> error;  // set when there is no result
    std::vector<double> errorValues;  // fill the error message's "{}"

    std::optional<double> coefficient(const std::string& name) const
    {
        for (const NamedValue& v : coefficients)
            if (v.name == name) return v.value;
        return std::nullopt;
    }
};

// A structure seen from the channel it closes.
class Structure {
public:
    virtual ~Structure() = default;

    // The head that passes Q with the given tailwater (solved, not tabulated).
    virtual StructureFlow atDischarge(double Q, double tailwater) const = 0;
    // The discharge that passes at the given head and tailwater.
    virtual StructureFlow atHead(double head, double tailwater) const = 0;
    // How far the reference stands above the bed of the channel just
    // upstream (the weir height P; 0 for a gate on a flat bed), so that the
    // channel's depth there is reference + head.
    virtual double referenceHeight() const = 0;
    // A short name for notes and drawings ("weir", "gate", ...).
    virtual std::string kind() const = 0;
};

}  // namespace velmora::analysis
