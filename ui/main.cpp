#include <QApplication>

#include "application.h"
#include "main_form.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    velmora::ui::prepareApplication(app);
    velmora::ui::MainForm window;
    window.show();
    return app.exec();
}
