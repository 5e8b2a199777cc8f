// The yardstick: an empty Qt window of the same size, up to its first paint.
#include "ui/bench/first_paint.h"

int main(int argc, char* argv[])
{
    const double started = velmora::bench::FirstPaint::launchTime();
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(495, 425);
    velmora::bench::FirstPaint probe(&window, started);
    window.show();
    return app.exec();
}
