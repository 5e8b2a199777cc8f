#include "ui/flow_tooltip.h"

#include <QStringList>
#include <cmath>
#include <string_view>

#include "engine/errors.h"
#include "analysis/channel/flow.h"
#include "analysis/sections/series_note.h"
#include "engine/text_number.h"

namespace velmora::ui {

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A quantity the section formulas could not give (a depth outside the
// section) shows as a dash rather than as a made-up number.
QString number(double value)
{
    return std::isfinite(value) ? qs(formatResult(value)) : QStringLiteral("—");
}

// A slope with four decimals as the result labels show it, unless that would
// show a slope that is not zero as 0.0000 (a very flat canal): then with three
// significant digits, as a decimal down to 0.00001 and in powers of ten
// below, e.g. 0.0000441 or 2.5e-6.
QString slopeNumber(double value)
{
    const QString shown = number(value);
    if (value == 0 || !std::isfinite(value) || shown != QStringLiteral("0.0000")) return shown;
    QString text;
    if (std::fabs(value) >= 0.00001) {
        const int decimals = 2 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
        text = QString::number(value, 'f', decimals);
        while (text.endsWith(u'0')) text.chop(1);
        return text;
    }
    // mantissa without trailing zeros, exponent without its leading zeros
    text = QString::number(value, 'e', 2);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    while (mantissa.endsWith(u'0')) mantissa.chop(1);
    if (mantissa.endsWith(u'.')) mantissa.chop(1);
    return mantissa + QStringLiteral("e") + QString::number(text.mid(e + 1).toInt());
}

QString slopeLine(SlopeRegime regime)
{
    return QStringLiteral("底坡：") + qs(regimeName(regime, Language::Chinese));
}

// The depth's own line, the hydraulic elements and the flow through them.
QStringList flowLines(const QString& depthName, const FlowState& f)
{
    return {
        depthName + QStringLiteral(" = ") + number(f.h) + QStringLiteral(" m"),
        QStringLiteral("过水断面面积A = ") + number(f.A) + QStringLiteral(" m²"),
        QStringLiteral("湿周χ = ") + number(f.chi) + QStringLiteral(" m"),
        QStringLiteral("水力半径R = ") + number(f.R) + QStringLiteral(" m"),
        QStringLiteral("水面宽B = ") + number(f.B) + QStringLiteral(" m"),
        QStringLiteral("断面平均流速v = ") + number(f.V) + QStringLiteral(" m/s"),
        QStringLiteral("弗劳德数Fr = ") + number(f.Fr),
        QStringLiteral("断面比能E = ") + number(f.E) + QStringLiteral(" m"),
    };
}

// How the bed slope compares with the critical slope, in symbols.
QString comparison(SlopeRegime regime)
{
    switch (regime) {
    case SlopeRegime::None: return QStringLiteral("i ≤ 0");
    case SlopeRegime::Mild: return QStringLiteral("i ＜ ik");
    case SlopeRegime::Critical: return QStringLiteral("i ≈ ik");
    case SlopeRegime::Steep: return QStringLiteral("i ＞ ik");
    }
    return {};
}

}  // namespace

ResultTips resultTips(const CalcState& solved)
{
    const SlopeRegime slope = slopeRegime(solved);
    ResultTips tips;

    QStringList critical = flowLines(QStringLiteral("临界水深hk"), describeFlow(solved, solved.hk));
    critical << slopeLine(slope);
    tips.criticalDepth = critical.join(u'\n');

    tips.criticalSlope = QStringList{
        QStringLiteral("底坡i = ") + slopeNumber(solved.i) + QStringLiteral("，临界底坡ik = ") + slopeNumber(solved.ik),
        comparison(slope) + QStringLiteral("：") + qs(regimeName(slope, Language::Chinese)),
    }.join(u'\n');

    if (slope == SlopeRegime::None) {
        tips.normalDepth = slopeLine(slope) + QStringLiteral("，无正常水深");
    } else {
        const FlowState atNormal = describeFlow(solved, solved.h0);
        QStringList normal = flowLines(QStringLiteral("正常水深h0"), atNormal);
        normal << slopeLine(slope)
               << QStringLiteral("流态：") + qs(regimeName(flowRegime(atNormal.Fr), Language::Chinese));
        tips.normalDepth = normal.join(u'\n');
    }

    // where the parabola's perimeter series falls short of the true arc
    if (const auto note = seriesNote(solved)) {
        const QString line = qs(seriesNoteText(*note, Language::Chinese));
        tips.criticalSlope += u'\n' + line;
        tips.normalDepth += u'\n' + line;
    }
    return tips;
}

}  // namespace velmora::ui
