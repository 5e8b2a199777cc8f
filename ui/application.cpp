#include "application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "fonts.h"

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
    installQtTranslation(app);
}

}  // namespace velmora::ui
