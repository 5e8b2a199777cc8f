// One application for every test, offscreen, with settings kept apart from
// the user's.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "workbench/application.h"
#include "workbench/language.h"

int main(int argc, char* argv[])
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    velmora::workbench::setUiLanguage(velmora::Language::Chinese);
    QApplication app(argc, argv);
    velmora::workbench::prepareApplication(app);
    return RUN_ALL_TESTS();
}
