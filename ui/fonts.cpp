#include "ui/fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace velmora::ui {

void installFontSubstitutions()
{
    // Noto Serif CJK draws the small regular-weight Song texts (results,
    // typed input, the instructions) dark and even, and its bold keeps the
    // Song look at 9 pt, where the Ming face's bitmaps turn into a sans.
    const QString song = QStringLiteral("Noto Serif CJK SC");
    const QString ming = QStringLiteral("AR PL UMing CN");
    const QString kai = QStringLiteral("AR PL UKai CN");
    const QString sans = QStringLiteral("WenQuanYi Micro Hei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {song, ming, sans});
    QFont::insertSubstitutions(QStringLiteral("楷体_GB2312"), {kai, sans});
    QFont::insertSubstitutions(QStringLiteral("隶书"), {kai, sans});
}

}  // namespace velmora::ui
