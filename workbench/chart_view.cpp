/*
 * Paints SVG text through a QSvgRenderer and handles zoom, pan, hover and export for it, in two
 * modes. A set Chart is drawn again by chartSvg for the current window_ whenever that window
 * changes, so zoom and pan edit the data window and the axes follow. A plain or sized SVG is
 * instead scaled and offset as a picture by svgTarget. A Drawer, when set, is checked first in
 * rebuild and is called again at each resize. Hover text comes from valuesAt, either the chart
 * points near the cursor or the describer's text for the SVG-plane point, and paintEvent paints it
 * in the box hoverBox places.
 */
#include "workbench/chart_view.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "analysis/core/quantity_text.h"
#include "render/svg.h"
#include "engine/text_number.h"

namespace velmora::workbench {
namespace {

// Padding in pixels between the hover box's frame and its text, used both when sizing the box and
// when insetting the text drawn in it.
constexpr double HOVER_PAD = 5;

// A value read off an axis, to its kind's decimals as everywhere else; the
// kind told by the axis's unit.
QString axisValue(double v, const QString& unit)
{
    // The unit's ending picks the kind, tested in this order because "m³/s" also ends with "/s":
    // an empty unit is a ratio, "³/s" a discharge, any other "/s" a velocity, "²" an area,
    // anything else a length. E.g. "m²" gives Area and "m" gives Length.
    const Quantity kind = unit.isEmpty()                        ? Quantity::Ratio
                          : unit.endsWith(QStringLiteral("³/s")) ? Quantity::Discharge
                          : unit.endsWith(QStringLiteral("/s"))  ? Quantity::Velocity
                          : unit.endsWith(QStringLiteral("²"))   ? Quantity::Area
                                                                  : Quantity::Length;
    // the points of a chart are as often stepped from typed values (a discharge of 70) as computed
    return QString::fromStdString(typedQuantityText(kind, v));
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent), renderer_(std::make_unique<QSvgRenderer>())
{
    // Mouse tracking makes mouseMoveEvent fire with no button held, which hovering needs; the
    // 240×180 minimum is the same floor every redraw uses.
    setMouseTracking(true);
    setMinimumSize(240, 180);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setToolTip(tr("滚轮缩放，拖动平移，双击复原；右键可导出图片"));
}

ChartView::~ChartView() = default;

// A chart that replaces a chart keeps the zoomed window, so a recomputed result stays on the
// region being looked at; a chart that follows nothing or a plain SVG starts from its own window.
// describe_ is dropped because a chart answers hovering from its points.
void ChartView::setChart(const Chart& chart)
{
    const bool sameKind = chart_.has_value();
    chart_ = chart;
    describe_ = {};
    if (!sameKind) window_.reset();
    rebuild();
}

// Leaving chart mode resets the chart window and the picture's zoom and pan; going from one plain
// SVG to another keeps the zoom and pan. The renderer is loaded directly, and drawer_ is emptied
// so that a later rebuild does not overwrite this text.
void ChartView::setSvg(const QString& svg, Describer describe)
{
    drawer_ = {};
    if (chart_) {
        chart_.reset();
        window_.reset();
        scale_ = 1;
        offset_ = {};
    }
    svg_ = svg;
    describe_ = std::move(describe);
    renderer_->load(svg_.toUtf8());
    update();
}

// The same reset happens on leaving chart mode; rebuild then calls the drawer at the widget's
// present size, floored at 240×180, while fixed is kept for export and the report.
void ChartView::setSizedSvg(Drawer draw, QSize fixed)
{
    if (chart_) {
        chart_.reset();
        window_.reset();
        scale_ = 1;
        offset_ = {};
    }
    drawer_ = std::move(draw);
    fixed_ = fixed;
    rebuild();
}

void ChartView::clear()
{
    drawer_ = {};
    chart_.reset();
    window_.reset();
    svg_.clear();
    // Loading empty data leaves the renderer invalid, so paintEvent shows the placeholder and
    // valuesAt returns nothing.
    renderer_->load(QByteArray());
    update();
}

Chart ChartView::shownChart() const
{
    // Precondition: a chart is set, since it is dereferenced unchecked. The zoomed window, where
    // there is one, replaces the chart's own.
    Chart c = *chart_;
    if (window_) c.window = window_;
    return c;
}

void ChartView::rebuild()
{
    // Both paths draw at the widget's size, floored at 240×180, so a tiny or hidden widget still
    // gets a drawable picture.
    if (drawer_) {
        Drawn d = drawer_(QSize(std::max(width(), 240), std::max(height(), 180)));
        svg_ = d.svg;
        describe_ = std::move(d.describe);
        renderer_->load(svg_.toUtf8());
        update();
        return;
    }
    if (!chart_) return;
    try {
        svg_ = QString::fromStdString(chartSvg(shownChart(), std::max(width(), 240), std::max(height(), 180)));
    } catch (const DrawingNotFinite&) {
        svg_.clear();
    }
    renderer_->load(svg_.toUtf8());
    update();
}

QString ChartView::svgText() const
{
    return svg_;
}

QString ChartView::exportSvgText() const
{
    // Export uses a fixed size instead of the widget's: the drawer at fixed_, a chart at
    // EXPORT_WIDTH×EXPORT_HEIGHT with the current window, a plain SVG as given. An empty result
    // means there is nothing to export.
    if (drawer_) return drawer_(fixed_).svg;
    if (!chart_) return svg_;
    try {
        return QString::fromStdString(chartSvg(shownChart(), EXPORT_WIDTH, EXPORT_HEIGHT));
    } catch (const DrawingNotFinite&) {
        return {};
    }
}

QString ChartView::reportSvgText() const
{
    // As for export, but a chart is drawn at the report's size.
    if (drawer_) return drawer_(fixed_).svg;
    if (!chart_) return svg_;
    try {
        return QString::fromStdString(chartSvg(shownChart(), REPORT_WIDTH, REPORT_HEIGHT));
    } catch (const DrawingNotFinite&) {
        return {};
    }
}

bool ChartView::exportSvg(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier file whole. The result is false for empty text, a failed open or a
    // failed commit.
    const QString text = exportSvgText();
    if (text.isEmpty()) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text.toUtf8());
    return f.commit();
}

bool ChartView::exportPng(const QString& path) const
{
    // Rendered at twice the view box's size onto a white fill, so transparent parts come out
    // white. An invalid or zero-sized drawing gives false, and a failed save discards the partial
    // file through cancelWriting.
    QSvgRenderer r(exportSvgText().toUtf8());
    if (!r.isValid()) return false;
    const QSize size = (r.viewBoxF().size() * 2).toSize();
    if (size.isEmpty()) return false;
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    r.render(&p);
    p.end();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&f, "PNG")) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QRectF ChartView::svgTarget() const
{
    // A chart is already drawn at the widget's size, so it fills rect() with no zoom or pan of its
    // own. A plain SVG is fitted with its aspect kept and centred, then scaled about that centre
    // by scale_ and moved by offset_. E.g. a 200×100 box in a 400×400 widget fits to 400×200 at y
    // 100; at scale_ 2 it becomes 800×400 from (-200, 0).
    const QSizeF box = renderer_->viewBoxF().size();
    if (box.isEmpty()) return rect();
    if (chart_) return rect();
    QSizeF fitted = box.scaled(size(), Qt::KeepAspectRatio);
    QRectF r(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    // zoom about the centre, then pan
    const QPointF c = r.center();
    r = QRectF(c + (r.topLeft() - c) * scale_, r.size() * scale_);
    return r.translated(offset_);
}

void ChartView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!renderer_->isValid()) {
        if (!placeholder_.isEmpty()) {
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap, placeholder_);
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // The clip keeps a zoomed-in SVG inside the widget; the dashed line then marks the hovered x
    // over the full height.
    p.setClipRect(rect());
    renderer_->render(&p, svgTarget());
    if (!hover_.isEmpty()) {
        p.setPen(QPen(QColor(0x88, 0x88, 0x88), 1, Qt::DashLine));
        p.drawLine(QPointF(hoverAt_.x(), 0), QPointF(hoverAt_.x(), height()));
        // the values beside the cursor, painted in the view so that none is cut at its edge
        const QRectF box = hoverBox(hover_, hoverAt_);
        p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
        p.setBrush(QColor(255, 255, 240, 235));
        p.drawRect(box);
        p.setPen(palette().color(QPalette::ToolTipText));
        p.drawText(box.adjusted(HOVER_PAD, HOVER_PAD, -HOVER_PAD, -HOVER_PAD), Qt::AlignLeft | Qt::AlignTop, hover_);
    }
}

