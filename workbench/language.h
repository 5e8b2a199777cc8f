// The language the workbench speaks: Chinese unless the locale names another
// language (a C or POSIX locale is Chinese too), or --lang says otherwise.
// Qt's words come through tr() and the English .qm; the results' words and
// the messages from labels.h and the error catalogue in this language.
#pragma once

#include <QString>

#include "engine/errors.h"

class QApplication;

namespace velmora::workbench {

Language uiLanguage();
void setUiLanguage(Language lang);

// The language the system's locale asks for.
Language systemLanguage();

// Installs the English translation (embedded) for English; Qt's own Chinese
// (installed with Qt) for Chinese.
void installTranslation(QApplication& app, Language lang);

// The catalogue's message and a label, as QString.
QString errorMessage(ErrorKind kind, const QString& detail = {});
QString errorMessage(ErrorKind kind, const std::vector<std::string>& details);

}  // namespace velmora::workbench
