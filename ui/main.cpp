#include <QApplication>

#include "ui/application.h"
#include "ui/main_form.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    velmora::ui::prepareApplication(app);
    velmora::ui::MainForm window;
    window.show();
    return app.exec();
}