QRectF ChartView::hoverBox(const QString& text, QPointF at) const
{
    // The text is measured inside a 4000-pixel frame so that it is never wrapped, and the box is
    // capped at the widget's size. E.g. a 100-wide box for the cursor at x 350 in a 400-wide
    // widget would end at 464, so it flips to x 350 − 14 − 100 = 236. The clamps hold the box on
    // screen when the flipped side runs out as well.
    const QRectF textRect = fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text);
    const double w = std::min<double>(textRect.width() + 2 * HOVER_PAD, width()),
                 h = std::min<double>(textRect.height() + 2 * HOVER_PAD, height());
    constexpr double OFFSET = 14;
    // right of and below the cursor, or on its other side where that runs out of the view
    double x = at.x() + OFFSET, y = at.y() + OFFSET;
    if (x + w > width()) x = at.x() - OFFSET - w;
    if (y + h > height()) y = at.y() - OFFSET - h;
    x = std::clamp(x, 0.0, std::max(0.0, width() - w));
    y = std::clamp(y, 0.0, std::max(0.0, height() - h));
    return QRectF(x, y, w, h);
}

bool ChartView::event(QEvent* e)
{
    // the values shown take the place of the view's own hint
    if (e->type() == QEvent::ToolTip && !hover_.isEmpty()) return true;
    return QWidget::event(e);
}

