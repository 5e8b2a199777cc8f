#include "ui/application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/fonts.h"

namespace velmora::ui {

bool installQtTranslation(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

void prepareApplication(QApplication& app)
{
    installFontSubstitutions();
    // Menus and message boxes in the plain Chinese text face. It also spares
    // loading a Latin face plus a CJK fallback for the menu captions.
    QFont menuFont(QStringLiteral("宋体"));
    menuFont.setPointSizeF(9);
    QApplication::setFont(menuFont);
    installQtTranslation(app);
}

}  // namespace velmora::ui
