// Drives the real main window through a few thousand random actions from a
// fixed seed: menu picks, any text typed into any box, compute clicks and
// Return presses, and the picture folder switched between the build's
// pictures and an empty folder. After every action the window must still be
// consistent: each result label holds "?" or a four-decimal number, its
// tooltip goes with it, and every message is one from the catalogue. At the
// end a known channel must still compute.
//
// VELMORA_ABUSE_SEED and VELMORA_ABUSE_STEPS override the seed and the number
// of actions, for longer runs by hand.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <random>

#include "ui/application.h"
#include "engine/errors.h"
#include "tests/ui/form_fixture.h"
#include "ui/layout.h"
#include "ui/main_form.h"
#include "engine/text_number.h"

using velmora::ErrorKind;
using velmora::ui::MainForm;

namespace {

QString chinese(ErrorKind kind, const QString& detail = {})
{
    return QString::fromStdString(velmora::errorText(kind, velmora::Language::Chinese, detail.toStdString()));
}

quint64 fromEnvironment(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

// What gets typed. Half the time a value a channel could have, in any of the
// ways the boxes read numbers, so that computations get through often enough;
// otherwise text meant to break something: numbers at the edges of a double,
// blanks, nothing, very long texts, and text that is no number in any script.
QStringList plausiblePool()
{
    return {"10", "0.014", "2", "0.001", "1.5", "180", "1", "0.5", "90", "360", "0.0001", "0.02", "5", "120",
            "0.3", "3", "10m3/s", " 2 m", "0.014 n", "1D1", "&H10", "1.5e-3", "-0.001", "0", "2.5", "0.012"};
}

QStringList hostilePool()
{
    QString digits;
    while (digits.size() < 10'000) digits += QStringLiteral("1234567890");
    return {
        "1 5", "\t0.001\t", "+3", "-10", "-0", ".5", "5.", "1d-3", "&O17", "1e-9", "1e9", "6.02E23",
        "1e308", "-1e-320", "&H7FFFFFFF", "1D400", "1e-308", "-1e308", "4.9e-324", "1.7976931348623157e308",
        "", " ", "   ", "\t",
        digits, QString(100'000, u'7'), QStringLiteral("0.") + QString(9'998, u'0') + QStringLiteral("1"),
        QString(100'000, u'x'),
        "abc", "NaN", "inf", "-", "e", "&H", "&", "1e", "1e+", "..", "--1",
        QStringLiteral("米"), QStringLiteral("水深2"), QStringLiteral("１２３"), QStringLiteral("０．０１４"),
        QStringLiteral("١٢٣"), QStringLiteral("مرحبا"), QStringLiteral("१२३"), QStringLiteral("नमस्ते"),
        QStringLiteral("🌊💧"), QStringLiteral("10🌊"), QStringLiteral("2\u200B"), QStringLiteral("\u202E10"),
    };
}

// Types a text key by key. Characters without a key of their own (any
// outside ASCII) arrive the way an input method delivers them: a key event
// that carries the character and names no key.
void typeKeys(QWidget* box, const QString& text)
{
    for (char32_t c : text.toUcs4()) {
        if (c < 0x80) QTest::keyClick(box, static_cast<char>(c));
        else QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

}  // namespace

class WindowAbuseTest : public QObject, velmora::ui::testing::FormFixture {
    Q_OBJECT

    QPushButton* computeButton() const { return button(QStringLiteral("Command1")); }

    // The tooltip goes with what its label shows: none beside "?", the
    // label's own number beside a result (a critical slope too small for
    // four decimals is told more closely, and rounds to the label's text).
    static QString tooltipFault(int n, const QString& shown, const QString& tip)
    {
        if (shown == QLatin1String("?")) return tip.isEmpty() ? QString() : QStringLiteral("tooltip beside ?");
        if (n == 12 && shown == QLatin1String("-1.0001"))
            return tip.contains(QStringLiteral("平坡或逆坡")) ? QString() : QStringLiteral("no slope regime");
        const QString own = n == 10 ? QStringLiteral("hk = ") : n == 11 ? QStringLiteral("ik = ") : QStringLiteral("h0 = ");
        if (tip.contains(own + shown)) return QString();
        const QRegularExpressionMatch told =
            QRegularExpression(QRegularExpression::escape(own) + QStringLiteral("(-?[0-9.]+(e-?[0-9]+)?)")).match(tip);
        const bool closer = n == 11 && told.hasMatch() &&
                            QString::fromStdString(velmora::formatResult(told.captured(1).toDouble())) == shown;
        return closer ? QString() : QStringLiteral("tooltip names another value");
    }

private slots:
    void initTestCase() { velmora::ui::prepareApplication(*qApp); }

    void randomActionsLeaveTheWindowWorking()
    {
        const quint64 seed = fromEnvironment("VELMORA_ABUSE_SEED", 19981101);
        const quint64 steps = fromEnvironment("VELMORA_ABUSE_STEPS", 4000);
        std::mt19937_64 random(seed);
        auto below = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

        const QString pictures = QStringLiteral(VELMORA_PICTURE_DIR);
        QTemporaryDir empty;
        QVERIFY(empty.isValid());

        // Every message the window may show: the catalogue's texts, the
        // unreadable picture's with each path it can name.
        QSet<QString> catalogue;
        for (int k = static_cast<int>(ErrorKind::NoSection); k <= static_cast<int>(ErrorKind::MissingSection); ++k)
            catalogue.insert(chinese(static_cast<ErrorKind>(k)));
        for (const velmora::ui::SectionItem& item : velmora::ui::SECTION_ITEMS)
            for (const QString& folder : {pictures, empty.path()})
                catalogue.insert(chinese(ErrorKind::PictureUnreadable,
                                         QDir::toNativeSeparators(folder + QDir::separator() +
                                                                  QString::fromUtf8(item.picture.data(), item.picture.size()))));

        form = std::make_unique<MainForm>(pictures);
        form->setNotifier([this](const QString& message) { messages << message; });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        const QStringList menuItems{"jxdm", "txdm", "sjxdm", "puxdm", "uxdm", "dnxs1", "DNXS3", "dnxs2", "help"};
        const QStringList plausible = plausiblePool();
        const QStringList hostile = hostilePool();
        const QRegularExpression result(QStringLiteral("^-?\\d+\\.\\d{4}$"));
        std::deque<QString> trace;  // the last actions, for a failure message
        int computed = 0;           // actions after which the results changed

        for (quint64 step = 0; step < steps; ++step) {
            const QStringList before{label(10)->text(), label(11)->text(), label(12)->text()};
            QString done;
            const std::size_t roll = below(100);
            if (roll < 12) {
                const QString& item = menuItems[below(menuItems.size())];
                action(item)->trigger();
                done = QStringLiteral("menu ") + item;
            } else if (roll < 67) {
                const int box = 1 + static_cast<int>(below(6));
                const QStringList& pool = below(2) == 0 ? plausible : hostile;
                const QString& typed = pool[below(pool.size())];
                text(box)->clear();
                if (typed.size() <= 40 && below(2) == 0) typeKeys(text(box), typed);
                else text(box)->setText(typed);
                done = QStringLiteral("Text%1 <- %2 chars \"%3\"").arg(box).arg(typed.size()).arg(typed.left(20));
            } else if (roll < 71) {
                // a whole channel at once, each box from the plausible values
                for (int n = 1; n <= 6; ++n) text(n)->setText(plausible[below(plausible.size())]);
                done = QStringLiteral("all six boxes: ");
                for (int n = 1; n <= 6; ++n) done += '"' + text(n)->text() + "\" ";
            } else if (roll < 86) {
                QTest::mouseClick(computeButton(), Qt::LeftButton);
                done = QStringLiteral("click 计 算");
            } else if (roll < 95) {
                const int box = 1 + static_cast<int>(below(6));
                QTest::keyClick(text(box), Qt::Key_Return);
                done = QStringLiteral("Return in Text%1").arg(box);
            } else {
                const bool missing = below(3) == 0;
                form->setPictureFolder(missing ? empty.path() : pictures);
                done = missing ? QStringLiteral("pictures: empty folder") : QStringLiteral("pictures: build folder");
            }
            trace.push_back(QStringLiteral("%1: %2").arg(step).arg(done));
            if (trace.size() > 12) trace.pop_front();
            const auto where = [&] {
                return QStringLiteral("seed %1, after\n  ").arg(seed) + QStringList(trace.begin(), trace.end()).join("\n  ");
            };

            QVERIFY2(form->isVisible(), qPrintable(where()));
            for (int n = 10; n <= 12; ++n) {
                const QString shown = label(n)->text();
                QVERIFY2(shown == QLatin1String("?") || result.match(shown).hasMatch(),
                         qPrintable(QStringLiteral("Label%1 shows \"%2\"; ").arg(n).arg(shown) + where()));
                const QString fault = tooltipFault(n, shown, label(n)->toolTip());
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("Label%1 \"%2\": ").arg(n).arg(shown) + fault + "; " + where()));
            }
            if (!messages.isEmpty())
                QVERIFY2(catalogue.contains(messages.last()), qPrintable("\"" + messages.last() + "\"; " + where()));
            const QStringList after{label(10)->text(), label(11)->text(), label(12)->text()};
            if (after != before && after.first() != QLatin1String("?")) ++computed;
        }

        qInfo("seed %llu: %llu actions, %d changed the results, %lld messages",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(steps), computed,
              static_cast<long long>(messages.size()));
        // The run reached both the engine's answers and its refusals.
        QVERIFY2(computed > 0, "no action computed anything");
        QVERIFY2(!messages.isEmpty(), "no action was refused");
        for (const QString& message : std::as_const(messages)) QVERIFY(catalogue.contains(message));

        // Still responsive: a known trapezoid with the default coefficient.
        messages.clear();
        form->setPictureFolder(pictures);
        action(QStringLiteral("DNXS3"))->trigger();
        action(QStringLiteral("txdm"))->trigger();
        const QStringList trapezoid{"10", "0.014", "2", "0.001", "1.5", ""};
        for (int n = 1; n <= 6; ++n) typeKeys(text(n), trapezoid[n - 1]);
        QTest::mouseClick(computeButton(), Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QCOMPARE((QStringList{label(10)->text(), label(11)->text(), label(12)->text()}),
                 (QStringList{"1.0620", "0.0024", "1.3180"}));
        QVERIFY(form->isVisible());
    }

    void cleanupTestCase() { form.reset(); }
};

QTEST_MAIN(WindowAbuseTest)
#include "window_abuse_test.moc"
