/*
 * Turns the blocks that pages hand to ReportBuilder into a calculation report. document()
 * surrounds the pages' blocks with the front matter, the summary and the conclusions, and numbers
 * the headings, tables, figures and formulas. plainText() flattens that list into lines. paint()
 * lays the list out with the Sheets helper twice: first as a dry run on a PDF held in memory,
 * which counts the sheets and finds the sheet of each section, then on the real device with those
 * numbers filled into the contents and the page footers. writePdf() opens its target first, paints
 * an A4 PDF into memory, and only then writes and commits the bytes.
 */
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
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QTextDocument>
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
// The height of a compact drawing, mm: three with their captions fill a sheet.
constexpr double COMPACT_DRAWING_MM = 66;

}  // namespace

// Looks up the face once per process. The static is set on the first call to the first of the
// three families the font database lists, and stays an empty string when none of them is
// installed.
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

void ReportBuilder::table(const QStringList& header, const QList<QStringList>& rows, const QString& caption)
{
    blocks_.push_back(Table{header, rows, caption});
}

void ReportBuilder::formula(const QString& html)
{
    blocks_.push_back(Rich{html, true});
}

void ReportBuilder::richLine(const QString& html)
{
    blocks_.push_back(Rich{html, false});
}

void ReportBuilder::basis(const QString& text)
{
    // Duplicates are dropped by exact text, so several pages naming the same basis list it once,
    // in the order it was first added.
    if (!basis_.contains(text)) basis_ << text;
}

void ReportBuilder::assumption(const QString& text)
{
    if (!assumptions_.contains(text)) assumptions_ << text;
}

void ReportBuilder::summary(const QString& part, const QString& quantity, const QString& value)
{
    // Summary rows and checks are kept as given, duplicates included, in the order they are added.
    summary_ << QStringList{part, quantity, value};
}

void ReportBuilder::check(const QString& what, const QString& criterion, std::optional<bool> met)
{
    checks_.push_back(Check{what, criterion, met});
}

