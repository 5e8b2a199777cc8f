/*
 * Reads and marks number boxes, and builds pieces the pages' input and result panels share.
 * checkedNumber is the usual entry point: it reads with strictNumber, and markField records the
 * verdict in a dynamic property, a style sheet, the tooltip and an optional label, keeping the
 * box's first tooltip in a second property so it can be put back once the box is fine.
 * noteUnusualRoughness reads that mark so that a hint never covers an error, which is why it
 * follows checkedNumber. The rest format units and quantities, lay out result rows and message
 * lines, and prefix widget names for each page.
 */
#include "workbench/fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

#include "analysis/core/input_texts.h"
#include "analysis/core/usual_ranges.h"
#include "workbench/language.h"

namespace velmora::workbench {
namespace {

// Dynamic property names: one holds the tooltip the box had before its first mark, the other
// whether the box is marked now.
constexpr const char* OWN_TOOLTIP = "velmoraOwnTooltip";
constexpr const char* MARKED = "velmoraFieldError";

}  // namespace

std::optional<double> fieldNumber(const QLineEdit* box)
{
    const std::string text = box->text().toStdString();
    const std::optional<double> v = strictNumber(text);
    // strictNumber can read a value that is not finite; that is refused here too, so callers only
    // ever receive finite numbers.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

bool fieldBlank(const QLineEdit* box)
{
    return isBlankText(box->text().toStdString());
}

void markField(QLineEdit* box, const QString& message, QLabel* beside)
{
    // The tooltip is saved only on the first call, while the property is still invalid; saving it
    // later could store an error message as the box's own tooltip.
    if (!box->property(OWN_TOOLTIP).isValid()) box->setProperty(OWN_TOOLTIP, box->toolTip());
    const bool wrong = !message.isEmpty();
    box->setProperty(MARKED, wrong);
    box->setStyleSheet(wrong ? QStringLiteral("QLineEdit { border: 2px solid #c0392b; background: #fdecea; }")
                             : QString());
    box->setToolTip(wrong ? message : box->property(OWN_TOOLTIP).toString());
    if (beside) {
        beside->setText(message);
        beside->setVisible(wrong);
    }
}

bool fieldMarked(const QLineEdit* box)
{
    return box->property(MARKED).toBool();
}

std::optional<double> checkedNumber(QLineEdit* box, ErrorKind unreadable, const QString& name, QLabel* beside)
{
    if (fieldBlank(box)) {
        markField(box, {}, beside);
        return std::nullopt;
    }
    const std::optional<double> v = fieldNumber(box);
    if (!v) {
        const std::optional<double> any = strictNumber(box->text().toStdString());
        // Text strictNumber reads but that is not finite gets the not-finite message, which always
        // carries the name; unreadable text gets the caller's kind, with the name only where one
        // is given.
        const ErrorKind kind = any ? ErrorKind::FieldNotFinite : unreadable;
        markField(box, errorMessage(kind, kind == ErrorKind::FieldNotFinite || !name.isEmpty() ? name : QString()),
                  beside);
        return std::nullopt;
    }
    markField(box, {}, beside);
    return v;
}

bool noteUnusualRoughness(const QLineEdit* box, QLabel* beside)
{
    const std::optional<double> n = fieldNumber(box);
    // No note for an unreadable, zero or negative value, for one in the usual range, or for a box
    // already marked wrong. This function only shows the label; it never hides or clears it.
    if (!n || *n <= 0 || roughnessUsual(*n) || fieldMarked(box)) return false;
    beside->setText(errorMessage(ErrorKind::RoughnessUnusual,
                                 std::vector<std::string>{box->text().trimmed().toStdString(), QString::number(ROUGHNESS_USUAL_MIN).toStdString(),
                                                          QString::number(ROUGHNESS_USUAL_MAX).toStdString()}));
    beside->show();
    return true;
}

void showStale(QWidget* results, bool stale, QLabel* line)
{
    // Disabling the results widget greys every child of it at once.
    results->setEnabled(!stale);
    results->setToolTip(stale ? errorMessage(ErrorKind::ResultsOfLastGoodInput) : QString());
    if (line) {
        line->setText(stale ? errorMessage(ErrorKind::ResultsOfLastGoodInput) : QString());
        line->setVisible(stale);
    }
}

QHash<QString, QLabel*> addResultRows(QGridLayout* grid, const std::vector<std::pair<const char*, QString>>& rows,
                                      int perColumn, int valueWidth)
{
    QWidget* parent = grid->parentWidget();
    const QString colon = uiLanguage() == Language::Chinese ? QStringLiteral("：") : QStringLiteral(":");
    QHash<QString, QLabel*> values;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        auto* value = new QLabel(parent);
        value->setObjectName(QStringLiteral("result_") + QString::fromLatin1(rows[k].first));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(valueWidth);
        // Rows fill column pairs from the top: row k goes to grid row k % perColumn and to columns
        // 2·(k / perColumn) and the next. E.g. with perColumn 4 the fifth row (k 4) lands at row
        // 0, columns 2 and 3. A repeated key keeps only the later label in the hash.
        const int r = static_cast<int>(k) % perColumn, c = static_cast<int>(k) / perColumn * 2;
        grid->addWidget(new QLabel(rows[k].second + colon, parent), r, c);
        grid->addWidget(value, r, c + 1);
        values[QString::fromLatin1(rows[k].first)] = value;
    }
    return values;
}

QString unitText(std::string_view unit)
{
    QString out;
    const QString u = QString::fromUtf8(unit.data(), static_cast<int>(unit.size()));
    for (int k = 0; k < u.size(); ++k) {
        // A 2 or 3 right after a letter becomes a superscript; after a digit or at the start it
        // stays a digit. E.g. "ft3/s" gives ft³/s and "m/s2" gives m/s².
        const bool power = k > 0 && u[k - 1].isLetter() && (u[k] == QLatin1Char('2') || u[k] == QLatin1Char('3'));
        out += power ? (u[k] == QLatin1Char('2') ? QChar(0x00B2) : QChar(0x00B3)) : u[k];
    }
    return out;
}

QString quantity(Quantity kind, double value, std::string_view unit)
{
    return QString::fromStdString(quantityText(kind, value, unitText(unit).toStdString()));
}

QString typedQuantity(Quantity kind, double value, std::string_view unit)
{
    return QString::fromStdString(typedQuantityText(kind, value, unitText(unit).toStdString()));
}

QString sentences(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) line = QString::fromStdString(sentenceText(line.toStdString()));
    return lines.join(QLatin1Char('\n'));
}

QLabel* messageLine(QWidget* parent, const QString& objectName)
{
    auto* line = new QLabel(parent);
    if (!objectName.isEmpty()) line->setObjectName(objectName);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: #c0392b;"));
    line->hide();
    return line;
}

void ownNames(QWidget* page, const QString& prefix)
{
    // Unnamed widgets and Qt's own, prefixed "qt_", are left alone. Each call adds the prefix
    // again, so a second call on the same page doubles it.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            w->setObjectName(prefix + w->objectName());
}

}  // namespace velmora::workbench
