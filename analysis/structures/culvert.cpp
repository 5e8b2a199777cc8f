#include "analysis/structures/culvert.h"
#include "analysis/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include <boost/math/tools/toms748_solve.hpp>

#include "engine/calc_state.h"
#include "analysis/sections/classic_section.h"
#include "analysis/sections/exact_sections.h"
#include "analysis/core/math_policy.h"
#include "analysis/sections/section_solver.h"

namespace velmora::analysis {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Depth steps of the backwater computation through a partly full barrel.
constexpr int BACKWATER_STEPS = 400;

}  // namespace

struct Culvert::Parts {
    double Q = NaN, Q1 = NaN, tailwater = NaN;
    double X = NaN, dc = NaN, Hc = NaN, HWi = NaN;
    double V = NaN, kf = NaN, ho = NaN, H = NaN, HWo = NaN;
    bool full = true;
};

CulvertCheck checkCulvert(const CulvertSpec& s)
{
    const auto positive = [](const char* name, double v) -> CulvertCheck {
        if (!std::isfinite(v)) return {ErrorKind::CulvertValueNotFinite, {name, shortestText(v)}};
        if (v <= 0) return {ErrorKind::CulvertValueNotPositive, {name, shortestText(v)}};
        return {};
    };
    std::vector<CulvertCheck> checks;
    if (s.barrel == Barrel::Circular) {
        checks.push_back(positive("D", s.diameter));
    } else {
        checks.push_back(positive("B", s.span));
        checks.push_back(positive("D", s.rise));
    }
    checks.push_back(positive("N", s.barrels));
    if (checks.back().ok() && s.barrels != std::floor(s.barrels))
        checks.back() = {ErrorKind::CulvertValueNotPositive, {"N", shortestText(s.barrels)}};
    checks.push_back(positive("L", s.length));
    if (!std::isfinite(s.slope)) checks.push_back({ErrorKind::CulvertValueNotFinite, {"S", shortestText(s.slope)}});
    if (s.n) checks.push_back(positive("n", *s.n));
    if (s.ke) {
        if (!std::isfinite(*s.ke)) checks.push_back({ErrorKind::CulvertValueNotFinite, {"ke", shortestText(*s.ke)}});
        else if (*s.ke < 0) checks.push_back({ErrorKind::CulvertValueNegative, {"ke", shortestText(*s.ke)}});
    }
    if (s.g) checks.push_back(positive("g", *s.g));
    if (!std::isfinite(s.downstreamVelocity))
        checks.push_back({ErrorKind::CulvertValueNotFinite, {"Vd", shortestText(s.downstreamVelocity)}});
    else if (s.downstreamVelocity < 0)
        checks.push_back({ErrorKind::CulvertValueNegative, {"Vd", shortestText(s.downstreamVelocity)}});
    for (const CulvertCheck& c : checks)
        if (!c.ok()) return c;
    if (!inletNamed(s.barrel, s.material, s.inlet))
        return {ErrorKind::CulvertUnknownInlet, {s.inlet, barrelName(s.barrel, s.material), inletKeys(s.barrel, s.material)}};
    return {};
}

Culvert::Culvert(const CulvertSpec& spec) : spec_(spec), inlet_(*inletNamed(spec.barrel, spec.material, spec.inlet))
{
    const Units& units = unitsOf(spec.units);
    g_ = spec.g.value_or(units.gravity);
    manning_ = units.manning;
    ku_ = spec.units == UnitSystem::US ? KU_US : KU_SI;
    n_ = spec.n.value_or(spec.material == BarrelMaterial::Concrete ? CONCRETE_N : CORRUGATED_METAL_N);
    ke_ = spec.ke.value_or(inlet_.ke);
    // The sections' conveyance is Manning's in SI form: n / 1.486 carries
    // the US factor, as in the engine.
    const double sectionN = n_ / manning_;
    if (spec.barrel == Barrel::Circular) {
        D_ = spec.diameter;
        A_ = std::numbers::pi * D_ * D_ / 4;
        P_ = std::numbers::pi * D_;
        section_ = std::make_unique<ExactCircle>(D_ / 2, sectionN);
    } else {
        D_ = spec.rise;
        A_ = spec.span * D_;
        P_ = 2 * (spec.span + D_);
        CalcState record;
        selectSection(record, static_cast<double>(SectionKind::Rectangle));
        record.F = spec.span;
        record.n = sectionN;
        section_ = std::make_unique<ClassicSection>(record);
    }
}

