#include "app/ui/shell/shell_start.h"

#include "app/model/application_session.h"
#include "app/model/instance_lock.h"
#include "app/model/ledger_view_model.h"
#include "app/model/profiles_controller.h"
#include "app/model/quit_signals.h"
#include "app/model/salary_notifier.h"
#include "app/ui/shell/desktop_file_panels.h"
#include "app/ui/shell/instance_server.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/shell.h"
#include "app/ui/shell/shell_tray.h"
#include "app/ui/theme/theme_manager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QSessionManager>
#include <QThread>
#include <memory>

namespace orvanta::ui {

namespace {

// How long a new launch waits for a holder that is quitting or does not answer.
constexpr int lockWaitMs = 10'000;

// The lock's message in an alert of its own: there is no window yet.
int refuseStart(const QString& message)
{
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Orvanta"), message, QMessageBox::Ok);
    alert.setTextFormat(Qt::PlainText);
    alert.exec();
    return 1;
}

enum class Start { run, alreadyShown, refused };

// Takes the lock, or has the running instance show its window, or waits for a holder on its way out
// (it drops the request at once); a silent holder uses up the same ten seconds.
Start takeLock(InstanceLock& lock, const QString& channel)
{
    const QDeadlineTimer deadline(lockWaitMs);
    InstanceLock::Status status = lock.tryLock();
    if (status == InstanceLock::Status::heldElsewhere
        && InstanceServer::askToShow(channel, static_cast<int>(deadline.remainingTime()))
            == InstanceServer::Answer::shown)
        return Start::alreadyShown;
    while (status == InstanceLock::Status::heldElsewhere && !deadline.hasExpired()) {
        QThread::msleep(100);
        status = lock.tryLock();
    }
    return status == InstanceLock::Status::locked ? Start::run : Start::refused;
}

} // namespace

int runShell(QApplication& application, SettingsStore& settings)
{
    const std::optional<std::filesystem::path> dataRoot = LedgerViewModel::defaultDataRoot();
    std::unique_ptr<InstanceLock> lock;
    QString channel;
    if (dataRoot) {
        const QString folder = QString::fromStdString(dataRoot->string());
        lock = std::make_unique<InstanceLock>(folder);
        channel = InstanceServer::channelName(folder);
        switch (takeLock(*lock, channel)) {
        case Start::alreadyShown:
            return 0;
        case Start::refused:
            return refuseStart(lock->message());
        case Start::run:
            break;
        }
    }

    SalaryNotifier::shared();
    ThemeManager theme(settings);
    ProfilesController::Environment environment;
    environment.dataRoot = dataRoot;
    environment.defaults = &settings;
    environment.calendar = Calendar::current();
    std::unique_ptr<ProfilesController> profiles = ProfilesController::makeLive(std::move(environment));
    ApplicationSession session(*profiles);
    DesktopFilePanels panels;
    Shell shell(*profiles, session, panels);
    ShellTray tray(*profiles, shell.commands());
    shell.setHidesOnClose([&tray] { return tray.isShown(); });

    InstanceServer server([&shell] { shell.window().bringForward(); }, [&session] { return session.isQuitting(); });
    if (!channel.isEmpty())
        server.listen(channel);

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
    const int code = application.exec();
    // Whatever ended the loop, the writer has finished before the process does.
    profiles->waitForPendingWrites();
    return code;
}

} // namespace orvanta::ui
