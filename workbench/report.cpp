#include "workbench/report.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <QFile>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <memory>

#include "io/failure.h"
#include "io/output_file.h"
#include "workbench/language.h"
#include "version.h"

namespace velmora::workbench {
namespace {

// pt sizes
constexpr double TITLE_PT = 20, HEADING_PT = 15, SUBHEADING_PT = 12, BODY_PT = 10, SMALL_PT = 8;

}  // namespace

QString reportFontFamily()
{
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* f : {"WenQuanYi Micro Hei", "AR PL UMing CN", "Noto Sans CJK SC"})
            if (families.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
        return QString();
    }();
    return family;
}

void ReportBuilder::heading(const QString& text)
{
    blocks_.push_back(Heading{text, 1});
}

void ReportBuilder::subheading(const QString& text)
{
    blocks_.push_back(Heading{text, 2});
}

void ReportBuilder::paragraph(const QString& text)
{
    blocks_.push_back(Paragraph{text});
}

void ReportBuilder::keyValues(const QList<QPair<QString, QString>>& rows)
{
    blocks_.push_back(KeyValues{rows});
}

void ReportBuilder::table(const QStringList& header, const QList<QStringList>& rows)
{
    blocks_.push_back(Table{header, rows});
}

void ReportBuilder::drawing(const QString& svg, const QString& caption)
{
    blocks_.push_back(Drawing{svg, caption});
}

QString ReportBuilder::plainText() const
{
    QStringList out{title_};
    for (const Block& b : blocks_) {
        if (const auto* h = std::get_if<Heading>(&b)) out << h->text;
        else if (const auto* p = std::get_if<Paragraph>(&b)) out << p->text;
        else if (const auto* kv = std::get_if<KeyValues>(&b))
            for (const auto& [k, v] : kv->rows) out << k + QStringLiteral("\t") + v;
        else if (const auto* t = std::get_if<Table>(&b)) {
            out << t->header.join(QLatin1Char('\t'));
            for (const QStringList& r : t->rows) out << r.join(QLatin1Char('\t'));
        } else if (const auto* d = std::get_if<Drawing>(&b))
            out << d->caption;
    }
    return out.join(QLatin1Char('\n'));
}

namespace {

// Lays blocks out down the sheets of a device.
class Sheets {
public:
    Sheets(QPainter& p, QPagedPaintDevice& device, Language lang) : p_(p), device_(device), lang_(lang)
    {
        const double dpi = device.logicalDpiY();
        mm_ = dpi / 25.4;
        const QRect full(0, 0, device.width(), device.height());
        area_ = QRectF(full).adjusted(0, 0, 0, -12 * mm_);  // the foot holds the page number
        y_ = area_.top();
    }

    QFont font(double pt, bool bold = false) const
    {
        QFont f(reportFontFamily());
        f.setPointSizeF(pt);
        f.setBold(bold);
        return f;
    }

    double width() const { return area_.width(); }
    double bottom() const { return area_.bottom(); }
    double& y() { return y_; }

    void newSheet()
    {
        foot();
        device_.newPage();
        ++sheet_;
        y_ = area_.top();
    }

    // Keeps `height` together on one sheet where it fits on a fresh one.
    void room(double height)
    {
        if (y_ + height > area_.bottom() && y_ > area_.top()) newSheet();
    }

    // Wrapped text from the current line down, breaking across sheets.
    void text(const QString& s, const QFont& f, double indent = 0, double after = 0)
    {
        QTextLayout layout(s, f, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width() - indent);
            lines.push_back(line);
        }
        layout.endLayout();
        p_.setFont(f);
        for (QTextLine& line : lines) {
            room(line.height());
            line.draw(&p_, QPointF(area_.left() + indent, y_ - line.y()));
            y_ += line.height();
        }
        y_ += after;
    }

