/*
 * Fixes what a widget's look depends on in two steps, split by the creation of the QApplication.
 * The constructor sets environment variables, the C locale and the settings paths first, because
 * Qt reads its platform and scaling variables while the application object is being built.
 * applyToApplication then sets style, font and languages, which need that object. The temporary
 * folder is a member, so it already exists when the constructor's body runs.
 */
#include "app/tools/offscreen_environment.h"

#include "core/core_texts.h"
#include "core/formatting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleFactory>
#include <clocale>
#include <cstdlib>

namespace orvanta::tools {

namespace {

void setVariable(const char* name, const QString& value)
{
    setenv(name, value.toLocal8Bit().constData(), 1);
}

} // namespace

OffscreenEnvironment::OffscreenEnvironment()
{
    setenv("TZ", "Europe/Rome", 1);
    setenv("LANGUAGE", "it", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Values inherited from the user's desktop would otherwise change the style or scale of what
    // is drawn.
    unsetenv("QT_QPA_PLATFORMTHEME");
    unsetenv("QT_STYLE_OVERRIDE");
    unsetenv("QT_SCALE_FACTOR");
    // Changing the variable does not alter the locale of a running process; this call applies it.
    std::setlocale(LC_ALL, "C.UTF-8");
    // Without a temporary folder the redirections below are skipped, so callers check isValid()
    // before going on.
    if (!home_.isValid())
        return;

    const QDir home(home_.path());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        setVariable(variable, home.filePath(QString::fromLatin1(variable)));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setVariable("XDG_RUNTIME_DIR", runtime);
    // Desktop notifications and the appearance portal never reach the user's session: no bus answers.
    setVariable(
        "DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + QDir(runtime).filePath(QStringLiteral("bus")));
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // Affects only settings objects created afterwards.
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(QSettings::IniFormat, scope, home.filePath(QStringLiteral("settings")));
}

void OffscreenEnvironment::applyToApplication() const
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    installFixedFonts();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    setCatalogueFolder(ORVANTA_LOCALE_DIR);
    setTextLanguage("it");
    format::setLocale("it_IT");
}

void installFixedFonts()
{
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"})
        QFontDatabase::addApplicationFont(folder + QLatin1String(file));
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels rather than points, so the size does not follow the screen's resolution.
    font.setPixelSize(13);
    QApplication::setFont(font);
}

} // namespace orvanta::tools
