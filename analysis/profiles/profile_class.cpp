#include "analysis/profiles/profile_class.h"

#include <array>
#include <cmath>

#include "analysis/channel/flow.h"

namespace velmora {

std::string_view profileSlopeKey(ProfileSlope slope)
{
    switch (slope) {
    case ProfileSlope::Mild: return "mild";
    case ProfileSlope::Critical: return "critical";
    case ProfileSlope::Steep: return "steep";
    case ProfileSlope::Horizontal: return "horizontal";
    case ProfileSlope::Adverse: return "adverse";
    }
    return "mild";
}

ProfileSlope slopeKind(double i, double ik)
{
    if (i < 0) return ProfileSlope::Adverse;
    if (i == 0) return ProfileSlope::Horizontal;
    if (std::fabs(i - ik) <= CRITICAL_BAND * ik) return ProfileSlope::Critical;
    return i < ik ? ProfileSlope::Mild : ProfileSlope::Steep;
}

std::string_view profileClassName(ProfileClass kind)
{
    static constexpr std::array<std::string_view, 13> names{"M1", "M2", "M3", "S1", "S2", "S3", "C1",
                                                            "C3", "H2", "H3", "A2", "A3", "N"};
    return names[static_cast<std::size_t>(kind)];
}

ProfileClass classifyDepth(ProfileSlope slope, double h, double hk, double h0)
{
    using P = ProfileClass;
    const auto on = [h](double d) { return std::fabs(h - d) <= UNIFORM_BAND * d; };
    switch (slope) {
    case ProfileSlope::Horizontal: return h > hk ? P::H2 : P::H3;
    case ProfileSlope::Adverse: return h > hk ? P::A2 : P::A3;
    case ProfileSlope::Critical:
        // the two depths are one to within the slope's band: between them the flow is uniform too
        if (on(h0) || on(hk) || (h - hk) * (h - h0) < 0) return P::N;
        return h > hk ? P::C1 : P::C3;
    case ProfileSlope::Steep:
        if (on(h0)) return P::N;
        return h > hk ? P::S1 : (h > h0 ? P::S2 : P::S3);
    case ProfileSlope::Mild:
        if (on(h0)) return P::N;
        // without a normal depth (a conduit that cannot carry Q uniformly) there is no zone 1
        return h > hk ? (h > h0 ? P::M1 : P::M2) : P::M3;
    }
    return P::M1;
}

std::string_view branchEndKey(BranchEnd end)
{
    switch (end) {
    case BranchEnd::Reach: return "reach";
    case BranchEnd::Critical: return "critical";
    case BranchEnd::Jump: return "jump";
    case BranchEnd::SectionFull: return "section-full";
    }
    return "reach";
}

}  // namespace velmora
