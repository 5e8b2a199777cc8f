// River reaches by the standard step, against steady solutions of the
// shallow-water equations known in closed form and against the prismatic
// profile of the same channel.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <gtest/gtest.h>

#include "analysis/profiles/profile.h"
#include "analysis/reach/reach.h"
#include "tests/analysis/reach_fixtures.h"
#include "analysis/sections/surveyed_section.h"

namespace velmora {
namespace {

using testing::G;
using testing::rectangle;

// A root of f between a and b, where f changes sign, by bisection: slow
// and sure, and no part of what is tested.
double bisect(const std::function<double(double)>& f, double a, double b)
{
    double fa = f(a);
    for (int k = 0; k < 200 && b - a > 1e-14 * (1 + std::fabs(a)); ++k) {
        const double m = (a + b) / 2, fm = f(m);
        if ((fm < 0) == (fa < 0)) a = m, fa = fm;
        else b = m;
    }
    return (a + b) / 2;
}

// Depth in a rectangle of unit width with specific energy E and discharge q,
// on the subcritical or the supercritical branch.
double depthForEnergy(double E, double q, bool subcritical)
{
    const double hc = std::cbrt(q * q / G);
    const auto f = [&](double h) { return h + q * q / (2 * G * h * h) - E; };
    return subcritical ? bisect(f, hc, 10 * E) : bisect(f, 1e-6 * hc, hc);
}

// Frictionless flow over a bump in a channel of unit width (the classic
// test of Goutal and Maurel): bed 0.2 - 0.05 (x - 10)^2 for 8 < x < 12 on
// [0, 25]. Roughness 1e-6 makes friction vanish (a loss far below 1e-9 m
// over the reach), and the loss coefficients are 0, as the closed form has
// no eddy losses: the energy is then the same at every section, the
// standard step has no discretisation error, and every level must be the
// closed form's to the solver's 1e-6 m.
double bumpBed(double x)
{
    return x > 8 && x < 12 ? 0.2 - 0.05 * (x - 10) * (x - 10) : 0;
}

ReachInput bumpReach(double q, ReachRegime regime)
{
    ReachInput in;
    in.g = G;
    in.regime = regime;
    for (int k = 0; k <= 250; ++k) {
        const double x = k / 10.0;
        ReachSectionInput s = rectangle(x, bumpBed(x), 1, 1e-6);
        s.contraction = s.expansion = 0;
        in.sections.push_back(s);
    }
    in.profiles.push_back({"bump", q, {}, std::nullopt, std::nullopt});
    return in;
}

// The three flows: subcritical throughout (q 4.42, 2 m downstream);
// transcritical, critical at the crest and supercritical below it (q 1.53);
// transcritical with a jump below the crest (q 0.18, 0.33 m downstream),
// where the momentum q^2/h + g h^2/2 of the two branches is equal.
TEST(RiverReach, FrictionlessBump)
{
    struct Case {
        const char* name;
        double q;
        std::optional<double> tailwater;  // critical without
    };
    for (const Case& c : {Case{"subcritical", 4.42, 2.0}, Case{"transcritical", 1.53, std::nullopt},
                          Case{"jump", 0.18, 0.33}}) {
        SCOPED_TRACE(c.name);
        ReachInput in = bumpReach(c.q, ReachRegime::Mixed);
        in.upstream = ReachBoundary::critical();
        in.downstream = c.tailwater ? ReachBoundary::known(*c.tailwater) : ReachBoundary::critical();
        const RiverReach reach(in);
        const ReachProfile p = reach.solve(0);
        ASSERT_TRUE(p.ok());

        const double q = c.q, hc = std::cbrt(q * q / G);
        const double crestEnergy = 0.2 + 1.5 * hc;
        const double outEnergy = c.tailwater ? *c.tailwater + q * q / (2 * G * *c.tailwater * *c.tailwater) : 0;
        const bool passesCrest = !c.tailwater || outEnergy < crestEnergy;
        const auto momentum = [&](double h) { return q * q / h + G * h * h / 2; };
        // where the flow turns subcritical again (beyond the reach: none)
        double shock = 26;
        if (passesCrest && c.tailwater) {
            shock = bisect(
                [&](double x) {
                    const double sup = depthForEnergy(crestEnergy - bumpBed(x), q, false);
                    const double sub = depthForEnergy(outEnergy - bumpBed(x), q, true);
                    return momentum(sup) - momentum(sub);
                },
                11.3, 24.99);
        }
        for (std::size_t k = 0; k < reach.size(); ++k) {
            const double x = reach.x(k), z = bumpBed(x);
            const ReachPoint& pt = p.points[k];
            double h = 0;
            if (!passesCrest) h = depthForEnergy(outEnergy - z, q, true);
            else if (x < 10) h = depthForEnergy(crestEnergy - z, q, true);
            else if (x == 10) h = hc;
            else if (x < shock) h = depthForEnergy(crestEnergy - z, q, false);
            else h = depthForEnergy(outEnergy - z, q, true);
            EXPECT_NEAR(pt.depth, h, 1e-6) << x;
            const FlowKind expected = !passesCrest || x < 10 ? FlowKind::Subcritical
                                      : x == 10              ? FlowKind::Critical
                                      : x < shock            ? FlowKind::Supercritical
                                                             : FlowKind::Subcritical;
            EXPECT_EQ(pt.flow, expected) << x;
        }
        if (shock < 25) {
            ASSERT_EQ(p.jumps.size(), 1u);
            const ReachJump& j = p.jumps[0];
            EXPECT_LE(reach.x(j.upstream), shock);
            EXPECT_GE(reach.x(j.downstream), shock);
            EXPECT_EQ(j.downstream, j.upstream + 1);
            EXPECT_NEAR(j.x, shock, 0.01);
            EXPECT_EQ(j.froude, p.points[j.upstream].Fr);
            EXPECT_GT(j.froude, 1);
        } else {
            EXPECT_TRUE(p.jumps.empty());
        }
    }
}


// A channel with friction whose bed is built so that the depth is known in
// closed form (the construction of MacDonald and others): for a chosen h(x)
// the steady equations dz/dx = -Sf - (1 - Fr^2) dh/dx give the bed. The
// depth chosen falls through critical at x = 400 (subcritical above,
// supercritical below) and jumps at x = 705 to the sequent depth, rising
// slowly to the downstream end at 1000. A rectangle 10 m wide, Q = 20 m3/s,
// n = 0.033, alpha 1, no eddy losses (the equations have none).
struct BuiltChannel {
    static constexpr double width = 10, Q = 20, n = 0.033, length = 1000, critical = 400, shock = 705;
    double hc = std::cbrt((Q / width) * (Q / width) / G);
    double phiBefore = 1 - 0.35 * std::tanh((shock - critical) / 120);
    double phiAfter = [this] {
        const double fr2 = 1 / (phiBefore * phiBefore * phiBefore);
        return phiBefore / 2 * (std::sqrt(1 + 8 * fr2) - 1);
    }();

