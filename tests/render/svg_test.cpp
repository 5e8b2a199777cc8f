#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "analysis/channel/rating.h"
#include "engine/solver.h"
#include "tests/support/channel.h"
#include "render/drawn_box.h"
#include "render/svg.h"

namespace velmora {
namespace {

struct Channel {
    const char* name;
    double code, Q, n, F, i, m, theta0;
};

CalcState solved(const Channel& c)
{
    CalcState s = testing::recordOf({c.code, c.Q, c.n, c.F, c.i, c.m, c.theta0});
    EXPECT_EQ(mmx(s), ErrorKind::None) << c.name;
    return s;
}

const Channel channels[] = {
    {"rectangle", 1, 10, 0.014, 2, 0.001, 0, 0},  {"trapezoid", 2, 10, 0.014, 2, 0.001, 1.5, 0},
    {"triangle", 3, 10, 0.014, 0, 0.01, 1.5, 0},  {"parabola", 4, 2, 0.014, 0.5, 0.0005, 0, 0},
    {"u180", 5, 1, 0.014, 1, 0.001, 0, 180},      {"u270", 5, 3, 0.014, 1, 0.001, 0, 270},
    {"circle", 6, 0.5, 0.014, 0.5, 0.001, 0, 0},  {"flat", 2, 10, 0.014, 2, 0, 1.5, 0},
    {"wide", 1, 10, 0.014, 20, 0.001, 0, 0},      {"narrow", 3, 1, 0.014, 0, 0.001, 0.2, 0},
};

// The opening tag of the element with this id.
std::string tagWithId(const std::string& svg, const std::string& id)
{
    const auto at = svg.find("id=\"" + id + "\"");
    if (at == std::string::npos) return {};
    const auto open = svg.rfind('<', at);
    return svg.substr(open, svg.find('>', at) - open + 1);
}

double attribute(const std::string& tag, const std::string& name)
{
    std::smatch m;
    if (!std::regex_search(tag, m, std::regex(" " + name + "=\"([-0-9.]+)\""))) return NAN;
    return std::stod(m[1]);
}

// Well-formed XML, by xmllint.
void expectWellFormed(const std::string& svg, const std::string& name)
{
#ifdef VELMORA_XMLLINT
    const std::string path = ::testing::TempDir() + "velmora_" + name + ".svg";
    std::ofstream(path) << svg;
    const std::string command = std::string(VELMORA_XMLLINT) + " --noout '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
    std::remove(path.c_str());
#else
    GTEST_SKIP() << "xmllint not found (libxml2-utils)";
#endif
}

class SectionDrawing : public ::testing::TestWithParam<Channel> {};

TEST_P(SectionDrawing, IsWellFormedSvg)
{
    const std::string svg = sectionSvg(solved(GetParam()), {640, 480});
    EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    expectWellFormed(svg, GetParam().name);
}

// The view box holds everything drawn, with a margin of 14 pixels and no
// more on every side; the picture is the view box at one pixel a unit, and
// no larger than the size asked for, give or take the margins.
TEST_P(SectionDrawing, ViewBoxFitsTheDrawing)
{
    const std::string svg = sectionSvg(solved(GetParam()), {640, 480});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex(R"x(<svg [^>]*width="(\d+)" height="(\d+)" viewBox="(-?\d+) (-?\d+) (\d+) (\d+)")x")));
    const double width = std::stod(m[1]), height = std::stod(m[2]), left = std::stod(m[3]), top = std::stod(m[4]);
    EXPECT_EQ(m[5], m[1]);
    EXPECT_EQ(m[6], m[2]);
    const DrawnBox drawn = drawnBox(svg, 13);
    ASSERT_FALSE(drawn.empty);
    for (double band : {drawn.left - left, drawn.top - top, left + width - drawn.right, top + height - drawn.bottom}) {
        EXPECT_GE(band, 14 - 1e-9);
        EXPECT_LE(band, 15 + 1e-9);
    }
    EXPECT_LE(width, 640 + 28);
    EXPECT_LE(height, 480 + 28);
    // the background fills the view box
    EXPECT_NE(svg.find("<rect x=\"" + m[3].str() + "\" y=\"" + m[4].str() + "\" width=\"" + m[1].str() +
                       "\" height=\"" + m[2].str() + "\""),
              std::string::npos);
}

