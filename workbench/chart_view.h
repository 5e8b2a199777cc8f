// A drawing on screen: the SVG text of render/ painted with QSvgRenderer, so
// the screen shows what the report and an exported file show. A Chart
// (render/chart.h) is redrawn for the window being looked at, so its axes
// follow a zoom; any other SVG (the section to scale, say) is magnified as
// it is. Hovering shows the values under the cursor: for a chart the nearest
// point of each series, for another drawing what its describer says about
// the point of its plane. The wheel zooms, dragging pans, a double-click
// resets; the context menu exports PNG or SVG.
#pragma once

#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "render/chart.h"

class QSvgRenderer;

namespace velmora::workbench {

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);
    ~ChartView() override;

    // Text for the point of an SVG's own plane (its view box coordinates).
    using Describer = std::function<QString(QPointF)>;

    void setChart(const Chart& chart);
    void setSvg(const QString& svg, Describer describe = {});
    // A drawing made again for the panel's size whenever it changes, so that
    // it fills the panel and its words stay at their size instead of shrinking
    // with it; exported and reported at `fixed` (the size it had before).
    struct Drawn {
        QString svg;
        Describer describe;
    };
    using Drawer = std::function<Drawn(QSize)>;
    void setSizedSvg(Drawer draw, QSize fixed);
    void clear();
    // Said in the empty panel while there is nothing to draw: what to do first.
    void setPlaceholder(const QString& text);

    bool hasChart() const { return chart_.has_value(); }
    const std::optional<Chart>& chart() const { return chart_; }

    // The drawing as shown now (a chart with the window looked at), and the
    // same at a fixed size for a file.
    QString svgText() const;
    QString exportSvgText() const;
    // The same at the size a report sets it, its words as large as the text's.
    QString reportSvgText() const;
    bool exportPng(const QString& path) const;
    bool exportSvg(const QString& path) const;

    // What hovering at a point of the widget shows (empty: nothing there).
    QString valuesAt(QPointF widgetPoint) const;
    // Where that text is painted for the cursor at the point: beside it,
    // turned to its other side near an edge, and always inside the view.
    QRectF hoverBox(const QString& text, QPointF widgetPoint) const;
    // The hover text shown now and where (empty: none).
    const QString& hoverText() const { return hover_; }
    QRectF hoverBoxShown() const { return hover_.isEmpty() ? QRectF() : hoverBox(hover_, hoverAt_); }

    void zoom(double factor, QPointF widgetPoint);
    void pan(QPointF widgetDelta);
    void resetView();

    // The size a chart is exported and reported at.
    static constexpr int EXPORT_WIDTH = 960, EXPORT_HEIGHT = 600;
    static constexpr int REPORT_WIDTH = 620, REPORT_HEIGHT = 400;

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    void rebuild();
    QRectF svgTarget() const;  // where a plain SVG is painted, with zoom and pan
    Chart shownChart() const;

    std::optional<Chart> chart_;
    std::optional<ChartWindow> window_;  // a chart's zoomed window
    QString svg_;                        // a plain SVG, or the chart's as last drawn
    QString placeholder_;
    Drawer drawer_;  // a drawing made for the panel's size
    QSize fixed_;
    Describer describe_;
    std::unique_ptr<QSvgRenderer> renderer_;
    double scale_ = 1;   // a plain SVG's zoom
    QPointF offset_;     // and pan, px
    std::optional<QPointF> dragFrom_;
    QString hover_;
    QPointF hoverAt_;
};

}  // namespace velmora::workbench