void ChartView::setPlaceholder(const QString& text)
{
    placeholder_ = text;
    update();
}

void ChartView::resizeEvent(QResizeEvent*)
{
    // A chart and a drawer both depend on the widget's size, so each resize draws them again; for
    // a plain SVG rebuild does nothing and svgTarget refits it at paint time.
    rebuild();
}

QString ChartView::valuesAt(QPointF at) const
{
    if (!renderer_->isValid()) return {};
    if (chart_) {
        // The frame is computed at the same floored size rebuild draws at, so pixel and data
        // coordinates agree; outside the plot area there is nothing to show. Only the cursor's
        // data x is used: each point nearestPoints returns for it becomes one line, led by its
        // series name where it has one.
        const ChartFrame f = chartFrame(shownChart(), std::max(width(), 240), std::max(height(), 180));
        if (!f.inside(at.x(), at.y())) return {};
        const double x = f.toDataX(at.x());
        // each value named as its axis is, with its unit: "流量 Q = 3.13 m³/s"
        const auto named = [](const std::string& title, double v) {
            const QString t = QString::fromStdString(title);
            const qsizetype open = t.lastIndexOf(QStringLiteral(" ("));
            if (open > 0 && t.endsWith(QLatin1Char(')')))
                return QStringLiteral("%1 = %2 %3").arg(t.left(open), axisValue(v, t.mid(open + 2, t.size() - open - 3)),
                                                        t.mid(open + 2, t.size() - open - 3));
            return QStringLiteral("%1 = %2").arg(t.isEmpty() ? QStringLiteral("·") : t, axisValue(v, {}));
        };
        const auto pair = [&](double px, double py) {
            return named(chart_->xTitle, px) + QStringLiteral(", ") + named(chart_->yTitle, py);
        };
        QStringList lines;
        for (const NearestPoint& n : nearestPoints(*chart_, x)) {
            const ChartSeries& s = chart_->series[n.series];
            const QString values = pair(n.point.x, n.point.y);
            lines << (s.name.empty() ? values : QString::fromStdString(s.name) + QStringLiteral(": ") + values);
        }
        if (lines.isEmpty()) return {};
        return lines.join(QLatin1Char('\n'));
    }
    if (!describe_) return {};
    // The widget point is mapped linearly from the painted target rectangle into view-box
    // coordinates, the plane the describer works in; e.g. the target's centre maps to the view
    // box's centre.
    const QRectF target = svgTarget();
    const QRectF box = renderer_->viewBoxF();
    if (!target.contains(at) || target.isEmpty()) return {};
    const QPointF svgPoint(box.left() + (at.x() - target.left()) / target.width() * box.width(),
                           box.top() + (at.y() - target.top()) / target.height() * box.height());
    return describe_(svgPoint);
}

void ChartView::zoom(double factor, QPointF at)
{
    // A factor that is not positive, or is NaN or infinite, is ignored.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    if (chart_) {
        const ChartFrame f = chartFrame(shownChart(), std::max(width(), 240), std::max(height(), 180));
        // The data point under the cursor stays under it: its fraction across the window is kept
        // while both spans are divided by the factor. E.g. window x 0..10, cursor at x 2, factor
        // 2: span 5, fraction 0.2, new window 1..6; y is done the same way.
        const double x = f.toDataX(at.x()), y = f.toDataY(at.y());
        ChartWindow w = f.window;
        const double nx = (w.xmax - w.xmin) / factor, ny = (w.ymax - w.ymin) / factor;
        // a window too narrow for its numbers to differ stays as it is
        if (!(nx > 1e-9 * std::max(1.0, std::fabs(x))) || !(ny > 1e-9 * std::max(1.0, std::fabs(y))) ||
            !std::isfinite(nx) || !std::isfinite(ny) || nx > 1e12 || ny > 1e12)
            return;
        const double fx = (x - w.xmin) / (w.xmax - w.xmin), fy = (y - w.ymin) / (w.ymax - w.ymin);
        w.xmin = x - fx * nx, w.xmax = w.xmin + nx, w.ymin = y - fy * ny, w.ymax = w.ymin + ny;
        window_ = w;
        rebuild();
        return;
    }
    // Zoom on a plain SVG is held to 0.2–50, and the offset moves by the part of the factor
    // actually applied, so the point under the cursor stays put; at either bound the applied
    // factor is 1 and nothing moves.
    const double next = std::clamp(scale_ * factor, 0.2, 50.0);
    const double applied = next / scale_;
    const QPointF c = QRectF(rect()).center() + offset_;
    offset_ += (c - at) * (applied - 1);
    scale_ = next;
    update();
}

