/*
 * Joins the commands, the session and the windows by signals, and makes the secondary windows on
 * demand. The quit command, or a close that does not just hide the window, ends in requestQuit;
 * the session answers with quitting, which lets the main window accept its close, or with
 * quitHeldBack, which raises the alert. The settings window, the about box and the alert delete
 * themselves on closing, which turns their QPointer null, so the next request makes a new one.
 */
#include "app/ui/shell/shell.h"

#include "app/model/app_texts.h"
#include "app/model/application_session.h"
#include "app/model/profiles_controller.h"
#include "app/ui/shell/about_dialog.h"
#include "app/ui/shell/main_window.h"
#include "app/ui/shell/screen_seams.h"
#include "app/ui/shell/shell_commands.h"
#include "app/ui/widgets/page_visibility.h"
#include "app/ui/widgets/window_preparation.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace orvanta::ui {

Shell::Shell(ProfilesController& profiles, ApplicationSession& session, FilePanels& panels, QObject* parent)
    : QObject(parent)
    , profiles_(profiles)
    , session_(session)
    , commands_(new ShellCommands(profiles, this))
    , window_(new MainWindow(profiles, *commands_, panels))
{
    settleLayoutsBeforePaint(*this);
    connect(commands_, &ShellCommands::settingsRequested, this, &Shell::openSettings);
    connect(commands_, &ShellCommands::quitRequested, &session_, &ApplicationSession::requestQuit);
    connect(&session_, &ApplicationSession::quitHeldBack, this, &Shell::offerQuitWithoutSaving);
    connect(commands_, &ShellCommands::aboutRequested, this, &Shell::showAbout);
    connect(window_, &MainWindow::closeRequested, this, &Shell::closeMainWindow);
    connect(&session_, &ApplicationSession::quitting, window_, &MainWindow::acceptCloseForQuit);
    // The desktop shows it after the page's title.
    QGuiApplication::setApplicationDisplayName(appText("Orvanta %@", {textArg(profiles.model().version())}));
}

// The settings window has no parent, so it is deleted here, and both windows go before QObject's
// destructor deletes commands_, whose actions they use. Deleting settings_ when it is already null
// does nothing.
Shell::~Shell()
{
    delete settings_;
    delete window_;
}

void Shell::openSettings()
{
    if (!settings_) {
        settings_ = makeSettingsWindow(profiles_, nullptr);
        settings_->setObjectName(QStringLiteral("settingsWindow"));
        settings_->setAttribute(Qt::WA_DeleteOnClose);
        // The commands' shortcuts work there too.
        settings_->addActions(commands_->all());
    }
    QWidget* settings = settings_;
    showWindowQuietly(*settings, [settings] { settings->show(); });
    settings_->raise();
    settings_->activateWindow();
}

void Shell::showAbout()
{
    // The box is modal to the main window, which an earlier close may have hidden, so that window
    // comes up first.
    window_->bringForward();
    if (!about_) {
        auto* box = new AboutDialog(profiles_.model().version(), window_);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        about_ = box;
        showWindowQuietly(*box, [box] { box->open(); });
    }
    about_->raise();
}

void Shell::closeMainWindow()
{
    // The callback is asked at the moment of closing, so the answer follows the tray's present
    // state. With no callback set, or a false answer, the close becomes a request to quit.
    if (hidesOnClose_ && hidesOnClose_()) {
        window_->hide();
        return;
    }
    session_.requestQuit();
}

void Shell::offerQuitWithoutSaving(const QString& reason)
{
    window_->bringForward();
    // A further refusal while the alert is up replaces its reason instead of stacking a second
    // alert.
    if (unsavedAlert_) {
        unsavedAlert_->setInformativeText(reason);
        unsavedAlert_->raise();
        return;
    }
    auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Orvanta"),
        appText("Le ultime modifiche non sono salvate: se esci ora, andranno perse."), QMessageBox::Cancel, window_);
    alert->setObjectName(QStringLiteral("unsavedQuitAlert"));
    alert->setTextFormat(Qt::PlainText);
    alert->setInformativeText(reason);
    QPushButton* quitAnyway = alert->addButton(appText("Esci senza salvare"), QMessageBox::DestructiveRole);
    quitAnyway->setObjectName(QStringLiteral("quitWithoutSaving"));
    // Staying is the safe answer, and the one Return and Escape give.
    alert->setDefaultButton(QMessageBox::Cancel);
    alert->setEscapeButton(QMessageBox::Cancel);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    // This calls quit and not requestQuit, the path whose refusal raised the alert. Cancel needs
    // no branch, since it just closes the alert.
    connect(alert, &QMessageBox::buttonClicked, this, [this, quitAnyway](QAbstractButton* button) {
        if (button == quitAnyway)
            session_.quit();
    });
    unsavedAlert_ = alert;
    alert->open();
}

} // namespace orvanta::ui
