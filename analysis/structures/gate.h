// Sluice and radial gates on a flat bed, in the forms of structure_laws.h.
#pragma once

#include <string>

#include "analysis/structures/structure_laws.h"

namespace velmora::analysis {

enum class GateKind { Sluice, Radial };

struct GateInput {
    GateKind kind = GateKind::Sluice;
    double opening = NOT_GIVEN;  // e
    double width = NOT_GIVEN;    // b, one bay
    int bays = 1;
    double approachWidth = NOT_GIVEN;  // default n b
    double lipAngle = NOT_GIVEN;       // radial gate: degrees between the leaf's tangent at the lip and the sill
    double radius = NOT_GIVEN, pivotHeight = NOT_GIVEN;  // radial gate, for the lip angle
    std::optional<PierShape> pier;        // for weir flow
    std::optional<AbutmentShape> abutment;
    double mu = NOT_GIVEN, cc = NOT_GIVEN, sigma = NOT_GIVEN, epsilon = NOT_GIVEN, m = NOT_GIVEN;
    LawCommon common;
    // The sequent depth of the jet in the channel below, where the caller
    // knows that channel (a profile's); NaN: a rectangle of the gate's width.
    double channelSequent = NOT_GIVEN;
};

// The first problem of the input, if any (a StructureFlow with only its
// error set); the laws check it themselves too.
std::optional<StructureFlow> checkGate(const GateInput& in);

class Gate final : public Structure {
public:
    explicit Gate(GateInput in);
    StructureFlow atDischarge(double Q, double tailwater) const override;
    StructureFlow atHead(double head, double tailwater) const override;
    double referenceHeight() const override { return 0; }
    std::string kind() const override { return "gate"; }
    // The opening that passes Q at the head as gate flow (e/H up to 0.65).
    StructureFlow openingFor(double Q, double head, double tailwater, double& opening) const;
    // The head that passes Q, or the discharge at a head, with the jump
    // below drowned in a channel where the jet's sequent depth is `sequent`.
    StructureFlow drownedAtDischarge(double Q, double tailwater, double sequent) const;
    StructureFlow drownedAtHead(double head, double tailwater, double sequent) const;
    const GateInput& input() const { return in_; }

private:
    GateInput in_;
};

}  // namespace velmora::analysis
