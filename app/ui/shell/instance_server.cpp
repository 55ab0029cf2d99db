#include "app/ui/shell/instance_server.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace orvanta::ui {

namespace {

// A real folder (a link is not followed) of this user's that no one else may write to: nobody else can
// have put a socket there.
bool closedToOthers(const QString& folder)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Closed to others, and this user can write to it: a read-only mount is still the user's, yet holds no
// socket.
bool isPrivateFolder(const QString& folder)
{
    return closedToOthers(folder)
        && ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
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

// The path as it is on disk: every link along it resolved as far as it exists, the rest as written. Two
// launches that reach one folder by two paths (a linked home or data folder) name it alike.
QString resolvedPath(const QString& path)
{
    std::error_code error;
    const std::filesystem::path absolute
        = std::filesystem::absolute(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return QDir(path).absolutePath();
    const std::filesystem::path found = std::filesystem::weakly_canonical(absolute, error);
    return QDir::cleanPath(error ? QDir(path).absolutePath() : QFile::decodeName(found.c_str()));
}

// Our own folder in `parent`, made private when missing; empty when what is there is not private (it is
// left as it is: another user may have put things in it while it was open to them). The parent is taken
// as it is on disk, so that every launch names the folder alike; the folder itself must be no link.
QString privateFolderIn(const QString& given)
{
    if (given.isEmpty())
        return {};
    const QString parent = resolvedPath(given);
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

// A socket's address holds a path of at most 107 bytes, and Qt takes one byte less. A longer one is
// reached through a handle on its folder that this process keeps open: /proc/self/fd/N/name is that
// folder's entry for as long as the handle lives, whatever the folder's own path.
class InstanceServer::Address {
public:
    explicit Address(const QString& path)
    {
        if (QFile::encodeName(path).size() + 1 < static_cast<qsizetype>(sizeof(sockaddr_un::sun_path))) {
            name_ = path;
            return;
        }
        const QFileInfo entry(path);
        folder_ = ::open(QFile::encodeName(entry.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folder_ >= 0)
            name_ = QStringLiteral("/proc/self/fd/%1/%2").arg(folder_).arg(entry.fileName());
    }
    ~Address()
    {
        if (folder_ >= 0)
            ::close(folder_);
    }
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;

    // What the socket is made at or reached by; empty when the folder cannot be opened.
    const QString& name() const { return name_; }

private:
    int folder_ = -1;
    QString name_;
};

QString InstanceServer::channelName(const QString& dataFolder)
{
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return {};
    const QByteArray key
        = QCryptographicHash::hash(resolvedPath(dataFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QDir(folder).filePath(QStringLiteral("orvanta-") + QString::fromLatin1(key));
}

InstanceServer::Answer InstanceServer::askToShow(const QString& name, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The name may come from the holder's word in its lock: only a folder closed to others is asked in,
    // and a name must say which (Qt looks a bare one up in the temporary folder every user shares).
    if (!QDir::isAbsolutePath(name) || !closedToOthers(QFileInfo(name).path()))
        return Answer::noAnswer;
    // Kept until the connection is made: a full queue makes Qt try the address again.
    const Address address(name);
    if (address.name().isEmpty())
        return Answer::noAnswer;
    QLocalSocket socket;
    socket.connectToServer(address.name());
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

InstanceServer::~InstanceServer()
{
    // The socket goes while the road to it is still open.
    server_->close();
}

bool InstanceServer::listen(const QString& name, bool holdsLock)
{
    auto address = std::make_unique<Address>(name);
    if (address->name().isEmpty())
        return false;
    if (!holdsLock) {
        // Listening puts the new socket in place of whatever is at the name (Qt renames it there to set
        // its permissions), so a live channel is looked for first.
        QLocalSocket probe;
        probe.connectToServer(address->name());
        if (probe.waitForConnected(probeTimeoutMs))
            return false;
    }
    if (!server_->listen(address->name())) {
        if (!holdsLock)
            return false;
        // Only the holder of the lock gets here, so a socket already there is a dead process's.
        QLocalServer::removeServer(address->name());
        if (!server_->listen(address->name()))
            return false;
    }
    address_ = std::move(address);
    return true;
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
