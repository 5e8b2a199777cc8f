// Pictures of the workbench for the documentation: a study opened, each page
// it uses shown in turn and the window saved as workbench-<page>.png.
//
//   workbench_shots STUDY OUTPUT_DIR [--maximized] [--lang zh|en]   (under a virtual X server)
//
// The window takes the size it opens at on that screen (or the whole screen).
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <string_view>

#include "workbench/application.h"
#include "workbench/language.h"
#include "workbench/main_window.h"
#include "workbench/page.h"

int main(int argc, char* argv[])
{
    bool maximized = false, usage = argc < 3;
    for (int k = 3; k < argc; ++k) {
        const std::string_view a(argv[k]);
        if (a == "--maximized") maximized = true;
        else if (a == "--lang" && k + 1 < argc && std::string_view(argv[k + 1]) == "en") velmora::workbench::setUiLanguage(velmora::Language::English), ++k;
        else if (a == "--lang" && k + 1 < argc && std::string_view(argv[k + 1]) == "zh") ++k;
        else usage = true;
    }
    if (usage) {
        std::fprintf(stderr, "workbench_shots STUDY OUTPUT_DIR [--maximized] [--lang zh|en]\n");
        return 2;
    }
    // the size the window opens at on this screen, not the one a user's settings remember
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    velmora::workbench::prepareApplication(app);
    velmora::workbench::MainWindow window;
    if (maximized) window.showMaximized();
    else window.show();
    if (!window.openStudy(QString::fromLocal8Bit(argv[1]))) return 1;
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (const char* key : {"channel", "surveyed", "rating", "profile", "structures", "reach", "flood"}) {
        window.showPage(key);
        // a reach is computed when asked
        if (auto* compute = window.findChild<QPushButton*>(QStringLiteral("reach.compute")); compute && key == std::string("reach"))
            compute->click();
        if (auto* compute = window.findChild<QPushButton*>(QStringLiteral("flood.compute")); compute && key == std::string("flood"))
            compute->click();
        // the pages that compute on a worker thread finish and draw first
        for (int k = 0; k < 40; ++k) {
            QApplication::processEvents();
            QThread::msleep(25);
        }
        if (!window.grab().save(out.filePath(QStringLiteral("workbench-%1.png").arg(QString::fromLatin1(key)))))
            return 1;
    }
    return 0;
}