    double depth(double x) const
    {
        const double phi = x < shock ? 1 - 0.35 * std::tanh((x - critical) / 120)
                                     : phiAfter + 0.1 * (x - shock) / (length - shock);
        return hc * phi;
    }
    double slope(double x) const  // dh/dx
    {
        if (x < shock) {
            const double c = std::cosh((x - critical) / 120);
            return -hc * 0.35 / (120 * c * c);
        }
        return hc * 0.1 / (length - shock);
    }
    double bedSlope(double x) const  // -dz/dx
    {
        const double h = depth(x), A = width * h, P = width + 2 * h;
        const double Sf = Q * Q * n * n * std::pow(P, 4.0 / 3) / std::pow(A, 10.0 / 3);
        const double fr2 = Q * Q * width / (G * A * A * A);
        return Sf + (1 - fr2) * slope(x);
    }
    // z(x), 0 at the downstream end
    double bed(double x) const
    {
        using boost::math::quadrature::gauss_kronrod;
        const auto s = [this](double t) { return bedSlope(t); };
        if (x >= shock) return gauss_kronrod<double, 31>::integrate(s, x, length, 15, 1e-14);
        return gauss_kronrod<double, 31>::integrate(s, x, shock, 15, 1e-14) +
               gauss_kronrod<double, 31>::integrate(s, shock, length, 15, 1e-14);
    }
};

// The standard step is of second order in the spacing: the error away
// from the shock shrinks fourfold as the spacing halves, within
// 3.5e-6 dx^2 (1.4 mm at 20 m, 0.06 mm at 4 m). The jump stands between the two
// sections around x = 705.
TEST(RiverReach, BuiltChannelThroughCriticalAndJump)
{
    const BuiltChannel c;
    double previous = 0, previousDx = 0;
    for (double dx : {20.0, 10.0, 4.0}) {
        SCOPED_TRACE(dx);
        ReachInput in;
        in.g = G;
        in.regime = ReachRegime::Mixed;
        const int count = static_cast<int>(std::lround(c.length / dx));
        for (int k = 0; k <= count; ++k) {
            const double x = k * dx;
            ReachSectionInput s = rectangle(x, c.bed(x), c.width, c.n, 20);
            s.contraction = s.expansion = 0;
            in.sections.push_back(s);
        }
        in.profiles.push_back({"Q", c.Q, {}, std::nullopt, std::nullopt});
        in.upstream = ReachBoundary::critical();
        in.downstream = ReachBoundary::known(c.bed(c.length) + c.depth(c.length));
        const RiverReach reach(in);
        const ReachProfile p = reach.solve(0);
        ASSERT_TRUE(p.ok());
        double worst = 0;
        for (std::size_t k = 0; k < reach.size(); ++k) {
            const double x = reach.x(k);
            const ReachPoint& pt = p.points[k];
            worst = std::max(worst, std::fabs(pt.depth - c.depth(x)));
            EXPECT_NEAR(pt.depth, c.depth(x), 3.5e-6 * dx * dx) << x;
            const FlowKind expected = x < c.critical    ? FlowKind::Subcritical
                                      : x == c.critical ? FlowKind::Critical
                                      : x < c.shock     ? FlowKind::Supercritical
                                                        : FlowKind::Subcritical;
            EXPECT_EQ(pt.flow, expected) << x;
        }
        if (previous > 0) {
            EXPECT_GT(previous / worst, 0.85 * (previousDx / dx) * (previousDx / dx));
        }
        previous = worst, previousDx = dx;
        ASSERT_EQ(p.jumps.size(), 1u);
        const ReachJump& j = p.jumps[0];
        EXPECT_LT(reach.x(j.upstream), c.shock);
        EXPECT_GT(reach.x(j.downstream), c.shock);
        EXPECT_NEAR(j.x, c.shock, dx);
        EXPECT_NEAR(j.upstreamLevel, c.bed(reach.x(j.upstream)) + c.depth(reach.x(j.upstream)), 3.5e-6 * dx * dx);
        EXPECT_NEAR(j.downstreamLevel, c.bed(reach.x(j.downstream)) + c.depth(reach.x(j.downstream)),
                    3.5e-6 * dx * dx);
        // the flow passes critical at x = 400 and nowhere else
        ASSERT_EQ(p.notes.size(), 1u);
        EXPECT_EQ(p.notes[0].kind, ErrorKind::ReachCriticalGoingUpstream);
        EXPECT_EQ(reach.x(p.notes[0].section), c.critical);
    }
}


// A trapezoid 5 m wide at the bed with side slopes 1.5, surveyed 8 m high.
std::vector<SurveyPoint> trapezoid(double bed, double n)
{
    const double b = 5, m = 1.5, H = 8;
    return {{-b / 2 - m * H, bed + H, n}, {-b / 2, bed, n}, {b / 2, bed, n}, {b / 2 + m * H, bed + H, n}};
}

// A reach of identical trapezoids on a uniform slope is a prismatic
// channel: its levels are those of the integrated profile at the same
// stations, to the standard step's discretisation error (alpha 1, no eddy
// losses, which the profile has not). That error is of second order in the
// spacing (a quarter when the spacing halves) except on a branch that
// starts at a critical control (M2 from a free overfall, S2 below a
// critical section), where the depth varies as the square root of the
// distance from the control and the first steps converge at first order:
// there the tolerance is some centimetres at 25 m, and sections must be
// closer near the control. Each case is run at its spacing dx and at dx/2;
// the stretch next to a jump is left out of the comparison.
TEST(RiverReach, PrismaticChannelAgreesWithProfile)
{
    struct Case {
        const char* name;
        double slope;
        ReachRegime regime;
        std::optional<double> downstream, upstream;  // depths; critical where none is given and one is needed
        double length, dx;
        double tolerance;  // at dx
        double order;      // the error at dx over that at dx/2 is at least 2^order
    };
    const double Q = 30, n = 0.025;
    const Case cases[] = {
        {"M1", 0.0005, ReachRegime::Subcritical, 4.0, std::nullopt, 3000, 25, 1e-5, 1.9},
        {"M2", 0.0005, ReachRegime::Subcritical, std::nullopt, std::nullopt, 3000, 25, 0.02, 0.6},
        {"S2", 0.01, ReachRegime::Supercritical, std::nullopt, std::nullopt, 600, 2, 0.004, 0.9},
        {"S3", 0.01, ReachRegime::Supercritical, std::nullopt, 0.35, 600, 1, 1.5e-4, 1.9},
        {"M3-jump-M1", 0.0005, ReachRegime::Mixed, 3.0, 0.3, 300, 2, 3e-4, 1.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurveyedSection prism(trapezoid(0, n), std::nullopt, false);
        const ChannelDepths d = channelDepths(prism, Q, c.slope, G, 1);
        ProfileInput pin;
        pin.Q = Q, pin.i = c.slope, pin.g = G, pin.alpha = 1;
        pin.hk = d.hk, pin.h0 = d.h0, pin.ik = d.ik, pin.length = c.length;
        if (c.regime != ReachRegime::Supercritical) pin.downstreamDepth = c.downstream.value_or(d.hk);
        if (c.regime != ReachRegime::Subcritical) pin.upstreamDepth = c.upstream.value_or(d.hk);
        const WaterProfile profile = computeProfile(prism, pin);
        ASSERT_TRUE(profile.ok());

        double previous = 0;
        for (const double dx : {c.dx, c.dx / 2}) {
            ReachInput in;
            in.g = G;
            in.regime = c.regime;
            for (int k = 0; k * dx <= c.length; ++k) {
                const double x = k * dx;
                ReachSectionInput s;
                s.name = std::to_string(k);
                s.x = x;
                s.geometry.points = trapezoid(c.slope * (c.length - x), n);
                s.contraction = s.expansion = 0;
                in.sections.push_back(s);
            }
            in.profiles.push_back({"Q", Q, {}, std::nullopt, std::nullopt});
            const auto boundary = [](std::optional<double> level) {
                return level ? ReachBoundary::known(*level) : ReachBoundary::critical();
            };
            in.downstream = boundary(c.downstream);
            in.upstream = boundary(c.upstream ? std::optional(c.slope * c.length + *c.upstream) : std::nullopt);
            const RiverReach reach(in);
            const ReachProfile p = reach.solve(0);
            ASSERT_TRUE(p.ok());

            std::optional<std::pair<double, double>> jumpStretch;
            if (profile.jump) {
                ASSERT_EQ(p.jumps.size(), 1u);
                const ReachJump& j = p.jumps[0];
                jumpStretch = {reach.x(j.upstream), reach.x(j.downstream)};
                EXPECT_LE(jumpStretch->first, profile.jump->x);
                EXPECT_GE(jumpStretch->second, profile.jump->x);
                EXPECT_NEAR(j.x, profile.jump->x, dx);
            } else {
                EXPECT_TRUE(p.jumps.empty());
            }
            double worst = 0;
            for (std::size_t k = 0; k < reach.size(); ++k) {
                const double x = reach.x(k);
                if (jumpStretch && x >= jumpStretch->first - dx && x <= jumpStretch->second + dx) continue;
                const ProfilePoint expected = profile.pointAt(x);
                ASSERT_TRUE(expected.wet) << x;
                worst = std::max(worst, std::fabs(p.points[k].depth - expected.h));
            }
            EXPECT_LE(worst, previous > 0 ? previous / std::pow(2, c.order) : c.tolerance) << dx;
            previous = worst;
        }
    }
}


// A river with floodplains: a channel 20 m wide at its bed (n 0.03) between
// banks at 40 and 60, a left floodplain at 102 (n 0.06) and a right one at
// 102.5 (n 0.05), walls at both ends.
ReachSectionInput river(const std::string& name, double x, double drop)
{
    ReachSectionInput s;
    s.name = name;
    s.x = x;
    s.geometry.points = {{0, 106, 0.06},  {0, 102, 0.06},  {40, 102, 0.03},   {42, 98, 0.03},
                         {58, 98, 0.03},  {60, 102.5, 0.05}, {100, 102.5, 0.05}, {100, 106, 0.05}};
    for (SurveyPoint& p : s.geometry.points) p.elevation -= drop;
    s.geometry.banks = BankStations{40, 60};
    return s;
}

ReachInput twoRivers(double Q, double tailwater)
{
    ReachInput in;
    in.g = G;
    in.sections = {river("up", 0, 0), river("down", 200, 0.2)};
    in.sections[0].lengths = std::array<double, 3>{300, 200, 150};
    in.profiles.push_back({"Q", Q, {}, std::nullopt, std::nullopt});
    in.downstream = ReachBoundary::known(tailwater);
    return in;
}

// The energy equation between two sections of a river in flood, worked
// out from the surveyed section's parts: the length weighted by the mean
// discharges of the overbanks and the channel, the friction slope from the
// mean conveyance, the expansion coefficient where the velocity head falls
// downstream; alpha from the parts.
TEST(RiverReach, EnergyBalanceOfCompoundSections)
{
    ReachInput in = twoRivers(150, 103.3);
    in.sections[1].geometry.points[3].station = 44;  // a narrower channel downstream
    const RiverReach reach(in);
    const ReachProfile p = reach.solve(0);
    ASSERT_TRUE(p.ok());
    struct End {
        double hv, K, q[3];
    };
    const auto end = [&](std::size_t k) {
        const ReachSectionInput& s = in.sections[k];
        const SurveyedSection section(s.geometry.points, s.geometry.banks, true);
        const double h = p.points[k].level - section.datum();
        End e{};
        double A = 0;
        for (std::size_t j = 0; j < section.parts().size(); ++j) {
            const SurveyedSection::Part& part = section.parts()[j];
            const auto elements = section.partAt(j, h);
            const int side = part.to <= 40 ? 0 : part.from >= 60 ? 2 : 1;
            e.q[side] += elements.K;
            e.K += elements.K;
            A += elements.A;
        }
        for (double& q : e.q) q *= 150 / e.K;
        const double V = 150 / A;
        e.hv = section.energyCoefficient(h, 1) * V * V / (2 * G);
        return e;
    };
    const End up = end(0), down = end(1);
    EXPECT_GT(up.q[0], 1);
    EXPECT_GT(up.q[2], 1);
    double weighted = 0;
    const double lengths[3] = {300, 200, 150};
    for (int side = 0; side < 3; ++side) weighted += lengths[side] * (up.q[side] + down.q[side]) / 2;
    const double L = weighted / 150;
    const double Sf = std::pow(300 / (up.K + down.K), 2);
    ASSERT_LT(down.hv, up.hv);
    const double eddy = 0.3 * (up.hv - down.hv);
    EXPECT_NEAR(p.points[0].frictionLoss, L * Sf, 1e-12);
    EXPECT_NEAR(p.points[0].eddyLoss, eddy, 1e-12);
    EXPECT_NEAR(p.points[0].level + up.hv, p.points[1].level + down.hv + L * Sf + eddy, 1e-6);
    EXPECT_NEAR(p.points[0].Qleft + p.points[0].Qchannel + p.points[0].Qright, 150, 1e-9);
    EXPECT_NEAR(p.points[0].Qleft, up.q[0], 1e-9);
}

// Which coefficient applies: the contraction one where the velocity head
// grows downstream, the expansion one where it falls; each alone moves the
// level, the other does not.
TEST(RiverReach, ContractionAndExpansion)
{
    for (const bool narrowing : {true, false}) {
        SCOPED_TRACE(narrowing);
        const auto levelWith = [&](double contraction, double expansion) {
            ReachInput in;
            in.g = G;
            in.sections = {rectangle(0, 0.1, narrowing ? 12 : 8, 0.02), rectangle(100, 0, narrowing ? 8 : 12, 0.02)};
            in.sections[0].contraction = contraction;
            in.sections[0].expansion = expansion;
            in.profiles.push_back({"Q", 40, {}, std::nullopt, std::nullopt});
            in.downstream = ReachBoundary::known(2.5);
            return RiverReach(in).solve(0).points[0].level;
        };
        const double base = levelWith(0.1, 0.3);
        EXPECT_EQ(levelWith(narrowing ? 0.1 : 0.5, narrowing ? 0.5 : 0.3), base);
        EXPECT_GT(levelWith(narrowing ? 0.5 : 0.1, narrowing ? 0.3 : 0.5), base + 1e-3);
    }
}

// The four averages of the friction slope agree in uniform flow and are
// ordered as the means are where the flow varies: harmonic <= mean
// conveyance (the square of the harmonic mean of sqrt Sf) <= geometric <=
// arithmetic. The upstream level follows the friction loss.
TEST(RiverReach, FrictionAverages)
{
    const auto levels = [&](double tailwater) {
        std::vector<double> out;
        for (FrictionAverage f : {FrictionAverage::Harmonic, FrictionAverage::Conveyance, FrictionAverage::Geometric,
                                  FrictionAverage::Arithmetic}) {
            ReachInput in;
            in.g = G;
            in.friction = f;
            in.sections = {rectangle(0, 0.5, 10, 0.03), rectangle(500, 0, 10, 0.03)};
            in.profiles.push_back({"Q", 20, {}, std::nullopt, std::nullopt});
            in.downstream = tailwater > 0 ? ReachBoundary::known(tailwater)
                                          : ReachBoundary::normal(0.001);
            out.push_back(RiverReach(in).solve(0).points[0].depth);
        }
        return out;
    };
    const std::vector<double> uniform = levels(0);
    for (double d : uniform) EXPECT_NEAR(d, uniform[0], 1e-7);
    const std::vector<double> varied = levels(1.2);  // an M2 drawdown: Sf grows downstream
    for (std::size_t k = 1; k < varied.size(); ++k) EXPECT_GT(varied[k], varied[k - 1]);
}


// Whatever the regime chosen at each section, the answer keeps its own
// equation: its level is finite and holds water, a subcritical level lies
// above the critical one and balances the energy of the section below it, a
// supercritical one lies below and balances the section above, each to
// 1e-6 m; a jump goes from the one to the other.
void expectLevelsKeepTheirEquations(const RiverReach& reach, const ReachProfile& p)
{
    for (std::size_t k = 0; k < reach.size(); ++k) {
        const ReachPoint& pt = p.points[k];
        ASSERT_TRUE(std::isfinite(pt.level) && std::isfinite(pt.energyLevel) && std::isfinite(pt.Fr)) << k;
        // depth 0 is the lowest level the flowing water reaches: above a limit's trigger over the channel's
        // bottom the section may start wide, with water from its first level on
        EXPECT_GE(pt.level, pt.bed) << k;
        EXPECT_GT(pt.area, 0) << k;
        switch (pt.flow) {
        case FlowKind::Subcritical: EXPECT_GT(pt.level, pt.criticalLevel - 1e-9) << k; break;
        case FlowKind::Supercritical: EXPECT_LT(pt.level, pt.criticalLevel + 1e-9) << k; break;
        case FlowKind::Critical: EXPECT_EQ(pt.level, pt.criticalLevel) << k; break;
        }
        if (pt.flow == FlowKind::Subcritical && k + 1 < reach.size() && p.points[k + 1].flow != FlowKind::Supercritical) {
            EXPECT_NEAR(pt.energyLevel, p.points[k + 1].energyLevel + pt.frictionLoss + pt.eddyLoss, 1e-6) << k;
        }
        if (pt.flow == FlowKind::Supercritical && k > 0) {
            const ReachPoint& up = p.points[k - 1];
            EXPECT_NEAR(up.energyLevel, pt.energyLevel + up.frictionLoss + up.eddyLoss, 1e-6) << k;
        }
    }
    for (const ReachJump& j : p.jumps) {
        EXPECT_NE(p.points[j.upstream].flow, FlowKind::Subcritical);
        EXPECT_NE(p.points[j.downstream].flow, FlowKind::Supercritical);
    }
}

// Natural reaches drawn at random (a seeded generator): a channel of
// jittered ground with floodplains, n varying segment by segment, a bed
// that falls unevenly with drops and short rises, and a tailwater above or
// below critical. Whatever the regime chosen at each section, the answer
// keeps its own equation: a subcritical level lies above the critical one
// and balances the energy of the section below it, a supercritical one
// lies below and balances the section above, each to 1e-6 m.
TEST(RiverReach, RandomNaturalReachesKeepTheirEquations)
{
    std::mt19937 random(20240611);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        ReachInput in;
        in.g = G;
        in.regime = ReachRegime::Mixed;
        in.friction = static_cast<FrictionAverage>(trial % 4);
        double bed = 100, x = 0, lastBed = 0;
        for (int k = 0; k < 30; ++k) {
            lastBed = bed;
            ReachSectionInput s;
            s.name = "XS";
            s.name += std::to_string(k);
            s.x = x;
            const double width = uniform(10, 40), depth = uniform(1.5, 4);
            std::vector<SurveyPoint>& pts = s.geometry.points;
            pts.push_back({0, bed + depth + uniform(1, 3), uniform(0.04, 0.1)});
            for (double st = 10; st < 60; st += uniform(4, 12)) pts.push_back({st, bed + depth + uniform(-0.3, 0.5), uniform(0.04, 0.1)});
            const double left = 60, right = 60 + width;
            pts.push_back({left, bed + depth, uniform(0.025, 0.04)});
            for (double st = left + 2; st < right - 2; st += uniform(1, 4)) pts.push_back({st, bed + uniform(0, 0.6), uniform(0.025, 0.04)});
            pts.push_back({right, bed + depth + uniform(-0.2, 0.2), uniform(0.04, 0.1)});
            for (double st = right + 10; st < right + 60; st += uniform(4, 12)) pts.push_back({st, bed + depth + uniform(-0.3, 0.6), uniform(0.04, 0.1)});
            pts.push_back({right + 60, bed + depth + uniform(1, 3), 0.05});
            s.geometry.banks = BankStations{left, right};
            if (k % 7 == 3) s.geometry.ineffective.right = ReachLimit{right + 30, bed + depth + 0.8};
            const double dx = uniform(50, 300);
            s.lengths = std::array<double, 3>{dx * uniform(0.6, 1.4), dx, dx * uniform(0.6, 1.4)};
            in.sections.push_back(s);
            x += dx;
            // mostly a mild fall, now and then a drop or a steep stretch or a rise
            const double kind = uniform(0, 1);
            bed -= kind < 0.1 ? uniform(1, 3) : kind < 0.25 ? dx * 0.02 : kind < 0.3 ? -0.3 : dx * 0.0008;
        }
        const double Q = uniform(20, 400);
        in.profiles.push_back({"Q", Q, {{15, Q * 1.2}}, std::nullopt, std::nullopt});
        in.upstream = ReachBoundary::critical();
        in.downstream = ReachBoundary::known(lastBed + uniform(0.3, 5));
        const RiverReach reach(in);
        const ReachProfile p = reach.solve(0);
        ASSERT_TRUE(p.ok());
        expectLevelsKeepTheirEquations(reach, p);
    }
}

// Progress comes in order up to the whole, and the results are those of the
// plain run; a "stop" ends the run at once with nothing, whichever regime.
TEST(RiverReach, ProgressIsToldAndStopHonoured)
{
    for (ReachRegime regime : {ReachRegime::Subcritical, ReachRegime::Supercritical, ReachRegime::Mixed}) {
        SCOPED_TRACE(std::string(reachRegimeKey(regime)));
        ReachInput in = bumpReach(0.18, regime);
        in.profiles.push_back({"second", 0.2, {}, std::nullopt, std::nullopt});
        in.upstream = ReachBoundary::known(0.02);
        in.downstream = ReachBoundary::known(0.33);
        const RiverReach reach(in);
        const std::size_t steps = 2 * 250 * (regime == ReachRegime::Mixed ? 2 : 1);

        std::vector<std::size_t> told;
        const auto all = reach.solveAll([&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, steps);
            told.push_back(done);
            return true;
        });
        ASSERT_TRUE(all);
        const std::vector<ReachProfile> plain = reach.solveAll();
        ASSERT_EQ(all->size(), plain.size());
        for (std::size_t k = 0; k < plain.size(); ++k) {
            ASSERT_EQ((*all)[k].points.size(), plain[k].points.size());
            for (std::size_t j = 0; j < plain[k].points.size(); ++j)
                EXPECT_EQ((*all)[k].points[j].level, plain[k].points[j].level);
        }
        ASSERT_FALSE(told.empty());
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
        EXPECT_EQ(told.front(), 0u);
        EXPECT_EQ(told.back(), steps);
        EXPECT_GT(told.size(), steps / 2);  // told along the way, not only per profile

        for (std::size_t stopAt : {std::size_t{1}, std::size_t{7}, steps / 2 + 3}) {
            std::size_t calls = 0;
            const auto stopped = reach.solveAll([&](std::size_t, std::size_t) { return ++calls < stopAt; });
            EXPECT_FALSE(stopped) << stopAt;
            EXPECT_EQ(calls, stopAt);  // not asked again once told to stop
        }
    }
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// An ineffective area or a levee whose station lies over the channel's
// bottom leaves little or nothing flowing below its trigger level; with the
// water above the trigger the whole section flows, so the profile is the
// one of the reach without it, to the last digit the solver keeps.
TEST(RiverReach, LimitOverTheChannelBottomToppedFlowsWhole)
{
    const auto reach = [](const ReachLimits& ineffective, const ReachLimits& levees) {
        ReachInput in;
        in.g = G;
        for (int k = 0; k < 3; ++k) {
            ReachSectionInput s;
            s.name = std::string(1, char('A' + k));
            s.x = 200.0 * k;
            const double z = 100.2 - 0.1 * k;
            s.geometry.points = {{0, z + 6, 0.035}, {20, z + 0.2, 0.035}, {25, z, 0.035}, {30, z + 0.2, 0.035},
                                 {50, z + 6, 0.035}};
            if (k == 1) {
                s.geometry.ineffective = ineffective;
                s.geometry.levees = levees;
            }
            in.sections.push_back(s);
        }
        in.profiles.push_back({"P", 50, {}, std::nullopt, std::nullopt});
        in.downstream = ReachBoundary::known(104);
        return RiverReach(in).solve(0);
    };
    const ReachProfile plain = reach({}, {});
    ASSERT_TRUE(plain.ok());
    struct Case {
        const char* what;
        ReachLimits ineffective, levees;
    };
    const Case cases[] = {
        {"ineffective over the bottom", {ReachLimit{26, 101}, std::nullopt}, {}},
        // below its trigger only a wedge of the bank above the trigger is left: nothing flows there
        {"ineffective leaving only the bank", {std::nullopt, ReachLimit{3, 103.5}}, {}},
        {"levee over the bottom", {}, {std::nullopt, ReachLimit{24, 102}}},
        {"both sides", {ReachLimit{24, 101.5}, std::nullopt}, {std::nullopt, ReachLimit{27, 103}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReachProfile p = reach(c.ineffective, c.levees);
        ASSERT_TRUE(p.ok()) << errorKey(p.error);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p.points[k].level, plain.points[k].level, 1e-7) << k;
    }
}


// Reaches whose sections are held in by an ineffective area or a levee over
// the channel's bottom, drawn at random (seeded) for each regime: below its
// trigger nothing flows, above it the whole width, so the section's first
// flowing level lies above its lowest point, and a mild reach or a steep one
// reaches it from either branch. Every reach must compute, its levels finite
// and holding water, and each level keep its own equation.
ReachInput limitedReach(std::mt19937& random, ReachRegime regime)
{
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
    ReachInput in;
    in.g = G;
    in.regime = regime;
    const bool steep = regime == ReachRegime::Supercritical || uniform(0, 1) < 0.5;
    const double slope = steep ? uniform(0.005, 0.05) : uniform(0.0002, 0.002);
    double bed = 100, x = 0;
    const int count = 6;
    for (int k = 0; k < count; ++k) {
        ReachSectionInput s;
        s.name = "XS" + std::to_string(k);
        s.x = x;
        const double width = uniform(4, 20), depth = uniform(1, 3), bank = uniform(5, 20);
        const double n = uniform(0.02, 0.06);
        std::vector<SurveyPoint>& pts = s.geometry.points;
        pts.push_back({0, bed + depth + uniform(1, 3), n});
        pts.push_back({bank, bed + depth, n});
        const double bottom = bank + width * uniform(0.2, 0.8);
        pts.push_back({bottom, bed, n});
        pts.push_back({bank + width, bed + depth + uniform(-0.3, 0.3), n});
        pts.push_back({2 * bank + width, bed + depth + uniform(1, 3), n});
        if (uniform(0, 1) < 0.5) s.geometry.banks = BankStations{bank, bank + width};
        // a limit over the channel's bottom on one side or both, an ineffective area or a levee
        const auto limit = [&] { return ReachLimit{bottom + uniform(-0.4, 0.4) * width, bed + uniform(0.05, 1.5) * depth}; };
        const double which = uniform(0, 1);
        ReachLimits& left = uniform(0, 1) < 0.5 ? s.geometry.ineffective : s.geometry.levees;
        ReachLimits& right = uniform(0, 1) < 0.5 ? s.geometry.ineffective : s.geometry.levees;
        if (k % 2 == 1 || which < 0.3) {
            if (which < 0.6) left.left = limit();
            if (which > 0.4 || !left.left) right.right = limit();
            // limits that cross each other leave no channel: keep them apart
            if (left.left && right.right && !(left.left->station + 0.5 < right.right->station)) right.right.reset();
        }
        const double dx = uniform(50, 200);
        in.sections.push_back(s);
        x += dx;
        bed -= dx * slope * uniform(0.5, 1.5);
    }
    const double Q = uniform(2, 80);
    in.profiles.push_back({"Q", Q, {}, std::nullopt, std::nullopt});
    const double upstream = uniform(0, 1), downstream = uniform(0, 1);
    in.upstream = upstream < 0.5 ? ReachBoundary::critical() : ReachBoundary::normal(uniform(0.005, 0.05));
    in.downstream = downstream < 0.4 ? ReachBoundary::known(bed + uniform(0.2, 4))
                    : downstream < 0.7 ? ReachBoundary::normal(uniform(0.0002, 0.05))
                                       : ReachBoundary::critical();
    return in;
}

// Two steep reaches where a levee or an ineffective area over the channel's
// bottom broke the supercritical branch. In the first, the levee leaves a
// film of ground below its crest: the critical level stood at the crest with
// the film's velocity head (tens of kilometres of energy), and the next
// section balanced that. In the second, nothing flows below the trigger and
// the whole section starts at it already 2 m deep: the supercritical search
// went down to a level with no area and failed.
TEST(RiverReach, SteepReachesOverALimitOnTheBottom)
{
    struct Case {
        const char* what;
        ReachRegime regime;
        double Q;
        ReachBoundary upstream, downstream;
        std::array<std::vector<SurveyPoint>, 3> points;
        std::array<double, 3> x, n;
        ReachLimits ineffective, levees;  // of the middle section
    };
    const Case cases[] = {
        {"a film below the levee's crest",
         ReachRegime::Supercritical,
         29.16,
         ReachBoundary::normal(0.0482),
         ReachBoundary::critical(),
         {{{{0, 105.29}, {16.47, 102.49}, {21.67, 100}, {29.95, 102.68}, {46.41, 104.24}},
           {{0, 102.70}, {14.59, 99.87}, {28.78, 97.62}, {33.59, 100.05}, {48.18, 101.35}},
           {{0, 102.8}, {12.06, 99.88}, {19.76, 97.19}, {27.02, 99.89}, {39.09, 102.32}}}},
         {0, 160, 220},
         {0.059, 0.051, 0.02},
         {},
         {ReachLimit{32.86, 99.854}, std::nullopt}},
        {"nothing below the trigger",
         ReachRegime::Mixed,
         25.06,
         ReachBoundary::critical(),
         ReachBoundary::normal(0.031),
         {{{{0, 103.84}, {12.64, 102.12}, {17.21, 100}, {31.77, 102.19}, {44.41, 103.57}},
           {{0, 99.74}, {12.54, 98.70}, {17.36, 96.57}, {18.85, 98.81}, {31.39, 100.77}},
           {{0, 94.33}, {15.19, 92.52}, {25.86, 91.52}, {28.67, 92.62}, {43.86, 94.50}}}},
         {0, 107, 261},
         {0.021, 0.0237, 0.057},
         {ReachLimit{19.75, 98.75}, std::nullopt},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReachInput in;
        in.g = G;
        in.regime = c.regime;
        for (std::size_t k = 0; k < 3; ++k) {
            ReachSectionInput s;
            s.name = std::string(1, char('A' + k));
            s.x = c.x[k];
            s.geometry.points = c.points[k];
            for (SurveyPoint& pt : s.geometry.points) pt.n = c.n[k];
            if (k == 1) {
                s.geometry.ineffective = c.ineffective;
                s.geometry.levees = c.levees;
            }
            in.sections.push_back(s);
        }
        in.profiles.push_back({"P", c.Q, {}, std::nullopt, std::nullopt});
        in.upstream = c.upstream;
        in.downstream = c.downstream;
        const RiverReach reach(in);
        const ReachProfile p = reach.solve(0);
        ASSERT_TRUE(p.ok()) << errorKey(p.error) << " at " << p.errorSection;
        expectLevelsKeepTheirEquations(reach, p);
        // the flow down a steep channel of this size carries a few metres of velocity head at most
        for (const ReachPoint& pt : p.points) EXPECT_LT(pt.energyLevel - pt.level, 10) << pt.x;
    }
}

TEST(RiverReach, RandomReachesWithLimitsOverTheBottomCompute)
{
    for (ReachRegime regime : {ReachRegime::Subcritical, ReachRegime::Supercritical, ReachRegime::Mixed}) {
        SCOPED_TRACE(std::string(reachRegimeKey(regime)));
        std::mt19937 random(20261215);
        for (int trial = 0; trial < 300; ++trial) {
            SCOPED_TRACE(trial);
            const ReachInput in = limitedReach(random, regime);
            if (checkReach(in)) continue;
            const RiverReach reach(in);
            const ReachProfile p = reach.solve(0);
            ASSERT_TRUE(p.ok()) << errorKey(p.error) << " at " << p.errorSection;
            expectLevelsKeepTheirEquations(reach, p);
        }
    }
}

}  // namespace
}  // namespace velmora
