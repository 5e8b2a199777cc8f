// The report (计算书): the pages write headings, paragraphs, formulas,
// tables and drawings into a ReportBuilder, and add what they follow (计算依据),
// assume (基本假定), find (成果汇总表) and check (结论). The builder lays it
// out on A4 pages as a calculation report customarily runs: a cover with the
// project and the sign-off block, 目录, the front matter, the pages'
// sections, the summary and the conclusions; every sheet but the cover
// carries the project's name above and "第 x 页 共 y 页" below. Tables
// breaking across sheets repeat their header row. The drawings are the same
// SVG text the screen shows, painted as vectors.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

#include "engine/errors.h"
#include "io/study_file.h"

class QPagedPaintDevice;
class QPainter;

namespace velmora::workbench {

class ReportBuilder {
public:
    explicit ReportBuilder(Language lang) : lang_(lang) {}

    Language language() const { return lang_; }
    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }
    // The cover, the front matter and the criteria of the checks.
    void setProject(const io::ProjectInfo& project) { project_ = project; }
    const io::ProjectInfo& project() const { return project_; }

    // A page's section; the heading starts a new sheet.
    void heading(const QString& text);
    void subheading(const QString& text);
    void paragraph(const QString& text);
    // Two columns: what and its value (units in the value).
    void keyValues(const QList<QPair<QString, QString>>& rows);
    // A table, numbered "表 n" with its caption above where it has one.
    void table(const QStringList& header, const QList<QStringList>& rows, const QString& caption = {});
    // An SVG drawing at the width of the text, keeping its proportions
    // (width / height of its picture), numbered "图 n" with its caption beneath.
    // A compact one (a chart of a few curves) is kept low enough that three
    // share a sheet rather than one of them standing alone on the next.
    void drawing(const QString& svg, const QString& caption, bool compact = false);
    // A formula in rich text (<i>, <sub>, <sup>), numbered "(n)" at the right.
    void formula(const QString& html);
    // A line of rich text: a formula with the values put in, unnumbered.
    void richLine(const QString& html);

    // What the computations follow and assume, listed once each in the
    // front matter however many sections name them.
    void basis(const QString& text);
    void assumption(const QString& text);
    // A row of the 成果汇总表: the page, the quantity and its value.
    void summary(const QString& part, const QString& quantity, const QString& value);
    // A check for 结论: what was checked, the criterion, whether it is met
    // (nothing: could not be checked, the reason in `what`).
    void check(const QString& what, const QString& criterion, std::optional<bool> met);

    bool empty() const { return blocks_.empty(); }

    // Writes the PDF as the command line writes its outputs (io/output_file.h):
    // a file through a temporary file renamed into place, so that a failed
    // run leaves the old file and nothing else behind; a device, FIFO or
    // socket as a stream. False with the catalogue's message.
    bool writePdf(const QString& path, QString* error) const;
    // Paints every sheet on a device a painter has begun on (a printer, a PDF).
    void paint(QPainter& painter, QPagedPaintDevice& device) const;

    // The text of the report, in order, for a quick look in tests.
    QString plainText() const;

private:
    struct Heading { QString text; int level; bool ownSheet = true; };
    struct Paragraph { QString text; };
    struct KeyValues { QList<QPair<QString, QString>> rows; };
    struct Table { QStringList header; QList<QStringList> rows; QString caption; };
    struct Drawing { QString svg; QString caption; bool compact = false; };
    struct Rich { QString html; bool numbered; };
    using Block = std::variant<Heading, Paragraph, KeyValues, Table, Drawing, Rich>;
    struct Check { QString what, criterion; std::optional<bool> met; };

    struct Layout;
    Layout paintOn(QPainter& painter, QPagedPaintDevice& device, const std::vector<Block>& doc, const Layout* known) const;

    // The whole document: the front matter, the pages' blocks, the summary
    // and the conclusions, with headings, tables and figures numbered.
    std::vector<Block> document() const;

    Language lang_;
    QString title_;
    io::ProjectInfo project_;
    std::vector<Block> blocks_;
    QStringList basis_, assumptions_;
    QList<QStringList> summary_;
    std::vector<Check> checks_;
};

// The face the report and the window write Chinese in: the first installed
// of a few CJK faces.
QString reportFontFamily();

}  // namespace velmora::workbench
