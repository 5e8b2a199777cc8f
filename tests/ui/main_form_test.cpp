// Drives the real main window by the names of its controls, with the message
// box replaced by a recorder and the pictures read from the build tree.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <memory>

#include "ui/application.h"
#include "engine/errors.h"
#include "tests/ui/form_fixture.h"
#include "ui/main_form.h"

using velmora::ErrorKind;
using velmora::ui::MainForm;

namespace {

QString chinese(ErrorKind kind, const QString& detail = {})
{
    return QString::fromStdString(velmora::errorText(kind, velmora::Language::Chinese, detail.toStdString()));
}

using Inputs = QStringList;  // the six texts, Text1 .. Text6

// Mean difference of the colour channels of two images of one size, 0..255.
double meanDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

}  // namespace

Q_DECLARE_METATYPE(velmora::ErrorKind)

class MainFormTest : public QObject, velmora::ui::testing::FormFixture {
    Q_OBJECT

    QLabel* image() const { return form->findChild<QLabel*>(QStringLiteral("Image1")); }

    void type(const Inputs& inputs)
    {
        for (int n = 1; n <= 6; ++n) {
            text(n)->clear();
            const QString typed = inputs.value(n - 1);
            // QTest has keys for ASCII only; the rest arrives as an input method commits it
            bool ascii = true;
            for (QChar c : typed) ascii = ascii && c.unicode() < 0x80;
            if (ascii) QTest::keyClicks(text(n), typed);
            else text(n)->insert(typed);
        }
    }
    QStringList results() const { return {label(10)->text(), label(11)->text(), label(12)->text()}; }
    QStringList inputs() const
    {
        QStringList all;
        for (int n = 1; n <= 6; ++n) all << text(n)->text();
        return all;
    }
    void pressCompute() { QTest::mouseClick(button(QStringLiteral("Command1")), Qt::LeftButton); }

    // A rectangle 2 m wide carrying 10 m3/s, n 0.014, slope 0.001.
    const Inputs rectangle{"10", "0.014", "2", "0.001", "", ""};
    const QStringList rectangleResults{"1.3888", "0.0052", "2.7263"};

private slots:
    void initTestCase()
    {
        velmora::ui::prepareApplication(*qApp);
    }

    void init()
    {
        messages.clear();
        form = std::make_unique<MainForm>(QStringLiteral(VELMORA_PICTURE_DIR));
        form->setNotifier([this](const QString& message) { messages << message; });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() { form.reset(); }

    void startState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const std::pair<const char*, const char*> captions[] = {
            {"Label1", "明渠流量Q"},     {"Label2", "明渠底坡i"},         {"Label3", "明渠糙率n"},
            {"Label4", "边坡系数m"},     {"Label5", "断面参数F"},         {"Label6", "U型底部园心角"},
            {"Label7", "临界水深(m)="},  {"Label8", "临界底坡(i)="},      {"Label9", "正常水深(m)="},
            {"Label10", "?"},            {"Label11", "?"},                {"Label12", "?"},
            {"Label14", "Velmora"},      {"Label15", "临界水深、正常水深"}, {"Label16", ""},
            {"Label17", ""},             {"Label21", ""},                 {"Label22", "1998年11月"},
            {"Command1", "计 算"},       {"Command2", "退 出"},
        };
        for (const auto& [name, caption] : captions) QTest::newRow(name) << name << QString::fromUtf8(caption);
    }

