// Drawings of a reach: the longitudinal profile of each discharge and each
// cross-section with its levels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "render/reach_svg.h"
#include "tests/render/legend_check.h"
#include "engine/text_number.h"

namespace velmora {
namespace {

// A channel 10 m wide between floodplains, the right one behind a levee at
// station 25 (crest 3 m above the bed) on section "D"; a drop of 2 m between
// "B" and "C" with a jump below it; two discharges, the larger with a high
// tailwater.
RiverReach reachWithDrop(const std::string& firstName = "A")
{
    ReachInput in;
    in.regime = ReachRegime::Mixed;
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    const double beds[] = {2.2, 2.1, 0.1, 0.08, 0.04, 0};
    for (int k = 0; k < 6; ++k) {
        ReachSectionInput s;
        s.name = k == 0 ? firstName : names[k];
        s.x = k < 2 ? 40.0 * k : 45.0 + 20 * (k - 2);
        const double z = beds[k];
        s.geometry.points = {{-20, z + 4, 0.05}, {-5, z + 2, 0.03}, {-5, z, 0.03}, {5, z, 0.03},
                             {5, z + 2, 0.05}, {40, z + 2.2, 0.05}, {40, z + 4, 0.05}};
        s.geometry.banks = BankStations{-5, 5};
        if (k == 3) s.geometry.levees.right = ReachLimit{25, z + 3};
        in.sections.push_back(s);
    }
    in.profiles = {{"Q20", 20, {}, std::nullopt, std::nullopt},
                   {"Q150", 150, {}, ReachBoundary::known(3.6), std::nullopt}};
    in.upstream = ReachBoundary::critical();
    in.downstream = ReachBoundary::known(2.6);
    return RiverReach(in);
}

std::vector<std::pair<double, double>> pointsOf(const std::string& svg, const std::string& id)
{
    const auto at = svg.find("id=\"" + id + "\"");
    EXPECT_NE(at, std::string::npos) << id;
    if (at == std::string::npos) return {};
    const auto start = svg.rfind('<', at), end = svg.find('>', at);
    const std::string tag = svg.substr(start, end - start);
    std::vector<std::pair<double, double>> out;
    const std::regex pair(R"((-?[0-9.]+),(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), pair); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return out;
}

// Each profile's surface passes through its levels: one point per section,
// higher levels higher up the picture, the same scale for both profiles.
TEST(ReachDrawing, LongitudinalProfile)
{
    const RiverReach reach = reachWithDrop();
    const std::vector<ReachProfile> profiles = reach.solveAll();
    ASSERT_TRUE(profiles[0].ok() && profiles[1].ok());
    ASSERT_FALSE(profiles[0].jumps.empty());
    const std::string svg = reachProfileSvg(reach, profiles);
    for (const char* id : {"bed", "energy-line-1", "critical-level-1", "water-surface-2", "jump-1-1"})
        EXPECT_NE(svg.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
    const auto first = pointsOf(svg, "water-surface-1"), second = pointsOf(svg, "water-surface-2");
    ASSERT_EQ(first.size(), reach.size());
    ASSERT_EQ(second.size(), reach.size());
    // y = a - b level, the same a and b for every point of both profiles
    const double b = (first[0].second - first[5].second) / (profiles[0].points[5].level - profiles[0].points[0].level);
    EXPECT_GT(b, 0);
    for (std::size_t k = 0; k < reach.size(); ++k) {
        EXPECT_NEAR(first[k].first, second[k].first, 0.01);
        EXPECT_NEAR(first[k].second - second[k].second, b * (profiles[1].points[k].level - profiles[0].points[k].level),
                    0.02);
    }
    // a profile that could not be computed is left out
    std::vector<ReachProfile> failed = profiles;
    failed[1].error = ErrorKind::ReachLevelNotFound;
    EXPECT_EQ(reachProfileSvg(reach, failed).find("water-surface-2"), std::string::npos);
}

// The legend names each profile with its discharge and unit, and stands
// beneath the axis title, where it hides no surface, line or label.
TEST(ReachDrawing, TheLegendHidesNothing)
{
    const RiverReach reach = reachWithDrop();
    const std::vector<ReachProfile> profiles = reach.solveAll();
    for (const SvgSize size : {SvgSize{1000, 520}, SvgSize{620, 400}, SvgSize{560, 280}}) {
        SCOPED_TRACE(size.width);
        ReachSvgOptions o;
        o.size = size;
        const std::string svg = reachProfileSvg(reach, profiles, o);
        EXPECT_NE(svg.find(">Q150  Q = 150 m\u00b3/s</text>"), std::string::npos);
        testing::expectLegendHidesNothing(svg, reachProfileSvgFrame(reach, profiles, o), size, 4);
    }
}

// The water of a level below the levee's crest stops at the levee; the
// higher level tops it and spreads over the plain behind.
TEST(ReachDrawing, SectionWithLevee)
{
    const RiverReach reach = reachWithDrop();
    const std::vector<ReachProfile> profiles = reach.solveAll();
    const double crest = reach.input().sections[3].geometry.levees.right->elevation;
    ASSERT_LT(profiles[0].points[3].level, crest);
    ASSERT_GT(profiles[1].points[3].level, crest);
    const std::string svg = reachSectionSvg(reach, 3, profiles);
    const auto leveeAt = svg.find("id=\"levee-right\"");
    ASSERT_NE(leveeAt, std::string::npos);
    const auto x1 = svg.rfind("x1=\"", leveeAt) + 4;
    const double leveeX = std::stod(svg.substr(x1, svg.find('"', x1) - x1));
    const auto lowEnds = pointsOf(svg, "level-1");
    // the path's moves give the start of each stretch; its end is the H value
    const std::regex endH(R"(H(-?[0-9.]+))");
    const auto end = [&](const std::string& id) {
        const auto at = svg.find("id=\"" + id + "\"");
        const std::string tag = svg.substr(at, svg.find('>', at) - at);
        double last = 0;
        for (auto it = std::sregex_iterator(tag.begin(), tag.end(), endH); it != std::sregex_iterator(); ++it)
            last = std::stod((*it)[1]);
        return last;
    };
    ASSERT_FALSE(lowEnds.empty());
    EXPECT_NEAR(end("level-1"), leveeX, 0.01);
    EXPECT_GT(end("level-2"), leveeX + 50);
    for (const char* id : {"ground", "bank-left", "bank-right", "level-2"})
        EXPECT_NE(svg.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
    EXPECT_NE(svg.find("Q20  \u25bd" + formatResult(profiles[0].points[3].level)), std::string::npos);
}

TEST(ReachDrawing, NotFiniteIsRefused)
{
    const RiverReach reach = reachWithDrop();
    std::vector<ReachProfile> profiles = reach.solveAll();
    profiles[0].points[3].level = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(reachProfileSvg(reach, profiles), DrawingNotFinite);
    EXPECT_THROW(reachSectionSvg(reach, 3, profiles), DrawingNotFinite);
    EXPECT_NO_THROW(reachSectionSvg(reach, 4, profiles));
}

TEST(ReachDrawing, IsWellFormed)
{
#ifdef VELMORA_XMLLINT
    const RiverReach reach = reachWithDrop("<weir & \"sill\">");
    const std::vector<ReachProfile> profiles = reach.solveAll();
    ReachSvgOptions options;
    options.lang = Language::Chinese;
    for (const std::string& svg : {reachProfileSvg(reach, profiles, options), reachSectionSvg(reach, 0, profiles, options)}) {
        const std::string path = ::testing::TempDir() + "velmora_reach.svg";
        std::ofstream(path) << svg;
        const std::string command = std::string(VELMORA_XMLLINT) + " --noout '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::remove(path.c_str());
    }
#else
    GTEST_SKIP() << "xmllint not found (libxml2-utils)";
#endif
}

}  // namespace
}  // namespace velmora