    // One row of cells at the given column edges; returns its height.
    double row(const QStringList& cells, const std::vector<double>& edges, const QFont& f, bool shaded)
    {
        p_.setFont(f);
        const double pad = 1.2 * mm_;
        double h = 0;
        std::vector<QRectF> rects;
        for (int c = 0; c < cells.size() && c + 1 < static_cast<int>(edges.size()); ++c) {
            const QRectF r(area_.left() + edges[c] + pad, 0, edges[c + 1] - edges[c] - 2 * pad, 1e6);
            const QRectF need = p_.boundingRect(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[c]);
            h = std::max(h, need.height());
            rects.push_back(r);
        }
        h += 2 * pad;
        room(h);
        if (shaded) p_.fillRect(QRectF(area_.left(), y_, edges.back(), h), QColor(0xee, 0xf2, 0xf7));
        p_.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), 0));
        p_.drawLine(QPointF(area_.left(), y_ + h), QPointF(area_.left() + edges.back(), y_ + h));
        p_.setPen(Qt::black);
        for (std::size_t c = 0; c < rects.size(); ++c) {
            QRectF r = rects[c];
            r.moveTop(y_ + pad);
            r.setHeight(h);
            p_.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[static_cast<int>(c)]);
        }
        y_ += h;
        return h;
    }

    void foot()
    {
        p_.setFont(font(SMALL_PT));
        p_.setPen(QColor(0x55, 0x55, 0x55));
        const QString number = lang_ == Language::Chinese ? QStringLiteral("第 %1 页").arg(sheet_)
                                                           : QStringLiteral("Page %1").arg(sheet_);
        p_.drawText(QRectF(area_.left(), area_.bottom() + 4 * mm_, width(), 6 * mm_), Qt::AlignHCenter | Qt::AlignTop,
                    number);
        p_.setPen(Qt::black);
    }

    double mm() const { return mm_; }
    QPainter& painter() { return p_; }
    double left() const { return area_.left(); }

private:
    QPainter& p_;
    QPagedPaintDevice& device_;
    Language lang_;
    double mm_ = 1;
    QRectF area_;
    double y_ = 0;
    int sheet_ = 1;
};

// Column edges for a table: shares of the width by the longest text in each
// column, none narrower than a tenth.
std::vector<double> columnEdges(const QStringList& header, const QList<QStringList>& rows, double width)
{
    const int n = std::max<int>(1, static_cast<int>(header.size()));
    std::vector<double> weight(static_cast<std::size_t>(n), 4);
    const auto take = [&](const QStringList& r) {
        for (int c = 0; c < std::min<int>(n, static_cast<int>(r.size())); ++c)
            weight[static_cast<std::size_t>(c)] = std::max<double>(weight[static_cast<std::size_t>(c)], std::min<double>(r[c].size(), 40));
    };
    take(header);
    for (const QStringList& r : rows) take(r);
    double sum = 0;
    for (double& w : weight) sum += w;
    std::vector<double> edges{0};
    for (double w : weight) edges.push_back(edges.back() + std::max(0.1, w / sum) * width);
    const double scale = width / edges.back();
    for (double& e : edges) e *= scale;
    return edges;
}

}  // namespace

