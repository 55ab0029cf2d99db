#pragma once
// The running application's way out: quitting (the menu, the last window, a termination signal, the
// end of the session) and relaunching after a language change. Both first put every save the open
// book has asked for on disk and write the settings, so nothing typed is lost. When the last save
// failed (a full disk), it is tried once more; if it fails again, a quit the user asked for is held
// back (quitHeldBack) and a relaunch is refused, while a termination signal still ends the process. The
// instance channel reads isQuitting() to leave a new launch waiting for the lock instead of answering it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace orvanta {

class ProfilesController;

class ApplicationSession : public QObject {
    Q_OBJECT
public:
    using QuitAction = std::function<void()>;
    // Starts a program detached; whether it started.
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    // The process's session while it lives (the settings window's relaunch reaches it here).
    explicit ApplicationSession(ProfilesController& profiles, QObject* parent = nullptr);
    ~ApplicationSession() override;
    static ApplicationSession* current();

    // Production: the event loop's quit, and QProcess::startDetached of this program.
    void setQuitAction(QuitAction action) { quitAction_ = std::move(action); }
    void setStarter(Starter starter) { starter_ = std::move(starter); }

    bool isQuitting() const { return quitting_; }
    // Drains the writer (trying a failed save once more), writes the settings and leaves the event
    // loop, whatever is left unsaved; once. For a termination signal, the session's end, and the user's
    // own choice to quit without saving.
    void quit();
    // The user's quit (the menu, closing the window): as quit(), unless the book still cannot be
    // saved; then nothing ends and quitHeldBack says why. Answers whether the quit goes ahead.
    bool requestQuit();
    // Drains the writer, starts a new instance of this program and quits. When the book cannot be
    // saved or the new instance cannot be started, the application keeps running and answers false.
    bool relaunch();

Q_SIGNALS:
    // Quitting has begun (the writer is drained next).
    void quitting();
    // A quit the user asked for was held back: the last changes are not on disk, for `reason`.
    void quitHeldBack(const QString& reason);

private:
    // Puts the open book's asked-for saves on disk and writes the settings; answers why the book is
    // still not on disk, if it is not.
    std::optional<QString> drain();

    ProfilesController& profiles_;
    QuitAction quitAction_;
    Starter starter_;
    bool quitting_ = false;
    bool quitDone_ = false;
};

} // namespace orvanta
