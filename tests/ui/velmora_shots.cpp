// Shows the main window, drives it by the names of its controls and saves
// what it looks like: at start, with a trapezoid computed, and with the
// instructions. Usage: velmora_shots OUTPUT_FOLDER

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include "ui/application.h"
#include "ui/main_form.h"

namespace {

bool save(QWidget& window, const QString& path)
{
    QApplication::processEvents();
    const bool ok = window.grab().save(path);
    QTextStream(stdout) << (ok ? "wrote " : "could not write ") << path << Qt::endl;
    return ok;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_shots OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) return 1;

    velmora::ui::prepareApplication(app);
    velmora::ui::MainForm window(QStringLiteral(VELMORA_PICTURE_DIR));
    bool ok = true;
    window.setNotifier([&ok](const QString& message) {
        QTextStream(stderr) << message << Qt::endl;
        ok = false;
    });
    window.show();

    QTimer::singleShot(300, &window, [&] {
        ok = save(window, out.filePath(QStringLiteral("start.png"))) && ok;

        window.findChild<QAction*>(QStringLiteral("txdm"))->trigger();
        const char* inputs[] = {"10", "0.014", "2", "0.001", "1.5", ""};
        for (int n = 1; n <= 6; ++n)
            window.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n))->setText(QString::fromLatin1(inputs[n - 1]));
        window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        ok = save(window, out.filePath(QStringLiteral("trapezoid.png"))) && ok;

        window.findChild<QAction*>(QStringLiteral("help"))->trigger();
        ok = save(window, out.filePath(QStringLiteral("help.png"))) && ok;
        QApplication::exit(ok ? 0 : 1);
    });
    return app.exec();
}
