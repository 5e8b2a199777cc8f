#include "analysis/structures/gate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <span>
#include <utility>

#include "analysis/structures/structure_common.h"

namespace velmora::analysis {

using namespace laws;

namespace {

// Vertical contraction coefficient of a sluice gate on a flat bed against
// e/H: Zhukovsky's table as Wu Chigong (ed.), Hydraulics (吴持恭《水力学》)
// gives it for plane gates (0.611 is the limit of a small opening).
constexpr std::array<Point, 15> SLUICE_CC{{{0.00, 0.611}, {0.10, 0.615}, {0.15, 0.618}, {0.20, 0.620},
                                           {0.25, 0.622}, {0.30, 0.625}, {0.35, 0.628}, {0.40, 0.630},
                                           {0.45, 0.638}, {0.50, 0.645}, {0.55, 0.650}, {0.60, 0.660},
                                           {0.65, 0.675}, {0.70, 0.690}, {0.75, 0.705}}};

// Vertical contraction coefficient of a radial gate against the angle theta
// between the leaf's tangent at the lip and the sill, in degrees. Source: Wu
// Chigong (ed.), Hydraulics (吴持恭《水力学》), the table of the vertical
// contraction coefficient of radial gates on a flat bed; 0.620 at 90 degrees
// is the plane gate's value.
constexpr std::array<Point, 12> RADIAL_CC{{{35, 0.789}, {40, 0.766}, {45, 0.742}, {50, 0.720}, {55, 0.698},
                                           {60, 0.678}, {65, 0.662}, {70, 0.646}, {75, 0.635}, {80, 0.627},
                                           {85, 0.622}, {90, 0.620}}};

// Submergence coefficient sigma_s of gate flow on a flat bed against
// (hs - hc'') / (H - hc''), the tailwater's rise above the sequent depth of
// the contracted jet over what is left of the head. Source: the chart of
// sigma_s for gates on a flat bed in Wu Chigong (ed.), Hydraulics (吴持恭
// 《水力学》), read at the points it is printed to; 1 where the tailwater
// just reaches the sequent depth, 0 where it reaches the head.
constexpr std::array<Point, 8> GATE_SIGMA{{{0.0, 1.00}, {0.1, 0.86}, {0.2, 0.78}, {0.3, 0.71}, {0.5, 0.59},
                                           {0.7, 0.45}, {0.9, 0.23}, {1.0, 0.00}}};

// Gate flow up to this e/H on a flat bed (the textbooks' criterion), weir
// flow above.
constexpr double GATE_FLOW_LIMIT = 0.65;
// The two laws disagree there by a few per cent: over this much more of e/H
// the gate law gives way to the smaller of the two, and above it the
// smaller governs (the weir, well before the leaf leaves the water).
constexpr double GATE_WEIR_TRANSITION = 0.10;

double lipAngleOf(const GateInput& in)
{
    if (given(in.lipAngle)) return in.lipAngle;
    if (!given(in.radius) || !given(in.pivotHeight)) return NaN;
    const double c = std::clamp((in.pivotHeight - in.opening) / in.radius, -1.0, 1.0);
    return std::acos(c) * 180 / std::numbers::pi;
}

WeirInput weirUnderGate(const GateInput& in)
{
    WeirInput w;
    w.crest = WeirCrest::Broad;
    w.entrance = BroadEntrance::Square;
    w.width = in.width;
    w.bays = in.bays;
    w.height = 0;
    w.approachWidth = in.approachWidth;
    w.pier = in.pier;
    w.abutment = in.abutment;
    w.m = in.m;
    w.epsilon = in.epsilon;
    w.sigma = in.sigma;
    w.common = in.common;
    return w;
}

// Gate flow through the opening (past e/H = 0.65 only as the transition's
// other end).
Law gateFlow(const GateInput& in, double e, double H, double H0, double tw)
{
    const double r = e / H;
    Law law;
    law.add("e_over_H", r);
    const double nb = in.bays * in.width;
    const double g = in.common.g;
    double theta = NaN;
    if (in.kind == GateKind::Radial) {
        GateInput opened = in;
        opened.opening = e;
        theta = lipAngleOf(opened);
        if (!given(theta) && (!given(in.mu) || !given(in.cc))) {
            law.flow.error = ErrorKind::StructureInputMissing;
            law.flow.errorValues = {double(MissingLipAngle)};
            return law;
        }
        if (given(theta)) law.add("theta", theta);
    }
    double mu = in.mu;
    if (!given(mu)) {
        if (in.kind == GateKind::Sluice) {
            mu = 0.60 - 0.176 * r;
        } else {
            // for 25 < theta <= 90 degrees and 0.1 < e/H < 0.65
            const double t = theta / 180;
            mu = (0.97 - 0.81 * t) - (0.56 - 0.81 * t) * r;
            if (theta < 25 || theta > 90) law.outOfRange(ErrorKind::StructureRatioOutOfRange, {theta, 25, 90, double(RatioLipAngle)});
            if (r < 0.1) law.outOfRange(ErrorKind::StructureRatioOutOfRange, {r, 0.1, GATE_FLOW_LIMIT, double(RatioEOverH)});
        }
    }
    law.add("mu", mu);
    double cc = in.cc;
    if (!given(cc)) {
        if (in.kind == GateKind::Sluice) {
            cc = interpolate(SLUICE_CC, r);
        } else {
            cc = interpolate(RADIAL_CC, theta);
            if (theta < RADIAL_CC.front().first)
                law.outOfRange(ErrorKind::StructureRatioOutOfRange,
                               {theta, RADIAL_CC.front().first, RADIAL_CC.back().first, double(RatioLipAngle)});
        }
    }
    law.add("Cc", cc);
    const double Qfree = mu * nb * e * std::sqrt(2 * g * H0);
    const double hc = cc * e;
    const double hc2 = given(in.channelSequent) ? in.channelSequent : sequentOf(hc, Qfree, nb, g);
    law.add("hc", hc);
    law.add("hc_sequent", hc2);
    double sigma = 1;
    law.flow.regime = "gate-flow";
    if (given(in.sigma)) {
        sigma = in.sigma;
        if (sigma < 1) law.flow.regime = "gate-flow-submerged";
    } else if (given(tw) && tw > hc2) {
        if (tw >= H) {
            law.flow.error = ErrorKind::StructureTailwaterAboveHead;
            law.flow.errorValues = {tw, H};
            return law;
        }
        const double drowned = (tw - hc2) / (H - hc2);
        law.add("drowned_ratio", drowned);
        sigma = interpolate(GATE_SIGMA, drowned);
        law.flow.regime = "gate-flow-submerged";
    }
    if (law.flow.regime == "gate-flow-submerged") law.add("sigma", sigma);
    law.flow.Q = sigma * Qfree;
    return law;
}

// Weir flow over the flat bed, the leaf clear of the nappe. On a flat bed
// the broad-crested weir's m = 0.385 is the critical-flow limit of the head
// over the sill itself, (2/3)^1.5 / sqrt(2): an approach velocity head on
// top of it would take the flow to the approach channel's own critical
// depth, so the weir's head here is the depth H.
Law weirFlow(const GateInput& in, double H, double tw)
{
    Law law = broadWeir(weirUnderGate(in), H, H, tw);
    law.flow.coefficients.insert(law.flow.coefficients.begin(), NamedValue{"e_over_H", 0});
    law.flow.regime = law.flow.regime == "submerged" ? "weir-flow-submerged" : "weir-flow";
    return law;
}

Law gateLaw(const GateInput& in, double e, double H, double H0, double tw)
{
    const double r = e / H;
    if (r >= 1) {
        Law law;
        law.flow.error = ErrorKind::GateOpeningNotBelowDepth;
        law.flow.errorValues = {e, H};
        return law;
    }
    Law gate = gateFlow(in, e, H, H0, tw);
    if (r <= GATE_FLOW_LIMIT) return gate;
    Law weir = weirFlow(in, H, tw);
    weir.flow.coefficients.front().value = r;
    if (gate.failed()) return weir;
    if (weir.failed()) return gate;
    const double w = std::min(1.0, (r - GATE_FLOW_LIMIT) / GATE_WEIR_TRANSITION);
    const double smaller = std::min(gate.flow.Q, weir.flow.Q);
    if (w == 1 && weir.flow.Q <= gate.flow.Q) return weir;
    const bool submerged = gate.flow.regime == "gate-flow-submerged" || weir.flow.regime == "weir-flow-submerged";
    gate.add("Q_gate_flow", gate.flow.Q);
    gate.add("Q_weir_flow", weir.flow.Q);
    gate.flow.Q += w * (smaller - gate.flow.Q);
    gate.flow.regime = submerged ? "gate-weir-transition-submerged" : "gate-weir-transition";
    return gate;
}

}  // namespace

std::optional<StructureFlow> checkGate(const GateInput& in)
{
    if (auto f = checkCommon(in.common)) return f;
    if (!given(in.width)) return failure(ErrorKind::StructureInputMissing, {double(MissingWidth)});
    if (!positiveFinite(in.width)) return failure(ErrorKind::StructureDimensionInvalid, {in.width});
    if (in.bays < 1) return failure(ErrorKind::StructureDimensionInvalid, {double(in.bays)});
    if (given(in.opening) && !positiveFinite(in.opening)) return failure(ErrorKind::StructureDimensionInvalid, {in.opening});
    if (given(in.approachWidth) && !(in.approachWidth >= in.bays * in.width))
        return failure(ErrorKind::StructureDimensionInvalid, {in.approachWidth});
    if (given(in.lipAngle) && !(in.lipAngle > 0 && in.lipAngle <= 90))
        return failure(ErrorKind::StructureDimensionInvalid, {in.lipAngle});
    if (auto f = checkCoefficients({in.radius, in.pivotHeight, in.mu, in.m}, {in.cc, in.sigma, in.epsilon})) return f;
    if (in.kind == GateKind::Radial && !given(in.lipAngle) && !(given(in.radius) && given(in.pivotHeight)) &&
        !(given(in.mu) && given(in.cc)))
        return failure(ErrorKind::StructureInputMissing, {double(MissingLipAngle)});
    return std::nullopt;
}

Gate::Gate(GateInput in) : in_(std::move(in)) {}

namespace {

bool weirFlowOf(const StructureFlow& f)
{
    return f.regime.starts_with("weir-flow");
}

double gateApproachArea(const GateInput& in, double H)
{
    return approachWidthOf(in.approachWidth, in.bays * in.width) * H;
}

StructureFlow gateAtHead(const GateInput& in, double e, double H, double tw)
{
    if (auto f = checkGate(in)) return *f;
    if (!given(e)) return failure(ErrorKind::StructureInputMissing, {double(MissingOpening)});
    if (!positiveFinite(H)) return failure(ErrorKind::StructureDimensionInvalid, {H});
    if (e >= H) return failure(ErrorKind::GateOpeningNotBelowDepth, {e, H});
    if (given(tw) && tw >= H) return failure(ErrorKind::StructureTailwaterAboveHead, {tw, H});
    const double area = gateApproachArea(in, H);
    const double H0 = totalHead(H, in.common.alpha, in.common.g, area, [&](double h0) {
        const Law law = gateLaw(in, e, H, h0, tw);
        return law.failed() ? NaN : law.flow.Q;
    });
    if (!given(H0)) return failure(ErrorKind::StructureApproachTooSmall, {H, approachWidthOf(in.approachWidth, in.bays * in.width)});
    Law law = gateLaw(in, e, H, H0, tw);
    if (!law.failed()) addApproach(law.flow, H0, law.flow.Q / area, in.common.alpha > 0 && !weirFlowOf(law.flow));
    StructureFlow f = std::move(law).finish(in.common.allowExtrapolation);
    f.head = H;
    f.tailwater = tw;
    overflowIsError(f);
    if (f.error) f.Q = NaN;
    return f;
}

}  // namespace

StructureFlow Gate::atHead(double H, double tw) const
{
    return gateAtHead(in_, in_.opening, H, tw);
}

StructureFlow Gate::atDischarge(double Q, double tw) const
{
    if (auto f = checkGate(in_)) return *f;
    if (!given(in_.opening)) return failure(ErrorKind::StructureInputMissing, {double(MissingOpening)});
    if (!positiveFinite(Q)) return failure(ErrorKind::StructureDimensionInvalid, {Q});
    const double e = in_.opening, alpha = in_.common.alpha, g = in_.common.g;
    const auto H0of = [&](double H) {
        const double v0 = Q / gateApproachArea(in_, H);
        return H + alpha * v0 * v0 / (2 * g);
    };
    const auto excess = [&](double H) {
        if (H <= e) return -Q;
        const Law law = gateLaw(in_, e, H, H0of(H), tw);
        return law.failed() || !std::isfinite(law.flow.Q) ? -Q : law.flow.Q - Q;
    };
    const double nb = in_.bays * in_.width;
    const double start = std::max(2 * e, std::pow(Q / (0.6 * nb * e), 2) / (2 * g));
    const double floor = std::max(e, given(tw) ? tw : 0.0);
    double H = NaN;
    headFor(excess, start, floor, H);
    if (!given(H) || !(std::fabs(excess(H)) <= 0.005 * Q)) {
        // the law's own reason where it has one at a head above the tailwater
        const double probe = std::max(start, floor * 1.01 + 1e-12);
        const StructureFlow why = gateLaw(in_, e, probe, H0of(probe), tw).flow;
        if (why.error) return failure(*why.error, why.errorValues);
        return failure(ErrorKind::StructureHeadNotFound, {start * std::pow(2.0, 80), Q});
    }
    Law law = gateLaw(in_, e, H, H0of(H), tw);
    if (!law.failed()) addApproach(law.flow, H0of(H), Q / gateApproachArea(in_, H), alpha > 0 && !weirFlowOf(law.flow));
    StructureFlow f = std::move(law).finish(in_.common.allowExtrapolation);
    f.head = H;
    f.tailwater = tw;
    f.Q = f.error ? NaN : Q;
    return f;
}

StructureFlow Gate::openingFor(double Q, double H, double tw, double& opening) const
{
    opening = NaN;
    GateInput probe = in_;
    probe.opening = NaN;
    if (auto f = checkGate(probe)) return *f;
    if (!positiveFinite(Q)) return failure(ErrorKind::StructureDimensionInvalid, {Q});
    if (!positiveFinite(H)) return failure(ErrorKind::StructureDimensionInvalid, {H});
    if (given(tw) && tw >= H) return failure(ErrorKind::StructureTailwaterAboveHead, {tw, H});
    probe.common.allowExtrapolation = true;
    const auto excess = [&](double e) {
        const StructureFlow f = gateAtHead(probe, e, H, tw);
        return f.error ? -Q : f.Q - Q;
    };
    const double top = GATE_FLOW_LIMIT * H;
    if (!(excess(top) >= 0)) return failure(ErrorKind::GateOpeningNotFound, {top, Q});
    const double lo = 1e-9 * H;
    const double e = excess(lo) >= 0 ? lo : rootBetween(excess, lo, top);
    opening = e;
    StructureFlow f = gateAtHead(in_, e, H, tw);
    if (!f.error) f.Q = Q;
    f.coefficients.insert(f.coefficients.begin(), NamedValue{"e", e});
    return f;
}

StructureFlow Gate::drownedAtDischarge(double Q, double tw, double sequent) const
{
    GateInput in = in_;
    in.channelSequent = sequent;
    return Gate(in).atDischarge(Q, tw);
}

StructureFlow Gate::drownedAtHead(double H, double tw, double sequent) const
{
    GateInput in = in_;
    in.channelSequent = sequent;
    return Gate(in).atHead(H, tw);
}

}  // namespace velmora::analysis
