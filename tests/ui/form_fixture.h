// What the window tests share: the window under test, the messages it gave
// instead of showing dialogs, and its controls found by the names they carry.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "ui/main_form.h"

namespace velmora::ui::testing {

class FormFixture {
protected:
    std::unique_ptr<MainForm> form;
    QStringList messages;

    QLabel* label(int n) const { return form->findChild<QLabel*>(QStringLiteral("Label%1").arg(n)); }
    QLineEdit* text(int n) const { return form->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)); }
    QAction* action(const QString& name) const { return form->findChild<QAction*>(name); }
    QPushButton* button(const QString& name) const { return form->findChild<QPushButton*>(name); }
};

}  // namespace velmora::ui::testing
