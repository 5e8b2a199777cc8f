// Water-surface profiles: the twelve kinds, agreement with an independent
// integration, the jump against the closed form, controls that cannot hold
// and profiles that end at the critical depth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <gtest/gtest.h>

#include "tests/support/channel.h"
#include "analysis/sections/classic_section.h"
#include "analysis/profiles/profile.h"
#include "analysis/profiles/profile_case.h"
#include "engine/solver.h"
#include "analysis/sections/specific_energy.h"
#include "analysis/sections/surveyed_section.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

using testing::Channel;
using testing::recordOf;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Channels the tests share.
const Channel MILD_TRAPEZOID{2, 10, 0.014, 2, 0.001, 1.5};  // hk 1.0620, h0 1.3180
const Channel MILD_RECTANGLE{1, 10, 0.014, 3, 0.001};       // hk 1.0598, h0 1.7129
const Channel STEEP_RECTANGLE{1, 10, 0.014, 3, 0.02};       // hk 1.0598, h0 0.5867
const Channel FLAT_RECTANGLE{1, 10, 0.014, 3, 0};
const Channel ADVERSE_RECTANGLE{1, 10, 0.014, 3, -0.001};

CalcState solved(const Channel& c, double alpha = 0)
{
    CalcState s = recordOf(c);
    if (alpha > 0) s.alpha = alpha;
    EXPECT_EQ(mmx(s), ErrorKind::None);
    return s;
}

// A channel on exactly its critical slope.
Channel onCriticalSlope(Channel c)
{
    c.i = solved(c).ik;
    return c;
}

Channel criticalRectangle()
{
    return onCriticalSlope(MILD_RECTANGLE);
}

ProfileInput inputFor(const CalcState& s, double length, std::optional<double> downstream,
                      std::optional<double> upstream)
{
    ProfileInput in;
    in.Q = s.Q, in.i = s.i, in.g = s.g, in.alpha = s.alpha;
    in.hk = s.hk, in.ik = s.ik;
    in.h0 = s.i > 0 ? s.h0 : NaN;
    in.length = length;
    in.downstreamDepth = downstream;
    in.upstreamDepth = upstream;
    return in;
}

// Every station of the profile, from a 1 m grid.
std::vector<ProfilePoint> stations(const WaterProfile& p, double step = 1)
{
    std::vector<ProfilePoint> out;
    const StationGrid grid(p.length, step);
    ProfileWalker walker(p);
    for (std::uint64_t k = 0; k < grid.count(); ++k) out.push_back(walker.at(grid.x(k)));
    return out;
}

// ---------------------------------------------------------------- the twelve kinds

struct KindCase {
    const char* name;
    Channel channel;
    double length;
    std::optional<double> downstream, upstream;
    ProfileClass kind;
    std::optional<BranchEnd> end;  // none: either (on the critical slope the two depths coincide)
};

std::vector<KindCase> kindCases()
{
    const Channel critical = criticalRectangle();
    return {
        {"M1", MILD_TRAPEZOID, 3000, 2.0, {}, ProfileClass::M1, BranchEnd::Reach},
        {"M2", MILD_TRAPEZOID, 3000, 1.2, {}, ProfileClass::M2, BranchEnd::Reach},
        {"M3", MILD_TRAPEZOID, 3000, {}, 0.3, ProfileClass::M3, BranchEnd::Critical},
        {"S1", STEEP_RECTANGLE, 500, 2.0, {}, ProfileClass::S1, BranchEnd::Critical},
        {"S2", STEEP_RECTANGLE, 500, {}, 0.9, ProfileClass::S2, BranchEnd::Reach},
        {"S3", STEEP_RECTANGLE, 500, {}, 0.3, ProfileClass::S3, BranchEnd::Reach},
        {"C1", critical, 500, 1.5, {}, ProfileClass::C1, {}},
        {"C3", critical, 500, {}, 0.5, ProfileClass::C3, {}},
        {"H2", FLAT_RECTANGLE, 1000, 1.5, {}, ProfileClass::H2, BranchEnd::Reach},
        {"H3", FLAT_RECTANGLE, 1000, {}, 0.4, ProfileClass::H3, BranchEnd::Critical},
        {"A2", ADVERSE_RECTANGLE, 1000, 1.5, {}, ProfileClass::A2, BranchEnd::Reach},
        {"A3", ADVERSE_RECTANGLE, 1000, {}, 0.4, ProfileClass::A3, BranchEnd::Critical},
    };
}

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class Kinds : public ::testing::TestWithParam<KindCase> {};

