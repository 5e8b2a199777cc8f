// The report (计算书): the pages write headings, paragraphs, tables and
// drawings into a ReportBuilder, which lays them out on A4 pages with a
// title block and page numbers and writes a PDF or prints. The drawings are
// the same SVG text the screen shows, painted as vectors.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

#include "engine/errors.h"

class QPagedPaintDevice;
class QPainter;

namespace velmora::workbench {

class ReportBuilder {
public:
    explicit ReportBuilder(Language lang) : lang_(lang) {}

    Language language() const { return lang_; }
    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }

    // A page's section; the heading starts a new sheet.
    void heading(const QString& text);
    void subheading(const QString& text);
    void paragraph(const QString& text);
    // Two columns: what and its value (units in the value).
    void keyValues(const QList<QPair<QString, QString>>& rows);
    void table(const QStringList& header, const QList<QStringList>& rows);
    // An SVG drawing at the width of the text, keeping its proportions
    // (width / height of its picture), with a caption beneath.
    void drawing(const QString& svg, const QString& caption);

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
    struct Heading { QString text; int level; };
    struct Paragraph { QString text; };
    struct KeyValues { QList<QPair<QString, QString>> rows; };
    struct Table { QStringList header; QList<QStringList> rows; };
    struct Drawing { QString svg; QString caption; };
    using Block = std::variant<Heading, Paragraph, KeyValues, Table, Drawing>;

    Language lang_;
    QString title_;
    std::vector<Block> blocks_;
};

// The face the report and the window write Chinese in: the first installed
// of a few CJK faces.
QString reportFontFamily();

}  // namespace velmora::workbench
