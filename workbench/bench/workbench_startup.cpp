// The workbench's start-up as the user gets it: launched with a study, up to
// the first painted frame of the window showing the study's first page.
#include "workbench/application.h"
#include "ui/bench/first_paint.h"
#include "workbench/main_window.h"

int main(int argc, char* argv[])
{
    const double started = velmora::bench::FirstPaint::launchTime();
    QApplication app(argc, argv);
    velmora::workbench::prepareApplication(app);
    velmora::workbench::MainWindow window;
    velmora::bench::FirstPaint probe(&window, started);
    window.show();
    if (argc > 1) window.openStudy(QString::fromLocal8Bit(argv[1]));
    return app.exec();
}
