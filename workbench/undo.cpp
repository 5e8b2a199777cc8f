#include "workbench/undo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QUndoStack>

namespace velmora::workbench {
namespace {

quint64 cellKey(int row, int column)
{
    return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(column);
}

}  // namespace

UndoBinder::UndoBinder(QObject* parent) : QObject(parent) {}

void UndoBinder::bind(QLineEdit* box, const QString& key)
{
    keys_[box] = key;
    last_[box] = box->text();
    connect(box, &QLineEdit::textEdited, this, [this, box, key](const QString& text) {
        if (quiet()) return;
        const QString before = last_.value(box);
        last_[box] = text;
        record(box, key, -1, -1, before, text, true);
    });
    // text set by the program (a page filling a box it computed) starts the next edit
    connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
        if (quiet()) last_[box] = text;
    });
    connect(box, &QObject::destroyed, this, [this, box] { last_.remove(box); keys_.remove(box); });
}

void UndoBinder::bind(QComboBox* box, const QString& key)
{
    keys_[box] = key;
    last_[box] = QString::number(box->currentIndex());
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, key](int index) {
        const QString now = QString::number(index);
        const QString before = last_.value(box);
        last_[box] = now;
        if (quiet() || before == now) return;
        record(box, key, -1, -1, before, now, false);
    });
    connect(box, &QObject::destroyed, this, [this, box] { last_.remove(box); keys_.remove(box); });
}

void UndoBinder::bind(QCheckBox* box, const QString& key)
{
    keys_[box] = key;
    last_[box] = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    connect(box, &QCheckBox::toggled, this, [this, box, key](bool on) {
        const QString now = on ? QStringLiteral("1") : QStringLiteral("0");
        const QString before = last_.value(box);
        last_[box] = now;
        if (quiet() || before == now) return;
        record(box, key, -1, -1, before, now, false);
    });
    connect(box, &QObject::destroyed, this, [this, box] { last_.remove(box); keys_.remove(box); });
}

QString UndoBinder::cellText(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

void UndoBinder::bind(QTableWidget* table, const QString& key)
{
    keys_[table] = key;
    connect(table, &QTableWidget::itemChanged, this, [this, table, key](QTableWidgetItem* item) {
        const int row = item->row(), column = item->column();
        const QString now = item->text();
        auto& cells = cells_[table];
        const QString before = cells.value(cellKey(row, column));
        cells[cellKey(row, column)] = now;
        if (quiet() || before == now) return;
        record(table, key, row, column, before, now, false);
    });
    connect(table, &QObject::destroyed, this, [this, table] { cells_.remove(table); keys_.remove(table); });
    refresh();
}

void UndoBinder::refresh()
{
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
        QObject* w = it.key();
        if (auto* e = qobject_cast<QLineEdit*>(w)) last_[w] = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w)) last_[w] = QString::number(c->currentIndex());
        else if (auto* b = qobject_cast<QCheckBox*>(w)) last_[w] = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        else if (auto* t = qobject_cast<QTableWidget*>(w)) {
            auto& cells = cells_[w];
            cells.clear();
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c) cells[cellKey(r, c)] = cellText(t, r, c);
        }
    }
}

void UndoBinder::record(QObject* widget, const QString& key, int row, int column, const QString& before,
                        const QString& after, bool mergeable)
{
    if (stack_) stack_->push(new FieldCommand(this, widget, key, row, column, before, after, mergeable));
    emit edited(widget);
}

void UndoBinder::apply(QObject* widget, int row, int column, const QString& value)
{
    {
        Quiet q(*this);
        if (auto* e = qobject_cast<QLineEdit*>(widget)) {
            e->setText(value);
            last_[widget] = value;
        } else if (auto* c = qobject_cast<QComboBox*>(widget)) {
            c->setCurrentIndex(value.toInt());
            last_[widget] = value;
        } else if (auto* b = qobject_cast<QCheckBox*>(widget)) {
            b->setChecked(value == QStringLiteral("1"));
            last_[widget] = value;
        } else if (auto* t = qobject_cast<QTableWidget*>(widget)) {
            if (row >= t->rowCount()) t->setRowCount(row + 1);
            if (column >= t->columnCount()) t->setColumnCount(column + 1);
            QTableWidgetItem* item = t->item(row, column);
            if (!item) t->setItem(row, column, item = new QTableWidgetItem);
            item->setText(value);
            cells_[widget][cellKey(row, column)] = value;
        }
    }
    emit edited(widget);
}

FieldCommand::FieldCommand(UndoBinder* binder, QObject* widget, const QString& key, int row, int column,
                           const QString& before, const QString& after, bool mergeable)
    : binder_(binder), widget_(widget), row_(row), column_(column), before_(before), after_(after),
      mergeable_(mergeable)
{
    setText(key);
}

void FieldCommand::undo()
{
    if (binder_ && widget_) binder_->apply(widget_, row_, column_, before_);
}

void FieldCommand::redo()
{
    // the first time the user has already made the change
    if (first_) {
        first_ = false;
        return;
    }
    if (binder_ && widget_) binder_->apply(widget_, row_, column_, after_);
}

bool FieldCommand::mergeWith(const QUndoCommand* other)
{
    const auto* o = static_cast<const FieldCommand*>(other);
    if (!mergeable_ || !o->mergeable_ || o->widget_ != widget_ || o->row_ != row_ || o->column_ != column_)
        return false;
    after_ = o->after_;
    setObsolete(after_ == before_);
    return true;
}

}  // namespace velmora::workbench
