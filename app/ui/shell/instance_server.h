#pragma once
// The channel between the running Orvanta and a second launch on the same data folder: a local socket
// only this user can reach. The second launch sends one fixed request; the holder of the lock shows its
// main window and only then answers, so the second launch can exit knowing the window is there. A
// holder that is quitting does not answer: the new launch waits for the lock instead.
//
// The socket lives only in a folder this user owns and no one else can write to, so no other user can
// take its name first or leave something there; and each end talks only to a process of the same user.
// Both ends reach it through a handle on that folder, opened once: the folder checked is the folder
// connected to, however its path changes meanwhile, and a path longer than a socket's address can hold
// is reached all the same. Its name comes from the data folder with every link resolved, so every path to
// one folder finds one channel.
//
// The holder listens as soon as it holds the lock, before its book is loaded and its window made, so a
// launch at the same instant always finds the channel: its request waits, unread, until the holder can
// show a window (setShow), and is answered then. It keeps the channel where its word in the lock says it
// is: a socket or folder that goes (a cleaned cache, a folder renamed) is made again at the same name.
// It removes or replaces there only the socket it made itself: a live channel another process put at the
// name (another window of the same book, whatever let it start) is left to it, and answers.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QLocalServer;
class QLocalSocket;
class QTimer;

namespace orvanta::ui {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    static inline const QByteArray showRequest = QByteArrayLiteral("orvanta show\n");
    static inline const QByteArray shownAnswer = QByteArrayLiteral("shown\n");
    // How long a connection may take to send its request.
    static constexpr int requestTimeoutMs = 2000;
    // How long the channel's folder stays unchanged before the channel is looked at again.
    static constexpr int settleMs = 200;

    // shown: the window is there. noAnswer: a process of this user took the request but did not answer it
    // in time (it is still starting, or hangs) or dropped it (it is quitting). unreachable: nothing of this
    // user's listens at the name, or the name is not one to ask at.
    enum class Answer { shown, noAnswer, unreachable };

    // The socket's path for a data folder, named after the folder as it is on disk (links resolved): in
    // the user's runtime folder when it is the user's own, private and writable; else in a private folder
    // of ours in the user's cache folder, or else in the user's data folder. Empty when none of them can
    // be had.
    static QString channelName(const QString& dataFolder);
    // The path of the lock that stands in for the one a read-only data folder cannot hold: in a private
    // folder of ours that every session of the user finds alike (never the runtime folder, a session's
    // own), in the user's data folder, else in the cache folder. Empty when neither can be had.
    static QString standInName(const QString& dataFolder);
    // Asks the holder to show its window; waits at most `timeoutMs` for the answer. Asked only at an
    // absolute path without dots, in a folder that is no link, this user's, and that nobody else can write.
    static Answer askToShow(const QString& name, int timeoutMs);

    // `show` shows the main window (none yet: requests wait for setShow); `quitting` says whether the
    // application is on its way out.
    InstanceServer(std::function<void()> show, std::function<bool()> quitting, QObject* parent = nullptr);
    ~InstanceServer() override;
    // Listens on the name, and keeps listening there. Holding the lock, a socket found there is a dead
    // process's and is replaced; without it (a read-only data folder holds no lock) a name in use is left
    // to its owner, and only what no process listens on gives way.
    bool listen(const QString& name, bool holdsLock = true);
    // The window exists: requests that waited are answered, and every later one.
    void setShow(std::function<void()> show);
    // The path the socket was made at.
    QString serverName() const;

    class Address;

private:
    bool open(bool replace);
    void keep();
    void watch();
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* server_;
    QFileSystemWatcher* watcher_;
    QTimer* settled_;
    QTimer* latest_;
    // Holds the road to the socket made and tells it from any other at the name: it alone is removed.
    std::unique_ptr<Address> address_;
    QString name_;
    std::function<void()> show_;
    std::function<bool()> quitting_;
};

} // namespace orvanta::ui
