// The program's start-up as the user gets it, up to the first painted frame.
#include "ui/application.h"
#include "ui/bench/first_paint.h"
#include "ui/main_form.h"

int main(int argc, char* argv[])
{
    const double started = velmora::bench::FirstPaint::launchTime();
    QApplication app(argc, argv);
    velmora::ui::prepareApplication(app);
    velmora::ui::MainForm window;
    velmora::bench::FirstPaint probe(&window, started);
    window.show();
    return app.exec();
}
