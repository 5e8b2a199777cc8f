// The profile drawing's legend hides nothing: not the label of the structure
// that holds an end, not the water surface, nor the depth lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/profiles/profile.h"
#include "analysis/profiles/structure_control.h"
#include "analysis/sections/classic_section.h"
#include "analysis/profiles/control_values.h"
#include "engine/solver.h"
#include "render/profile_svg.h"
#include "tests/render/legend_check.h"
#include "tests/support/channel.h"

namespace velmora {
namespace {

// A mild rectangular channel held high at its downstream (right) end by a
// weir: the M1 curve rises to the weir, whose label stands at the top right.
WaterProfile heldByWeir(double length)
{
    // the profile reads its section as it is asked for points: both outlive it
    static const CalcState s = [] {
        CalcState c = testing::recordOf({1, 10, 0.014, 3, 0.001});  // hk 1.0598, h0 1.7129
        EXPECT_EQ(mmx(c), ErrorKind::None);
        return c;
    }();
    static const ClassicSection section(s);
    ProfileInput in;
    in.Q = s.Q, in.i = s.i, in.g = s.g, in.alpha = s.alpha;
    in.hk = s.hk, in.ik = s.ik, in.h0 = s.h0;
    in.length = length;
    // a broad-crested weir 1.5 m high across the channel, built as a study's weir is
    const analysis::StructureControl control = analysis::buildStructureControl(
        {"weir", {{"crest", "broad"}, {"width", "10"}, {"height", "1.5"}}}, analysis::StructureContext{});
    const analysis::ControlDepth weir = analysis::controlDepth(control, analysis::ControlEnd::Downstream, in.Q);
    EXPECT_TRUE(weir.ok());
    EXPECT_GT(weir.depth, s.h0);  // held above the normal depth: an M1 curve
    in.downstreamDepth = weir.depth;
    in.controls.push_back(weir);
    return computeProfile(section, in);
}

// The legend stood in the plot's top right corner over the weir's label and
// the water surface rising to it: it now stands beneath the axis title.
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
        ASSERT_NE(svg.find("id=\"downstream-control\""), std::string::npos);
        testing::expectLegendHidesNothing(svg, profileSvgFrame(p, o), c.size, 3);
        // the depths in the legend as everywhere: four decimals and the unit
        EXPECT_NE(svg.find(" = 1.7129 m</text>"), std::string::npos);
        EXPECT_NE(svg.find(" = 1.0598 m</text>"), std::string::npos);
    }
}

}  // namespace
}  // namespace velmora
