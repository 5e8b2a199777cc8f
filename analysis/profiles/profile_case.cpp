#include "analysis/profiles/profile_case.h"

#include <cmath>
#include <limits>

#include "analysis/channel/all_depths.h"

namespace velmora {
namespace {

// The depths the reach's structures hold for Q, in place of given depths.
void applyControls(const Reach& reach, SectionProfileInput& out)
{
    const auto apply = [&](const std::optional<analysis::StructureControl>& control, analysis::ControlEnd end,
                           std::optional<double>& depth) {
        if (!control || out.error != ErrorKind::None) return;
        analysis::ControlDepth c = analysis::controlDepth(*control, end, out.input.Q);
        if (!c.ok()) {
            out.error = c.flow.error.value_or(ErrorKind::NoPhysicalSolution);
            out.failedControl = std::move(c);
            return;
        }
        depth = c.depth;
        out.input.controls.push_back(std::move(c));
    };
    apply(reach.upstreamControl, analysis::ControlEnd::Upstream, out.input.upstreamDepth);
    apply(reach.downstreamControl, analysis::ControlEnd::Downstream, out.input.downstreamDepth);
}

}  // namespace

SectionProfileInput profileInput(const CalcState& solved, const Reach& reach)
{
    SectionProfileInput out;
    if (solved.Q == 0) out.error = ErrorKind::ZeroDischarge;
    else if (!(solved.Q > 0)) out.error = ErrorKind::NegativeDischarge;
    else if (solved.n == 0) out.error = ErrorKind::ZeroRoughness;
    else if (!(solved.n > 0)) out.error = ErrorKind::NegativeRoughness;
    if (out.error != ErrorKind::None) return out;
    ProfileInput& in = out.input;
    in.Q = solved.Q, in.i = solved.i, in.g = solved.g, in.alpha = solved.alpha;
    in.hk = solved.hk, in.ik = solved.ik;
    in.h0 = solved.i > 0 ? solved.h0 : std::numeric_limits<double>::quiet_NaN();
    in.length = reach.length;
    in.downstreamDepth = reach.downstreamDepth;
    in.upstreamDepth = reach.upstreamDepth;
    applyControls(reach, out);
    return out;
}

SectionProfileInput profileInput(const Section& section, double Q, double i, double g, double alpha,
                                 const Reach& reach)
{
    SectionProfileInput out;
    SectionCase c;
    c.Q = Q, c.i = i, c.g = g, c.alpha = alpha;
    if (out.error = checkSectionCase(c); out.error != ErrorKind::None) return out;
    const ChannelDepths d = channelDepths(section, Q, i, g, alpha);
    if (!std::isfinite(d.hk) || !std::isfinite(d.ik)) {
        out.error = ErrorKind::NoPhysicalSolution;
        return out;
    }
    ProfileInput& in = out.input;
    in.Q = Q, in.i = i, in.g = g, in.alpha = alpha;
    in.hk = d.hk, in.ik = d.ik;
    in.h0 = i > 0 ? d.h0 : std::numeric_limits<double>::quiet_NaN();
    in.length = reach.length;
    in.downstreamDepth = reach.downstreamDepth;
    in.upstreamDepth = reach.upstreamDepth;
    applyControls(reach, out);
    return out;
}

}  // namespace velmora
