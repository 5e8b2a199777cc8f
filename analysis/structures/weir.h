// Weirs: sharp-crested, broad-crested, practical (WES) and V-notch, in the
// forms of structure_laws.h.
#pragma once

#include <string>

#include "analysis/structures/structure_laws.h"

namespace velmora::analysis {

struct WeirInput {
    WeirCrest crest = WeirCrest::Broad;
    BroadEntrance entrance = BroadEntrance::Square;
    double width = NOT_GIVEN;           // b, one bay
    int bays = 1;                       // n
    double height = NOT_GIVEN;          // P, crest above the approach bed
    double downstreamHeight = NOT_GIVEN;  // P2, crest above the bed below (default P)
    double approachWidth = NOT_GIVEN;   // default n b
    double designHead = NOT_GIVEN;      // Hd of a WES (practical) crest
    double notchAngle = 90;             // degrees, V-notch
    std::optional<PierShape> pier;
    std::optional<AbutmentShape> abutment;
    // given coefficients, NaN where the formula decides
    double m = NOT_GIVEN, epsilon = NOT_GIVEN, sigma = NOT_GIVEN;
    double mu = NOT_GIVEN;  // a V-notch's discharge coefficient Cd
    LawCommon common;
};

// The first problem of the input, if any (a StructureFlow with only its
// error set); the laws check it themselves too.
std::optional<StructureFlow> checkWeir(const WeirInput& in);

class Weir final : public Structure {
public:
    explicit Weir(WeirInput in);
    StructureFlow atDischarge(double Q, double tailwater) const override;
    StructureFlow atHead(double head, double tailwater) const override;
    double referenceHeight() const override;
    std::string kind() const override { return "weir"; }
    const WeirInput& input() const { return in_; }

private:
    WeirInput in_;
};

}  // namespace velmora::analysis

// Gates and orifices were declared here before they had their own headers;
// callers that include weir.h for them keep building.
#include "analysis/structures/gate.h"     // IWYU pragma: export
#include "analysis/structures/orifice.h"  // IWYU pragma: export
