// The main of the application suites: a QApplication on the offscreen platform, Fusion style, Italian
// locale, Rome's zone, DejaVu fonts, and settings and standard folders that never reach the user's.

#include "app/model/settings_store.h"
#include "core/core_texts.h"
#include "core/formatting.h"
#include "tests/app/support/app_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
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
    setenv("TZ", "Europe/Rome", 1);
    setenv("LANGUAGE", "it", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("QT_QPA_PLATFORMTHEME");
    unsetenv("QT_STYLE_OVERRIDE");
    unsetenv("QT_SCALE_FACTOR");
    std::setlocale(LC_ALL, "C.UTF-8");

    // Every folder Qt might write to lives under one temporary folder.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        setenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit().constData(), 1);
    const QString runtime = QDir(home.path()).filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    // Desktop notifications never reach the user's session: no bus answers there.
    setenv("DBUS_SESSION_BUS_ADDRESS",
        ("unix:path=" + QDir(runtime).filePath(QStringLiteral("bus"))).toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(QSettings::IniFormat, scope, QDir(home.path()).filePath(QStringLiteral("settings")));

    QApplication::setOrganizationName(QStringLiteral("OrvantaTests"));
    QApplication::setApplicationName(QStringLiteral("orvanta-tests"));
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    orvanta::test::installTestFonts();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    orvanta::setCatalogueFolder(ORVANTA_LOCALE_DIR);
    orvanta::setTextLanguage("it");
    orvanta::format::setLocale("it_IT");

    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
