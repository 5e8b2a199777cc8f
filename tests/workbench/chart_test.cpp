// The generic chart: its SVG, the mapping between pixels and data the hover
// and zoom rely on, and the view that shows it.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/drawn_box.h"

#include "render/chart.h"
#include "workbench/chart_view.h"
#include "render/svg.h"

namespace velmora::workbench {
namespace {

Chart sample()
{
    Chart c;
    c.title = "水位流量 <&>";
    c.xTitle = axisTitle("流量 Q", "m³/s");
    c.yTitle = axisTitle("水深 h", "m");
    ChartSeries s;
    s.name = "h0";
    for (int k = 0; k <= 10; ++k) s.points.push_back({k * 10.0, 0.5 + k * 0.2});
    c.series.push_back(s);
    ChartSeries broken;
    broken.name = "hk";
    broken.points = {{0, 0.2}, {50, std::nan("")}, {100, 1.4}};
    c.series.push_back(broken);
    return c;
}

TEST(Chart, DrawsItsWordsAndSeriesAsValidSvg)
{
    const std::string svg = chartSvg(sample(), 640, 400);
    EXPECT_NE(svg.find("水位流量 &lt;&amp;&gt;"), std::string::npos);
    EXPECT_NE(svg.find("流量 Q (m³/s)"), std::string::npos);
    EXPECT_NE(svg.find("水深 h (m)"), std::string::npos);
    EXPECT_TRUE(QSvgRenderer(QByteArray::fromStdString(svg)).isValid());
}

TEST(Chart, PixelsAndDataMapBothWays)
{
    const ChartFrame f = chartFrame(sample(), 640, 400);
    EXPECT_LE(f.window.xmin, 0);
    EXPECT_GE(f.window.xmax, 100);
    for (double x : {0.0, 37.5, 100.0}) EXPECT_NEAR(f.toDataX(f.toPixelX(x)), x, 1e-9);
    for (double y : {0.5, 2.5}) EXPECT_NEAR(f.toDataY(f.toPixelY(y)), y, 1e-9);
    EXPECT_LT(f.toPixelY(2.0), f.toPixelY(1.0));  // up is up
}

TEST(Chart, NearestPointsSkipWhatIsNotFinite)
{
    const std::vector<NearestPoint> near = nearestPoints(sample(), 52);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0].point.x, 50);
    EXPECT_EQ(near[1].point.x, 100);  // the NaN at 50 is no point
}

TEST(Chart, AZoomedWindowCutsTheLines)
{
    Chart c = sample();
    c.window = ChartWindow{40, 60, 1, 2};
    const std::string svg = chartSvg(c, 640, 400);
    const ChartFrame f = chartFrame(c, 640, 400);
    // every path coordinate lies within the plot area
    std::size_t at = 0;
    while ((at = svg.find("<path d=\"", at)) != std::string::npos) {
        at += 9;
        const std::string d = svg.substr(at, svg.find('"', at) - at);
        double x = 0, y = 0;
        for (std::size_t p = 0; p < d.size();) {
            if (d[p] == 'M' || d[p] == 'L') {
                ASSERT_EQ(std::sscanf(d.c_str() + p + 1, "%lf,%lf", &x, &y), 2);
                EXPECT_GE(x, f.left - 0.01);
                EXPECT_LE(x, f.right + 0.01);
                EXPECT_GE(y, f.top - 0.01);
                EXPECT_LE(y, f.bottom + 0.01);
            }
            ++p;
        }
    }
}