// Each kind from its control: one branch of that class, rising along the
// flow in zones 1 and 3 and falling in zone 2, finite wherever it is wet and
// ending as the theory says.
TEST_P(Kinds, ComputedFromItsControl)
{
    const KindCase& c = GetParam();
    const CalcState s = solved(c.channel);
    const ClassicSection section(s);
    const WaterProfile p = computeProfile(section, inputFor(s, c.length, c.downstream, c.upstream));
    ASSERT_TRUE(p.ok()) << p.errorMessage(Language::English);
    ASSERT_EQ(p.branches.size(), 1u);
    const ProfileBranch& b = p.branches[0];
    EXPECT_EQ(profileClassName(b.kind), profileClassName(c.kind));
    if (c.end) {
        EXPECT_EQ(branchEndKey(b.end), branchEndKey(*c.end));
    }
    EXPECT_EQ(b.fromDownstream, c.downstream.has_value());
    EXPECT_FALSE(p.jump.has_value());

    const std::string_view name = profileClassName(c.kind);
    const bool rises = name[1] != '2';
    const std::vector<ProfilePoint> pts = stations(p);
    std::optional<ProfilePoint> last;
    std::size_t wet = 0;
    for (const ProfilePoint& pt : pts) {
        if (!pt.wet) {
            EXPECT_TRUE(std::isnan(pt.h)) << pt.x;
            // dry only beyond the critical end, on the side away from the control
            EXPECT_TRUE(c.downstream ? pt.x < b.from : pt.x > b.to) << pt.x;
            continue;
        }
        ++wet;
        for (double v : {pt.h, pt.level, pt.V, pt.Fr, pt.E, pt.Sf}) EXPECT_TRUE(std::isfinite(v)) << pt.x;
        EXPECT_EQ(profileClassName(pt.kind), name);
        if (last) {
            // settled on the normal depth it may be level
            EXPECT_TRUE(rises ? pt.h >= last->h : pt.h <= last->h) << name << " at x = " << pt.x;
        }
        last = pt;
    }
    EXPECT_GT(wet, 10u);
    if (b.end == BranchEnd::Critical) {
        // it ends on the critical depth, Froude number 1, and says so
        const ProfilePoint end = p.pointAt(c.downstream ? b.from : b.to);
        EXPECT_NEAR(end.Fr, 1, 1e-7);
        EXPECT_NEAR(end.h, s.hk, 1e-6);
        ASSERT_EQ(p.notes.size(), 1u);
        EXPECT_EQ(p.notes[0].kind, c.downstream ? ErrorKind::ProfileCriticalGoingUpstream
                                                : ErrorKind::ProfileCriticalGoingDownstream);
    } else {
        EXPECT_TRUE(p.notes.empty());
        EXPECT_EQ(b.from, 0);
        EXPECT_EQ(b.to, c.length);
    }
}

INSTANTIATE_TEST_SUITE_P(Profile, Kinds, ::testing::ValuesIn(kindCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- independent integration

// A rectangle or trapezoid written out here, Manning's conveyance A R^(2/3)/n,
// and the distance between two depths as the integral of dx/dh.
struct OwnChannel {
    double Q, n, b, m, i, alpha, g = 9.8;

    double A(double h) const { return (b + m * h) * h; }
    double P(double h) const { return b + 2 * h * std::sqrt(1 + m * m); }
    double B(double h) const { return b + 2 * m * h; }
    double Sf(double h) const
    {
        const double K = A(h) * std::pow(A(h) / P(h), 2.0 / 3.0) / n;
        return Q * Q / (K * K);
    }
    double Fr2(double h) const { return alpha * Q * Q * B(h) / (g * std::pow(A(h), 3)); }
    double dxdh(double h) const { return (1 - Fr2(h)) / (i - Sf(h)); }
    double dhdx(double h) const { return (i - Sf(h)) / (1 - Fr2(h)); }
    double distance(double from, double to) const
    {
        return boost::math::quadrature::gauss_kronrod<double, 61>::integrate([this](double h) { return dxdh(h); },
                                                                            from, to, 3, 1e-10);
    }
    double criticalDepth() const
    {
        // alpha Q^2 B = g A^3 by bisection
        double lo = 1e-6, hi = 100;
        for (int k = 0; k < 200; ++k) ((Fr2((lo + hi) / 2) > 1) ? lo : hi) = (lo + hi) / 2;
        return (lo + hi) / 2;
    }
};

OwnChannel ownOf(const CalcState& s)
{
    const bool trapezoid = sectionKindOf(s) == SectionKind::Trapezoid;
    return {s.Q, s.n, s.F, trapezoid ? s.m : 0, s.i, s.alpha};
}

struct AgreementCase {
    const char* name;
    Channel channel;
    double length;
    std::optional<double> downstream, upstream;
};

void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }

class Agreement : public ::testing::TestWithParam<AgreementCase> {};

// At 3000 stations the depth agrees with the quadrature of dx/dh from the
// control to 1e-7 m (the distance the quadrature gives for the printed depth,
// turned into a depth by the local slope of the surface).
TEST_P(Agreement, WithQuadratureOfDxDh)
{
    const AgreementCase& c = GetParam();
    const CalcState s = solved(c.channel);
    const ClassicSection section(s);
    const WaterProfile p = computeProfile(section, inputFor(s, c.length, c.downstream, c.upstream));
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.branches.size(), 1u);
    const OwnChannel own = ownOf(s);
    const bool fromDownstream = c.downstream.has_value();
    const double x0 = fromDownstream ? c.length : 0;
    const double h0 = p.pointAt(x0).h;  // the control, or the critical depth at an overfall
    std::vector<ProfilePoint> pts = stations(p, c.length / 3000);
    if (fromDownstream) std::reverse(pts.begin(), pts.end());
    // the integral from the control, piece by piece outwards
    double x = x0, h = h0, worst = 0;
    std::size_t compared = 0;
    for (const ProfilePoint& pt : pts) {
        // settled on the normal depth, i - Sf is rounding noise and the quadrature says nothing
        if (!pt.wet || (s.i > 0 && std::fabs(pt.h - s.h0) < 1e-6 * s.h0)) continue;
        x += own.distance(h, pt.h);
        h = pt.h;
        worst = std::max(worst, std::fabs((x - pt.x) * own.dhdx(pt.h)));
        ++compared;
    }
    EXPECT_GT(compared, 100u);
    EXPECT_LT(worst, 1e-7) << c.name;
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.2e", worst);
    RecordProperty("worst_depth_error_m", figure);

    const ProfileBranch& b = p.branches[0];
    if (b.end == BranchEnd::Critical) {
        // where it reaches the critical depth
        const double hk = own.criticalDepth();
        const double xc = x0 + own.distance(h0, hk);
        EXPECT_NEAR(fromDownstream ? b.from : b.to, xc, 1e-6) << c.name;
    }
}

