#include "app/ui/shell/shell_start.h"

#include "app/model/application_session.h"
#include "app/model/instance_lock.h"
#include "app/model/ledger_view_model.h"
#include "app/model/profiles_controller.h"
#include "app/model/quit_signals.h"
#include "app/model/salary_notifier.h"
#include "app/ui/shell/desktop_file_panels.h"
#include "app/ui/shell/instance_server.h"
#include "app/ui/shell/instance_start.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/shell.h"
#include "app/ui/shell/shell_tray.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/theme/theme_style.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QTimer>
#include <memory>

namespace orvanta::ui {

namespace {

// How often a window without the folder's lock looks whether it can take it.
constexpr int folderWatchMs = 1000;

// The lock's message in an alert of its own: there is no window yet.
int refuseStart(const QString& message)
{
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Orvanta"), message, QMessageBox::Ok);
    alert.setTextFormat(Qt::PlainText);
    alert.exec();
    return 1;
}

} // namespace

int runShell(QApplication& application, SettingsStore& settings)
{
    const std::optional<std::filesystem::path> dataRoot = LedgerViewModel::defaultDataRoot();
    std::unique_ptr<InstanceLock> lock;
    QString channel;
    // Listening before the book is read: a launch made meanwhile waits for the window, not for a refusal.
    InstanceServer server(
        nullptr, [] { return ApplicationSession::current() && ApplicationSession::current()->isQuitting(); });
    std::optional<QString> readOnlyNotice;
    if (dataRoot) {
        const QString folder = QString::fromStdString(dataRoot->string());
        // Empty where the user has no private folder at all.
        channel = InstanceServer::channelName(folder);
        // Where only this user can write, the same from every session: it decides between two launches on
        // a read-only folder.
        lock = std::make_unique<InstanceLock>(folder, [folder] { return InstanceServer::standInName(folder); });
        switch (takeInstanceLock(*lock, channel)) {
        case InstanceStart::alreadyShown:
            return 0;
        case InstanceStart::refused:
            return refuseStart(lock->message());
        case InstanceStart::run:
            break;
        }
        const bool holds = lock->isLocked() || lock->holdsStandIn();
        const bool listens = !channel.isEmpty() && server.listen(channel, holds);
        // Where a later launch can ask this one, also from another session; or that it cannot (the socket
        // could not be made), so that it refuses at once rather than asking in vain.
        if (holds)
            lock->leaveChannelWord(listens ? channel : QString());
        if (!lock->isLocked())
            readOnlyNotice = lock->message();
    }

    SalaryNotifier::shared();
    ThemeManager theme(settings);
    ProfilesController::Environment environment;
    environment.dataRoot = dataRoot;
    environment.defaults = &settings;
    environment.calendar = Calendar::current();
    // Only the holder of the folder's lock writes into the folder; a window that opened it without the
    // lock takes it at its first write once the folder takes writes.
    if (lock)
        environment.writeGate = [&lock] { return lock->takeFolderLock(); };
    std::unique_ptr<ProfilesController> profiles = ProfilesController::makeLive(std::move(environment));
    // The book is open and readable; what the folder refuses is said once, and each save says its own.
    if (readOnlyNotice)
        profiles->model().addErrorMessage(*readOnlyNotice);
    ApplicationSession session(*profiles);
    DesktopFilePanels panels;
    Shell shell(*profiles, session, panels);
    ShellTray tray(*profiles, shell.commands());
    shell.setHidesOnClose([&tray] { return tray.isShown(); });
    server.setShow([&shell] { shell.window().bringForward(); });
    // A folder that took no writes at the start (a disk mounted read-only, its permissions) may take them
    // later: a change held back meanwhile is saved as soon as this window holds the folder's lock.
    QTimer folderWatch;
    if (lock && !lock->isLocked()) {
        QObject::connect(&folderWatch, &QTimer::timeout, profiles.get(), [&] {
            if (lock->takeFolderLock())
                return;
            folderWatch.stop();
            profiles->model().folderTakesWrites();
        });
        folderWatch.start(folderWatchMs);
    }

    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, &session, &ApplicationSession::quit);
    // The session is ending: what was asked to be saved is on disk before the desktop goes on.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, profiles.get(),
        [controller = profiles.get()](QSessionManager&) { controller->waitForPendingWrites(); });
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, profiles.get(),
        [controller = profiles.get()](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                controller->applicationBecameActive();
        });
    QApplication::setQuitOnLastWindowClosed(false);
    shell.window().show();
    QTimer::singleShot(250, &shell.window(), [] { lookUpClearButtonIcon(); });
    const int code = application.exec();
    // Whatever ended the loop, the writer has finished before the process does.
    profiles->waitForPendingWrites();
    return code;
}

} // namespace orvanta::ui
