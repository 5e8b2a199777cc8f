// Water-surface profiles: the twelve kinds, agreement with an independent
// integration, the jump against the closed form, controls that cannot hold
// and profiles that end at the critical depth.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <boost/math/quadrature/gauss_kronrod.hpp>
#include <gtest/gtest.h>

#include "channel.h"
#include "classic_section.h"
#include "profile.h"
#include "solver.h"
#include "text_number.h"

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

// A rectangle on exactly its critical slope.
Channel criticalRectangle()
{
    const CalcState s = solved(MILD_RECTANGLE);
    Channel c = MILD_RECTANGLE;
    c.i = s.ik;
    return c;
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

}  // namespace
}  // namespace velmora
