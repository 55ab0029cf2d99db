#pragma once
// The application's windows for one process: the main window, the commands and menus, the settings
// window and the about box. Closing the main window hides it while the tray shows the application's
// icon, else it quits; a quit held back because the book cannot be saved asks whether to quit anyway.

#include <QObject>
#include <QPointer>
#include <functional>

class QMessageBox;
class QWidget;

namespace orvanta {
class ApplicationSession;
class ProfilesController;
} // namespace orvanta

namespace orvanta::ui {

class FilePanels;
class MainWindow;
class ShellCommands;

class Shell : public QObject {
    Q_OBJECT
public:
    Shell(ProfilesController& profiles, ApplicationSession& session, FilePanels& panels, QObject* parent = nullptr);
    ~Shell() override;

    MainWindow& window() const { return *window_; }
    ShellCommands& commands() const { return *commands_; }
    // Opens the settings window, or brings it forward.
    void openSettings();
    QWidget* settingsWindow() const { return settings_; }
    QWidget* aboutBox() const { return about_; }
    // Whether closing the main window only hides it (the tray decides; none: it quits).
    void setHidesOnClose(std::function<bool()> hides) { hidesOnClose_ = std::move(hides); }

private:
    void showAbout();
    void closeMainWindow();
    // The last changes are not on disk: the user stays, or quits knowing they are lost.
    void offerQuitWithoutSaving(const QString& reason);

    ProfilesController& profiles_;
    ApplicationSession& session_;
    ShellCommands* commands_;
    MainWindow* window_;
    QPointer<QWidget> settings_;
    QPointer<QWidget> about_;
    QPointer<QMessageBox> unsavedAlert_;
    std::function<bool()> hidesOnClose_;
};

} // namespace orvanta::ui
