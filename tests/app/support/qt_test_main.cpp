// The main of the application suites: a QApplication in the surroundings the screenshot tool shares
// (offscreen, Fusion, Italian, Rome, DejaVu fonts, folders and settings that never reach the user's).

#include "app/tools/offscreen_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

// GCC says so with a macro, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANTA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTA_LEAK_CHECK 1
#endif
#endif
#if defined(ORVANTA_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

// Leaks inside the desktop libraries Qt loads (fontconfig's caches, D-Bus) are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}

int main(int argc, char** argv)
{
    int code = 0;
    {
        orvanta::tools::OffscreenEnvironment environment;
        if (!environment.isValid())
            return 2;
        QApplication::setOrganizationName(QStringLiteral("OrvantaTests"));
        QApplication::setApplicationName(QStringLiteral("orvanta-tests"));
        QApplication application(argc, argv);
        environment.applyToApplication();

        testing::InitGoogleTest(&argc, argv);
        code = RUN_ALL_TESTS();
    }
#if defined(ORVANTA_LEAK_CHECK)
    // The leak check runs here, while Qt's threads (its D-Bus thread among them) still run, rather than
    // at exit: there Qt's global statics stop their threads, waiting only until each is marked finished,
    // and then QtCore deletes its key of per-thread records. A thread still on its way out at that moment
    // never lets go of its record, which the check at exit would report, now and then, as a leak of
    // 152 bytes from QtCore.
    __lsan_do_leak_check();
#endif
    return code;
}