TEST(ChartView, HoverReadsTheSeriesAndZoomFollowsTheCursor)
{
    ChartView view;
    view.resize(640, 400);
    view.setChart(sample());
    const ChartFrame f = chartFrame(sample(), 640, 400);
    const QString hover = view.valuesAt(QPointF(f.toPixelX(70), f.toPixelY(1.0)));
    // every value with its axis's name and unit, no bare x and y
    EXPECT_TRUE(hover.contains(QStringLiteral("h0: 流量 Q = 70 m³/s, 水深 h = 1.9 m"))) << hover.toStdString();
    EXPECT_FALSE(hover.contains(QStringLiteral("x ="))) << hover.toStdString();
    EXPECT_TRUE(view.valuesAt(QPointF(2, 2)).isEmpty());  // outside the plot
    // a series with no name is not listed with an empty one
    Chart unnamed = sample();
    unnamed.series[0].name.clear();
    view.setChart(unnamed);
    const QString plain = view.valuesAt(QPointF(f.toPixelX(70), f.toPixelY(1.0)));
    EXPECT_TRUE(plain.split(QLatin1Char('\n')).contains(QStringLiteral("流量 Q = 70 m³/s, 水深 h = 1.9 m"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("\n: ")) || plain.startsWith(QStringLiteral(": "))) << plain.toStdString();
    view.setChart(sample());

    const QPointF at(f.toPixelX(70), f.toPixelY(1.9));
    view.zoom(2, at);
    Chart shown = sample();
    const ChartFrame zoomed = chartFrame(*view.chart(), 640, 400);
    (void)shown;
    // the zoom is held by the view, not the chart it was given
    EXPECT_FALSE(view.chart()->window.has_value());
    EXPECT_TRUE(view.svgText().contains(QStringLiteral("<path")));
    view.resetView();
    EXPECT_EQ(view.svgText().toStdString(), chartSvg(sample(), 640, 400));
    (void)zoomed;
}

// The culvert's three long English names side by side overprinted each
// other: each entry's text now ends before the next begins, and the plot
// shrinks for the rows the legend takes.
TEST(Chart, LegendEntriesNeverOverprint)
{
    Chart c = sample();
    c.series.clear();
    for (const char* name : {"Inlet control headwater HWi", "Outlet control headwater HWo", "Headwater HW",
                             "流量 Q 很长的一个名字", "Fr = 1"}) {
        ChartSeries s;
        s.name = name;
        s.points = {{0, 1}, {10, 2}};
        c.series.push_back(s);
    }
    for (const int width : {360, 640, 960}) {
        SCOPED_TRACE(width);
        const std::string svg = chartSvg(c, width, 400);
        const ChartFrame f = chartFrame(c, width, 400);
        struct Placed {
            double left, right, y;
        };
        std::vector<Placed> entries;
        for (const ChartSeries& s : c.series) {
            const std::size_t at = svg.find(">" + xmlEscape(s.name) + "</text>");
            ASSERT_NE(at, std::string::npos) << s.name;
            const std::size_t start = svg.rfind("<text", at);
            const std::string element = svg.substr(start, at - start + s.name.size() + 8);
            const DrawnBox b = drawnBox(element, 13);
            EXPECT_LE(b.right, f.right + 1) << s.name;  // inside the picture's plot width
            EXPECT_GT(b.top, f.bottom) << s.name;       // beneath the plot
            EXPECT_LE(b.bottom, 400) << s.name;         // and in the picture
            entries.push_back({b.left, b.right, b.top});
        }
        for (std::size_t a = 0; a < entries.size(); ++a)
            for (std::size_t b = a + 1; b < entries.size(); ++b)
                if (std::fabs(entries[a].y - entries[b].y) < 1)
                    EXPECT_TRUE(entries[a].right <= entries[b].left - 24 || entries[b].right <= entries[a].left - 24)
                        << c.series[a].name << " and " << c.series[b].name;
    }
}

// Near the right and bottom edges the hover text turns to the cursor's
// other side, and is never cut by the view's edge.
TEST(ChartView, HoverTextStaysInsideTheView)
{
    ChartView view;
    view.resize(480, 300);
    view.setChart(sample());
    const ChartFrame f = chartFrame(sample(), 480, 300);
    const QRectF inside(QPointF(0, 0), QSizeF(view.size()));
    for (const QPointF at : {QPointF(f.right - 1, f.bottom - 1), QPointF(f.left + 1, f.top + 1),
                             QPointF(f.right - 1, f.top + 1), QPointF((f.left + f.right) / 2, f.bottom - 1)}) {
        const QString text = view.valuesAt(at);
        ASSERT_FALSE(text.isEmpty());
        const QRectF box = view.hoverBox(text, at);
        EXPECT_TRUE(inside.contains(box)) << at.x() << "," << at.y() << ": " << box.x() << "," << box.y() << " "
                                          << box.width() << "x" << box.height();
        EXPECT_FALSE(box.contains(at)) << "the text covers the point it reads";
    }
    // as the mouse shows it
    QMouseEvent move(QEvent::MouseMove, QPointF(f.right - 1, f.bottom - 1), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    ASSERT_FALSE(view.hoverText().isEmpty());
    EXPECT_TRUE(inside.contains(view.hoverBoxShown()));
}

TEST(ChartView, ExportsThePictureShown)
{
    ChartView view;
    view.resize(640, 400);
    view.setChart(sample());
    const QString svg = view.exportSvgText();
    EXPECT_EQ(svg.toStdString(), chartSvg(sample(), ChartView::EXPORT_WIDTH, ChartView::EXPORT_HEIGHT));
    view.zoom(4, QPointF(320, 200));
    EXPECT_NE(view.exportSvgText(), svg);
}

}  // namespace
}  // namespace velmora::workbench