    void startState()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QWidget* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget);
        const QString shown = qobject_cast<QLabel*>(widget) ? qobject_cast<QLabel*>(widget)->text()
                                                            : qobject_cast<QPushButton*>(widget)->text();
        QCOMPARE(shown, caption);
    }

    void startShowsPhotographAndIcon()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Velmora"));
        // The box shows the built-in photograph stretched to its size.
        const QImage photograph(QStringLiteral(":/velmora/canal.jpg"));
        QCOMPARE(photograph.size(), QSize(1135, 660));
        const QImage expected = photograph.scaled(image()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        const double difference = meanDifference(image()->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
        QVERIFY2(difference < 6, qPrintable(QString::number(difference)));
        const QList<QSize> iconSizes = form->windowIcon().availableSizes();
        for (int side : {16, 32, 48}) QVERIFY2(iconSizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
        for (int n = 1; n <= 6; ++n) QVERIFY(text(n)->text().isEmpty());
    }

    void menuBar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menu");  // empty: on the menu bar
        QTest::newRow("jxdm") << "jxdm" << "矩形断面" << "";
        QTest::newRow("txdm") << "txdm" << "梯形断面" << "";
        QTest::newRow("sjxdm") << "sjxdm" << "三角形断面" << "";
        QTest::newRow("puxdm") << "puxdm" << "抛物线断面" << "";
        QTest::newRow("uxdm") << "uxdm" << "U型断面" << "";
        QTest::newRow("dnxs1") << "dnxs1" << "Vf=1.00" << "DNXS";
        QTest::newRow("DNXS3") << "DNXS3" << "Vf=1.05" << "DNXS";
        QTest::newRow("dnxs2") << "dnxs2" << "Vf=1.10" << "DNXS";
        QTest::newRow("help") << "help" << "使用帮助" << "";
    }

    void menuBar()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, menu);
        QAction* item = action(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        if (menu.isEmpty()) {
            QVERIFY(form->menuBar()->actions().contains(item));
        } else {
            auto* submenu = form->findChild<QMenu*>(menu);
            QVERIFY(submenu);
            QCOMPARE(submenu->title(), QStringLiteral("动能系数"));
            QVERIFY(submenu->actions().contains(item));
        }
    }

    void menuBarOrder()
    {
        QStringList captions;
        for (QAction* item : form->menuBar()->actions()) captions << item->text();
        QCOMPARE(captions, (QStringList{"矩形断面", "梯形断面", "三角形断面", "抛物线断面", "U型断面",
                                        "动能系数", "使用帮助"}));
        QStringList coefficients;
        for (QAction* item : form->findChild<QMenu*>(QStringLiteral("DNXS"))->actions()) coefficients << item->objectName();
        QCOMPARE(coefficients, (QStringList{"dnxs1", "DNXS3", "dnxs2"}));
    }

    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("box");  // pixels; a label's size follows its caption
        QTest::newRow("Text1") << "Text1" << QRect(136, 168, 89, 18);
        QTest::newRow("Text3") << "Text3" << QRect(136, 216, 89, 18);
        QTest::newRow("Text6") << "Text6" << QRect(336, 216, 89, 18);
        QTest::newRow("Command1") << "Command1" << QRect(288, 264, 129, 33);
        QTest::newRow("Command2") << "Command2" << QRect(288, 312, 129, 33);
        QTest::newRow("Image1") << "Image1" << QRect(64, 16, 360, 147);
        QTest::newRow("Label1") << "Label1" << QRect(64, 168, 0, 0);
        QTest::newRow("Label6") << "Label6" << QRect(232, 216, 0, 0);
        QTest::newRow("Label10") << "Label10" << QRect(168, 264, 0, 0);
        QTest::newRow("Label13") << "Label13" << QRect(80, 368, 0, 0);
        QTest::newRow("Label22") << "Label22" << QRect(368, 384, 0, 0);
    }

    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, box);
        QWidget* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget);
        if (qobject_cast<QLabel*>(widget) && widget != image()) {
            QCOMPARE(widget->pos(), box.topLeft());
            QCOMPARE(widget->size(), widget->sizeHint());  // sized to its caption
        } else {
            QCOMPARE(widget->geometry(), box);
        }
    }

    // Labels size themselves to their captions in whatever face the fonts
    // give; none may then reach into a neighbour or out of the window, at
    // start, with results shown, or with the instructions.
    void captionsKeepClearOfTheirNeighbours()
    {
        const auto check = [this](const char* when) {
            const QList<QWidget*> all = form->centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* widget : all) {
                auto* lbl = qobject_cast<QLabel*>(widget);
                if (!lbl || lbl == image() || lbl->text().isEmpty()) continue;
                QVERIFY2(form->centralWidget()->rect().contains(lbl->geometry()),
                         qPrintable(QStringLiteral("%1 %2 leaves the window").arg(when, lbl->objectName())));
                if (lbl->geometry().intersects(image()->geometry())) continue;  // the overlays lie on the picture
                const QRect withGap = lbl->geometry().adjusted(-1, 0, 1, 0);
                for (QWidget* other : all)
                    QVERIFY2(other == lbl || !other->isVisible() || !withGap.intersects(other->geometry()),
                             qPrintable(QStringLiteral("%1 %2 touches %3").arg(when, lbl->objectName(),
                                                                              other->objectName())));
            }
        };
        check("at start:");
        action("txdm")->trigger();
        type({"10", "0.014", "2", "0.001", "1.5", ""});
        pressCompute();
        QCOMPARE(results(), (QStringList{"1.0620", "0.0024", "1.3180"}));
        check("with results:");
        action("help")->trigger();
        check("with the instructions:");
    }

    void clientAreaIsFixed()
    {
        QCOMPARE(form->centralWidget()->size(), QSize(495, 405));
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->size().width(), 495);
        QCOMPARE(form->size().height(), 405 + form->menuBar()->height());
        for (const char* name : {"Line1", "Line2"}) {
            QWidget* line = form->findChild<QWidget*>(name);
            QVERIFY(line);
            QCOMPARE(line->x(), 56);
            QCOMPARE(line->width(), 376);
        }
        QCOMPARE(form->findChild<QWidget*>("Line1")->y(), 248);
        QCOMPARE(form->findChild<QWidget*>("Line2")->y(), 360);
    }

    void centredLabelsStayCentredInTheirBox()
    {
        const QPoint heading = QRect(176, 48, 151, 35).center();
        QVERIFY((label(14)->geometry().center() - heading).manhattanLength() <= 1);
        QVERIFY(label(14)->width() > 151 / 2);  // grown to its caption, not the design width
        action("help")->trigger();
        const QPoint helpHeading = QRect(240, 16, 12, 19).center();
        QVERIFY((label(16)->geometry().center() - helpHeading).manhattanLength() <= 1);
        QVERIFY(label(16)->width() > 40);  // four characters wide
    }

    void focusOrder()
    {
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        text(1)->setFocus();
        QStringList visited{QApplication::focusWidget()->objectName()};
        for (int k = 0; k < 8; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, (QStringList{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Command1", "Command2",
                                       "Text1"}));
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Label1 宋体") << "Label1" << "Noto Serif CJK SC" << 10.5 << true;
        QTest::newRow("Text1 宋体") << "Text1" << "Noto Serif CJK SC" << 10.5 << false;
        QTest::newRow("Label10 宋体") << "Label10" << "Noto Serif CJK SC" << 10.5 << false;
        QTest::newRow("Label15 宋体") << "Label15" << "Noto Serif CJK SC" << 18.0 << true;
        QTest::newRow("Label17 宋体") << "Label17" << "Noto Serif CJK SC" << 12.0 << false;
        QTest::newRow("Label22 宋体") << "Label22" << "Noto Serif CJK SC" << 9.0 << true;
        QTest::newRow("Label14 楷体") << "Label14" << "AR PL UKai CN" << 26.25 << true;
        QTest::newRow("Command1 隶书") << "Command1" << "AR PL UKai CN" << 14.25 << true;
        QTest::newRow("Label16 隶书") << "Label16" << "AR PL UKai CN" << 14.25 << true;
        QTest::newRow("Label13 隶书") << "Label13" << "AR PL UKai CN" << 12.0 << false;
    }

    void fonts()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QWidget* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(QFontInfo(widget->font()).family(), family);
        QCOMPARE(widget->font().pointSizeF(), points);
        QCOMPARE(widget->font().bold(), bold);
    }

    // Every character of every caption, the instructions included, is in the
    // caption's own font: none can fall back to a font without it.
    void everyCaptionGlyphIsInItsFont()
    {
        action("help")->trigger();
        int checked = 0;
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            QString caption;
            if (auto* lbl = qobject_cast<QLabel*>(widget)) caption = lbl->text();
            else if (auto* btn = qobject_cast<QPushButton*>(widget)) caption = btn->text();
            const QFontMetrics metrics(widget->font());
            for (char32_t c : caption.toUcs4()) {
                QVERIFY2(c == U' ' || metrics.inFontUcs4(c),
                         qPrintable(widget->objectName() + ": " + QString::fromUcs4(&c, 1)));
                ++checked;
            }
        }
        QVERIFY(checked > 100);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Label14") << "Label14" << QColor(0, 0, 64);
        QTest::newRow("Label15") << "Label15" << QColor(255, 255, 255);
        QTest::newRow("Label16") << "Label16" << QColor(255, 0, 0);
        QTest::newRow("Label19") << "Label19" << QColor(64, 0, 0);
        QTest::newRow("Label13") << "Label13" << QColor(255, 0, 0);
    }

    void colours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QWidget* widget = form->findChild<QWidget*>(name);
        QCOMPARE(widget->palette().color(QPalette::WindowText), colour);
    }

    // The heading shows the photograph through it: where the caption has no
    // ink, the window's pixels are the photograph's.
    void overlayLabelsShowThePictureThrough()
    {
        const QImage shot = form->grab().toImage();
        const QPoint corner = form->centralWidget()->mapTo(form.get(), label(15)->geometry().topLeft());
        const QColor behind = shot.pixelColor(corner);
        const QColor background = form->palette().color(QPalette::Window);
        QVERIFY2(behind != background, qPrintable(behind.name()));
    }

    void sectionItemClearsAndLoadsPicture_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("picture");
        QTest::newRow("矩形") << "jxdm" << "SX2.gif";
        QTest::newRow("梯形") << "txdm" << "SX3.gif";
        QTest::newRow("三角形") << "sjxdm" << "SX4.gif";
        QTest::newRow("抛物线") << "puxdm" << "SX5.gif";
        QTest::newRow("U型") << "uxdm" << "SX6.gif";
    }

    void sectionItemClearsAndLoadsPicture()
    {
        QFETCH(QString, item);
        QFETCH(QString, picture);
        action("jxdm")->trigger();
        type({"10", "0.014", "2", "0.001", "1.5", "180"});
        pressCompute();
        QCOMPARE(results(), rectangleResults);
        action("help")->trigger();

        action(item)->trigger();

        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        const QImage expected = QImage(QStringLiteral(VELMORA_PICTURE_DIR "/") + picture);
        QVERIFY(!expected.isNull());
        QCOMPARE(image()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 expected.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(inputs(), QStringList(6, QString()));
        QCOMPARE(results(), (QStringList{"?", "?", "?"}));
        for (int n = 14; n <= 21; ++n) QVERIFY2(label(n)->text().isEmpty(), qPrintable(label(n)->objectName()));
    }

    void compute_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<Inputs>("given");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("梯形") << "txdm" << Inputs{"10", "0.014", "2", "0.001", "1.5", ""}
                              << QStringList{"1.0620", "0.0024", "1.3180"};
        QTest::newRow("矩形") << "jxdm" << rectangle << rectangleResults;
        QTest::newRow("U型") << "uxdm" << Inputs{"1", "0.014", "1", "0.001", "", "180"}
                             << QStringList{"0.4723", "0.0033", "0.6429"};
        QTest::newRow("平坡") << "jxdm" << Inputs{"10", "0.014", "2", "0", "", ""}
                              << QStringList{"1.3888", "0.0052", "-1.0001"};
        QTest::newRow("反坡") << "jxdm" << Inputs{"10", "0.014", "2", "-0.001", "", ""}
                              << QStringList{"1.3888", "0.0052", "-1.0001"};
        // boxes the section does not read are not looked at
        QTest::newRow("矩形, words in m and θ0") << "jxdm" << Inputs{"10", "0.014", "2", "0.001", "无", "无"}
                                                << rectangleResults;
    }

    void compute()
    {
        QFETCH(QString, section);
        QFETCH(Inputs, given);
        QFETCH(QStringList, expected);
        action(section)->trigger();
        type(given);
        pressCompute();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QCOMPARE(results(), expected);
        QCOMPARE(inputs(), given);
    }

    void resultsCanBeSelectedAndCopied()
    {
        action("jxdm")->trigger();
        type(rectangle);
        pressCompute();
        for (int n = 10; n <= 12; ++n) {
            label(n)->setSelection(0, label(n)->text().size());
            QCOMPARE(label(n)->selectedText(), label(n)->text());
        }
    }

    void returnInAnyBoxComputes_data()
    {
        QTest::addColumn<int>("box");
        for (int n = 1; n <= 6; ++n) QTest::newRow(qPrintable(QStringLiteral("Text%1").arg(n))) << n;
    }

    void returnInAnyBoxComputes()
    {
        QFETCH(int, box);
        action("jxdm")->trigger();
        type(rectangle);
        QCOMPARE(results(), (QStringList{"?", "?", "?"}));
        QTest::keyClick(text(box), Qt::Key_Return);
        QCOMPARE(results(), rectangleResults);
    }

    // Return and Enter press the focused button, as Space does.
    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        for (const auto& [name, key] : {std::pair{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter},
                                        {"Space", Qt::Key_Space}}) {
            QTest::newRow(qPrintable(QStringLiteral("计 算, ") + name)) << "Command1" << int(key);
            QTest::newRow(qPrintable(QStringLiteral("退 出, ") + name)) << "Command2" << int(key);
        }
    }

    void keysPressTheFocusedButton()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        action("jxdm")->trigger();
        type(rectangle);
        button(name)->setFocus();
        QCOMPARE(QApplication::focusWidget(), button(name));

        QTest::keyClick(button(name), Qt::Key(key));

        if (name == "Command1") {
            QCOMPARE(results(), rectangleResults);
            QVERIFY(form->isVisible());
        } else {
            QCOMPARE(results(), (QStringList{"?", "?", "?"}));
            QVERIFY(!form->isVisible());
        }
    }

    // F10, or Alt pressed and released alone, reaches the menu bar from the
    // keyboard: its first item lights up, the arrows move along the bar,
    // Return runs the lit item and the focus goes back where it was.
    void menuBarFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("alt");  // else F10
        QTest::newRow("F10") << false;
        QTest::newRow("Alt") << true;
    }

    void menuBarFromTheKeyboard()
    {
        QFETCH(bool, alt);
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QMenuBar* bar = form->menuBar();
        const auto openBar = [&] {
            QWidget* focus = QApplication::focusWidget();
            if (alt) {
                QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
                QTest::keyRelease(focus, Qt::Key_Alt);
            } else {
                QTest::keyClick(focus, Qt::Key_F10);
            }
        };
        action("jxdm")->trigger();
        type(rectangle);
        text(2)->setFocus();

        const QRect first = bar->actionGeometry(action("jxdm"));
        const QImage unlit = bar->grab(first).toImage();
        openBar();
        QCOMPARE(bar->activeAction(), action("jxdm"));
        QCOMPARE(QApplication::focusWidget(), bar);
        QVERIFY2(meanDifference(bar->grab(first).toImage(), unlit) > 20, "the first item is not lit");
        QTest::keyClick(bar, Qt::Key_Escape);  // leaves, nothing run
        QCOMPARE(bar->activeAction(), nullptr);
        QCOMPARE(QApplication::focusWidget(), text(2));
        QCOMPARE(inputs(), rectangle);
        openBar();
        openBar();  // the same key again leaves too
        QCOMPARE(bar->activeAction(), nullptr);
        QCOMPARE(QApplication::focusWidget(), text(2));

        openBar();
        QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(bar->activeAction(), action("sjxdm"));
        QTest::keyClick(bar, Qt::Key_Return);
        QVERIFY(messages.isEmpty());
        QCOMPARE(inputs(), QStringList(6, QString()));  // the triangle was chosen
        QCOMPARE(image()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(QStringLiteral(VELMORA_PICTURE_DIR "/SX4.gif")).convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(QApplication::focusWidget(), text(2));

        // the captions are as they were: no mnemonic marks
        QStringList captions;
        for (QAction* item : bar->actions()) captions << item->text();
        QCOMPARE(captions, (QStringList{"矩形断面", "梯形断面", "三角形断面", "抛物线断面", "U型断面",
                                        "动能系数", "使用帮助"}));
    }

    // From the bar the arrows reach the coefficient submenu and pick from it.
    void coefficientFromTheKeyboard()
    {
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        action("jxdm")->trigger();
        type(rectangle);
        text(1)->setFocus();
        QMenuBar* bar = form->menuBar();
        QTest::keyClick(text(1), Qt::Key_F10);
        for (int k = 0; k < 5; ++k) QTest::keyClick(bar, Qt::Key_Right);
        auto* submenu = form->findChild<QMenu*>(QStringLiteral("DNXS"));
        QCOMPARE(bar->activeAction(), submenu->menuAction());
        QTest::keyClick(bar, Qt::Key_Down);
        QTRY_VERIFY(submenu->isVisible());
        QTest::keyClick(submenu, Qt::Key_Down);
        QTest::keyClick(submenu, Qt::Key_Down);  // Vf=1.10
        QTest::keyClick(submenu, Qt::Key_Return);
        QTRY_VERIFY(!submenu->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), text(1));
        pressCompute();
        QCOMPARE(label(10)->text(), QStringLiteral("1.4105"));
    }

    void coefficientPickedBeforeSectionIsUsed_data()
    {
        QTest::addColumn<QString>("item");  // empty: none picked
        QTest::addColumn<QString>("criticalDepth");
        QTest::newRow("default 1.05") << "" << "1.3888";
        QTest::newRow("Vf=1.00") << "dnxs1" << "1.3664";
        QTest::newRow("Vf=1.05") << "DNXS3" << "1.3888";
        QTest::newRow("Vf=1.10") << "dnxs2" << "1.4105";
    }

    void coefficientPickedBeforeSectionIsUsed()
    {
        QFETCH(QString, item);
        QFETCH(QString, criticalDepth);
        if (!item.isEmpty()) action(item)->trigger();
        action("jxdm")->trigger();
        type(rectangle);
        pressCompute();
        QCOMPARE(label(10)->text(), criticalDepth);
        // and for every later computation
        action("txdm")->trigger();
        action("jxdm")->trigger();
        type(rectangle);
        pressCompute();
        QCOMPARE(label(10)->text(), criticalDepth);
    }

    void coefficientItemChangesNothingVisible()
    {
        action("jxdm")->trigger();
        type(rectangle);
        pressCompute();
        const QImage before = form->grab().toImage();
        for (const char* item : {"dnxs1", "DNXS3", "dnxs2"}) {
            QVERIFY(!action(item)->isCheckable());
            action(item)->trigger();
            QCOMPARE(form->grab().toImage(), before);
        }
        QVERIFY(messages.isEmpty());
    }

    void helpShowsInstructions()
    {
        action("txdm")->trigger();
        const Inputs given{"10", "0.014", "2", "0.001", "1.5", ""};
        type(given);
        pressCompute();
        const QStringList computed = results();

        action("help")->trigger();

        QVERIFY(image()->pixmap().isNull());
        QCOMPARE(label(14)->text(), QString());
        QCOMPARE(label(15)->text(), QString());
        QCOMPARE(label(16)->text(), QStringLiteral("使用说明"));
        const QStringList lines{
            "1、明渠流量Q的单位为（M3/S）；",
            "2、断面参数F的单位为（M）；",
            "3、U型断面底部园心角单位为（度）；",
            "4、明渠为平坡及反坡时，正常水深无意义；",
            "5、程序内定动能系数为1.05。",
        };
        for (int k = 0; k < 5; ++k) QCOMPARE(label(17 + k)->text(), lines[k]);
        for (int k = 1; k < 5; ++k) QVERIFY(label(17 + k)->y() > label(16 + k)->y());  // top to bottom
        QCOMPARE(inputs(), given);
        QCOMPARE(results(), computed);
        pressCompute();  // the section is still the trapezoid
        QCOMPARE(results(), computed);
    }

    void headingsNeverComeBack()
    {
        action("help")->trigger();
        for (const char* item : {"jxdm", "txdm", "help", "uxdm", "dnxs2"}) {
            action(item)->trigger();
            QCOMPARE(label(14)->text(), QString());
            QCOMPARE(label(15)->text(), QString());
        }
    }

    void computeFaultKeepsWindowAndResults_data()
    {
        QTest::addColumn<QString>("section");  // empty: none chosen
        QTest::addColumn<Inputs>("faulty");
        QTest::addColumn<ErrorKind>("kind");
        QTest::newRow("no section yet") << "" << rectangle << ErrorKind::NoSection;
        QTest::newRow("Q empty") << "jxdm" << Inputs{"", "0.014", "2", "0.001", "", ""} << ErrorKind::ZeroDischarge;
        QTest::newRow("n empty") << "txdm" << Inputs{"10", "", "2", "0.001", "1.5", ""} << ErrorKind::ZeroRoughness;
        QTest::newRow("Q negative") << "jxdm" << Inputs{"-10", "0.014", "2", "0.001", "", ""}
                                    << ErrorKind::NegativeDischarge;
        QTest::newRow("U arc angle empty") << "uxdm" << Inputs{"1", "0.014", "1", "0.001", "", ""}
                                           << ErrorKind::MissingArcAngle;
        // the normal depth lies at F h = 2.1, where the perimeter series shrinks as the water rises
        QTest::newRow("parabola past its series") << "puxdm" << Inputs{"1", "0.025", "2", "0.0005", "", ""}
                                                  << ErrorKind::SeriesOutOfRange;
        // several missing: the first in the order of the boxes
        QTest::newRow("every box empty") << "jxdm" << Inputs(6, QString()) << ErrorKind::ZeroDischarge;
        QTest::newRow("every box empty, U型") << "uxdm" << Inputs(6, QString()) << ErrorKind::ZeroDischarge;
        QTest::newRow("n and F empty") << "txdm" << Inputs{"10", "", "", "0.001", "", ""} << ErrorKind::ZeroRoughness;
        // text in a box, but no number in it
        QTest::newRow("Q in words") << "jxdm" << Inputs{"十", "0.014", "2", "0.001", "", ""}
                                    << ErrorKind::UnreadableDischarge;
        QTest::newRow("Q in full-width digits") << "jxdm" << Inputs{"１０", "0.014", "2", "0.001", "", ""}
                                                << ErrorKind::UnreadableDischarge;
        QTest::newRow("m in letters") << "txdm" << Inputs{"10", "0.014", "2", "0.001", "m", ""}
                                      << ErrorKind::UnreadableSideSlope;
        QTest::newRow("i a dash") << "txdm" << Inputs{"10", "0.014", "2", "-", "1.5", ""}
                                  << ErrorKind::UnreadableSlope;
    }

    void computeFaultKeepsWindowAndResults()
    {
        QFETCH(QString, section);
        QFETCH(Inputs, faulty);
        QFETCH(ErrorKind, kind);
        if (!section.isEmpty()) {
            action(section)->trigger();
            type(section == "uxdm"     ? Inputs{"1", "0.014", "1", "0.001", "", "180"}
                 : section == "puxdm" ? Inputs{"2", "0.014", "1", "0.001", "", ""}
                                      : Inputs{"10", "0.014", "2", "0.001", "1.5", ""});
            pressCompute();
            QVERIFY(messages.isEmpty());
        }
        const QStringList before = results();

        type(faulty);
        pressCompute();

        QCOMPARE(messages, QStringList{chinese(kind)});
        QVERIFY(!messages.first().isEmpty());
        QVERIFY(form->isVisible());
        QCOMPARE(results(), before);
        QCOMPARE(inputs(), faulty);
    }

    void unreadablePictureChangesNothing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::newRow("梯形, missing") << "txdm" << "SX3.gif" << QByteArray();
        QTest::newRow("U型, missing") << "uxdm" << "SX6.gif" << QByteArray();
        QTest::newRow("三角形, not a picture") << "sjxdm" << "SX4.gif" << QByteArray("GIF89a, or so it says");
    }

    void unreadablePictureChangesNothing()
    {
        QFETCH(QString, item);
        QFETCH(QString, picture);
        QFETCH(QByteArray, content);
        action("dnxs2")->trigger();
        action("jxdm")->trigger();
        type(rectangle);
        pressCompute();
        const QStringList computed = results();
        QCOMPARE(computed.first(), QStringLiteral("1.4105"));

        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString path = elsewhere.path() + '/' + picture;
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        form->setPictureFolder(elsewhere.path());

        action(item)->trigger();

        QCOMPARE(messages, QStringList{chinese(ErrorKind::PictureUnreadable, path)});
        QVERIFY(messages.first().contains(path));
        QVERIFY(form->isVisible());
        QCOMPARE(inputs(), rectangle);
        QCOMPARE(results(), computed);
        pressCompute();  // still the rectangle, still 1.10
        QCOMPARE(results(), computed);
    }

    QStringList tooltips() const { return {label(10)->toolTip(), label(11)->toolTip(), label(12)->toolTip()}; }

    // Hovering over a result tells the flow at that depth and the regimes.
    // Rectangle: hk 1.3888, A 2.7776, v 3.6003; h0 2.7263, A 5.4525, v 1.8340.
    void resultTooltipsDescribeTheFlow_data()
    {
        QTest::addColumn<Inputs>("given");
        QTest::addColumn<QStringList>("atCriticalDepth");
        QTest::addColumn<QStringList>("atCriticalSlope");
        QTest::addColumn<QStringList>("atNormalDepth");
        QTest::addColumn<QStringList>("notAtNormalDepth");
        QTest::newRow("缓坡") << rectangle
            << QStringList{"临界水深hk = 1.3888 m", "过水断面面积A = 2.7776 m²", "湿周χ = 4.7776 m",
                           "水力半径R = 0.5814 m", "水面宽B = 2.0000 m", "断面平均流速v = 3.6003 m/s",
                           "弗劳德数Fr = 1.0000", "断面比能E = 2.0832 m", "底坡：缓坡"}
            << QStringList{"底坡i = 0.0010", "临界底坡ik = 0.0052", "i ＜ ik：缓坡"}
            << QStringList{"正常水深h0 = 2.7263 m", "过水断面面积A = 5.4525 m²", "湿周χ = 7.4525 m",
                           "水力半径R = 0.7316 m", "水面宽B = 2.0000 m", "断面平均流速v = 1.8340 m/s",
                           "弗劳德数Fr = 0.3636", "断面比能E = 2.9065 m", "底坡：缓坡", "流态：缓流"}
            << QStringList{"陡坡", "急流"};
        QTest::newRow("陡坡") << Inputs{"10", "0.014", "2", "0.01", "", ""}
            << QStringList{"临界水深hk = 1.3888 m", "弗劳德数Fr = 1.0000", "底坡：陡坡"}
            << QStringList{"底坡i = 0.0100", "i ＞ ik：陡坡"}
            << QStringList{"底坡：陡坡", "流态：急流"}
            << QStringList{"缓坡", "缓流"};
        QTest::newRow("平坡") << Inputs{"10", "0.014", "2", "0", "", ""}
            << QStringList{"临界水深hk = 1.3888 m", "底坡：平坡或逆坡"}
            << QStringList{"底坡i = 0.0000", "i ≤ 0：平坡或逆坡"}
            << QStringList{"平坡或逆坡", "无正常水深"}
            << QStringList{"h0", "流态", "-1.0001"};
        QTest::newRow("反坡") << Inputs{"10", "0.014", "2", "-0.001", "", ""}
            << QStringList{"底坡：平坡或逆坡"}
            << QStringList{"底坡i = -0.0010", "i ≤ 0：平坡或逆坡"}
            << QStringList{"平坡或逆坡", "无正常水深"}
            << QStringList{"h0", "流态"};
        // slopes that four decimals would show as 0.0000
        QTest::newRow("微坡") << Inputs{"10", "0.014", "2", "0.00002", "", ""}
            << QStringList{"底坡：缓坡"}
            << QStringList{"底坡i = 0.00002，", "临界底坡ik = 0.0052"}
            << QStringList{"流态：缓流"}
            << QStringList{};
        QTest::newRow("微坡, rounded") << Inputs{"10", "0.014", "2", "0.000049996", "", ""}
            << QStringList{} << QStringList{"底坡i = 0.00005，"} << QStringList{} << QStringList{};
        QTest::newRow("极微坡") << Inputs{"10", "0.014", "2", "0.0000012345", "", ""}
            << QStringList{} << QStringList{"底坡i = 1.23e-6，"} << QStringList{} << QStringList{};
        QTest::newRow("微逆坡") << Inputs{"10", "0.014", "2", "-2.5D-7", "", ""}
            << QStringList{} << QStringList{"底坡i = -2.5e-7，", "i ≤ 0"} << QStringList{} << QStringList{};
        // a large, smooth channel: its critical slope is 0.0000441
        QTest::newRow("临界底坡极小") << Inputs{"20000", "0.003", "200", "0.00002", "", ""}
            << QStringList{"临界水深hk = 10.2326 m"}
            << QStringList{"底坡i = 0.00002，临界底坡ik = 0.0000441", "i ＜ ik：缓坡"}
            << QStringList{} << QStringList{};
    }

    void resultTooltipsDescribeTheFlow()
    {
        QFETCH(Inputs, given);
        QFETCH(QStringList, atCriticalDepth);
        QFETCH(QStringList, atCriticalSlope);
        QFETCH(QStringList, atNormalDepth);
        QFETCH(QStringList, notAtNormalDepth);
        action("jxdm")->trigger();
        type(given);
        pressCompute();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        const QStringList shown = tooltips();
        const QList<QStringList> wanted{atCriticalDepth, atCriticalSlope, atNormalDepth};
        for (int k = 0; k < 3; ++k)
            for (const QString& part : wanted[k])
                QVERIFY2(shown[k].contains(part), qPrintable(QStringLiteral("Label%1 lacks %2 in\n").arg(10 + k).arg(part) + shown[k]));
        for (const QString& part : notAtNormalDepth)
            QVERIFY2(!shown[2].contains(part), qPrintable(part + " in\n" + shown[2]));
    }

    // Where the parabola's perimeter series falls more than 1% short of its
    // arc, the slope and normal-depth tips say by how much and what the exact
    // arc gives; the critical depth does not depend on the perimeter.
    void parabolaTooltipsNoteTheSeriesShortfall()
    {
        action("puxdm")->trigger();
        type({"2", "0.014", "1", "0.001", "", ""});
        pressCompute();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QCOMPARE(results(), (QStringList{"0.7755", "0.0032", "1.0083"}));
        const QString note = QStringLiteral("注：抛物线湿周级数比精确弧长短，hk处8.2%，h0处14.6%；按精确弧长 ik = 0.0035，h0 = 1.0630 m。");
        const QStringList shown = tooltips();
        QVERIFY2(!shown[0].contains(QStringLiteral("注：")), qPrintable(shown[0]));
        QVERIFY2(shown[1].endsWith(note), qPrintable(shown[1]));
        QVERIFY2(shown[2].endsWith(note), qPrintable(shown[2]));

        type({"0.05", "0.014", "0.2", "0.001", "", ""});  // within 1% of the arc
        pressCompute();
        QVERIFY(messages.isEmpty());
        QVERIFY(!tooltips().join(QString()).contains(QStringLiteral("注：")));
    }

    // The tooltips go with the results the labels show: none before a
    // computation or after a section change, the older ones after a refusal.
    void resultTooltipsFollowTheResults()
    {
        QCOMPARE(tooltips(), QStringList(3, QString()));
        action("jxdm")->trigger();
        type(rectangle);
        pressCompute();
        const QStringList computed = tooltips();
        QVERIFY(computed[2].contains(QStringLiteral("1.8340")));

        type({"10", "", "2", "0.001", "", ""});
        pressCompute();
        QCOMPARE(messages, QStringList{chinese(ErrorKind::ZeroRoughness)});
        QCOMPARE(results(), rectangleResults);
        QCOMPARE(tooltips(), computed);

        action("dnxs2")->trigger();
        action("help")->trigger();
        QCOMPARE(tooltips(), computed);

        form->setPictureFolder(QStringLiteral("/nonexistent"));
        action("txdm")->trigger();  // the picture is missing: nothing changes
        QCOMPARE(tooltips(), computed);

        form->setPictureFolder(QStringLiteral(VELMORA_PICTURE_DIR));
        action("txdm")->trigger();
        QCOMPARE(results(), (QStringList{"?", "?", "?"}));
        QCOMPARE(tooltips(), QStringList(3, QString()));
    }

    // Every character of the tooltips is in the font tooltips are drawn in.
    void tooltipGlyphsAreInTheirFont()
    {
        action("jxdm")->trigger();
        type(rectangle);
        pressCompute();
        QString all = tooltips().join(QString());
        type({"10", "0.014", "2", "0", "", ""});
        pressCompute();
        all += tooltips().join(QString());
        type({"10", "0.014", "2", "0.01", "", ""});
        pressCompute();
        all += tooltips().join(QString());
        type({"10", "0.014", "2", "1e-7", "", ""});
        pressCompute();
        all += tooltips().join(QString());
        const QFontMetrics metrics(QToolTip::font());
        for (char32_t c : all.toUcs4())
            QVERIFY2(c == U' ' || c == U'\n' || metrics.inFontUcs4(c), qPrintable(QString::fromUcs4(&c, 1)));
    }

    void exitClosesTheWindow()
    {
        QTest::mouseClick(button(QStringLiteral("Command2")), Qt::LeftButton);
        QVERIFY(!form->isVisible());
    }

    void qtDialogTextsAreChinese()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm"))
            QSKIP("Qt's Chinese translation is not installed");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
