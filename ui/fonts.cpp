#include "fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace velmora::ui {

void installFontSubstitutions()
{
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString sans = QStringLiteral("WenQuanYi Micro Hei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {ming, sans});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {kai, sans});
    QFont::insertSubstitutions(QStringLiteral("隶书"), {kai, sans});
}

}  // namespace velmora::ui
