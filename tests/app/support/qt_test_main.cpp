// The main of the application suites: a QApplication in the surroundings the screenshot tool shares
// (offscreen, Fusion, Italian, Rome, DejaVu fonts, folders and settings that never reach the user's).

#include "app/tools/offscreen_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

// Leaks inside the desktop libraries Qt loads (fontconfig's caches, D-Bus) are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}

int main(int argc, char** argv)
{
    orvanta::tools::OffscreenEnvironment environment;
    if (!environment.isValid())
        return 2;
    QApplication::setOrganizationName(QStringLiteral("OrvantaTests"));
    QApplication::setApplicationName(QStringLiteral("orvanta-tests"));
    QApplication application(argc, argv);
    environment.applyToApplication();

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
