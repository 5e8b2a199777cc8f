// The exact sections and the results on them: the parabola's arc against a
// quadrature of its own integrand, the elements' derivatives, the channels
// of the classic tables, and the series note.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "tests/support/channel.h"
#include "analysis/sections/classic_section.h"
#include "analysis/sections/exact_sections.h"
#include "analysis/channel/inverse.h"
#include "analysis/sections/section_case.h"
#include "engine/sections.h"
#include "analysis/sections/series_note.h"
#include "engine/solver.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

using testing::Channel;
using testing::recordOf;

TEST(ExactParabola, ArcIsTheIntegralOfTheLineElement)
{
    using Quad = boost::math::quadrature::gauss_kronrod<double, 31>;
    for (double F : {0.05, 0.5, 2.0, 10.0})
        for (double h : {1e-4, 0.1, 0.7, 3.0}) {
            const double half = std::sqrt(h / F);
            const double quadrature =
                2 * Quad::integrate([F](double x) { return std::sqrt(1 + 4 * F * F * x * x); }, 0.0, half, 15, 1e-14);
            EXPECT_NEAR(ExactParabola(F, 0.014).arcLength(h), quadrature, 1e-12 * quadrature) << "F=" << F << " h=" << h;
        }
}

TEST(ExactParabola, SeriesFallsShortOfTheArc)
{
    // the three-term series underestimates the arc by about 0.5% at
    // F h = 0.25, 3% at 0.5, 14% at 1 and 41% at 5/3
    const double F = 1;
    CalcState s = recordOf({4, 1, 0.014, F, 0.001});
    const ExactParabola exact(F, 0.014);
    for (const auto& [u, shortfall] : {std::pair{0.25, 0.005}, {0.5, 0.03}, {1.0, 0.14}, {5.0 / 3.0, 0.41}}) {
        s.h = u / F;
        mx1(s);
        EXPECT_NEAR(1 - s.chi / exact.arcLength(u / F), shortfall, 0.006) << "F h = " << u;
    }
}

// Elements are continuous in depth with B = dA/dh and dB its derivative, for
// every exact shape, on both sides of a U section's arc top and a circle's
// half.
TEST(ExactSections, WidthIsTheAreasDerivative)
{
    const ExactParabola parabola(0.8, 0.014);
    const ExactCircle circle(0.6, 0.014);
    const ExactUSection u(1.0, 150, 0.014);
    const std::pair<const Section*, double> probes[] = {
        {&parabola, 0.05}, {&parabola, 1.2}, {&circle, 0.2}, {&circle, 0.6 * 1.5}, {&u, 0.5}, {&u, 2.0}};
    for (const auto& [section, h] : probes) {
        const double d = 1e-6 * h;
        const SectionElements e = section->at(h), up = section->at(h + d), down = section->at(h - d);
        EXPECT_NEAR((up.A - down.A) / (2 * d), e.B, 1e-6 * e.B) << h;
        EXPECT_NEAR((up.B - down.B) / (2 * d), e.dB, 1e-5 * std::max(1.0, std::fabs(e.dB))) << h;
        EXPECT_NEAR(e.K, e.A * std::pow(e.A / e.chi, 2.0 / 3.0) / 0.014, 1e-12 * e.K) << h;
    }
}

