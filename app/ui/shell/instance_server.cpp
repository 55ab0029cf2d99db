#include "app/ui/shell/instance_server.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvanta::ui {

namespace {

// A real folder (a link is not followed) of this user's that no one else may write to, and that this
// user can write to: a read-only mount is still the user's, yet holds no socket.
bool isPrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info { };
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0
        && ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString homeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return QFile::decodeName(found->pw_dir);
    return {};
}

// The user's folder named by the variable when it holds an absolute path, else `underHome` in the home.
QString userFolder(const char* variable, const QString& underHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return value;
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : QDir(home).filePath(underHome);
}

// Our own folder in `parent`, made private when missing; empty when what is there is not private (it is
// left as it is: another user may have put things in it while it was open to them).
QString privateFolderIn(const QString& parent)
{
    if (parent.isEmpty())
        return {};
    const QString folder = QDir(parent).filePath(QStringLiteral("orvanta-instance"));
    QDir().mkpath(parent);
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return isPrivateFolder(folder) ? folder : QString();
}

// Where the channel and the stand-in lock live. Never the shared temporary folder: there another user
// could answer in our place, or block the start with what they leave at the names.
QString privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;
    for (const QString& parent : {userFolder("XDG_CACHE_HOME", QStringLiteral(".cache")),
             userFolder("XDG_DATA_HOME", QStringLiteral(".local/share"))}) {
        const QString folder = privateFolderIn(parent);
        if (!folder.isEmpty())
            return folder;
    }
    return {};
}

// Whether the process at the other end of a connected socket runs as this user, by the credentials the
// kernel took when it connected or listened: a socket of another user is neither asked nor answered.
bool fromThisUser(const QLocalSocket& socket)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && size == sizeof peer && peer.uid == ::geteuid();
}

} // namespace

QString InstanceServer::channelName(const QString& dataFolder)
{
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray key
        = QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha256)
              .toHex()
              .left(24);
    return QDir(folder).filePath(QStringLiteral("orvanta-") + QString::fromLatin1(key));
}

InstanceServer::Answer InstanceServer::askToShow(const QString& name, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())) || !fromThisUser(socket))
        return Answer::noAnswer;
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return Answer::noAnswer;
    QByteArray answer;
    while (!deadline.hasExpired() && answer.size() < shownAnswer.size()) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += socket.read(shownAnswer.size() - answer.size());
    }
    return answer == shownAnswer ? Answer::shown : Answer::noAnswer;
}

InstanceServer::InstanceServer(std::function<void()> show, std::function<bool()> quitting, QObject* parent)
    : QObject(parent)
    , server_(new QLocalServer(this))
    , show_(std::move(show))
    , quitting_(std::move(quitting))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(4);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const QString& name, bool holdsLock)
{
    if (!holdsLock) {
        // Listening puts the new socket in place of whatever is at the name (Qt renames it there to set
        // its permissions), so a live channel is looked for first.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(probeTimeoutMs))
            return false;
    }
    if (server_->listen(name))
        return true;
    if (!holdsLock)
        return false;
    // Only the holder of the lock gets here, so a socket already there is a dead process's.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void InstanceServer::setShow(std::function<void()> show)
{
    show_ = std::move(show);
    accept();
}

QString InstanceServer::serverName() const
{
    return server_->fullServerName();
}

void InstanceServer::accept()
{
    // Until there is a window to show, connections stay queued with their requests unread.
    if (!show_)
        return;
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!fromThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A client that says nothing in time is dropped.
        QTimer::singleShot(requestTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable())
            read(socket);
    }
}

void InstanceServer::read(QLocalSocket* socket)
{
    // Never more than the one request is read.
    QByteArray received = socket->property("received").toByteArray();
    received += socket->read(showRequest.size() - received.size());
    socket->setProperty("received", received);
    if (received.size() < showRequest.size()) {
        if (!showRequest.startsWith(received))
            socket->abort();
        return;
    }
    if (received != showRequest || quitting_()) {
        socket->abort();
        return;
    }
    show_();
    socket->write(shownAnswer);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace orvanta::ui