// Builds a fresh list from the stored state on every call, so plainText() and paint() each get the
// numbered text while blocks_ itself stays unnumbered. Two calls number the same way.
std::vector<ReportBuilder::Block> ReportBuilder::document() const
{
    const bool zh = lang_ == Language::Chinese;
    // Chooses between the two UTF-8 literals by the builder's language. Every fixed text of the
    // front matter and the conclusions goes through it.
    const auto w = [zh](const char* chinese, const char* english) {
        return zh ? QString::fromUtf8(chinese) : QString::fromUtf8(english);
    };
    std::vector<Block> out;
    // Formats a list entry as "k. text". k restarts at zero for each list.
    const auto item = [](int k, const QString& text) { return QStringLiteral("%1. %2").arg(k).arg(text); };

    // Purpose keeps the default ownSheet of true. The three front-matter sections after it are
    // built with false, so they run on below it instead of each taking a sheet.
    out.push_back(Heading{w("计算目的", "Purpose"), 1});
    out.push_back(Paragraph{project_.purpose.empty()
                                ? w("按本研究给定的设计条件计算渠道、河道及建筑物的水力要素，复核过流能力、水面线与流速，作为设计的依据。",
                                    "To compute the hydraulic quantities of the channels, reaches and structures of this study under "
                                    "the design conditions it gives, and to check their capacity, water levels and velocities as a "
                                    "basis for the design.")
                                : QString::fromStdString(project_.purpose)});
    out.push_back(Heading{w("工程概况", "The project"), 1, false});
    out.push_back(Paragraph{project_.overview.empty() ? w("（研究文件中未填写工程概况。）", "(The study gives no description of the project.)")
                                                      : QString::fromStdString(project_.overview)});
    out.push_back(Heading{w("计算依据", "Basis"), 1, false});
    int k = 0;
    // The base-data item always closes the Basis list, numbered after its entries. With two basis
    // entries it reads "3. Base data: …".
    for (const QString& b : basis_) out.push_back(Paragraph{item(++k, b)});
    out.push_back(Paragraph{item(++k, w("基础资料：", "Base data: ") +
                                          (project_.dataSource.empty() ? w("本研究文件中输入的断面、流量与边界条件。",
                                                                           "the sections, discharges and boundaries typed in this study.")
                                                                       : QString::fromStdString(project_.dataSource)))});
    out.push_back(Heading{w("基本假定", "Assumptions"), 1, false});
    k = 0;
    for (const QString& a : assumptions_) out.push_back(Paragraph{item(++k, a)});
    if (assumptions_.isEmpty()) out.push_back(Paragraph{w("（无）", "(none)")});

    // The pages' blocks sit between the front matter and the summary, in the order they were
    // added.
    out.insert(out.end(), blocks_.begin(), blocks_.end());

    out.push_back(Heading{w("成果汇总表", "Summary of results"), 1});
    // With no summary rows, a note replaces the table, so no table number is used up.
    if (summary_.isEmpty()) out.push_back(Paragraph{w("（没有计算结果。）", "(No results.)")});
    else
        out.push_back(Table{{w("部分", "Part"), w("项目", "Quantity"), w("数值", "Value")}, summary_, w("成果汇总表", "Summary of results")});

    out.push_back(Heading{w("结论", "Conclusions"), 1, false});
    k = 0;
    int failed = 0, unchecked = 0;
    for (const Check& c : checks_) {
        // An empty optional reads "cannot be judged" and counts as unchecked. A false value counts
        // as failed.
        const QString verdict = !c.met ? w("无法判断", "cannot be judged") : *c.met ? w("满足要求", "met") : w("不满足要求", "NOT met");
        if (!c.met) ++unchecked;
        else if (!*c.met) ++failed;
        out.push_back(Paragraph{item(++k, c.what + (zh ? QStringLiteral("（要求：%1）：%2。") : QStringLiteral(" (criterion: %1): %2."))
                                                       .arg(c.criterion, verdict))});
    }
    // The closing sentence takes the first case that matches: no checks, then any failed, then all
    // unjudged, then some unjudged, and otherwise all met. For example, three checks with met =
    // true, empty and false give failed 1, so the sentence reads "3 checks, 1 of them NOT met",
    // and the unjudged one is not mentioned.
    if (checks_.empty())
        out.push_back(Paragraph{w("研究文件中未给出超高、渠深或允许流速等复核标准，本计算书只列出计算成果，未作复核判断。",
                                  "The study sets no criteria (freeboard, channel depth, permissible velocities): the report lists "
                                  "the results and judges none.")});
    else if (failed > 0)
        out.push_back(Paragraph{zh ? QStringLiteral("共 %1 项复核，其中 %2 项不满足要求，须修改设计。").arg(checks_.size()).arg(failed)
                                   : QStringLiteral("%1 checks, %2 of them NOT met: the design must be revised.").arg(checks_.size()).arg(failed)});
    else if (unchecked == static_cast<int>(checks_.size()))
        out.push_back(Paragraph{zh ? QStringLiteral("共 %1 项复核，均无法判断。").arg(checks_.size())
                                   : QStringLiteral("%1 checks, none of which can be judged.").arg(checks_.size())});
    else if (unchecked > 0)
        out.push_back(Paragraph{zh ? QStringLiteral("共 %1 项复核，%2 项无法判断，其余满足要求。").arg(checks_.size()).arg(unchecked)
                                   : QStringLiteral("%1 checks, %2 of them cannot be judged, the others met.").arg(checks_.size()).arg(unchecked)});
    else
        out.push_back(Paragraph{zh ? QStringLiteral("共 %1 项复核，均满足要求。").arg(checks_.size())
                                   : QStringLiteral("%1 checks, all met.").arg(checks_.size())});

    // numbers: headings 1, 1.1; tables and figures in one count each
    int h1 = 0, h2 = 0, tables = 0, figures = 0, formulas = 0;
    // Every level-1 heading, including Purpose, gets the next number, and resets the subheading
    // count. A subheading under the fifth heading therefore becomes "5.1", then "5.2". Tables and
    // drawings are counted across the whole list, the summary table included.
    for (Block& b : out) {
        if (auto* h = std::get_if<Heading>(&b)) {
            if (h->level == 1) {
                h2 = 0;
                h->text = QStringLiteral("%1　").arg(++h1) + h->text;
            } else {
                h->text = QStringLiteral("%1.%2　").arg(h1).arg(++h2) + h->text;
            }
        } else if (auto* t = std::get_if<Table>(&b)) {
            t->caption = (zh ? QStringLiteral("表 %1　") : QStringLiteral("Table %1  ")).arg(++tables) + t->caption;
        } else if (auto* d = std::get_if<Drawing>(&b)) {
            d->caption = (zh ? QStringLiteral("图 %1　") : QStringLiteral("Figure %1  ")).arg(++figures) + d->caption;
        } else if (auto* r = std::get_if<Rich>(&b); r && r->numbered) {
            // A numbered formula is wrapped in a two-cell, full-width HTML table, so the formula
            // stands at the left and "(n)" at the right. richLine blocks are not numbered.
            r->html = QStringLiteral("<table width=\"100%\"><tr><td>%1</td><td align=\"right\">(%2)</td></tr></table>")
                          .arg(r->html)
                          .arg(++formulas);
        }
    }
    return out;
}

