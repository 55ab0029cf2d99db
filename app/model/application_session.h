#pragma once
// The running application's way out: quitting (the menu, the last window, a termination signal, the
// end of the session) and relaunching after a language change. Both first put every save the open
// book has asked for on disk and write the settings, so nothing typed is lost. The instance channel
// reads isQuitting() to leave a new launch waiting for the lock instead of answering it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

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
    // Drains the writer, writes the settings and leaves the event loop; once.
    void quit();
    // Drains the writer, starts a new instance of this program and quits. When the new instance
    // cannot be started the application keeps running and answers false.
    bool relaunch();

Q_SIGNALS:
    // Quitting has begun (the writer is drained next).
    void quitting();

private:
    void drain();

    ProfilesController& profiles_;
    QuitAction quitAction_;
    Starter starter_;
    bool quitting_ = false;
    bool quitDone_ = false;
};

} // namespace orvanta
