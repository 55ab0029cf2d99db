#pragma once
// The channel between the running Orvanta and a second launch on the same data folder: a local socket
// only this user can reach. The second launch sends one fixed request; the holder of the lock shows its
// main window and only then answers, so the second launch can exit knowing the window is there. A
// holder that is quitting does not answer: the new launch waits for the lock instead.
//
// The socket lives only in a folder this user owns and no one else can write to, so no other user can
// take its name first or leave something there; and each end talks only to a process of the same user.
// Its name comes from the data folder with every link resolved, so every path to one folder finds one
// channel; a path longer than a socket's address can hold is reached through the process's own handle
// on its folder.
//
// The holder listens as soon as it holds the lock, before its book is loaded and its window made, so a
// launch at the same instant always finds the channel: its request waits, unread, until the holder can
// show a window (setShow), and is answered then.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace orvanta::ui {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    static inline const QByteArray showRequest = QByteArrayLiteral("orvanta show\n");
    static inline const QByteArray shownAnswer = QByteArrayLiteral("shown\n");
    // How long a connection may take to send its request.
    static constexpr int requestTimeoutMs = 2000;
    // How long a live channel may take to accept a connection before it counts as gone.
    static constexpr int probeTimeoutMs = 1000;

    enum class Answer { shown, noAnswer };

    // The socket's path for a data folder, named after the folder as it is on disk (links resolved): in
    // the user's runtime folder when it is the user's own, private and writable; else in a private folder
    // of ours in the user's cache folder, or else in the user's data folder. Empty when none of them can
    // be had.
    static QString channelName(const QString& dataFolder);
    // Asks the holder to show its window; waits at most `timeoutMs` for the answer.
    static Answer askToShow(const QString& name, int timeoutMs);

    // `show` shows the main window (none yet: requests wait for setShow); `quitting` says whether the
    // application is on its way out.
    InstanceServer(std::function<void()> show, std::function<bool()> quitting, QObject* parent = nullptr);
    ~InstanceServer() override;
    // Listens on the name. Holding the lock, a socket found there is a dead process's and is replaced;
    // without it (a read-only data folder holds no lock) a name in use is left to its owner.
    bool listen(const QString& name, bool holdsLock = true);
    // The window exists: requests that waited are answered, and every later one.
    void setShow(std::function<void()> show);
    // The name the socket was made at: the channel's path, or the short road to it.
    QString serverName() const;

    class Address;

private:
    void accept();
    void read(QLocalSocket* socket);

    QLocalServer* server_;
    // Holds the road to the socket while it listens: closing the server removes the socket through it.
    std::unique_ptr<Address> address_;
    std::function<void()> show_;
    std::function<bool()> quitting_;
};

} // namespace orvanta::ui