void ReportBuilder::paint(QPainter& painter, QPagedPaintDevice& device) const
{
    Sheets s(painter, device, lang_);
    const bool zh = lang_ == Language::Chinese;

    // the title block
    s.text(zh ? QStringLiteral("计算书") : QStringLiteral("Calculation report"), s.font(SMALL_PT + 2), 0, s.mm());
    s.text(title_.isEmpty() ? (zh ? QStringLiteral("（未命名项目）") : QStringLiteral("(untitled project)")) : title_,
           s.font(TITLE_PT, true), 0, 2 * s.mm());
    const QString program = QStringLiteral("velmora-workbench ") + QString::fromUtf8(VERSION.data(), static_cast<int>(VERSION.size()));
    const QString date = QDate::currentDate().toString(Qt::ISODate);
    s.text((zh ? QStringLiteral("日期：") : QStringLiteral("Date: ")) + date +
               (zh ? QStringLiteral("　　程序：") : QStringLiteral("    Program: ")) + program,
           s.font(BODY_PT), 0, 2 * s.mm());
    painter.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 0.6 * s.mm()));
    painter.drawLine(QPointF(s.left(), s.y()), QPointF(s.left() + s.width(), s.y()));
    painter.setPen(Qt::black);
    s.y() += 5 * s.mm();

    bool first = true;
    for (const Block& b : blocks_) {
        if (const auto* h = std::get_if<Heading>(&b)) {
            if (h->level == 1) {
                if (!first) s.newSheet();
                first = false;
                s.text(h->text, s.font(HEADING_PT, true), 0, 3 * s.mm());
            } else {
                s.room(20 * s.mm());
                s.y() += 2 * s.mm();
                s.text(h->text, s.font(SUBHEADING_PT, true), 0, 1.5 * s.mm());
            }
        } else if (const auto* p = std::get_if<Paragraph>(&b)) {
            s.text(p->text, s.font(BODY_PT), 0, 2 * s.mm());
        } else if (const auto* kv = std::get_if<KeyValues>(&b)) {
            QList<QStringList> rows;
            for (const auto& [k, v] : kv->rows) rows << QStringList{k, v};
            const std::vector<double> edges{0, s.width() * 0.4, s.width() * 0.95};
            for (const QStringList& r : rows) s.row(r, edges, s.font(BODY_PT), false);
            s.y() += 3 * s.mm();
        } else if (const auto* t = std::get_if<Table>(&b)) {
            const std::vector<double> edges = columnEdges(t->header, t->rows, s.width());
            s.room(20 * s.mm());
            s.row(t->header, edges, s.font(BODY_PT - 1, true), true);
            for (const QStringList& r : t->rows) s.row(r, edges, s.font(BODY_PT - 1), false);
            s.y() += 3 * s.mm();
        } else if (const auto* d = std::get_if<Drawing>(&b)) {
            QSvgRenderer svg(d->svg.toUtf8());
            if (!svg.isValid()) continue;
            const QSizeF size = svg.viewBoxF().size();
            const double w = std::min(s.width(), 160 * s.mm());
            double h = size.width() > 0 ? w * size.height() / size.width() : w * 0.6;
            h = std::min(h, 150 * s.mm());
            s.room(h + 10 * s.mm());
            const double wDrawn = size.height() > 0 ? std::min(w, h * size.width() / size.height()) : w;
            svg.render(&painter, QRectF(s.left() + (s.width() - wDrawn) / 2, s.y(), wDrawn, h));
            s.y() += h + 1.5 * s.mm();
            QFont caption = s.font(BODY_PT - 1);
            caption.setItalic(true);
            s.text(d->caption, caption, 0, 4 * s.mm());
        }
    }
    s.foot();
}

bool ReportBuilder::writePdf(const QString& path, QString* error) const
{
    const auto refuse = [&] {
        if (error) *error = errorMessage(ErrorKind::ReportUnwritable, path);
        return false;
    };
    // opened first, so that a target that cannot be written costs no painting; written
    // by the command line's own machinery, whole through a temporary file or as a stream
    std::unique_ptr<io::OutputFile> file;
    try {
        file = std::make_unique<io::OutputFile>(QFile::encodeName(path).toStdString());
    } catch (const io::Failure&) {
        return refuse();
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 18, 18, 12), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(title_);
        pdf.setCreator(QStringLiteral("velmora-workbench"));
        QPainter painter;
        if (!painter.begin(&pdf)) return refuse();
        paint(painter, pdf);
        if (!painter.end()) return refuse();
    }
    try {
        file->stream().write(bytes.constData(), bytes.size());
        file->commit();
    } catch (const io::Failure&) {
        return refuse();
    }
    return true;
}

}  // namespace velmora::workbench
