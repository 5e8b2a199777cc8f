#include "ui/menu_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>

namespace velmora::ui {

namespace {

// The menu bar's own keyboard navigation is there in every style; whether
// Alt reaches it is a style hint, off in the style the window draws with.
// That style also lights an item only while its menu is open, so an item
// reached from the keyboard is drawn as if pressed: the user sees where
// the keys are.
class MenuBarKeyStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget && widget->hasFocus()) {
            QStyleOptionMenuItem lit = *item;
            lit.state |= State_Sunken;
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// F10 does what a lone Alt does: the menu bar has no public way into its
// keyboard navigation, so the focused control is handed the events of an Alt
// pressed and released with no other key between (the menu bar watches them
// on their way; a control ignores a bare Alt).
void actAsLoneAlt(QMainWindow& window)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
        QKeyEvent press(type, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(target, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

}  // namespace

void enableMenuBarKeys(QMainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    auto* style = new MenuBarKeyStyle;
    style->setParent(bar);
    bar->setStyle(style);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    f10->setObjectName(QStringLiteral("menuKey"));
    QObject::connect(f10, &QShortcut::activated, &window, [&window] { actAsLoneAlt(window); });
}

}  // namespace velmora::ui