void ReportBuilder::drawing(const QString& svg, const QString& caption, bool compact)
{
    blocks_.push_back(Drawing{svg, caption, compact});
}

QString ReportBuilder::plainText() const
{
    QStringList out{title_};
    // Starts with the title, then one line for each heading and paragraph. Key-value and table
    // rows are joined by tabs, and a drawing gives only its caption.
    for (const Block& b : document()) {
        if (const auto* h = std::get_if<Heading>(&b)) out << h->text;
        else if (const auto* p = std::get_if<Paragraph>(&b)) out << p->text;
        else if (const auto* kv = std::get_if<KeyValues>(&b))
            for (const auto& [k, v] : kv->rows) out << k + QStringLiteral("\t") + v;
        else if (const auto* t = std::get_if<Table>(&b)) {
            out << t->caption << t->header.join(QLatin1Char('\t'));
            for (const QStringList& r : t->rows) out << r.join(QLatin1Char('\t'));
        } else if (const auto* d = std::get_if<Drawing>(&b))
            out << d->caption;
        else if (const auto* r = std::get_if<Rich>(&b)) {
            // Parsing the HTML through QTextDocument strips the markup from formulas and rich
            // lines.
            QTextDocument doc;
            doc.setHtml(r->html);
            out << doc.toPlainText();
        }
    }
    return out.join(QLatin1Char('\n'));
}

namespace {

// Lays blocks out down the sheets of a device. A dry run measures and
// counts without drawing, so that the second, drawn run knows how many
// sheets there are and where each heading falls.
class Sheets {
public:
    // header is drawn above each sheet but the cover. total is the sheet count printed in the
    // footer, which only the drawn run knows.
    Sheets(QPainter& p, QPagedPaintDevice& device, Language lang, bool dry, QString header, int total)
        : p_(p), device_(device), lang_(lang), dry_(dry), header_(std::move(header)), total_(total)
    {
        const double dpi = device.logicalDpiY();
        // Converts millimetres to device units. At 300 dpi one millimetre is about 11.81 units,
        // and every size in the layout is written as a multiple of it.
        mm_ = dpi / 25.4;
        const QRect full(0, 0, device.width(), device.height());
        // the head holds the project's name, the foot the page number
        area_ = QRectF(full).adjusted(0, 9 * mm_, 0, -12 * mm_);
        y_ = area_.top();
    }

    QFont font(double pt, bool bold = false) const
    {
        QFont f(reportFontFamily());
        f.setPointSizeF(pt);
        f.setBold(bold);
        f.setItalic(false);
        return f;
    }

    bool dry() const { return dry_; }
    int sheet() const { return sheet_; }
    double width() const { return area_.width(); }
    double top() const { return area_.top(); }
    double bottom() const { return area_.bottom(); }
    double& y() { return y_; }

    // Decorates the sheet being left before turning the page, so each sheet gets its head and foot
    // before device_.newPage(). In the dry run this only advances the count.
    void newSheet()
    {
        headAndFoot();
        if (!dry_) device_.newPage();
        ++sheet_;
        y_ = area_.top();
    }