TEST(ExactSections, CircleAndUDifferFromTheClassicOnlyByPi)
{
    const CalcState circle = recordOf({6, 1, 0.014, 0.5, 0.001});
    const CalcState u = recordOf({5, 1, 0.014, 1, 0.001, 0, 180});
    for (const CalcState& s : {circle, u})
        for (double h : {0.1, 0.4, 0.7, 0.95}) {
            const SectionElements classic = ClassicSection(s).at(h), exact = exactSection(s)->at(h);
            EXPECT_NEAR(exact.A, classic.A, 1e-5 * classic.A) << h;
            EXPECT_NEAR(exact.chi, classic.chi, 1e-5 * classic.chi) << h;
            EXPECT_NEAR(exact.B, classic.B, 1e-5 * classic.B) << h;
        }
    // a half-full circle: A = pi r^2 / 2, chi = pi r, B = 2r, centroid 4r/(3 pi) below the surface
    const ExactCircle half(0.5, 0.014);
    EXPECT_DOUBLE_EQ(half.at(0.5).A, std::numbers::pi / 8);
    EXPECT_DOUBLE_EQ(half.at(0.5).chi, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(half.at(0.5).B, 1);
    EXPECT_NEAR(half.centroidDepth(0.5), 2 / (3 * std::numbers::pi), 1e-15);
}

// A U section whose arc is thin (a small central angle): its first moment is
// the segment's, A ybar of the arc, and the walls' above, in closed form.
TEST(ExactSections, UWithAThinArc)
{
    const double r = 1, theta = 6.38 * std::numbers::pi / 180;
    const ExactUSection u(r, 6.38, 0.014);
    const double arc = r * (1 - std::cos(theta / 2)), chord = 2 * r * std::sin(theta / 2);
    const double arcArea = r * r / 2 * (theta - std::sin(theta));
    const double arcCentroid = arc - r + 4 * r * std::pow(std::sin(theta / 2), 3) / (3 * (theta - std::sin(theta)));
    for (double h : {0.01, 0.3, 2.0}) {
        const double above = h - arc;
        const double moment = arcArea * (arcCentroid + above) + chord * above * above / 2;
        const double expected = moment / (arcArea + chord * above);
        EXPECT_NEAR(u.centroidDepth(h), expected, 1e-12 * expected) << h;
    }
}

struct Expected {
    Channel c;
    const char *hk, *ik, *h0;
};

// Where the classic geometry is exact, or differs only by its pi, the results
// on the exact sections show the classic digits; the parabola's differ.
const Expected expected[] = {
    {{1, 10, 0.014, 2, 0.001}, "1.3888", "0.0052", "2.7263"},
    {{2, 10, 0.014, 2, 0.001, 1.5}, "1.0620", "0.0024", "1.3180"},
    {{3, 10, 0.014, 0, 0.001, 1.5}, "1.5695", "0.0025", "1.8685"},
    {{5, 1, 0.014, 1, 0.001, 0, 180}, "0.4723", "0.0033", "0.6429"},
    {{5, 3, 0.014, 1, 0.001, 0, 270}, "0.8333", "0.0034", "1.1991"},
    {{6, 0.5, 0.014, 0.5, 0.001}, "0.4040", "0.0043", "0.6225"},
    {{2, 10, 0.014, 2, 0, 1.5}, "1.0620", "0.0024", "-1.0001"},
    // the classic series shows h0 = 1.0579 for this one, under the series limit it is refused
    {{4, 1, 0.025, 2, 0.0005}, "0.6521", "0.0143", "1.5412"},
    // the classic series: 0.7755, 0.0032, 1.0083
    {{4, 2, 0.014, 1, 0.001}, "0.7755", "0.0035", "1.0630"},
};

class OnExactSections : public ::testing::TestWithParam<Expected> {};

TEST_P(OnExactSections, GiveTheseTexts)
{
    const Expected& e = GetParam();
    CalcState s = recordOf(e.c);
    ASSERT_EQ(solveOnSection(s, *exactSection(s)), ErrorKind::None);
    EXPECT_EQ(formatResult(s.hk), e.hk);
    EXPECT_EQ(formatResult(s.ik), e.ik);
    EXPECT_EQ(formatResult(s.h0), e.h0);
    // ik = Q^2 / K(hk)^2 and Manning's equation at h0
    const auto section = exactSection(s);
    EXPECT_NEAR(s.ik, s.Q * s.Q / std::pow(section->at(s.hk).K, 2), 1e-12 * s.ik);
    if (s.i > 0) {
        EXPECT_NEAR(section->at(s.h0).K * std::sqrt(s.i), s.Q, 1e-10 * s.Q);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OnExactSections, ::testing::ValuesIn(expected));

TEST(SolveOnSection, RefusesWhatTheEngineRefuses)
{
    const std::pair<Channel, ErrorKind> cases[] = {
        {{1, 0, 0.014, 2, 0.001}, ErrorKind::ZeroDischarge},
        {{1, 10, 0, 2, 0.001}, ErrorKind::ZeroRoughness},
        {{4, 1, 0.014, 0, 0.001}, ErrorKind::MissingSectionParameter},
        {{5, 1, 0.014, 1, 0.001, 0, 400}, ErrorKind::ArcAngleOutOfRange},
        // a 1 m pipe at 1:1000 carries at most about 0.75 m3/s
        {{6, 1, 0.014, 0.5, 0.001}, ErrorKind::PipeOverCapacity},
    };
    for (const auto& [c, kind] : cases) {
        CalcState s = recordOf(c);
        EXPECT_EQ(errorKey(solveOnSection(s, *exactSection(s))), errorKey(kind));
    }
}

TEST(SeriesNote, GivesTheShortfallAndTheExactResults)
{
    CalcState s = recordOf({4, 2, 0.014, 1, 0.001});
    ASSERT_EQ(mmx(s), ErrorKind::None);
    const auto note = seriesNote(s);
    ASSERT_TRUE(note);
    const ExactParabola exact(1, 0.014);
    for (const auto& [h, shortfall] : {std::pair{s.hk, note->shortAtHk}, {s.h0, note->shortAtH0}}) {
        const double series = 2 * std::sqrt(h) * (1 + 2.0 / 3.0 * h - 0.4 * h * h);  // F = 1
        EXPECT_NEAR(shortfall, 1 - series / exact.arcLength(h), 1e-12);
    }
    EXPECT_EQ(formatResult(note->exactH0), "1.0630");
    EXPECT_EQ(formatResult(note->exactIk), "0.0035");
    EXPECT_EQ(seriesNoteText(*note, Language::English),
              "note: the perimeter series is 8.2% shorter than the exact arc at hk and 14.6% at h0; "
              "with the exact arc ik = 0.0035, h0 = 1.0630 m");
    EXPECT_EQ(seriesNoteText(*note, Language::Chinese),
              "注：抛物线湿周级数比精确弧长短，hk处8.2%，h0处14.6%；按精确弧长 ik = 0.0035，h0 = 1.0630 m。");
}

TEST(SeriesNote, OnlyForAParabolaBeyondOnePercent)
{
    // F h0 about 0.09 and 0.2: the series is within 0.1% and 0.4% of the arc
    CalcState shallow = recordOf({4, 0.05, 0.014, 0.2, 0.001});
    ASSERT_EQ(mmx(shallow), ErrorKind::None);
    ASSERT_LT(shallow.h0 * shallow.F, 0.3);
    EXPECT_FALSE(seriesNote(shallow));
    CalcState rect = recordOf({1, 10, 0.014, 2, 0.001});
    ASSERT_EQ(mmx(rect), ErrorKind::None);
    EXPECT_FALSE(seriesNote(rect));
    // on a flat bed only the critical depth counts
    CalcState flat = recordOf({4, 2, 0.014, 1, 0});
    ASSERT_EQ(mmx(flat), ErrorKind::None);
    const auto note = seriesNote(flat);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->exactH0, NORMAL_DEPTH_NONE);
    EXPECT_EQ(seriesNoteText(*note, Language::English).find("h0"), std::string::npos);
}

TEST(ExactInverse, GivesBackTheInputs)
{
    const Channel channels[] = {{4, 1, 0.025, 2, 0.0005}, {6, 0.5, 0.014, 0.5, 0.001}, {5, 3, 0.014, 1, 0.001, 0, 270}};
    for (const Channel& c : channels) {
        CalcState s = recordOf(c);
        ASSERT_EQ(solveOnSection(s, *exactSection(s)), ErrorKind::None);
        for (const auto& [what, value] : {std::pair{Unknown::Discharge, c.Q}, {Unknown::Slope, c.i}, {Unknown::Roughness, c.n}}) {
            CalcState other = s;
            unknownField(other, what) = 0;
            const InverseResult r = solveForNormalDepth(other, exactSection, what, s.h0);
            ASSERT_TRUE(r.ok()) << errorKey(r.error);
            EXPECT_NEAR(r.value, value, 1e-9 * value);
        }
    }
    // above a pipe's depth of greatest discharge uniform flow is not stable
    const InverseResult high = solveForNormalDepth(recordOf({6, 1, 0.014, 0.5, 0.001}), exactSection, Unknown::Discharge, 0.97);
    EXPECT_EQ(high.why, InverseFailure::DepthAboveCapacity);
}

}  // namespace
}  // namespace velmora
