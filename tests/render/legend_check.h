// What a drawing's legend may cover: nothing of the plot (its entries lie
// below the plot area), no other text, and no other entry.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "render/drawn_box.h"
#include "render/svg.h"

namespace velmora::testing {

inline bool overlap(const DrawnBox& a, const DrawnBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Checks the entries of class "legend" of an SVG of the given size against its plot frame.
inline void expectLegendHidesNothing(const std::string& svg, const PlotFrame& plot, SvgSize size,
                                     std::size_t entries)
{
    std::vector<DrawnBox> legend, others;
    const std::regex textElement(R"(<text [^>]*>[^<]*</text>)");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), textElement); it != std::sregex_iterator(); ++it) {
        const std::string e = it->str();
        const DrawnBox b = drawnBox(e, 13);
        (e.find("class=\"legend\"") != std::string::npos ? legend : others).push_back(b);
    }
    ASSERT_EQ(legend.size(), entries);
    for (const DrawnBox& b : legend) {
        EXPECT_GT(b.top, plot.bottom + 20) << "an entry in the plot or its tick labels";
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, size.width);
        EXPECT_LE(b.bottom, size.height);
        for (const DrawnBox& o : others)
            EXPECT_FALSE(overlap(b, o)) << "an entry at " << b.left << "," << b.top << " over a text at " << o.left << "," << o.top;
    }
    for (std::size_t a = 0; a < legend.size(); ++a)
        for (std::size_t c = a + 1; c < legend.size(); ++c) EXPECT_FALSE(overlap(legend[a], legend[c])) << a << " and " << c;
}

}  // namespace velmora::testing