    // Keeps `height` together on one sheet where it fits on a fresh one.
    void room(double height)
    {
        // The y_ > top test leaves a block taller than a whole sheet where it is when the sheet is
        // still empty, so it runs past the bottom instead of calling newSheet again for every
        // block.
        if (y_ + height > area_.bottom() && y_ > area_.top()) newSheet();
    }

    // Wrapped text from the current line down, breaking across sheets.
    void text(const QString& s, const QFont& f, double indent = 0, double after = 0, Qt::Alignment align = Qt::AlignLeft)
    {
        // All lines are laid out first at the width less the indent, then placed one at a time
        // with room(), so a paragraph can break between lines across sheets. Passing the device
        // gives metrics at its resolution.
        QTextLayout layout(s, f, &device_);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(align);
        layout.setTextOption(option);
        layout.beginLayout();
        std::vector<QTextLine> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width() - indent);
            lines.push_back(line);
        }
        layout.endLayout();
        for (QTextLine& line : lines) {
            room(line.height());
            if (!dry_) {
                p_.setFont(f);
                // Subtracting line.y() puts the top of the line at y_, whatever offset the layout
                // gave it.
                line.draw(&p_, QPointF(area_.left() + indent, y_ - line.y()));
            }
            y_ += line.height();
        }
        y_ += after;
    }

    // Rich text (a formula) kept on one line where it fits.
    void rich(const QString& html, const QFont& f)
    {
        // The rich text is laid out on the device, 8 mm in from the left and 8 mm narrower.
        // room(h) is checked once for the whole block, so a formula moves to the next sheet whole
        // instead of splitting.
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&device_);
        doc.setDefaultFont(f);
        doc.setDocumentMargin(0);
        doc.setHtml(html);
        doc.setTextWidth(width() - 8 * mm_);
        const double h = doc.size().height();
        room(h);
        if (!dry_) {
            p_.save();
            p_.translate(area_.left() + 8 * mm_, y_);
            doc.drawContents(&p_);
            p_.restore();
        }
        y_ += h + 1.5 * mm_;
    }

    // The height of one row of cells at the given column edges.
    double rowHeight(const QStringList& cells, const std::vector<double>& edges, const QFont& f) const
    {
        // The height is the tallest wrapped cell, at least one line of the font, plus 1.2 mm of
        // padding above and below. Cells beyond the last pair of edges are ignored. The 1e6-high
        // rectangle lets only the width limit wrapping.
        const QFontMetricsF m(f, &device_);
        const double pad = 1.2 * mm_;
        double h = m.height();
        for (int c = 0; c < cells.size() && c + 1 < static_cast<int>(edges.size()); ++c) {
            const QRectF r(0, 0, edges[c + 1] - edges[c] - 2 * pad, 1e6);
            h = std::max(h, m.boundingRect(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[c]).height());
        }
        return h + 2 * pad;
    }

    // One row of cells at the current line, `h` high.
    void row(const QStringList& cells, const std::vector<double>& edges, const QFont& f, bool shaded, double h)
    {
        // Drawing happens only in the drawn run, but y_ advances in both runs, so positions in the
        // dry run match those on paper.
        if (!dry_) {
            const double pad = 1.2 * mm_;
            p_.setFont(f);
            if (shaded) p_.fillRect(QRectF(area_.left(), y_, edges.back(), h), QColor(0xee, 0xf2, 0xf7));
            p_.setPen(QPen(QColor(0xbb, 0xbb, 0xbb), 0));
            p_.drawLine(QPointF(area_.left(), y_ + h), QPointF(area_.left() + edges.back(), y_ + h));
            p_.setPen(Qt::black);
            for (int c = 0; c < cells.size() && c + 1 < static_cast<int>(edges.size()); ++c) {
                const QRectF r(area_.left() + edges[c] + pad, y_ + pad, edges[c + 1] - edges[c] - 2 * pad, h);
                p_.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[c]);
            }
        }
        y_ += h;
    }

    // The header above (not on the cover) and "第 x 页 共 y 页" below.
    void headAndFoot()
    {
        // Skips the dry run and the cover. It is called from newSheet and once at the end of
        // paintOn, so every later sheet gets its head and foot once. "Page x of y" takes y from
        // total_.
        if (dry_ || sheet_ == 1) return;
        p_.save();
        p_.setFont(font(SMALL_PT));
        p_.setPen(QColor(0x55, 0x55, 0x55));
        p_.drawText(QRectF(area_.left(), area_.top() - 9 * mm_, width(), 6 * mm_), Qt::AlignLeft | Qt::AlignBottom,
                    header_);
        p_.drawText(QRectF(area_.left(), area_.top() - 9 * mm_, width(), 6 * mm_), Qt::AlignRight | Qt::AlignBottom,
                    lang_ == Language::Chinese ? QStringLiteral("计算书") : QStringLiteral("Calculation report"));
        p_.setPen(QPen(QColor(0x99, 0x99, 0x99), 0));
        p_.drawLine(QPointF(area_.left(), area_.top() - 2 * mm_), QPointF(area_.left() + width(), area_.top() - 2 * mm_));
        p_.setPen(QColor(0x55, 0x55, 0x55));
        const QString number = lang_ == Language::Chinese ? QStringLiteral("第 %1 页 共 %2 页").arg(sheet_).arg(total_)
                                                           : QStringLiteral("Page %1 of %2").arg(sheet_).arg(total_);
        p_.drawText(QRectF(area_.left(), area_.bottom() + 4 * mm_, width(), 6 * mm_), Qt::AlignHCenter | Qt::AlignTop,
                    number);
        p_.restore();
    }

    double mm() const { return mm_; }
    QPainter& painter() { return p_; }
    double left() const { return area_.left(); }

