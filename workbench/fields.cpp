#include "workbench/fields.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "analysis/core/input_texts.h"
#include "workbench/language.h"

namespace velmora::workbench {
namespace {

constexpr const char* OWN_TOOLTIP = "velmoraOwnTooltip";
constexpr const char* MARKED = "velmoraFieldError";

}  // namespace

std::optional<double> fieldNumber(const QLineEdit* box)
{
    const std::string text = box->text().toStdString();
    const std::optional<double> v = strictNumber(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

bool fieldBlank(const QLineEdit* box)
{
    return isBlankText(box->text().toStdString());
}

void markField(QLineEdit* box, const QString& message, QLabel* beside)
{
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
        const ErrorKind kind = any ? ErrorKind::FieldNotFinite : unreadable;
        markField(box, errorMessage(kind, kind == ErrorKind::FieldNotFinite || !name.isEmpty() ? name : QString()),
                  beside);
        return std::nullopt;
    }
    markField(box, {}, beside);
    return v;
}

}  // namespace velmora::workbench
