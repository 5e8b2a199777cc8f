#include "analysis/text/profile_text.h"

#include "analysis/core/labels.h"
#include "analysis/core/number_text.h"
#include "analysis/core/quantity_text.h"
#include "analysis/profiles/structure_control.h"

namespace velmora {

std::string_view slopeName(ProfileSlope s, Language lang)
{
    switch (s) {
    case ProfileSlope::Mild: return label(Label::SlopeMild, lang);
    case ProfileSlope::Critical: return label(Label::SlopeCritical, lang);
    case ProfileSlope::Steep: return label(Label::SlopeSteep, lang);
    case ProfileSlope::Horizontal: return label(Label::SlopeHorizontal, lang);
    case ProfileSlope::Adverse: return label(Label::SlopeAdverse, lang);
    }
    return "";
}

std::string_view endName(BranchEnd e, Language lang)
{
    switch (e) {
    case BranchEnd::Reach: return label(Label::BranchEndsAtReachEnd, lang);
    case BranchEnd::Critical: return label(Label::BranchEndsCritical, lang);
    case BranchEnd::Jump: return label(Label::BranchEndsAtJump, lang);
    case BranchEnd::SectionFull: return label(Label::BranchEndsSectionFull, lang);
    }
    return "";
}

std::string profileSummary(const WaterProfile& p, std::uint64_t stations, Language lang, std::string_view unit,
                           StationText xText)
{
    const auto f = [](double v) { return fourDecimals(v); };
    const auto x = [xText](double v) {
        return xText == StationText::AsTyped ? typedQuantityText(Quantity::Length, v) : fourDecimals(v);
    };
    const auto w = [&](Label l) { return std::string(label(l, lang)); };
    const std::string m = " " + std::string(unit);
    std::string s;
    s += w(Label::ProfileSummaryCritical) + f(p.hk) + m;
    if (p.h0 > 0) s += w(Label::ProfileSummaryNormal) + f(p.h0) + m;
    s += w(Label::ProfileSummarySlope);
    s += slopeName(p.slope, lang);
    s += '\n';
    const auto jumpLine = [&] {
        const HydraulicJump& j = *p.jump;
        if (j.place == JumpPlace::InReach) {
            s += w(Label::JumpAt) + x(j.x) + m + w(Label::JumpDepths) + f(j.y1) + " -> " + f(j.y2) + m;
            s += w(Label::JumpFroude) + f(j.froude1);
            s += w(Label::JumpHeadLoss) + f(j.headLoss) + m;
            s += w(Label::JumpLength) + f(j.length) + m + w(Label::JumpLengthRule) + '\n';
        } else {
            s += w(j.place == JumpPlace::SweptOut ? Label::JumpSweptOut : Label::JumpDrowned) + '\n';
        }
    };
    for (const ProfileBranch& b : p.branches) {
        s += std::string(profileClassName(b.kind)) + "  x = " + x(b.from) + w(Label::BranchTo) + x(b.to) + m;
        s += w(Label::BranchDepths) + f(b.fromDepth) + " -> " + f(b.toDepth) + m;
        s += w(b.fromDownstream ? Label::BranchFromDownstream : Label::BranchFromUpstream);
        s += w(Label::BranchEndSeparator);
        s += endName(b.end, lang);
        if (b.nearNormal) s += label(Label::BranchNearNormal, lang, {x(*b.nearNormal) + m});
        s += '\n';
        if (!b.fromDownstream && p.jump && p.jump->place == JumpPlace::InReach) jumpLine();
    }
    if (p.jump && p.jump->place != JumpPlace::InReach) jumpLine();
    for (const ProfileNote& n : p.notes) s += noteText(n, lang, unit) + '\n';
    for (const analysis::ControlDepth& c : p.controls) s += analysis::controlText(c, lang, unit) + '\n';
    s += label(Label::StationCount, lang, {std::to_string(stations)}) + '\n';
    return s;
}

}  // namespace velmora
