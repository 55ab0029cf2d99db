// Orvanta: the interface language first (it decides which catalogues load), then the application
// object, then the shell, which takes the instance lock before any book is read. The session bus is
// probed meanwhile: Qt's first use of it, made on the main thread while the application starts, would
// wait for ever on a bus that takes connections and never answers.

#include "app/model/app_language.h"
#include "app/model/app_texts.h"
#include "app/model/session_bus_probe.h"
#include "app/model/settings_store.h"
#include "app/ui/shell/shell_start.h"
#include "app/ui/widgets/return_presses_buttons.h"
#include "app/ui/widgets/scroll_area_accessible.h"
#include "core/core_texts.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QStyleFactory>

#ifndef ORVANTA_BUILD_NUMBER
#define ORVANTA_BUILD_NUMBER "?"
#endif
#ifndef ORVANTA_VERSION
#define ORVANTA_VERSION "?"
#endif

int main(int argc, char** argv)
{
    orvanta::SessionBusProbe busProbe;
    QApplication::setOrganizationName(QStringLiteral("Orvanta"));
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    QApplication::setDesktopFileName(QStringLiteral("orvanta"));

    QSettings settings;
    orvanta::SettingsStore store(settings);
    orvanta::setTextLanguage(orvanta::applanguage::textLanguageCode(orvanta::applanguage::launchLanguage(store)));

    // Before the application object and its threads: the environment changes here when the bus is hidden.
    orvanta::hideSilentSessionBus(busProbe);
    QApplication application(argc, argv);
    orvanta::ui::installScrollAreaAccessible();
    orvanta::ui::installReturnPressesButtons();
    QApplication::setApplicationVersion(QStringLiteral(ORVANTA_VERSION));
    application.setProperty("buildVersion", QStringLiteral(ORVANTA_BUILD_NUMBER));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvanta.svg")));
    // Qt's pickers, spin boxes and dialogs follow the chosen language, not the system's locale.
    orvanta::applanguage::applyToQt(application);

    return orvanta::ui::runShell(application, store);
}