const AgreementCase agreementCases[] = {
    {"MildM1", MILD_TRAPEZOID, 3000, 2.0, {}},
    {"MildM2FromOverfall", MILD_TRAPEZOID, 3000, 0.5, {}},
    {"MildM3ToCritical", MILD_TRAPEZOID, 1000, {}, 0.3},
    {"SteepS1ToCritical", STEEP_RECTANGLE, 500, 2.0, {}},
    {"SteepS3", STEEP_RECTANGLE, 300, {}, 0.3},
};

INSTANTIATE_TEST_SUITE_P(Profile, Agreement, ::testing::ValuesIn(agreementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the jump

// Below a gate on a mild rectangle, against a weir: the sequent depths obey
// y2/y1 = (sqrt(1 + 8 F1^2) - 1)/2 with F1^2 = Q^2/(g b^2 y1^3) (the momentum
// function has coefficient 1, whatever the kinetic-energy coefficient), the
// head loss is the drop in specific energy with the channel's coefficient, and
// the surface on either side of the jump is the profile's own.
TEST(Jump, RectangularSequentDepthsBelowAGate)
{
    for (double alpha : {1.0, 1.05, 1.1}) {
        const CalcState s = solved(MILD_RECTANGLE, alpha);
        const ClassicSection section(s);
        const WaterProfile p = computeProfile(section, inputFor(s, 500, 2.0, 0.25));
        ASSERT_TRUE(p.ok());
        ASSERT_TRUE(p.jump.has_value());
        const HydraulicJump& j = *p.jump;
        EXPECT_EQ(j.place, JumpPlace::InReach);
        ASSERT_GT(j.x, 0);
        ASSERT_LT(j.x, 500);

        const double b = s.F, F1sq = s.Q * s.Q / (s.g * b * b * std::pow(j.y1, 3));
        EXPECT_NEAR(j.y2 / j.y1, (std::sqrt(1 + 8 * F1sq) - 1) / 2, 1e-9) << alpha;
        const auto E = [&](double y) { return y + alpha * std::pow(s.Q / (b * y), 2) / (2 * s.g); };
        EXPECT_NEAR(j.headLoss, E(j.y1) - E(j.y2), 1e-12);
        if (alpha == 1.0) {
            EXPECT_NEAR(j.headLoss, std::pow(j.y2 - j.y1, 3) / (4 * j.y1 * j.y2), 1e-10);
        }
        EXPECT_DOUBLE_EQ(j.length, 6.1 * j.y2);
        EXPECT_NEAR(j.froude1, std::sqrt(alpha * F1sq), 1e-12);

        ASSERT_EQ(p.branches.size(), 2u);
        EXPECT_EQ(p.branches[0].kind, ProfileClass::M3);
        EXPECT_EQ(p.branches[1].kind, ProfileClass::M1);
        EXPECT_EQ(p.branches[0].end, BranchEnd::Jump);
        EXPECT_EQ(p.branches[0].to, j.x);
        EXPECT_EQ(p.branches[1].from, j.x);
        EXPECT_NEAR(p.pointAt(j.x - 1e-9).h, j.y1, 1e-8);
        EXPECT_EQ(p.pointAt(j.x).h, j.y2);
        EXPECT_DOUBLE_EQ(p.branches[0].toDepth, j.y1);
        EXPECT_TRUE(p.notes.empty());
    }
}

// A jump the tailwater cannot hold is swept out; one it covers is drowned.
TEST(Jump, SweptOutOrDrowned)
{
    const CalcState s = solved(MILD_RECTANGLE);
    const ClassicSection section(s);

    // a low weir close below the gate: the supercritical flow fills the reach
    const WaterProfile swept = computeProfile(section, inputFor(s, 20, 1.1, 0.3));
    ASSERT_TRUE(swept.ok());
    ASSERT_TRUE(swept.jump.has_value());
    EXPECT_EQ(swept.jump->place, JumpPlace::SweptOut);
    EXPECT_TRUE(std::isnan(swept.jump->x));
    EXPECT_GT(swept.jump->y2, 1.1);
    ASSERT_EQ(swept.branches.size(), 1u);
    EXPECT_EQ(swept.branches[0].kind, ProfileClass::M3);
    EXPECT_EQ(swept.branches[0].to, 20);
    ASSERT_EQ(swept.notes.size(), 1u);
    EXPECT_EQ(swept.notes[0].kind, ErrorKind::ProfileJumpSweptOut);

    // deep water behind a high weir reaches the gate
    const WaterProfile drowned = computeProfile(section, inputFor(s, 200, 4.0, 0.5));
    ASSERT_TRUE(drowned.ok());
    ASSERT_TRUE(drowned.jump.has_value());
    EXPECT_EQ(drowned.jump->place, JumpPlace::Drowned);
    EXPECT_EQ(drowned.jump->y1, 0.5);
    EXPECT_LT(drowned.jump->y2, drowned.pointAt(0).h);
    ASSERT_EQ(drowned.branches.size(), 1u);
    EXPECT_EQ(drowned.branches[0].kind, ProfileClass::M1);
    EXPECT_EQ(drowned.branches[0].from, 0);
    ASSERT_EQ(drowned.notes.size(), 1u);
    EXPECT_EQ(drowned.notes[0].kind, ErrorKind::ProfileJumpDrowned);
}

// ---------------------------------------------------------------- controls that cannot hold

struct Unheld {
    const char* name;
    Channel channel;
    std::optional<double> downstream, upstream;
    ErrorKind error;                 // None: computed anyway
    ErrorKind note;                  // what happens instead
    std::optional<ProfileClass> kind;  // the branch computed instead
};

const Unheld unheld[] = {
    {"LowTailwaterOnMildSlope", MILD_TRAPEZOID, 0.5, {}, ErrorKind::None, ErrorKind::ProfileDownstreamFreeOverfall,
     ProfileClass::M2},
    {"LowTailwaterOnFlatBed", FLAT_RECTANGLE, 0.5, {}, ErrorKind::None, ErrorKind::ProfileDownstreamFreeOverfall,
     ProfileClass::H2},
    {"DeepGateOutflowOnSteepSlope", STEEP_RECTANGLE, {}, 2.0, ErrorKind::None,
     ErrorKind::ProfileUpstreamCriticalSteep, ProfileClass::S2},
    {"LowTailwaterOnSteepSlope", STEEP_RECTANGLE, 0.3, {}, ErrorKind::ProfileNoControlLeft,
     ErrorKind::ProfileDownstreamIgnoredSteep, {}},
    {"DeepUpstreamDepthOnMildSlope", MILD_TRAPEZOID, {}, 2.0, ErrorKind::ProfileNoControlLeft,
     ErrorKind::ProfileUpstreamIgnoredSubcritical, {}},
};

void PrintTo(const Unheld& c, std::ostream* os) { *os << c.name; }

class ControlsThatCannotHold : public ::testing::TestWithParam<Unheld> {};

TEST_P(ControlsThatCannotHold, SayWhatHappensInstead)
{
    const Unheld& c = GetParam();
    const CalcState s = solved(c.channel);
    const ClassicSection section(s);
    const WaterProfile p = computeProfile(section, inputFor(s, 300, c.downstream, c.upstream));
    EXPECT_EQ(p.error, c.error);
    ASSERT_FALSE(p.notes.empty());
    EXPECT_EQ(p.notes[0].kind, c.note);
    // the message names both depths, in either language
    const double given = c.downstream ? *c.downstream : *c.upstream;
    for (Language lang : {Language::English, Language::Chinese}) {
        const std::string text = noteText(p.notes[0], lang);
        EXPECT_NE(text.find(formatResult(given)), std::string::npos) << text;
        EXPECT_NE(text.find(formatResult(s.hk)), std::string::npos) << text;
    }
    if (!c.kind) {
        EXPECT_TRUE(p.branches.empty());
        EXPECT_NE(p.errorMessage(Language::English).find(formatResult(s.hk)), std::string::npos);
        return;
    }
    ASSERT_EQ(p.branches.size(), 1u);
    EXPECT_EQ(p.branches[0].kind, *c.kind);
    // computed from the critical depth at the control's end
    EXPECT_NEAR(p.pointAt(c.downstream ? 300 : 0).h, s.hk, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Profile, ControlsThatCannotHold, ::testing::ValuesIn(unheld),
                         [](const auto& info) { return std::string(info.param.name); });

// A pipe: a control at its crown is refused; a profile that fills it ends there.
TEST(ControlsThatCannotHold, ClosedConduit)
{
    const CalcState s = solved({6, 0.5, 0.013, 0.5, 0});
    const ClassicSection pipe(s);
    const WaterProfile full = computeProfile(pipe, inputFor(s, 300, 1.0, {}));
    EXPECT_EQ(full.error, ErrorKind::ProfileControlAboveSection);
    EXPECT_NE(full.errorMessage(Language::English).find("1.0000"), std::string::npos);

    // a flat pipe backed up from downstream rises upstream until it is full
    const WaterProfile filled = computeProfile(pipe, inputFor(s, 5000, 0.9, {}));
    ASSERT_TRUE(filled.ok());
    ASSERT_EQ(filled.branches.size(), 1u);
    EXPECT_EQ(filled.branches[0].end, BranchEnd::SectionFull);
    EXPECT_GT(filled.branches[0].from, 0);
    EXPECT_NEAR(filled.branches[0].fromDepth, 1.0, 1e-6);
    ASSERT_EQ(filled.notes.size(), 1u);
    EXPECT_EQ(filled.notes[0].kind, ErrorKind::ProfileSectionFull);
    EXPECT_FALSE(filled.pointAt(0).wet);
}

// ---------------------------------------------------------------- normal depth and stations

// A backwater curve comes within 1% of the normal depth where the quadrature says.
TEST(NearNormal, WhereTheBackwaterFadesOut)
{
    const CalcState s = solved(MILD_TRAPEZOID);
    const ClassicSection section(s);
    const WaterProfile p = computeProfile(section, inputFor(s, 10000, 2.0, {}));
    ASSERT_TRUE(p.ok());
    ASSERT_TRUE(p.branches[0].nearNormal.has_value());
    const OwnChannel own = ownOf(s);
    EXPECT_NEAR(*p.branches[0].nearNormal, 10000 + own.distance(2.0, 1.01 * s.h0), 1e-5);
    EXPECT_NEAR(p.pointAt(*p.branches[0].nearNormal).h, 1.01 * s.h0, 1e-9);
}

TEST(StationGrid, EveryStepAndTheEnd)
{
    const StationGrid km(10000, 1);
    EXPECT_EQ(km.count(), 10001u);
    EXPECT_EQ(km.x(0), 0);
    EXPECT_EQ(km.x(10000), 10000);

    const StationGrid tenths(1, 0.1);
    EXPECT_EQ(tenths.count(), 11u);
    EXPECT_EQ(tenths.x(3), 0.3);  // not 3 * 0.1
    EXPECT_EQ(tenths.x(10), 1);

    const StationGrid uneven(10, 3);
    ASSERT_EQ(uneven.count(), 5u);
    EXPECT_EQ(uneven.x(3), 9);
    EXPECT_EQ(uneven.x(4), 10);

    EXPECT_EQ(StationGrid(5, 10).count(), 2u);
    EXPECT_GT(StationGrid(1e7, 1).count(), MAX_PROFILE_STATIONS);
}

// Any section, through the generic depth searches: the same as the classic values.
TEST(ChannelDepths, GenericSearchesMatchTheCalculator)
{
    const CalcState s = solved(MILD_TRAPEZOID);
    const ChannelDepths d = channelDepths(ClassicSection(s), s.Q, s.i, s.g, s.alpha);
    EXPECT_NEAR(d.hk, s.hk, 1e-6);
    EXPECT_NEAR(d.h0, s.h0, 1e-6);
    EXPECT_NEAR(d.ik, s.ik, 1e-6);
}

// ---------------------------------------------------------------- the momentum function

// On a rectangle y2/y1 = (sqrt(1 + 8 F1^2) - 1)/2 below the least momentum
// (momentum coefficient 1, at the critical depth of alpha = 1); a depth at or
// above it, supercritical only by alpha = 1.05, is its own sequent depth.
TEST(SequentDepth, ByTheMomentumFunctionFromItsLeastValue)
{
    const CalcState s = solved(MILD_RECTANGLE);
    const ClassicSection section(s);
    const Momentum M{&section, s.Q, s.g};
    const double b = s.F, leastMomentum = std::cbrt(s.Q * s.Q / (s.g * b * b));
    ASSERT_LT(leastMomentum, s.hk);
    for (double y1 : {0.05, 0.3, 0.9, 0.999 * leastMomentum}) {
        const double F1sq = s.Q * s.Q / (s.g * b * b * std::pow(y1, 3));
        EXPECT_NEAR(sequentDepth(M, y1) / y1, (std::sqrt(1 + 8 * F1sq) - 1) / 2, 1e-9) << y1;
    }
    for (double y1 : {1.001 * leastMomentum, 1.05, s.hk, 2.0}) EXPECT_EQ(sequentDepth(M, y1), y1) << y1;
    // a pipe too small for the sequent depth has none
    const CalcState pipe = solved({6, 0.5, 0.013, 0.5, 0.001});
    const ClassicSection circle(pipe);
    EXPECT_TRUE(std::isnan(sequentDepth({&circle, pipe.Q, pipe.g, circle.maxDepth() * (1 - 1e-9)}, 0.02)));
}

// A gate depth between the least momentum and hk, backed by a weir: the
// drowned-jump check computes its sequent depth (it used to abort the run
// from inside Boost's root finder).
TEST(Jump, GateDepthAboveTheLeastMomentumIsDrowned)
{
    const CalcState s = solved(MILD_RECTANGLE);
    const ClassicSection section(s);
    const WaterProfile p = computeProfile(section, inputFor(s, 500, 2.0, 1.05));
    ASSERT_TRUE(p.ok()) << p.errorMessage(Language::English);
    ASSERT_TRUE(p.jump.has_value());
    EXPECT_EQ(p.jump->place, JumpPlace::Drowned);
    EXPECT_EQ(p.jump->y1, 1.05);
    EXPECT_EQ(p.jump->y2, 1.05);
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_EQ(p.notes[0].kind, ErrorKind::ProfileJumpDrowned);
    ASSERT_EQ(p.branches.size(), 1u);
    EXPECT_EQ(p.branches[0].kind, ProfileClass::M1);
}

// ---------------------------------------------------------------- a section with two critical depths

// A main channel 20 m wide and 3 m deep between floodplains 200 m wide, its
// parts deriving alpha: for 220 and 250 m3/s the specific energy has two
// minima, the lower of least energy at 220, the upper at 250.
SurveyedSection floodplains()
{
    const std::vector<SurveyPoint> points{{-210, 104, 0.08}, {-210, 103, 0.08}, {-10, 103, 0.03}, {-10, 100, 0.03},
                                          {10, 100, 0.03},   {10, 103, 0.08},   {210, 103, 0.08}, {210, 104, 0.08}};
    return SurveyedSection(points, BankStations{-10, 10}, true);
}

struct DividedCase {
    const char* name;
    double Q;
    std::optional<double> downstream, upstream;
    ErrorKind note;  // None: the control is used
    ErrorKind error;
};

// A control between the two critical depths whose flow is of the other
// regime cannot hold; one of the regime it controls is computed.
const DividedCase dividedCases[] = {
    {"SubcriticalUpstreamDepth", 250, {}, 2.6, ErrorKind::ProfileUpstreamBetweenCriticalDepths,
     ErrorKind::ProfileNoControlLeft},
    {"SubcriticalUpstreamDepthNearTheEnergyMaximum", 250, {}, 3.0, ErrorKind::ProfileUpstreamBetweenCriticalDepths,
     ErrorKind::ProfileNoControlLeft},
    {"SubcriticalUpstreamDepthWithATailwater", 250, 4.0, 3.0, ErrorKind::ProfileUpstreamBetweenCriticalDepths,
     ErrorKind::None},
    {"SupercriticalUpstreamDepth", 250, {}, 3.2, ErrorKind::None, ErrorKind::None},
    {"SupercriticalDownstreamDepth", 220, 3.2, {}, ErrorKind::ProfileDownstreamBetweenCriticalDepths,
     ErrorKind::ProfileNoControlLeft},
    {"SubcriticalDownstreamDepth", 220, 2.6, {}, ErrorKind::None, ErrorKind::None},
};

class TwoCriticalDepths : public ::testing::TestWithParam<DividedCase> {};

TEST_P(TwoCriticalDepths, ControlsOfTheWrongRegimeAreRefused)
{
    const DividedCase& c = GetParam();
    const SurveyedSection section = floodplains();
    const std::vector<EnergyMinimum> minima = energyMinima(section, c.Q, 9.8, 1);
    ASSERT_EQ(minima.size(), 2u);
    const SectionProfileInput in = profileInput(section, c.Q, 0.0004, 9.8, 1, {5000, c.downstream, c.upstream});
    ASSERT_EQ(in.error, ErrorKind::None);
    const WaterProfile p = computeProfile(section, in.input);
    EXPECT_EQ(p.error, c.error) << p.errorMessage(Language::English);
    if (c.note != ErrorKind::None) {
        ASSERT_FALSE(p.notes.empty());
        EXPECT_EQ(p.notes[0].kind, c.note);
        // the control and both critical depths, in order
        const double given = c.note == ErrorKind::ProfileUpstreamBetweenCriticalDepths ? *c.upstream : *c.downstream;
        EXPECT_EQ(p.notes[0].values, (std::vector<double>{given, minima[0].depth, minima[1].depth}));
    } else {
        for (const ProfileNote& n : p.notes) EXPECT_EQ(errorKey(n.kind).find("between"), std::string::npos);
    }
    // whatever is shown is a real stretch with real depths
    for (const ProfileBranch& b : p.branches) {
        EXPECT_LT(b.from, b.to) << c.name;
        EXPECT_GE(b.from, 0);
        EXPECT_LE(b.to, 5000);
        EXPECT_TRUE(std::isfinite(b.fromDepth) && std::isfinite(b.toDepth)) << c.name;
    }
    if (p.ok()) {
        EXPECT_FALSE(p.branches.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Profile, TwoCriticalDepths, ::testing::ValuesIn(dividedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the critical slope

// On exactly the critical slope a branch reaches the critical depth, which is
// the normal depth too, and goes on there as uniform flow to the reach end,
// for every shape (it used to stall there and end "did not converge").
TEST(CriticalSlope, BranchesGoOnAtTheCriticalDepth)
{
    const Channel channels[] = {MILD_RECTANGLE, MILD_TRAPEZOID, {3, 10, 0.014, 0, 0.001, 1}, {6, 10, 0.014, 2, 0.001},
                                {5, 10, 0.014, 1, 0.001, 0, 120}};
    for (const Channel& base : channels) {
        const CalcState s = solved(onCriticalSlope(base));
        const ClassicSection section(s);
        for (const auto& [downstream, upstream, kind] :
             {std::tuple<std::optional<double>, std::optional<double>, ProfileClass>{3.0, {}, ProfileClass::C1},
              {{}, 0.1, ProfileClass::C3}}) {
            const WaterProfile p = computeProfile(section, inputFor(s, 3000, downstream, upstream));
            ASSERT_TRUE(p.ok()) << base.code << ": " << p.errorMessage(Language::English);
            EXPECT_EQ(p.slope, ProfileSlope::Critical);
            ASSERT_EQ(p.branches.size(), 1u);
            const ProfileBranch& b = p.branches[0];
            EXPECT_EQ(profileClassName(b.kind), profileClassName(kind)) << base.code;
            EXPECT_EQ(b.end, BranchEnd::Reach) << base.code;
            EXPECT_EQ(b.from, 0);
            EXPECT_EQ(b.to, 3000);
            EXPECT_TRUE(p.notes.empty()) << base.code;
            // far from the control, on the critical depth
            EXPECT_NEAR(p.pointAt(downstream ? 0 : 3000).h, s.hk, 1e-5 * s.hk) << base.code;
        }
    }
}

// The controls that cannot hold on the critical slope say so in the critical
// slope's own words; a gate depth above hk gives uniform flow on it.
TEST(CriticalSlope, ControlsThatCannotHold)
{
    const CalcState s = solved(criticalRectangle());
    const ClassicSection section(s);
    const WaterProfile low = computeProfile(section, inputFor(s, 500, 0.5, {}));
    EXPECT_EQ(low.error, ErrorKind::ProfileNoControlLeft);
    ASSERT_EQ(low.notes.size(), 1u);
    EXPECT_EQ(low.notes[0].kind, ErrorKind::ProfileDownstreamIgnoredCritical);

    const WaterProfile deep = computeProfile(section, inputFor(s, 500, {}, 1.5));
    ASSERT_TRUE(deep.ok());
    ASSERT_EQ(deep.notes.size(), 1u);
    EXPECT_EQ(deep.notes[0].kind, ErrorKind::ProfileUpstreamCriticalOnCriticalSlope);
    ASSERT_EQ(deep.branches.size(), 1u);
    EXPECT_EQ(deep.branches[0].kind, ProfileClass::N);
    EXPECT_EQ(deep.branches[0].to, 500);
    for (const ProfileNote& n : {low.notes[0], deep.notes[0]})
        for (Language lang : {Language::English, Language::Chinese}) {
            const std::string text = noteText(n, lang);
            EXPECT_EQ(text.find(lang == Language::English ? "steep" : "陡坡"), std::string::npos) << text;
            EXPECT_NE(text.find(lang == Language::English ? "critical slope" : "临界坡"), std::string::npos) << text;
        }
}

// ---------------------------------------------------------------- uniform flow

// A depth on the normal depth is uniform flow, N, whichever side of it the
// last bit falls; a millionth away it is of its zone.
TEST(UniformFlow, DepthsOnTheNormalDepth)
{
    const double hk = 1, h0 = 1.5, steepH0 = 0.6;
    struct Case {
        ProfileSlope slope;
        double h, h0;
        ProfileClass kind;
    };
    const Case cases[] = {
        {ProfileSlope::Mild, h0, h0, ProfileClass::N},
        {ProfileSlope::Mild, std::nextafter(h0, 2.0), h0, ProfileClass::N},
        {ProfileSlope::Mild, h0 * (1 - 5e-10), h0, ProfileClass::N},
        {ProfileSlope::Mild, h0 * (1 + 1e-6), h0, ProfileClass::M1},
        {ProfileSlope::Mild, h0 * (1 - 1e-6), h0, ProfileClass::M2},
        {ProfileSlope::Steep, steepH0 * (1 + 5e-10), steepH0, ProfileClass::N},
        {ProfileSlope::Steep, steepH0 * (1 + 1e-6), steepH0, ProfileClass::S2},
        {ProfileSlope::Steep, steepH0 * (1 - 1e-6), steepH0, ProfileClass::S3},
        {ProfileSlope::Critical, hk * (1 + 1e-10), hk * (1 + 1e-4), ProfileClass::N},
        {ProfileSlope::Critical, hk * (1 + 5e-5), hk * (1 + 1e-4), ProfileClass::N},
        {ProfileSlope::Critical, hk * 1.01, hk * (1 + 1e-4), ProfileClass::C1},
        {ProfileSlope::Horizontal, 1.5, NaN, ProfileClass::H2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profileClassName(classifyDepth(c.slope, c.h, hk, c.h0)), profileClassName(c.kind)) << c.h;
}

// A weir that holds the normal depth: the profile is uniform flow throughout,
// its class N at every station.
TEST(UniformFlow, ControlOnTheNormalDepth)
{
    for (const auto& [channel, downstream] : {std::pair{MILD_TRAPEZOID, true}, std::pair{STEEP_RECTANGLE, false}}) {
        const CalcState s = solved(channel);
        const ClassicSection section(s);
        const double h0 = s.h0 * (1 + 2e-10);
        const WaterProfile p = computeProfile(
            section, inputFor(s, 300, downstream ? std::optional(h0) : std::nullopt,
                              downstream ? std::nullopt : std::optional(h0)));
        ASSERT_TRUE(p.ok());
        ASSERT_EQ(p.branches.size(), 1u);
        EXPECT_EQ(p.branches[0].kind, ProfileClass::N);
        EXPECT_FALSE(p.branches[0].nearNormal.has_value());
        for (const ProfilePoint& pt : stations(p, 10)) {
            EXPECT_EQ(pt.kind, ProfileClass::N);
            EXPECT_NEAR(pt.h, s.h0, 1e-8);
        }
    }
}

// ---------------------------------------------------------------- limits

// A reach far longer than its backwater settles on the normal depth, on a
// mild slope and a steep one (it used to run out of steps).
TEST(Limits, ReachOfAMillionKilometres)
{
    for (const auto& [channel, downstream, upstream] :
         {std::tuple<Channel, std::optional<double>, std::optional<double>>{MILD_RECTANGLE, 2.0, {}},
          {STEEP_RECTANGLE, {}, 0.3}}) {
        const CalcState s = solved(channel);
        const ClassicSection section(s);
        const WaterProfile p = computeProfile(section, inputFor(s, 1e9, downstream, upstream));
        ASSERT_TRUE(p.ok()) << p.errorMessage(Language::English);
        ASSERT_EQ(p.branches.size(), 1u);
        EXPECT_EQ(p.branches[0].end, BranchEnd::Reach);
        EXPECT_NEAR(p.pointAt(5e8).h, s.h0, 1e-6);
        EXPECT_NEAR(p.pointAt(downstream ? 0 : 1e9).h, s.h0, 1e-6);
    }
}

// A control depth deeper than any river is refused, and the message shows
// the number as typed in its shortest form, not 300 digits.
TEST(Limits, AbsurdControlDepths)
{
    const CalcState s = solved(MILD_RECTANGLE);
    const ClassicSection section(s);
    for (const auto& [downstream, upstream] :
         {std::pair<std::optional<double>, std::optional<double>>{1e300, {}}, {2.0, 10001}}) {
        const WaterProfile p = computeProfile(section, inputFor(s, 500, downstream, upstream));
        EXPECT_EQ(p.error, ErrorKind::ProfileControlTooDeep);
        const std::string text = p.errorMessage(Language::English);
        EXPECT_NE(text.find("10000.0000 m"), std::string::npos) << text;
        EXPECT_LT(text.size(), 200u) << text;
    }
    EXPECT_NE(computeProfile(section, inputFor(s, 500, 1e300, {})).errorMessage(Language::Chinese).find("1e+300 m"),
              std::string::npos);
    // the bound itself is a depth
    EXPECT_TRUE(computeProfile(section, inputFor(s, 500, MAX_CONTROL_DEPTH, {})).ok());
    // a reach so long that a double no longer tells its stations apart (the
    // control depth at its end came out as the normal depth)
    const WaterProfile far = computeProfile(section, inputFor(s, 1e300, 2.0, {}));
    EXPECT_EQ(far.error, ErrorKind::ProfileReachTooLong);
    EXPECT_NE(far.errorMessage(Language::English).find("1e+300 m"), std::string::npos);
}

// On a flat or adverse bed the calculator finds hk whatever the sign of Q
// and n; the profile's input refuses them.
TEST(Limits, DischargeAndRoughnessMustBePositive)
{
    struct Case {
        Channel channel;
        ErrorKind error;
    };
    const Case cases[] = {
        {{1, -10, 0.014, 3, 0}, ErrorKind::NegativeDischarge},
        {{1, 10, -0.014, 3, -0.001}, ErrorKind::NegativeRoughness},
        {{1, 10, 0.014, 3, 0}, ErrorKind::None},
    };
    for (const Case& c : cases) {
        CalcState s = recordOf(c.channel);
        mmx(s);
        EXPECT_EQ(profileInput(s, {100, 2.0, {}}).error, c.error) << c.channel.Q << " " << c.channel.n;
    }
    CalcState s = solved(FLAT_RECTANGLE);
    s.Q = 0;
    EXPECT_EQ(profileInput(s, {100, 2.0, {}}).error, ErrorKind::ZeroDischarge);
    s = solved(FLAT_RECTANGLE);
    s.n = 0;
    EXPECT_EQ(profileInput(s, {100, 2.0, {}}).error, ErrorKind::ZeroRoughness);
}

// A step that is not a short decimal gives stations at its own multiples.
TEST(StationGrid, StepsThatAreNotShortDecimals)
{
    const double third = 100.0 / 3;  // 33.333333333333336
    const StationGrid grid(100, third);
    ASSERT_EQ(grid.count(), 4u);
    EXPECT_EQ(grid.x(1), third);
    EXPECT_EQ(grid.x(2), 2 * third);
    EXPECT_EQ(grid.x(3), 100);
    const StationGrid pi(10, 3.14159265358979);
    EXPECT_EQ(pi.x(2), 2 * 3.14159265358979);
    // a short decimal still counts in its own digits
    EXPECT_EQ(StationGrid(100, 33.3).x(3), 99.9);
}

// ---------------------------------------------------------------- found by fuzzing the options

// Inputs the calculator takes but a profile cannot: each is refused with a
// catalogue message, never a profile of negative, infinite or garbled numbers.
TEST(Limits, InputsNoProfileCanHold)
{
    struct Case {
        const char* name;
        Channel channel;
        double length;
        std::optional<double> downstream, upstream;
        ErrorKind error;
    };
    const Case cases[] = {
        // a control thinner than a millionth of hk (a subnormal number, here): infinite velocities
        {"SubnormalGateDepth", MILD_RECTANGLE, 500, 2.0, 1.4e-309, ErrorKind::ProfileControlTooShallow},
        // a slope of 1e64: the normal depth rounds to nothing, the profile would draw down through the bed
        {"NormalDepthOfNothing", {2, 10, 1.6e-4, 2, 2.7e64, 1.5}, 1000, {}, 6.5, ErrorKind::ProfileNormalDepthTooShallow},
        // the bed falls more than a double holds over the reach
        {"FallBeyondADouble", {4, 0.056, 0.001, 0.97, -1.1e306}, 487, 0.04, 0.001, ErrorKind::NumberTooLarge},
    };
    for (const Case& c : cases) {
        CalcState s = recordOf(c.channel);
        s.alpha = 1.05;
        ASSERT_EQ(mmx(s), ErrorKind::None) << c.name;
        const SectionProfileInput in = profileInput(s, {c.length, c.downstream, c.upstream});
        ASSERT_EQ(in.error, ErrorKind::None) << c.name;
        const ClassicSection section(s);
        const WaterProfile p = computeProfile(section, in.input);
        EXPECT_EQ(p.error, c.error) << c.name << ": " << p.errorMessage(Language::English);
        EXPECT_LT(p.errorMessage(Language::English).size(), 300u) << c.name;
    }
    // a discharge so small (4e-120 m3/s, say) that the calculator's depths round to 0
    const CalcState s = solved(MILD_RECTANGLE);
    const ClassicSection section(s);
    ProfileInput nothing = inputFor(s, 500, 2.0, {});
    nothing.hk = nothing.h0 = 0;
    EXPECT_EQ(computeProfile(section, nothing).error, ErrorKind::NoPhysicalSolution);
}

// A pipe whose sequent depth would lie above its crown: the swept-out jump
// says so, where the note used to print the missing number as garbage.
TEST(Jump, SweptOutOfAPipeTooSmallForItsSequentDepth)
{
    const CalcState s = solved({6, 0.5, 0.013, 0.5, 0.001});
    const ClassicSection pipe(s);
    const WaterProfile p = computeProfile(pipe, inputFor(s, 2, 0.9, 0.03));
    ASSERT_TRUE(p.ok()) << p.errorMessage(Language::English);
    ASSERT_TRUE(p.jump.has_value());
    EXPECT_EQ(p.jump->place, JumpPlace::SweptOut);
    EXPECT_TRUE(std::isnan(p.jump->y2));
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_EQ(p.notes[0].kind, ErrorKind::ProfileJumpSweptOutAboveTop);
    EXPECT_EQ(p.notes[0].values[1], 1.0);  // the crown
    for (Language lang : {Language::English, Language::Chinese})
        EXPECT_EQ(noteText(p.notes[0], lang).find("0.0000"), std::string::npos) << noteText(p.notes[0], lang);
}

// From a free overfall at the calculator's hk, a hair off the section's own
// critical depth, a nearly frictionless branch creeps downstream before it
// turns: it is shown as no stretch at all, never turned inside out.
TEST(Limits, BranchFromTheCriticalDepthNeverInsideOut)
{
    CalcState s = recordOf({4, 3.0000152587890625, 3.24249267578125e-05, 0.14621696612535234, 0});
    s.alpha = 1.1;
    ASSERT_EQ(mmx(s), ErrorKind::None);
    const ClassicSection section(s);
    const WaterProfile p = computeProfile(section, inputFor(s, 0.01, 0.001, 0.001));
    ASSERT_TRUE(p.ok()) << p.errorMessage(Language::English);
    for (const ProfileBranch& b : p.branches) {
        EXPECT_LE(b.from, b.to);
        EXPECT_LE(b.to, 0.01);
        EXPECT_TRUE(std::isfinite(b.fromDepth) && std::isfinite(b.toDepth));
    }
    for (const ProfilePoint& pt : stations(p, 0.001)) EXPECT_TRUE(pt.wet) << pt.x;
}

}  // namespace
}  // namespace velmora
