#include "analysis/channel/flow.h"

#include <array>
#include <cmath>

#include "analysis/core/labels.h"
#include "engine/sections.h"

namespace velmora {

FlowState describeFlow(const CalcState& s, double depth)
{
    CalcState probe = s;
    probe.h = depth;
    criticalFlowElements(probe);  // what mx1 gives, less the Chezy coefficient, which nothing here reads
    FlowState f;
    f.h = depth;
    f.A = probe.A;
    f.chi = probe.chi;
    f.R = probe.R;
    f.B = probe.B;
    f.V = s.Q / probe.A;
    f.Fr = std::sqrt((s.alpha * s.Q * s.Q * probe.B) / (s.g * probe.A * probe.A * probe.A));
    // Q^2 or A^3 beyond the range of a double although the number itself is not
    if (!std::isfinite(f.Fr)) f.Fr = std::fabs(f.V) * std::sqrt((s.alpha * probe.B) / (s.g * probe.A));
    f.E = depth + s.alpha * f.V * f.V / (2 * s.g);
    return f;
}

FlowState describeFlow(const Section& section, const CalcState& s, double depth)
{
    FlowState f = flowThrough(section.at(depth), depth, s.Q);
    f.Fr = std::sqrt((s.alpha * s.Q * s.Q * f.B) / (s.g * f.A * f.A * f.A));
    f.E = depth + s.alpha * f.V * f.V / (2 * s.g);
    return f;
}

FlowState flowThrough(const SectionElements& e, double h, double Q)
{
    FlowState f;
    f.h = h;
    f.A = e.A;
    f.chi = e.chi;
    f.R = e.A / e.chi;
    f.B = e.B;
    f.V = Q / e.A;
    return f;
}

SlopeRegime slopeRegime(const CalcState& solved)
{
    if (!(solved.i > 0)) return SlopeRegime::None;
    if (std::fabs(solved.i - solved.ik) <= CRITICAL_BAND * solved.ik) return SlopeRegime::Critical;
    return solved.i < solved.ik ? SlopeRegime::Mild : SlopeRegime::Steep;
}

FlowRegime flowRegime(double froude)
{
    if (std::fabs(froude - 1) <= CRITICAL_BAND) return FlowRegime::Critical;
    return froude < 1 ? FlowRegime::Subcritical : FlowRegime::Supercritical;
}

namespace {

struct Name {
    std::string_view key;
    Label label;
};

constexpr std::array slopeNames{
    Name{"none", Label::SlopeFlatOrAdverse},
    Name{"mild", Label::SlopeMild},
    Name{"critical", Label::SlopeCritical},
    Name{"steep", Label::SlopeSteep},
};

constexpr std::array flowNames{
    Name{"subcritical", Label::FlowSubcritical},
    Name{"critical", Label::FlowCritical},
    Name{"supercritical", Label::FlowSupercritical},
};

}  // namespace

std::string_view regimeName(SlopeRegime regime, Language lang)
{
    return label(slopeNames[static_cast<int>(regime)].label, lang);
}

std::string_view regimeName(FlowRegime regime, Language lang)
{
    return label(flowNames[static_cast<int>(regime)].label, lang);
}

std::string_view regimeKey(SlopeRegime regime)
{
    return slopeNames[static_cast<int>(regime)].key;
}

std::string_view regimeKey(FlowRegime regime)
{
    return flowNames[static_cast<int>(regime)].key;
}

}  // namespace velmora