private:
    QPainter& p_;
    QPagedPaintDevice& device_;
    Language lang_;
    bool dry_;
    QString header_;
    int total_;
    // Replaced in the constructor by the device's units per millimetre.
    double mm_ = 1;
    QRectF area_;
    double y_ = 0;
    // Counts from 1, the cover.
    int sheet_ = 1;
};

// Column edges for a table: shares of the width by the longest text in each
// column, none narrower than a tenth.
std::vector<double> columnEdges(const QStringList& header, const QList<QStringList>& rows, double width)
{
    // Keeps at least one column even when the header is empty. Each weight starts at 4 and grows
    // to the length of the longest text in its column, up to 40 characters. Cells beyond the
    // header's count are ignored. For example, header {"A", "Quantity"} with no rows at width 100
    // gives weights 4 and 8, so the edges are 0, 33.3 and 100.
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
    // Each share is floored at 0.1 of the width. The floors can push the last edge past the width,
    // so all edges are then scaled to end exactly at the width.
    for (double w : weight) edges.push_back(edges.back() + std::max(0.1, w / sum) * width);
    const double scale = width / edges.back();
    for (double& e : edges) e *= scale;
    return edges;
}

}  // namespace

// Where the dry run found each section heading and how many sheets it took.
struct ReportBuilder::Layout {
    // sheets includes the cover and the contents. headingSheets holds one entry for each level-1
    // heading in document order, which the contents rows read back by the same index.
    int sheets = 1;
    std::vector<int> headingSheets;
};

void ReportBuilder::paint(QPainter& painter, QPagedPaintDevice& device) const
{
    // The list is built once, and the same blocks go to both runs.
    const std::vector<Block> doc = document();
    // the dry run on a PDF of its own, at the device's size and resolution
    Layout layout;
    {
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        // The dry run paints on a PDF in memory with the device's page layout and resolution, so
        // text metrics and sheet breaks fall as they will on the device. The bytes are dropped
        // when the buffer leaves scope.
        QPdfWriter dry(&sink);
        dry.setPageLayout(device.pageLayout());
        dry.setResolution(device.logicalDpiY());
        QPainter p(&dry);
        layout = paintOn(p, dry, doc, nullptr);
    }
    // The second run receives the dry layout, which supplies the contents' sheet numbers and the
    // footer's total.
    paintOn(painter, device, doc, &layout);
}