// A wide, shallow channel makes a wide, low picture, not one of the full
// height with empty bands above and below it; a narrow, deep one a narrow
// picture.
TEST(SectionDrawing, PictureTakesTheShapeOfTheChannel)
{
    const auto size = [](const Channel& c) {
        const std::string svg = sectionSvg(solved(c), {640, 480});
        std::smatch m;
        EXPECT_TRUE(std::regex_search(svg, m, std::regex(R"x(width="(\d+)" height="(\d+)")x")));
        return std::pair{std::stod(m[1]), std::stod(m[2])};
    };
    const auto [wideWidth, wideHeight] = size(channels[8]);
    EXPECT_LT(wideHeight, 0.3 * wideWidth);
    const auto [narrowWidth, narrowHeight] = size(channels[9]);
    EXPECT_LT(narrowWidth, 0.8 * 640);
    EXPECT_GT(narrowHeight, narrowWidth);
}

// The water lines, read back from the drawing, are at the engine's depths,
// across the water surface, and labelled with the engine's texts.
TEST_P(SectionDrawing, WaterLevelsAreDrawnToScale)
{
    const CalcState s = solved(GetParam());
    const std::string svg = sectionSvg(s);
    const SectionFrame f = sectionFrame(s);
    CalcState again = s;
    const DepthTexts texts = solveAndFormat(again);
    const struct {
        const char* id;
        double depth;
        std::string label;
    } levels[] = {{"critical-level", s.hk, "hk = " + texts.hk + " m"}, {"normal-level", s.h0, "h0 = " + texts.h0 + " m"}};
    for (const auto& l : levels) {
        const std::string tag = tagWithId(svg, l.id);
        if (l.depth < 0) {  // no normal depth on a flat slope
            EXPECT_EQ(tag, "") << l.id;
            continue;
        }
        ASSERT_NE(tag, "") << l.id;
        const double y1 = attribute(tag, "y1"), y2 = attribute(tag, "y2");
        EXPECT_EQ(y1, y2) << l.id;
        EXPECT_NEAR((f.originY - y1) / f.scale, l.depth, 0.006 / f.scale) << l.id;  // pixels carry two decimals
        EXPECT_NE(svg.find(">" + l.label + "<"), std::string::npos) << l.label;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SectionDrawing, ::testing::ValuesIn(channels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SectionDrawing, DimensionsHaveTheLengthsOfTheSection)
{
    const struct {
        Channel c;
        const char* id;
        double metres;
    } cases[] = {{channels[0], "width-dimension", 2}, {channels[1], "width-dimension", 2},
                 {channels[4], "radius-dimension", 1}, {channels[6], "radius-dimension", 0.5}};
    for (const auto& k : cases) {
        const CalcState s = solved(k.c);
        const std::string tag = tagWithId(sectionSvg(s), k.id);
        const double length = std::hypot(attribute(tag, "x2") - attribute(tag, "x1"),
                                         attribute(tag, "y2") - attribute(tag, "y1"));
        EXPECT_NEAR(length / sectionFrame(s).scale, k.metres, 0.01 / sectionFrame(s).scale) << k.c.name;
    }
}

// The section's parameter is named on the drawing as the input boxes and the
// results name it: the bottom width b, the parabola's p, the radius r.
TEST(SectionDrawing, NamesTheParameterAsTheInputsDo)
{
    const struct {
        Channel c;
        const char* named;
    } cases[] = {{channels[0], ">b = 2"}, {channels[1], ">b = 2"}, {channels[3], ">y = p x\u00b2,  p = 0.5"},
                 {channels[4], ">r = 1"}, {channels[6], ">r = 0.5"}};
    for (const auto& k : cases) {
        const std::string svg = sectionSvg(solved(k.c));
        EXPECT_NE(svg.find(k.named), std::string::npos) << k.c.name << "\n" << svg;
        EXPECT_EQ(svg.find("F = "), std::string::npos) << k.c.name;
    }
}

// Every number in the drawing's markup: attributes and path data.
std::vector<std::string> numbersIn(const std::string& svg)
{
    std::vector<std::string> out;
    const std::regex number("[-+]?(?:[0-9]+\\.?[0-9]*|nan|inf)", std::regex::icase);
    for (std::sregex_iterator it(svg.begin(), svg.end(), number), end; it != end; ++it) out.push_back(it->str());
    return out;
}

// A rectangle a micrometre wide, its water 7e10 m deep: the width dimension
// has no length on the page, and no coordinate may come out as NaN.
TEST(SectionDrawing, EveryCoordinateIsFiniteForAHairlineChannel)
{
    const CalcState s = solved({"hairline", 1, 10, 0.014, 1e-6, 0.001, 0, 0});
    const std::string svg = sectionSvg(s);
    for (const std::string& n : numbersIn(svg)) EXPECT_TRUE(std::isfinite(std::stod(n))) << n;
    expectWellFormed(svg, "hairline");
}

// A record with a depth beyond what a drawing can scale is refused, not
// drawn with coordinates that are not numbers.
TEST(SectionDrawing, RefusedWhereACoordinateWouldNotBeFinite)
{
    CalcState s = solved(channels[0]);
    s.h0 = 1.5e308;
    EXPECT_THROW(sectionSvg(s), DrawingNotFinite);
    s.h0 = 2.7;
    EXPECT_NO_THROW(sectionSvg(s));  // the refusal does not linger
}

TEST(RatingDrawing, IsWellFormedInBothLanguagesAndEscapesTheTitle)
{
    const CalcState s = testing::recordOf({2, 0, 0.014, 2, 0.001, 1.5});  // Q comes from the table
    const std::vector<RatingRow> rows = ratingByDischarge(s, 0, 20, 20);
    for (Language lang : {Language::English, Language::Chinese}) {
        const std::string svg = ratingSvg(rows, {lang, {720, 480}, "Canal <A & B> \"km 3\""});
        EXPECT_NE(svg.find("Canal &lt;A &amp; B&gt; &quot;km 3&quot;"), std::string::npos);
        EXPECT_NE(svg.find(lang == Language::Chinese ? "正常水深" : "Normal depth"), std::string::npos);
        expectWellFormed(svg, lang == Language::Chinese ? "rating_zh" : "rating_en");
    }
}

// Each curve has one vertex per row with an answer and starts a new piece
// after a row without one (the first row, Q = 0, has none).
TEST(RatingDrawing, CurvesFollowTheRowsWithAnswers)
{
    const CalcState s = testing::recordOf({6, 0, 0.014, 0.5, 0.001});
    std::vector<RatingRow> rows = ratingByDischarge(s, 0, 1.0, 10);  // 0.8 and up exceed the pipe
    rows.push_back(ratingByDischarge(s, 0.3, 0.3, 0)[0]);
    const std::string svg = ratingSvg(rows);
    for (const char* id : {"normal-curve", "critical-curve"}) {
        const std::string d = tagWithId(svg, id);
        const auto count = [&](char c) { return std::count(d.begin(), d.end(), c); };
        EXPECT_EQ(count('M'), 2) << id;
        EXPECT_EQ(count('M') + count('L'), 8) << id;  // 0.1 to 0.7, then 0.3
    }
}

TEST(XmlEscape, MakesTextSafe)
{
    EXPECT_EQ(xmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    EXPECT_EQ(xmlEscape("h\x01k 水深"), "hk 水深");
}

}  // namespace
}  // namespace velmora
