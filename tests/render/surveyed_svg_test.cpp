#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>

#include "render/surveyed_svg.h"

namespace velmora {
namespace {

// The floodplain section: plains 200 m wide at 103 m around a channel 20 m
// wide down to 100 m, walled to 104 m.
SurveyedSection floodplain()
{
    return SurveyedSection({{-210, 104, 0.08},
                            {-210, 103, 0.08},
                            {-10, 103, 0.03},
                            {-10, 100, 0.03},
                            {10, 100, 0.03},
                            {10, 103, 0.08},
                            {210, 103, 0.08},
                            {210, 104, 0.08}},
                           BankStations{-10, 10}, true);
}

std::vector<std::pair<double, double>> numbersAfter(const std::string& svg, const std::string& id, const char* attr)
{
    const auto at = svg.find("id=\"" + id + "\"");
    EXPECT_NE(at, std::string::npos) << id;
    const auto start = svg.rfind('<', at), end = svg.find('>', at);
    const std::string tag = svg.substr(start, end - start);
    std::string key = " ";
    key.append(attr).append("=\"");
    const auto from = tag.find(key) + key.size();
    const std::string list = tag.substr(from, tag.find('"', from) - from);
    std::vector<std::pair<double, double>> out;
    const std::regex pair(R"((-?[0-9.]+),(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), pair); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return out;
}

TEST(SurveyedDrawing, VerticalExaggerationIsRound)
{
    struct Case {
        double width, height, expected;
    };
    // a plot of 500 by 300 pixels
    const Case cases[] = {{10, 6, 1}, {10, 4, 1}, {100, 20, 2}, {420, 4.6, 50}, {1000, 3, 200}, {30, 1, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(verticalExaggeration(c.width, c.height, 500, 300), c.expected) << c.width << " by " << c.height;
}

// The ground is drawn to scale: across by one factor, upwards by that times
// the noted exaggeration; each level where its elevation is.
TEST(SurveyedDrawing, GroundAndLevelsToScale)
{
    const SurveyedSection section = floodplain();
    SurveyedLevels levels{{2.5169, 3.3935}, 1, {4.1685}, 250, 0.0004};
    const std::string svg = surveyedSvg(section, levels, Language::English);
    const auto ground = numbersAfter(svg, "ground", "points");
    ASSERT_EQ(ground.size(), section.points().size());
    // from (-10, 100) to (10, 100) across, and from (-10, 103) down to (-10, 100)
    const double sx = (ground[4].first - ground[3].first) / 20, sz = (ground[3].second - ground[2].second) / 3;
    EXPECT_NEAR(sz / sx, 50, 0.01);
    EXPECT_NE(svg.find("Vertical scale exaggerated 50\u00d7"), std::string::npos);
    const auto normal = numbersAfter(svg, "normal-level", "d");
    ASSERT_FALSE(normal.empty());
    EXPECT_NEAR(normal[0].second, ground[4].second - 4.1685 * sz, 0.01);
    // the lower critical level only over the channel, the water it stands in
    const auto lower = numbersAfter(svg, "critical-level-2", "d");
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_NEAR(lower[0].first, ground[3].first, 0.01);
    EXPECT_NE(svg.find("id=\"wall-left\""), std::string::npos);
    EXPECT_NE(svg.find(">n = 0.03<"), std::string::npos);

    // below the ends: no walls; a narrow section at one scale
    levels = {{0.5}, 0, {}, 1, 0};
    const std::string low = surveyedSvg(section, levels, Language::Chinese);
    EXPECT_EQ(low.find("wall-"), std::string::npos);
    EXPECT_EQ(low.find("normal-level"), std::string::npos);
    const SurveyedSection v({{0, 2, 0.03}, {2, 0, 0.03}, {4, 2, 0.03}}, std::nullopt, true);
    EXPECT_NE(surveyedSvg(v, {{1}, 0, {1.5}, 1, 0.001}, Language::Chinese).find("纵横同比例"), std::string::npos);
}

TEST(SurveyedDrawing, IsWellFormed)
{
#ifdef VELMORA_XMLLINT
    const std::string svg = surveyedSvg(floodplain(), {{2.5169, 3.3935}, 1, {4.1685}, 250, 0.0004}, Language::Chinese);
    const std::string path = ::testing::TempDir() + "velmora_surveyed.svg";
    std::ofstream(path) << svg;
    const std::string command = std::string(VELMORA_XMLLINT) + " --noout '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::remove(path.c_str());
#else
    GTEST_SKIP() << "xmllint not found (libxml2-utils)";
#endif
}

}  // namespace
}  // namespace velmora