Culvert::~Culvert() = default;

double Culvert::criticalDepth(double Q1) const
{
    // a box has none below its top once the flow is too large for it: the
    // manual then takes the barrel's height
    const std::vector<double> depths = criticalDepths(*section_, Q1, g_, 1.0);
    if (depths.empty()) return D_;
    return std::min(depths.front(), D_);
}

double Culvert::frictionSlope(double Q1, double A, double P) const
{
    const double R = A / P;
    const double v = Q1 * n_ / (manning_ * A * std::pow(R, 2.0 / 3.0));
    return v * v;
}

double Culvert::unsubmergedHead(double Q1, double X, Parts* p) const
{
    if (inlet_.form == InletForm::Two) return D_ * inlet_.K * std::pow(X, inlet_.M);
    const double dc = criticalDepth(Q1);
    const SectionElements e = section_->at(std::min(dc, D_ * (1 - 1e-12)));
    const double Vc = Q1 / e.A;
    const double Hc = dc + Vc * Vc / (2 * g_);
    if (p) {
        p->dc = dc;
        p->Hc = Hc;
    }
    return D_ * (Hc / D_ + inlet_.K * std::pow(X, inlet_.M) + inlet_.Ks * spec_.slope);
}

double Culvert::inletHead(double Q1, Parts& p) const
{
    const double scale = A_ * std::sqrt(D_) / ku_;  // Q1 = X scale
    const double X = Q1 / scale;
    p.X = X;
    const auto submerged = [&](double x) { return D_ * (inlet_.c * x * x + inlet_.Y + inlet_.Ks * spec_.slope); };
    if (X <= UNSUBMERGED_LIMIT) return unsubmergedHead(Q1, X, &p);
    if (X >= SUBMERGED_LIMIT) return submerged(X);
    const double low = unsubmergedHead(UNSUBMERGED_LIMIT * scale, UNSUBMERGED_LIMIT, nullptr);
    const double high = submerged(SUBMERGED_LIMIT);
    return low + (X - UNSUBMERGED_LIMIT) / (SUBMERGED_LIMIT - UNSUBMERGED_LIMIT) * (high - low);
}

double Culvert::outletHead(double Q1, double tw, Parts& p) const
{
    const double V = Q1 / A_;
    const double R = A_ / P_;
    const double velocityHead = V * V / (2 * g_);
    const double vd = spec_.downstreamVelocity;
    const double exitLoss = std::max(0.0, (V * V - vd * vd) / (2 * g_));
    p.V = V;
    p.kf = 2 * g_ * n_ * n_ * spec_.length / (manning_ * manning_ * std::pow(R, 4.0 / 3.0));
    const double dc = criticalDepth(Q1);
    if (std::isnan(p.dc)) p.dc = dc;
    p.ho = std::isfinite(tw) ? std::max(tw, (dc + D_) / 2) : (dc + D_) / 2;
    p.H = (ke_ + p.kf) * velocityHead + exitLoss;
    const double approximate = p.H + p.ho - spec_.length * spec_.slope;
    p.full = (std::isfinite(tw) && tw >= D_) || approximate >= APPROXIMATE_OUTLET_LIMIT * D_;
    if (p.full) return approximate;
    return backwaterHead(Q1, tw, dc);
}

