// What the workbench tests share: a window whose questions and messages are
// answered and recorded here, and typing into its boxes as a user does.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "workbench/channel_page.h"
#include "workbench/main_window.h"

namespace velmora::workbench::testing {

class WorkbenchFixture : public ::testing::Test {
protected:
    void SetUp() override { window = makeWindow(); }

    std::unique_ptr<MainWindow> makeWindow()
    {
        auto w = std::make_unique<MainWindow>();
        w->setNotifier([this](const QString& m) { messages << m; });
        w->setAsker([this](const QString&) { return answer; });
        return w;
    }

    ChannelPage* channel(MainWindow* w = nullptr) const
    {
        return static_cast<ChannelPage*>((w ? w : window.get())->page("channel"));
    }
    template <class T>
    T* find(const QString& name, QWidget* in = nullptr) const
    {
        // the page shown first: pages may name their boxes alike ("Q", "n", ...)
        QWidget* where = in ? in : static_cast<QWidget*>(window.get());
        T* found = nullptr;
        if (auto* stack = where->findChild<QStackedWidget*>())
            if (QWidget* shown = stack->currentWidget()) found = shown->findChild<T*>(name);
        if (!found) found = where->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QLineEdit* box(const QString& name) const { return find<QLineEdit>(name); }
    QString value(const QString& name) const { return find<QLabel>(QStringLiteral("result_") + name)->text(); }

    // Types the text over what the box holds, key by key.
    void type(QLineEdit* b, const QString& text)
    {
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        // QTest types only what a Latin keyboard has; the rest comes as from an input method
        bool latin = true;
        for (QChar c : text) latin = latin && c.unicode() < 0x7f;
        if (latin) QTest::keyClicks(b, text);
        else b->insert(text);
    }
    void type(const QString& name, const QString& text) { type(box(name), text); }
    // Picks an entry of a combo box as a user does.
    void pick(const QString& name, int index) { find<QComboBox>(name)->setCurrentIndex(index); }

    std::unique_ptr<MainWindow> window;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Discard;
    QTemporaryDir dir;
};

}  // namespace velmora::workbench::testing
