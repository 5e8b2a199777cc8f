#include "workbench/language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velmora::workbench {
namespace {

Language& current()
{
    static Language lang = Language::Chinese;
    return lang;
}

}  // namespace

Language uiLanguage()
{
    return current();
}

void setUiLanguage(Language lang)
{
    current() = lang;
}

Language systemLanguage()
{
    const QLocale::Language l = QLocale::system().language();
    return l == QLocale::Chinese || l == QLocale::C || l == QLocale::AnyLanguage ? Language::Chinese : Language::English;
}

void installTranslation(QApplication& app, Language lang)
{
    if (lang == Language::Chinese) {
        // Qt's own dialogs and buttons (file dialogs, Save / Cancel) speak Chinese too: Debian's qt6-translations-l10n
        auto* qt = new QTranslator(&app);
        if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(qt);
        else
            delete qt;
        return;
    }
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/i18n/velmora_workbench_en.qm")))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

QString errorMessage(ErrorKind kind, const QString& detail)
{
    return QString::fromStdString(errorText(kind, uiLanguage(), detail.toStdString()));
}

QString errorMessage(ErrorKind kind, const std::vector<std::string>& details)
{
    return QString::fromStdString(errorText(kind, uiLanguage(), details));
}

}  // namespace velmora::workbench