// The water surface through a barrel that runs partly full, stepped
// upstream from the outlet by depth (the direct step method) on the
// barrel's own section, until the inlet or until the barrel fills.
double Culvert::backwaterHead(double Q1, double tw, double dc) const
{
    const double L = spec_.length, S = spec_.slope;
    const double top = D_ * (1 - 1e-9);
    double yOut = std::isfinite(tw) ? std::max(tw, dc) : dc;
    yOut = std::min(yOut, top);
    std::optional<double> yn;
    if (S > 0)
        for (double d : normalDepths(*section_, Q1, S))
            if (d < top) {
                yn = d;
                break;
            }
    // the depth the profile tends to going upstream: the normal depth, or
    // the critical depth on a steep barrel, or the crown where there is none
    double target = top;
    if (yn) target = *yn > yOut ? *yn : std::max(*yn, dc);
    if (std::abs(target - yOut) <= 1e-12 * D_) target = yOut;
    // On a steep barrel whose outlet depth is critical, or whose backwater
    // from the tailwater falls to critical depth short of the inlet, the
    // water runs supercritical from the inlet: the outlet does not control.
    const bool steep = yn && *yn < dc;
    if (steep && target == yOut) return NaN;
    const auto energy = [&](double y, const SectionElements& e) { return y + Q1 * Q1 / (2 * g_ * e.A * e.A); };
    double x = 0, y = yOut;
    SectionElements e = section_->at(y);
    double inletDepth = y;
    bool reachedTop = false;
    if (target != yOut) {
        // stop a hair short of an asymptote, where the step would be endless
        const double end = target == top ? top : target + (yOut - target) * 1e-6;
        bool done = false;
        for (int k = 1; k <= BACKWATER_STEPS && !done; ++k) {
            const double yNext = yOut + (end - yOut) * k / BACKWATER_STEPS;
            const SectionElements eNext = section_->at(yNext);
            const double sf = (frictionSlope(Q1, e.A, e.chi) + frictionSlope(Q1, eNext.A, eNext.chi)) / 2;
            const double dx = (energy(yNext, eNext) - energy(y, e)) / (sf - S);
            if (!(dx > 0) || x + dx >= L) {
                const double t = dx > 0 ? (L - x) / dx : 0;
                inletDepth = y + t * (yNext - y);
                x = L;
                done = true;
            } else {
                x += dx;
                y = yNext;
                e = eNext;
                inletDepth = y;
            }
        }
        reachedTop = !done && end == top;
        if (!done && steep) return NaN;
    }
    if (reachedTop && x < L) {
        // the rest of the barrel runs full: the pressure head rises by the
        // full barrel's friction less the fall of the invert
        const double V = Q1 / A_;
        const double pressure = std::max(D_, D_ + (L - x) * (frictionSlope(Q1, A_, P_) - S));
        return pressure + (1 + ke_) * V * V / (2 * g_);
    }
    const SectionElements in = section_->at(std::min(inletDepth, top));
    const double Vin = Q1 / in.A;
    return inletDepth + (1 + ke_) * Vin * Vin / (2 * g_);
}

Culvert::Parts Culvert::compute(double Q, double tw) const
{
    Parts p;
    p.Q = Q;
    p.Q1 = Q / spec_.barrels;
    p.tailwater = tw;
    p.HWi = inletHead(p.Q1, p);
    p.HWo = outletHead(p.Q1, tw, p);
    return p;
}