void ChartView::pan(QPointF d)
{
    if (chart_) {
        const ChartFrame f = chartFrame(shownChart(), std::max(width(), 240), std::max(height(), 180));
        ChartWindow w = f.window;
        // The drag in pixels is turned into data units by the plot area's size. x moves against
        // the drag and y with it, because screen y grows downward, so the content follows the
        // cursor. E.g. a 50 px drag right on a 500 px plot spanning 0..10 moves the window to
        // −1..9.
        const double dx = d.x() / (f.right - f.left) * (w.xmax - w.xmin);
        const double dy = d.y() / (f.bottom - f.top) * (w.ymax - w.ymin);
        w.xmin -= dx, w.xmax -= dx, w.ymin += dy, w.ymax += dy;
        window_ = w;
        rebuild();
        return;
    }
    offset_ += d;
    update();
}

void ChartView::resetView()
{
    // Clears the chart window and the picture's zoom and pan alike, whichever mode is showing.
    window_.reset();
    scale_ = 1;
    offset_ = {};
    rebuild();
    update();
}

void ChartView::wheelEvent(QWheelEvent* e)
{
    // One wheel notch is 120 units of angle delta, so each notch zooms by 1.25, in or out by its
    // sign; the fractions a touchpad sends give fractional powers.
    const double steps = e->angleDelta().y() / 120.0;
    if (steps != 0) zoom(std::pow(1.25, steps), e->position());
    e->accept();
}

void ChartView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // A left press starts a drag; while dragFrom_ is set, mouse moves pan instead of hovering.
        dragFrom_ = e->position();
        setCursor(Qt::ClosedHandCursor);
    }
}

void ChartView::mouseMoveEvent(QMouseEvent* e)
{
    if (dragFrom_) {
        // Each drag step pans by the motion since the previous event and then moves the anchor, so
        // the steps add up to the whole drag.
        pan(e->position() - *dragFrom_);
        dragFrom_ = e->position();
        return;
    }
    // Without a drag the hover text is computed again; a non-empty one hides any tooltip that is
    // showing.
    hover_ = valuesAt(e->position());
    hoverAt_ = e->position();
    if (!hover_.isEmpty()) QToolTip::hideText();
    update();
}

void ChartView::mouseReleaseEvent(QMouseEvent*)
{
    dragFrom_.reset();
    unsetCursor();
}

void ChartView::mouseDoubleClickEvent(QMouseEvent*)
{
    resetView();
}

void ChartView::leaveEvent(QEvent*)
{
    // Clearing the hover on leaving keeps the box and the dashed line from staying at the last
    // position.
    hover_.clear();
    update();
}

void ChartView::contextMenuEvent(QContextMenuEvent* e)
{
    // There is no menu over an empty drawing; an export's false result is not reported here.
    if (svg_.isEmpty()) return;
    QMenu menu(this);
    QAction* png = menu.addAction(tr("导出 PNG…"));
    QAction* svg = menu.addAction(tr("导出 SVG…"));
    menu.addSeparator();
    QAction* reset = menu.addAction(tr("复原视图"));
    QAction* chosen = menu.exec(e->globalPos());
    if (chosen == reset) resetView();
    if (chosen == png) {
        const QString path = QFileDialog::getSaveFileName(this, tr("导出 PNG"), QString(), tr("PNG 图片 (*.png)"));
        if (!path.isEmpty()) exportPng(path);
    } else if (chosen == svg) {
        const QString path = QFileDialog::getSaveFileName(this, tr("导出 SVG"), QString(), tr("SVG 图形 (*.svg)"));
        if (!path.isEmpty()) exportSvg(path);
    }
}

}  // namespace velmora::workbench