ReportBuilder::Layout ReportBuilder::paintOn(QPainter& painter, QPagedPaintDevice& device, const std::vector<Block>& doc,
                                             const Layout* known) const
{
    const bool zh = lang_ == Language::Chinese;
    // A null known layout marks the dry run: nothing is drawn, and the total is 0.
    const bool dry = known == nullptr;
    // The project's name falls back to the report title. It heads the cover and every later sheet.
    const QString name = project_.name.empty() ? title_ : QString::fromStdString(project_.name);
    Sheets s(painter, device, lang_, dry, name, known ? known->sheets : 0);
    Layout found;

    // the cover
    s.y() += 40 * s.mm();
    // The cover begins 40 mm down with the name, or a fixed "untitled" text when both are empty,
    // centred above the report title.
    s.text(name.isEmpty() ? (zh ? QStringLiteral("（未命名工程）") : QStringLiteral("(untitled project)")) : name,
           s.font(TITLE_PT + 2, true), 0, 6 * s.mm(), Qt::AlignHCenter);
    s.text(zh ? QStringLiteral("计　算　书") : QStringLiteral("Calculation report"), s.font(TITLE_PT + 6, true), 0,
           25 * s.mm(), Qt::AlignHCenter);
    // An empty field shows a line of underscores instead of nothing.
    const auto blank = [](const std::string& v) {
        return v.empty() ? QStringLiteral("＿＿＿＿＿＿＿＿") : QString::fromStdString(v);
    };
    const QList<QStringList> coverRows{
        {zh ? QStringLiteral("工程名称") : QStringLiteral("Project"), name.isEmpty() ? blank({}) : name},
        {zh ? QStringLiteral("工程编号") : QStringLiteral("Project number"), blank(project_.number)},
        {zh ? QStringLiteral("设计阶段") : QStringLiteral("Design stage"), blank(project_.stage)}};
    // The cover rows start 25 mm in, with the label column ending at 60 mm.
    const std::vector<double> coverEdges{25 * s.mm(), 60 * s.mm(), s.width() - 25 * s.mm()};
    for (const QStringList& r : coverRows) s.row(r, coverEdges, s.font(BODY_PT + 2), false, s.rowHeight(r, coverEdges, s.font(BODY_PT + 2)) + 2 * s.mm());
    s.y() += 20 * s.mm();
    const QStringList signHeader{QString(), zh ? QStringLiteral("姓名") : QStringLiteral("Name"),
                                 zh ? QStringLiteral("日期") : QStringLiteral("Date"),
                                 zh ? QStringLiteral("签字") : QStringLiteral("Signature")};
    const std::vector<double> signEdges{25 * s.mm(), 50 * s.mm(), 95 * s.mm(), 130 * s.mm(), s.width() - 20 * s.mm()};
    const QFont signFont = s.font(BODY_PT + 1);
    s.row(signHeader, signEdges, s.font(BODY_PT + 1, true), true, s.rowHeight(signHeader, signEdges, signFont) + 2 * s.mm());
    // Each sign-off row pairs a role label with a pointer into project_, so its name and date come
    // from the calculated, checked and approved entries. The signature column is always a blank
    // line.
    for (const auto& [role, sign] : {std::pair{zh ? "计　算" : "Calculated", &project_.calculated},
                                     std::pair{zh ? "校　核" : "Checked", &project_.checked},
                                     std::pair{zh ? "审　核" : "Approved", &project_.approved}}) {
        const QStringList r{QString::fromUtf8(role), blank(sign->name), blank(sign->date), QStringLiteral("＿＿＿＿")};
        s.row(r, signEdges, signFont, false, s.rowHeight(r, signEdges, signFont) + 4 * s.mm());
    }
    // The date and program line is pinned 12 mm above the bottom of the area, however far down the
    // sign-off block reached.
    s.y() = s.bottom() - 12 * s.mm();
    const QString program = QStringLiteral("velmora-workbench ") + QString::fromUtf8(VERSION.data(), static_cast<int>(VERSION.size()));
    s.text((zh ? QStringLiteral("编制日期：") : QStringLiteral("Date: ")) + QDate::currentDate().toString(Qt::ISODate) +
               (zh ? QStringLiteral("　　计算程序：") : QStringLiteral("    Program: ")) + program,
           s.font(BODY_PT), 0, 0, Qt::AlignHCenter);

    // 目录: one line a section heading, its sheet at the right
    s.newSheet();
    s.text(zh ? QStringLiteral("目　录") : QStringLiteral("Contents"), s.font(HEADING_PT, true), 0, 5 * s.mm(), Qt::AlignHCenter);
    const std::vector<double> tocEdges{0, s.width() * 0.85, s.width()};
    std::size_t h = 0;
    for (const Block& b : doc)
        if (const auto* heading = std::get_if<Heading>(&b); heading && heading->level == 1) {
            // In the drawn run the sheet number comes from headingSheets[h]. In the dry run the
            // column reads "000", and the rows are measured with the same font in both runs.
            const QString sheet = known && h < known->headingSheets.size() ? QString::number(known->headingSheets[h]) : QStringLiteral("000");
            const QStringList r{heading->text, sheet};
            const double rh = s.rowHeight(r, tocEdges, s.font(BODY_PT + 1));
            s.room(rh);
            s.row(r, tocEdges, s.font(BODY_PT + 1), false, rh);
            ++h;
        }

    // a page's section starts a sheet; the front matter and the conclusions run on
    for (const Block& b : doc) {
        if (const auto* heading = std::get_if<Heading>(&b)) {
            if (heading->level == 1) {
                // An own-sheet heading starts a sheet. A run-on heading first asks for 40 mm of
                // room, so it is not left alone at the foot, then leaves a 4 mm gap. The sheet is
                // recorded after this, so the contents name the sheet the heading lands on.
                if (heading->ownSheet) {
                    s.newSheet();
                } else {
                    s.room(40 * s.mm());
                    s.y() += 4 * s.mm();
                }
                found.headingSheets.push_back(s.sheet());
                s.text(heading->text, s.font(HEADING_PT, true), 0, 3 * s.mm());
            } else {
                // A subheading asks for 20 mm of room, so at least a little text follows it on the
                // same sheet.
                s.room(20 * s.mm());
                s.y() += 2 * s.mm();
                s.text(heading->text, s.font(SUBHEADING_PT, true), 0, 1.5 * s.mm());
            }
            continue;
        }
        if (const auto* p = std::get_if<Paragraph>(&b)) {
            s.text(p->text, s.font(BODY_PT), 0, 2 * s.mm());
        } else if (const auto* kv = std::get_if<KeyValues>(&b)) {
            // Key-value rows use edges at 40% and 95% of the width. Each row is checked for room
            // on its own, so a long list breaks between rows.
            const std::vector<double> edges{0, s.width() * 0.4, s.width() * 0.95};
            for (const auto& [k, v] : kv->rows) {
                const QStringList r{k, v};
                const double rh = s.rowHeight(r, edges, s.font(BODY_PT));
                s.room(rh);
                s.row(r, edges, s.font(BODY_PT), false, rh);
            }
            s.y() += 3 * s.mm();
        } else if (const auto* t = std::get_if<Table>(&b)) {
            const std::vector<double> edges = columnEdges(t->header, t->rows, s.width());
            const QFont headFont = s.font(BODY_PT - 1, true), bodyFont = s.font(BODY_PT - 1);
            const double headH = s.rowHeight(t->header, edges, headFont);
            // the caption, the header and a first row together
            const double firstH = t->rows.isEmpty() ? 0 : s.rowHeight(t->rows.front(), edges, bodyFont);
            // Keeps 8 mm for the caption together with the header and the first row. An empty
            // table keeps only the caption and the header together.
            s.room(8 * s.mm() + headH + firstH);
            s.text(t->caption, s.font(BODY_PT, true), 0, 1 * s.mm(), Qt::AlignHCenter);
            s.row(t->header, edges, headFont, true, headH);
            for (const QStringList& r : t->rows) {
                const double rh = s.rowHeight(r, edges, bodyFont);
                // A row that does not fit starts a new sheet, which repeats the caption marked as
                // continued and the header row before the row is drawn.
                if (s.y() + rh > s.bottom()) {
                    s.newSheet();
                    s.text(t->caption + (zh ? QStringLiteral("（续）") : QStringLiteral(" (continued)")), s.font(BODY_PT, true), 0,
                           1 * s.mm(), Qt::AlignHCenter);
                    s.row(t->header, edges, headFont, true, headH);
                }
                s.row(r, edges, bodyFont, false, rh);
            }
            s.y() += 3 * s.mm();
        } else if (const auto* d = std::get_if<Drawing>(&b)) {
            QSvgRenderer svg(d->svg.toUtf8());
            // An SVG that does not parse is skipped along with its caption.
            if (!svg.isValid()) continue;
            const QSizeF size = svg.viewBoxF().size();
            const double w = std::min(s.width(), 160 * s.mm());
            // The height follows the viewBox's proportions at the drawn width. For example, at w =
            // 160 mm a 400 × 200 viewBox gives 80 mm. Without a viewBox width, the height is 0.6
            // of w. The result is then capped at 66 mm for a compact drawing, or 150 mm otherwise.
            double dh = size.width() > 0 ? w * size.height() / size.width() : w * 0.6;
            dh = std::min(dh, (d->compact ? COMPACT_DRAWING_MM : 150) * s.mm());
            // a drawing that nearly fits the rest of the sheet is drawn a little smaller there rather than
            // left to stand alone on the next one with a half-empty sheet before it
            const double caption = 10 * s.mm(), left = s.bottom() - s.y() - caption;
            // For example, with dh = 80 mm and 60 mm left below the caption band: 60 ≥ max(48,
            // 55), so the drawing is shrunk to 60 mm here. With only 50 mm left, the test fails
            // and room() sends it to the next sheet.
            if (s.y() > s.top() && dh > left && left >= std::max(0.6 * dh, 55 * s.mm())) dh = left;
            s.room(dh + caption);
            // The width is recomputed from the final height to keep the proportions. For example,
            // a 400 × 200 viewBox shrunk to 60 mm high is drawn min(160, 120) = 120 mm wide and
            // centred.
            const double wDrawn = size.height() > 0 ? std::min(w, dh * size.width() / size.height()) : w;
            if (!s.dry()) {
                // the drawing's own fonts: nothing of the text around it carries into it
                painter.save();
                // The painter's font is reset to the body face for the drawing, and save() and
                // restore() keep the drawing's state from reaching the text after it.
                painter.setFont(s.font(BODY_PT));
                svg.render(&painter, QRectF(s.left() + (s.width() - wDrawn) / 2, s.y(), wDrawn, dh));
                painter.restore();
            }
            s.y() += dh + 1.5 * s.mm();
            s.text(d->caption, s.font(BODY_PT - 1), 0, 4 * s.mm(), Qt::AlignHCenter);
        } else if (const auto* r = std::get_if<Rich>(&b)) {
            s.rich(r->html, s.font(BODY_PT + 1));
        }
    }
    // Gives the last sheet its head and foot. Its number is the total that the dry run hands to
    // the drawn run.
    s.headAndFoot();
    found.sheets = s.sheet();
    return found;
}