StructureFlow Culvert::flowOf(const Parts& p) const
{
    StructureFlow f;
    f.Q = p.Q;
    f.tailwater = p.tailwater;
    // HWo is NaN where the outlet cannot control (supercritical from the inlet)
    const bool inletControl = !(p.HWo > p.HWi);
    f.head = inletControl ? p.HWi : p.HWo;
    f.regime = inletControl ? "inlet-control" : "outlet-control";
    f.coefficients = {
        {"Ku", ku_},
        {"X", p.X},
        {"form", static_cast<double>(inlet_.form)},
        {"K", inlet_.K},
        {"M", inlet_.M},
        {"c", inlet_.c},
        {"Y", inlet_.Y},
        {"Ks", inlet_.Ks},
        {"dc", p.dc},
        {"Hc", inlet_.form == InletForm::One ? p.Hc : NaN},
        {"HWi", p.HWi},
        {"HWi/D", p.HWi / D_},
        {"ke", ke_},
        {"n", n_},
        {"kf", p.kf},
        {"V", p.V},
        {"ho", p.ho},
        {"H", p.H},
        {"full", p.full ? 1.0 : 0.0},
        {"HWo", p.HWo},
        {"HW/D", f.head / D_},
        {"D", D_},
        {"A", A_},
        {"barrels", spec_.barrels},
        {"g", g_},
    };
    if (!std::isfinite(f.head) || !std::isfinite(p.HWi)) {
        f.error = ErrorKind::NumberTooLarge;
        return f;
    }
    if (inletControl && p.HWi / D_ > INLET_HEAD_RATIO_MAX) {
        if (!spec_.allowExtrapolation) {
            f.error = ErrorKind::CulvertOutsideRange;
            f.errorValues = {p.HWi, p.HWi / D_, INLET_HEAD_RATIO_MAX};
        } else {
            f.extrapolated = true;
        }
    }
    return f;
}

StructureFlow Culvert::headwaterFor(double Q, double tw) const
{
    if (!(Q > 0) || !std::isfinite(Q)) {
        StructureFlow f;
        f.Q = Q;
        f.tailwater = tw;
        f.error = ErrorKind::CulvertDischargeNotPositive;
        f.errorValues = {Q};
        return f;
    }
    return flowOf(compute(Q, tw));
}

StructureFlow Culvert::dischargeFor(double head, double tw) const
{
    StructureFlow fail;
    fail.head = head;
    fail.tailwater = tw;
    if (!(head > 0) || !std::isfinite(head)) {
        fail.error = ErrorKind::CulvertHeadNotPositive;
        fail.errorValues = {head};
        return fail;
    }
    const double twAtInlet = tw - spec_.length * spec_.slope;
    if (std::isfinite(tw) && twAtInlet >= head) {
        fail.error = ErrorKind::CulvertNoFlow;
        fail.errorValues = {head, twAtInlet};
        return fail;
    }
    const auto f = [&](double Q) {
        const Parts p = compute(Q, tw);
        return (p.HWo > p.HWi ? p.HWo : p.HWi) - head;
    };
    const double scale = A_ * std::sqrt(g_ * D_) * spec_.barrels;
    double lo = scale * 1e-9;
    double flo = f(lo);
    if (!(flo < 0)) {
        fail.error = ErrorKind::CulvertNoFlow;
        fail.errorValues = {head, flo + head};
        return fail;
    }
    double hi = scale, fhi = f(hi);
    for (int k = 0; k < 80 && !(fhi > 0); ++k) {
        lo = hi;
        flo = fhi;
        hi *= 2;
        fhi = f(hi);
    }
    if (!(fhi > 0) || !(flo < 0)) {
        fail.error = std::isfinite(fhi) ? ErrorKind::NoConvergence : ErrorKind::NumberTooLarge;
        return fail;
    }
    std::uintmax_t iterations = 200;
    const auto r = boost::math::tools::toms748_solve(f, lo, hi, flo, fhi, boost::math::tools::eps_tolerance<double>(45),
                                                     iterations, NO_THROW_POLICY);
    const double Q = (r.first + r.second) / 2;
    if (!std::isfinite(Q)) {
        fail.error = ErrorKind::NoConvergence;
        return fail;
    }
    return flowOf(compute(Q, tw));
}

StructureFlow Culvert::atDischarge(double Q, double tailwater) const
{
    const double lift = spec_.length * spec_.slope;
    StructureFlow f = headwaterFor(Q, tailwater + lift);
    f.tailwater = tailwater;
    return f;
}

StructureFlow Culvert::atHead(double head, double tailwater) const
{
    const double lift = spec_.length * spec_.slope;
    StructureFlow f = dischargeFor(head, tailwater + lift);
    f.tailwater = tailwater;
    return f;
}

}  // namespace velmora::analysis
