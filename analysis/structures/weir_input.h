// What describes a weir, apart from the law that reads it (weir.h), so that
// the laws' shared pieces (structure_common.h) can take it without the weir.
#pragma once

#include <optional>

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

}  // namespace velmora::analysis