bool ReportBuilder::writePdf(const QString& path, QString* error) const
{
    // Fills *error with the catalogue's message when a pointer was given, and always yields false.
    const auto refuse = [&] {
        if (error) *error = errorMessage(ErrorKind::ReportUnwritable, path);
        return false;
    };
    // opened first, so that a target that cannot be written costs no painting; written
    // by the command line's own machinery, whole through a temporary file or as a stream
    std::unique_ptr<io::OutputFile> file;
    try {
        // encodeName converts the path to the local 8-bit encoding. A target that cannot be opened
        // returns here, before any painting.
        file = std::make_unique<io::OutputFile>(QFile::encodeName(path).toStdString());
    } catch (const io::Failure&) {
        return refuse();
    }
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        // QMarginsF takes left, top, right, bottom, so the margins are 20, 18, 18 and 12 mm on an
        // A4 sheet at 300 dpi.
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 18, 18, 12), QPageLayout::Millimeter);
        pdf.setResolution(300);
        pdf.setTitle(title_);
        pdf.setCreator(QStringLiteral("velmora-workbench"));
        QPainter painter;
        // A painter that cannot begin on the PDF returns before anything is written to the file.
        if (!painter.begin(&pdf)) return refuse();
        paint(painter, pdf);
        if (!painter.end()) return refuse();
    }
    try {
        // The whole PDF is written in one piece and then committed. A failure in either step gives
        // the same message as a failure to open.
        file->stream().write(bytes.constData(), bytes.size());
        file->commit();
    } catch (const io::Failure&) {
        return refuse();
    }
    return true;
}

}  // namespace velmora::workbench
