// Orifices, free or submerged, in the forms of structure_laws.h.
#pragma once

#include <string>

#include "analysis/structures/structure_laws.h"

namespace velmora::analysis {

struct OrificeInput {
    double area = NOT_GIVEN;
    double diameter = NOT_GIVEN;  // a circular orifice: its area and height
    double mu = NOT_GIVEN;        // 0.62 (thin plate) unless given
    LawCommon common;
};

// The first problem of the input, if any (a StructureFlow with only its
// error set); the laws check it themselves too.
std::optional<StructureFlow> checkOrifice(const OrificeInput& in);

// The head of an orifice is measured to its centre, as the textbooks do.
class Orifice final : public Structure {
public:
    explicit Orifice(OrificeInput in);
    StructureFlow atDischarge(double Q, double tailwater) const override;
    StructureFlow atHead(double head, double tailwater) const override;
    double referenceHeight() const override { return 0; }
    std::string kind() const override { return "orifice"; }

private:
    OrificeInput in_;
};

}  // namespace velmora::analysis
