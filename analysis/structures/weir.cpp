#include "analysis/structures/weir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <span>
#include <utility>

#include "analysis/channel/jump.h"
#include "analysis/structures/structure_common.h"

namespace velmora::analysis {

using namespace laws;

namespace {

// Submergence coefficient of a broad-crested weir against hs/H0, free up to
// 0.80. Source: Wu Chigong (ed.), Hydraulics (吴持恭《水力学》), the table
// of sigma_s for broad-crested weirs; the same in Li Wei (ed.), Handbook of
// Hydraulic Calculations (李炜《水力计算手册》).
constexpr std::array<Point, 19> BROAD_SIGMA{{{0.80, 1.00}, {0.81, 0.995}, {0.82, 0.99}, {0.83, 0.98}, {0.84, 0.97},
                                             {0.85, 0.96}, {0.86, 0.95}, {0.87, 0.93}, {0.88, 0.90}, {0.89, 0.87},
                                             {0.90, 0.84}, {0.91, 0.82}, {0.92, 0.78}, {0.93, 0.74}, {0.94, 0.70},
                                             {0.95, 0.65}, {0.96, 0.59}, {0.97, 0.50}, {0.98, 0.40}}};
constexpr double BROAD_FREE_LIMIT = 0.80;

// Submergence coefficient of a practical (WES) weir against hs/H0. Source:
// Wu Chigong (ed.), Hydraulics (吴持恭《水力学》), the table of sigma_s for
// practical weirs (from 0.05, 0.997; the free value 1 at the crest is its
// limit): sigma_s stays above 0.93 up to hs/H0 = 0.5 and falls steeply
// only past 0.8.
constexpr std::array<Point, 13> PRACTICAL_SIGMA{{{0.0, 1.0}, {0.05, 0.997}, {0.20, 0.985}, {0.30, 0.972},
                                                 {0.40, 0.957}, {0.50, 0.935}, {0.60, 0.906}, {0.70, 0.856},
                                                 {0.80, 0.776}, {0.90, 0.621}, {0.95, 0.470}, {0.975, 0.319},
                                                 {0.995, 0.100}}};

// Beyond the last row of a submergence table the weir is drowned: with the
// caller's leave, sigma_s runs on straight to 0 where no fall is left
// (hs = H0), so the discharge keeps falling to nothing instead of stopping.
double sigmaBeyond(std::span<const Point> table, double submergence)
{
    const auto [x, y] = table.back();
    if (submergence <= x) return interpolate(table, submergence);
    return std::max(0.0, y * (1 - submergence) / (1 - x));
}

// Discharge coefficient m of a high WES crest (P1/Hd >= 1.33) against
// H0/Hd. Source: the curve of m at heads other than the design head for a
// high WES crest in Wu Chigong (ed.), Hydraulics (吴持恭《水力学》), read at
// every 0.2 of H0/Hd as the design handbooks print it: 0.502 at the design
// head, 0.416 at 0.2, 0.542 at 1.6.
constexpr std::array<Point, 8> WES_M{{{0.2, 0.416}, {0.4, 0.442}, {0.6, 0.466}, {0.8, 0.485}, {1.0, 0.502},
                                      {1.2, 0.516}, {1.4, 0.530}, {1.6, 0.542}}};

// Where the jump below a practical weir has just been drowned, the table's
// sigma_s at that submergence and the free value 1 disagree: sigma_s is
// blended in as the tailwater rises this fraction of H0 above the sequent
// depth. Below a sharp crest Bazin's sigma_s is blended in likewise as the
// fall z drops from 0.7 P2 (the published limit) by this fraction of P2.
constexpr double DROWNING_TRANSITION = 0.1;

// The velocity coefficient at the toe of a practical weir.
constexpr double TOE_PHI = 0.95;


}  // namespace

namespace laws {

Law broadWeir(const WeirInput& in, double H, double H0, double tw)
{
    Law law;
    const double nb = weirTotalWidth(in);
    const double g = in.common.g;
    double m = in.m;
    if (!given(m)) {
        // Chinese textbook formulas for m; above P/H = 3 their limiting values
        const double r = std::min(in.height / H, 3.0);
        m = in.entrance == BroadEntrance::Square ? 0.32 + 0.01 * (3 - r) / (0.46 + 0.75 * r)
                                                 : 0.36 + 0.01 * (3 - r) / (1.2 + 1.5 * r);
        law.add("P_over_H", in.height / H);
    }
    law.add("m", m);
    const double submergence = given(tw) ? tw / H0 : NaN;
    double epsilon = 1;
    sideContraction(law, in.bays, in.width, in.pier, in.abutment, in.epsilon, H0, given(tw) ? submergence : 0, epsilon);
    double sigma = 1;
    law.flow.regime = "free";
    if (given(in.sigma)) {
        sigma = in.sigma;
        if (sigma < 1) law.flow.regime = "submerged";
    } else if (given(tw) && submergence > BROAD_FREE_LIMIT) {
        law.add("hs_over_H0", submergence);
        if (submergence > BROAD_SIGMA.back().first)
            law.outOfRange(ErrorKind::WeirSubmergenceBeyondTable, {submergence, BROAD_SIGMA.back().first});
        sigma = sigmaBeyond(BROAD_SIGMA, submergence);
        law.flow.regime = "submerged";
    }
    if (sigma != 1 || law.flow.regime == "submerged") law.add("sigma", sigma);
    law.flow.Q = sigma * epsilon * m * nb * std::sqrt(2 * g) * std::pow(H0, 1.5);
    return law;
}

}  // namespace laws

namespace {

Law practicalWeir(const WeirInput& in, double H0, double tw)
{
    Law law;
    const double nb = weirTotalWidth(in);
    const double g = in.common.g;
    double m = in.m;
    if (!given(m)) {
        if (!given(in.designHead)) {
            law.flow.error = ErrorKind::StructureInputMissing;
            law.flow.errorValues = {double(MissingMOrDesignHead)};
            return law;
        }
        const double ratio = H0 / in.designHead;
        law.add("H0_over_Hd", ratio);
        const Point first = WES_M.front(), last = WES_M.back();
        if (ratio < first.first || ratio > last.first)
            law.outOfRange(ErrorKind::StructureRatioOutOfRange, {ratio, first.first, last.first, double(RatioH0OverHd)});
        // beyond the curve, its end slopes carry on (an extrapolation, flagged above)
        const Point second = WES_M[1], before = WES_M[WES_M.size() - 2];
        m = ratio < first.first  ? first.second + (second.second - first.second) / (second.first - first.first) * (ratio - first.first)
            : ratio > last.first ? last.second + (last.second - before.second) / (last.first - before.first) * (ratio - last.first)
                                 : interpolate(WES_M, ratio);
    }
    law.add("m", m);
    const double submergence = given(tw) ? tw / H0 : NaN;
    double epsilon = 1;
    sideContraction(law, in.bays, in.width, in.pier, in.abutment, in.epsilon, H0, given(tw) ? submergence : 0, epsilon);
    const double Qfree = epsilon * m * nb * std::sqrt(2 * g) * std::pow(H0, 1.5);
    double sigma = 1;
    law.flow.regime = "free";
    if (given(in.sigma)) {
        sigma = in.sigma;
        if (sigma < 1) law.flow.regime = "submerged";
    } else if (given(tw) && tw > 0) {
        // submerged only where the jump below is drowned too: the tailwater
        // depth above the sequent depth of the depth at the toe
        double drowning = 1;  // 0 free, 1 drowned, between them the transition
        const double P2 = given(in.downstreamHeight) ? in.downstreamHeight : in.height;
        if (given(P2)) {
            const double q = Qfree / nb;
            const double E0 = P2 + H0;
            const auto energy = [&](double h) { return h + q * q / (2 * g * TOE_PHI * TOE_PHI * h * h) - E0; };
            const double hc = rootBetween(energy, 1e-9 * E0, std::cbrt(q * q / (g * TOE_PHI * TOE_PHI)));
            const double hc2 = sequentOf(hc, Qfree, nb, g);
            law.add("hc", hc);
            law.add("hc_sequent", hc2);
            drowning = std::clamp((P2 + tw - hc2) / (DROWNING_TRANSITION * H0), 0.0, 1.0);
        }
        if (drowning > 0) {
            law.add("hs_over_H0", submergence);
            if (submergence > PRACTICAL_SIGMA.back().first)
                law.outOfRange(ErrorKind::WeirSubmergenceBeyondTable, {submergence, PRACTICAL_SIGMA.back().first});
            sigma = 1 - drowning * (1 - sigmaBeyond(PRACTICAL_SIGMA, submergence));
            law.flow.regime = drowning < 1 ? "transition" : "submerged";
        }
    }
    if (law.flow.regime != "free") law.add("sigma", sigma);
    law.flow.Q = sigma * Qfree;
    return law;
}

// Sharp-crested: m (the textbooks' m0) takes in the approach velocity, so
// the head is H itself.
Law sharpWeir(const WeirInput& in, double H, double tw)
{
    Law law;
    const double nb = weirTotalWidth(in);
    const double B0 = approachWidthOf(in.approachWidth, nb);
    const double g = in.common.g;
    const double Hm = H * in.common.metresPerUnit;
    const double P = in.height;
    double m = in.m;
    if (!given(m)) {
        if (B0 > nb * (1 + 1e-9)) {
            // Bazin's formula with end contractions (in metres), as in Wu
            // Chigong, Hydraulics, for 0.1 m <= H <= 0.6 m
            const double r = nb / B0, s = H / (H + P);
            m = (0.405 + 0.0027 / Hm - 0.030 * (B0 - nb) / B0) * (1 + 0.55 * r * r * s * s);
            if (Hm < 0.1 || Hm > 0.6)
                law.outOfRange(ErrorKind::StructureHeadOutOfRange,
                               {H, 0.1 / in.common.metresPerUnit, 0.6 / in.common.metresPerUnit});
            // the formula was fitted to heads up to twice the weir height
            if (H / P > 2) law.outOfRange(ErrorKind::StructureRatioOutOfRange, {H / P, 0, 2, double(RatioHOverP)});
        } else {
            // Rehbock's formula without end contractions (in metres), for
            // H >= 0.025 m and H/P <= 2
            m = 0.403 + 0.053 * H / P + 0.0007 / Hm;
            if (Hm < 0.025)
                law.outOfRange(ErrorKind::StructureHeadOutOfRange,
                               {H, 0.025 / in.common.metresPerUnit, std::numeric_limits<double>::infinity()});
            if (H / P > 2) law.outOfRange(ErrorKind::StructureRatioOutOfRange, {H / P, 0, 2, double(RatioHOverP)});
        }
    }
    law.add("m", m);
    double sigma = 1;
    law.flow.regime = "free";
    const double P2 = given(in.downstreamHeight) ? in.downstreamHeight : P;
    if (given(in.sigma)) {
        sigma = in.sigma;
        if (sigma < 1) law.flow.regime = "submerged";
    } else if (given(tw) && tw > 0) {
        // submerged once the tailwater is above the crest and the fall z
        // is less than 0.7 of the downstream height; sigma by Bazin (Wu
        // Chigong, Hydraulics), at most the free 1 (just over the crest it
        // reads 1.05), blended in over the transition below z = 0.7 P2
        const double z = H - tw;
        law.add("z_over_P2", z / P2);
        const double drowning = std::clamp((0.7 - z / P2) / DROWNING_TRANSITION, 0.0, 1.0);
        if (drowning > 0) {
            const double bazin = std::min(1.0, 1.05 * (1 + 0.2 * tw / P2) * std::cbrt(z / H));
            sigma = 1 - drowning * (1 - bazin);
            law.flow.regime = drowning < 1 ? "transition" : "submerged";
        }
    }
    if (law.flow.regime != "free") law.add("sigma", sigma);
    law.add("H0", H);
    law.flow.Q = sigma * m * nb * std::sqrt(2 * g) * std::pow(H, 1.5);
    return law;
}

// The triangular notch: Thomson's Q = 1.4 tan(theta/2) H^2.5 and, for the
// right-angled notch at 0.25 to 0.55 m, King's Q = 1.343 H^2.47 (both in
// metres, as Wu Chigong, Hydraulics, gives them); with a given Cd,
// Q = 8/15 Cd sqrt(2g) tan(theta/2) H^2.5.
Law vNotch(const WeirInput& in, double H, double tw)
{
    Law law;
    if (given(tw) && tw > 0) {
        law.flow.error = ErrorKind::VNotchSubmerged;
        law.flow.errorValues = {tw};
        return law;
    }
    const double t = std::tan(in.notchAngle * std::numbers::pi / 360);
    const double mpu = in.common.metresPerUnit;
    law.flow.regime = "free";
    if (given(in.mu)) {
        law.add("Cd", in.mu);
        law.flow.Q = 8.0 / 15.0 * in.mu * std::sqrt(2 * in.common.g) * t * std::pow(H, 2.5);
        return law;
    }
    const double Hm = H * mpu;
    const bool right = std::fabs(in.notchAngle - 90) < 1e-9;
    double C = 1.4 * t, exponent = 2.5;
    if (right && Hm > 0.25) {
        C = 1.343;
        exponent = 2.47;
    }
    const double top = right ? 0.55 : 0.25;
    if (Hm < 0.05 || Hm > top) law.outOfRange(ErrorKind::StructureHeadOutOfRange, {H, 0.05 / mpu, top / mpu});
    law.add("C", C);
    law.add("exponent", exponent);
    law.flow.Q = C * std::pow(Hm, exponent) / (mpu * mpu * mpu);
    return law;
}

}  // namespace

std::optional<StructureFlow> checkWeir(const WeirInput& in)
{
    if (auto f = checkCommon(in.common)) return f;
    if (in.crest != WeirCrest::VNotch) {
        if (!given(in.width)) return failure(ErrorKind::StructureInputMissing, {double(MissingWidth)});
        if (!positiveFinite(in.width)) return failure(ErrorKind::StructureDimensionInvalid, {in.width});
        if (in.bays < 1) return failure(ErrorKind::StructureDimensionInvalid, {double(in.bays)});
    } else if (!(in.notchAngle > 0 && in.notchAngle < 180)) {
        return failure(ErrorKind::StructureDimensionInvalid, {in.notchAngle});
    }
    const bool needsHeight = in.crest == WeirCrest::Sharp || (in.crest == WeirCrest::Broad && !given(in.m));
    if (needsHeight && !given(in.height)) return failure(ErrorKind::StructureInputMissing, {double(MissingHeight)});
    if (given(in.height) && !(in.height >= 0 && std::isfinite(in.height)))
        return failure(ErrorKind::StructureDimensionInvalid, {in.height});
    if (in.crest == WeirCrest::Sharp && !(in.height > 0)) return failure(ErrorKind::StructureDimensionInvalid, {in.height});
    if (given(in.downstreamHeight) && !positiveFinite(in.downstreamHeight))
        return failure(ErrorKind::StructureDimensionInvalid, {in.downstreamHeight});
    if (given(in.approachWidth) && !(in.approachWidth >= weirTotalWidth(in) || in.crest == WeirCrest::VNotch))
        return failure(ErrorKind::StructureDimensionInvalid, {in.approachWidth});
    if (in.crest == WeirCrest::Practical && !given(in.m) && !given(in.designHead))
        return failure(ErrorKind::StructureInputMissing, {double(MissingMOrDesignHead)});
    if (auto f = checkCoefficients({in.m, in.mu, in.designHead, in.approachWidth}, {in.epsilon, in.sigma})) return f;
    if (in.bays > 1 && !in.pier && !given(in.epsilon) &&
        (in.crest == WeirCrest::Broad || in.crest == WeirCrest::Practical))
        return failure(ErrorKind::PierShapeNeeded, {double(in.bays)});
    return std::nullopt;
}

Weir::Weir(WeirInput in) : in_(std::move(in)) {}

double Weir::referenceHeight() const
{
    return given(in_.height) ? in_.height : 0;
}

namespace {

// The weir's law at head H and total head H0.
Law weirLaw(const WeirInput& in, double H, double H0, double tw)
{
    switch (in.crest) {
    case WeirCrest::Sharp: return sharpWeir(in, H, tw);
    case WeirCrest::VNotch: return vNotch(in, H, tw);
    case WeirCrest::Broad: return broadWeir(in, H, H0, tw);
    case WeirCrest::Practical: return practicalWeir(in, H0, tw);
    }
    return {};
}

bool takesApproachVelocity(const WeirInput& in)
{
    return (in.crest == WeirCrest::Broad || in.crest == WeirCrest::Practical) && given(in.height);
}

double approachArea(const WeirInput& in, double H)
{
    if (!takesApproachVelocity(in)) return std::numeric_limits<double>::infinity();
    return approachWidthOf(in.approachWidth, weirTotalWidth(in)) * (in.height + H);
}

}  // namespace

StructureFlow Weir::atHead(double H, double tw) const
{
    if (auto f = checkWeir(in_)) return *f;
    if (!positiveFinite(H)) return failure(ErrorKind::StructureDimensionInvalid, {H});
    if (given(tw) && tw >= H && in_.crest != WeirCrest::VNotch)
        return failure(ErrorKind::StructureTailwaterAboveHead, {tw, H});
    const double area = approachArea(in_, H);
    const double alpha = in_.common.alpha, g = in_.common.g;
    const double H0 = totalHead(H, alpha, g, area, [&](double h0) {
        const Law law = weirLaw(in_, H, h0, tw);
        return law.failed() ? NaN : law.flow.Q;
    });
    if (!given(H0))
        return failure(ErrorKind::StructureApproachTooSmall, {H, approachWidthOf(in_.approachWidth, weirTotalWidth(in_))});
    Law law = weirLaw(in_, H, H0, tw);
    if (!law.failed()) addApproach(law.flow, H0, law.flow.Q / area, takesApproachVelocity(in_));
    StructureFlow f = std::move(law).finish(in_.common.allowExtrapolation);
    f.head = H;
    f.tailwater = tw;
    overflowIsError(f);
    if (f.error) f.Q = NaN;
    return f;
}

StructureFlow Weir::atDischarge(double Q, double tw) const
{
    if (auto f = checkWeir(in_)) return *f;
    if (!positiveFinite(Q)) return failure(ErrorKind::StructureDimensionInvalid, {Q});
    const double alpha = in_.common.alpha, g = in_.common.g;
    const auto H0of = [&](double H) {
        const double v0 = Q / approachArea(in_, H);
        return H + alpha * v0 * v0 / (2 * g);
    };
    const auto excess = [&](double H) {
        const Law law = weirLaw(in_, H, H0of(H), tw);
        return law.failed() || !std::isfinite(law.flow.Q) ? -Q : law.flow.Q - Q;
    };
    const double nb = in_.crest == WeirCrest::VNotch ? 1 : weirTotalWidth(in_);
    const double start = std::pow(Q / (0.4 * nb * std::sqrt(2 * g)), in_.crest == WeirCrest::VNotch ? 0.4 : 2.0 / 3.0);
    const double floor = given(tw) && tw > 0 ? tw : 0;
    double H = NaN;
    headFor(excess, start, floor, H);
    if (!given(H) || !(std::fabs(excess(H)) <= 0.005 * Q)) {
        // the law's own reason where it has one at a head above the tailwater
        const double probe = std::max(start, floor * 1.01 + 1e-12);
        StructureFlow why = weirLaw(in_, probe, H0of(probe), tw).flow;
        if (why.error) return failure(*why.error, why.errorValues);
        return failure(ErrorKind::StructureHeadNotFound, {std::max(start, 1.0) * std::pow(2.0, 80), Q});
    }
    Law law = weirLaw(in_, H, H0of(H), tw);
    if (!law.failed()) addApproach(law.flow, H0of(H), Q / approachArea(in_, H), takesApproachVelocity(in_));
    StructureFlow f = std::move(law).finish(in_.common.allowExtrapolation);
    f.head = H;
    f.tailwater = tw;
    f.Q = f.error ? NaN : Q;
    return f;
}

}  // namespace velmora::analysis
