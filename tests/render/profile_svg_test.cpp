// The profile drawing's legend hides nothing: not the label of the structure
// that holds an end, not the water surface, nor the depth lines.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "analysis/profiles/profile.h"
#include "analysis/profiles/structure_control.h"
#include "analysis/sections/classic_section.h"
#include "engine/solver.h"
#include "render/drawn_box.h"
#include "render/profile_svg.h"
#include "tests/support/channel.h"

namespace velmora {
namespace {

struct Box {
    double left, top, right, bottom;
    bool holds(double x, double y) const { return x > left && x < right && y > top && y < bottom; }
};

double attribute(const std::string& tag, const std::string& name)
{
    const std::regex re(" " + name + "=\"(-?[0-9.]+)\"");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(tag, m, re)) << name << " in " << tag;
    return m.empty() ? NAN : std::stod(m[1]);
}

// The element carrying the id, whole.
std::string element(const std::string& svg, const std::string& id)
{
    const auto at = svg.find("id=\"" + id + "\"");
    if (at == std::string::npos) return {};
    const auto start = svg.rfind('<', at);
    const auto close = svg.find("</text>", at), end = svg.find('>', at);
    return svg.substr(start, (svg.compare(start, 5, "<text") == 0 ? close + 7 : end + 1) - start);
}

Box legendOf(const std::string& svg)
{
    const std::string tag = element(svg, "legend");
    EXPECT_FALSE(tag.empty()) << "no legend";
    const double x = attribute(tag, "x"), y = attribute(tag, "y");
    return {x, y, x + attribute(tag, "width"), y + attribute(tag, "height")};
}

// Every x,y pair of an element (a path's or polyline's points, a line's ends and the points between).
std::vector<std::pair<double, double>> pointsOf(const std::string& tag)
{
    std::vector<std::pair<double, double>> out;
    if (tag.rfind("<line", 0) == 0) {
        const double x1 = attribute(tag, "x1"), y1 = attribute(tag, "y1"), x2 = attribute(tag, "x2"), y2 = attribute(tag, "y2");
        for (int k = 0; k <= 200; ++k) out.push_back({x1 + (x2 - x1) * k / 200, y1 + (y2 - y1) * k / 200});
        return out;
    }
    const std::regex pair(R"((-?[0-9.]+),(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(tag.begin(), tag.end(), pair); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return out;
}

// A mild rectangular channel held high at its downstream (right) end by a
// weir: the M1 curve rises to the weir, whose label stands at the top right.
WaterProfile heldByWeir(double length)
{
    CalcState s = testing::recordOf({1, 10, 0.014, 3, 0.001});  // hk 1.0598, h0 1.7129
    EXPECT_EQ(mmx(s), ErrorKind::None);
    const ClassicSection section(s);
    ProfileInput in;
    in.Q = s.Q, in.i = s.i, in.g = s.g, in.alpha = s.alpha;
    in.hk = s.hk, in.ik = s.ik, in.h0 = s.h0;
    in.length = length;
    in.downstreamDepth = 3.2;
    analysis::ControlDepth weir;
    weir.end = analysis::ControlEnd::Downstream;
    weir.structure = "weir";
    weir.depth = 3.2;
    weir.flow.regime = "free";
    in.controls.push_back(weir);
    return computeProfile(section, in);
}

TEST(ProfileDrawing, TheLegendHidesNeitherALabelNorALine)
{
    struct Case {
        double length;
        SvgSize size;
        Language lang;
    };
    const Case cases[] = {
        {2000, {960, 480}, Language::English},
        {2000, {620, 400}, Language::Chinese},  // the report's size
        {800, {560, 300}, Language::English},   // the smallest the page draws
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width);
        const WaterProfile p = heldByWeir(c.length);
        ASSERT_EQ(p.error, ErrorKind::None);
        ProfileSvgOptions o;
        o.size = c.size;
        o.lang = c.lang;
        const std::string svg = profileSvg(p, o);
        const Box legend = legendOf(svg);

        const std::string label = element(svg, "downstream-control");
        ASSERT_FALSE(label.empty());
        const DrawnBox b = drawnBox(label, 13);
        EXPECT_TRUE(b.right <= legend.left || b.left >= legend.right || b.bottom <= legend.top || b.top >= legend.bottom)
            << "the weir's label " << b.left << "," << b.top << " - " << b.right << "," << b.bottom << " under the legend";
        for (const char* id : {"water-surface", "normal-depth-line", "critical-depth-line", "bed"}) {
            const std::string tag = element(svg, id);
            ASSERT_FALSE(tag.empty()) << id;
            for (const auto& [x, y] : pointsOf(tag)) EXPECT_FALSE(legend.holds(x, y)) << id << " at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace velmora
