#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/drawn_box.h"

namespace velmora {
namespace {

struct BoxCase {
    const char* name;
    std::string svg;
    double left, top, right, bottom;
};

// Text boxes: 0.6 em a Latin character, 1 em a CJK one, 0.8 em above the
// baseline and 0.25 em below; the default size here is 10.
const BoxCase cases[] = {
    {"Line", R"x(<line x1="10" y1="20" x2="-5.5" y2="40" stroke="#000"/>)x", -5.5, 20, 10, 40},
    {"PolygonAndPolyline", R"x(<polygon points="1,2 3,-4 5,6"/><polyline points="0,0 7,1"/>)x", 0, -4, 7, 6},
    {"Circle", R"x(<circle cx="10" cy="10" r="2.5"/>)x", 7.5, 7.5, 12.5, 12.5},
    {"PathRelativeSteps", R"x(<path d="M10,10l5,-3M0,20l-2,2"/>)x", -2, 7, 15, 22},
    {"PathArcEnd", R"x(<path d="M1,1A4,4 0 0,0 9,3"/>)x", 1, 1, 9, 3},
    {"TextStart", R"x(<text x="100" y="50">abcde</text>)x", 100, 42, 130, 52.5},
    {"TextMiddleOwnSize", R"x(<text x="100" y="50" text-anchor="middle" font-size="20">ab</text>)x", 88, 34, 112, 55},
    {"TextEndChinese", R"x(<text x="100" y="50" text-anchor="end">水深</text>)x", 80, 42, 100, 52.5},
    {"TextEntityIsOneCharacter", R"x(<text x="0" y="10">&lt;&amp;</text>)x", 0, 2, 12, 12.5},
    // turned a quarter about its anchor: it now runs down from there
    {"TextRotated", R"x(<text x="0" y="0" transform="rotate(90 0 0)">abcde</text>)x", -2.5, 0, 8, 30},
    {"BackgroundLeftOut", R"x(<rect x="0" y="0" width="640" height="480"/><line x1="1" y1="1" x2="2" y2="2"/>)x", 1, 1,
     2, 2},
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class DrawnBoxOf : public ::testing::TestWithParam<BoxCase> {};

TEST_P(DrawnBoxOf, CoversWhatIsDrawn)
{
    const BoxCase& c = GetParam();
    const DrawnBox box = drawnBox(c.svg, 10);
    ASSERT_FALSE(box.empty);
    EXPECT_NEAR(box.left, c.left, 1e-9);
    EXPECT_NEAR(box.top, c.top, 1e-9);
    EXPECT_NEAR(box.right, c.right, 1e-9);
    EXPECT_NEAR(box.bottom, c.bottom, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Elements, DrawnBoxOf, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawnBox, NothingDrawnIsEmpty)
{
    EXPECT_TRUE(drawnBox(R"x(<svg><rect x="0" y="0" width="9" height="9"/></svg>)x", 10).empty);
    EXPECT_TRUE(drawnBox("", 10).empty);
}

}  // namespace
}  // namespace velmora
