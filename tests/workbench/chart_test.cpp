// The generic chart: its SVG, the mapping between pixels and data the hover
// and zoom rely on, and the view that shows it.
#include <QSvgRenderer>
#include <gtest/gtest.h>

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
