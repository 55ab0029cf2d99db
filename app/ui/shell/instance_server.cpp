#include "app/ui/shell/instance_server.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvanta::ui {

namespace {

// A folder of this user's that no one else may write to, by what was found there: nobody else can have
// put a socket there.
bool closedToOthers(const struct stat& info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A real folder (a link is not followed) closed to others.
bool closedToOthers(const QString& folder)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && closedToOthers(info);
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

// The name of our own folder where the user's runtime folder will not do.
const QString ownFolderName = QStringLiteral("orvanta-instance");

// Our own folder in `parent`, made private when missing; empty when what is there is not private (it is
// left as it is: another user may have put things in it while it was open to them). The parent is taken
// as it is on disk, so that every launch names the folder alike; the folder itself must be no link.
QString privateFolderIn(const QString& given)
{
    if (given.isEmpty())
        return {};
    const QString parent = resolvedPath(given);
    const QString folder = QDir(parent).filePath(ownFolderName);
    QDir().mkpath(parent);
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return isPrivateFolder(folder) ? folder : QString();
}

// Where the channel lives. Never the shared temporary folder: there another user could answer in our
// place, or block the start with what they leave at the names.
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

// The channel's name for a data folder, the same by whatever path the folder is reached.
QString channelFile(const QString& dataFolder)
{
    const QByteArray key
        = QCryptographicHash::hash(resolvedPath(dataFolder).toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("orvanta-") + QString::fromLatin1(key);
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

// A socket is made at or reached through a handle on its folder that this process keeps open:
// /proc/self/fd/N/name is that folder's entry for as long as the handle lives, whatever its path leads to
// meanwhile (a link changed, a folder renamed or removed), and whatever the length of that path (a
// socket's address holds at most 107 bytes).
//
// A socket is made at a name of its own and then renamed onto the channel's name, so that Qt, which
// removes the name a socket was bound at when it closes, never removes the channel's: only the socket this
// process made is removed or replaced there, told by what it is on disk, never one another process put at
// the name since.
class InstanceServer::Address {
public:
    // `checked`: the folder is opened without following a link at its end, and only one of this user's
    // that nobody else can write to is kept.
    Address(const QString& path, bool checked)
    {
        const QFileInfo entry(path);
        const QString file = entry.fileName();
        if (file.isEmpty() || file == QStringLiteral(".") || file == QStringLiteral(".."))
            return;
        file_ = QFile::encodeName(file);
        folder_ = ::open(
            QFile::encodeName(entry.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | (checked ? O_NOFOLLOW : 0));
        struct stat info { };
        if (folder_ < 0 || (checked && (::fstat(folder_, &info) != 0 || !closedToOthers(info))))
            return;
        name_ = QFile::decodeName(throughHandle(file_));
    }
    ~Address()
    {
        if (folder_ >= 0)
            ::close(folder_);
    }
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;

    // What the socket is made at or reached by; empty when the folder cannot be had.
    const QString& name() const { return name_; }

    // A new socket listening at the name, only this user's; -1 when it cannot be put there. `replace`:
    // whatever is at the name gives way. Else only what no process listens on does (a file, a dead
    // process's socket), and another's live channel is left to it.
    int claim(bool replace)
    {
        if (!replace && !clear())
            return -1;
        const QByteArray fresh = freshName();
        const int listener = listenAt(fresh);
        if (listener < 0)
            return -1;
        made_ = identityAt(fresh);
        if (made_
            && (replace ? ::renameat(folder_, fresh.constData(), folder_, file_.constData()) == 0
                        : putAt(fresh, file_)))
            return listener;
        ::unlinkat(folder_, fresh.constData(), 0);
        ::close(listener);
        made_.reset();
        return -1;
    }
    // Removes the socket made, through the handle wherever its folder is now; another's in its place stays.
    void removeMade()
    {
        if (made_ && identityAt(file_) == made_)
            removeIf(*made_);
        made_.reset();
    }
    // Whether the socket made is still what `path` leads to. Its inode cannot be reused while the socket is
    // open, so device and inode tell it from anything put there since.
    bool isAt(const QString& path) const
    {
        struct stat info { };
        return made_ && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode)
            && identity(info) == made_;
    }

private:
    using Identity = std::pair<dev_t, ino_t>;

    static Identity identity(const struct stat& info) { return {info.st_dev, info.st_ino}; }

    // A name in the folder for a socket on its way to the name, or for an entry on its way out.
    static QByteArray freshName()
    {
        return QByteArrayLiteral(".orvanta-") + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    }

    QByteArray throughHandle(const QByteArray& file) const
    {
        return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(folder_) + '/' + file;
    }

    std::optional<Identity> identityAt(const QByteArray& file) const
    {
        struct stat info { };
        if (::fstatat(folder_, file.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return identity(info);
    }

    // The name is free: nothing is there, or what was there, which no process listened on, is gone.
    bool clear()
    {
        struct stat info { };
        if (::fstatat(folder_, file_.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (S_ISDIR(info.st_mode) || (S_ISSOCK(info.st_mode) && listened(throughHandle(file_))))
            return false;
        return removeIf(identity(info));
    }

    // Whether a process listens on the socket at the path. Only a refused connection says none does: a
    // full queue is a live channel's all the same, and anything unsure is left as it is.
    static bool listened(const QByteArray& path)
    {
        sockaddr_un address {};
        if (!fill(address, path))
            return true;
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return true;
        const bool refused = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            && errno == ECONNREFUSED;
        ::close(probe);
        return !refused;
    }

    static bool fill(sockaddr_un& address, const QByteArray& path)
    {
        if (static_cast<size_t>(path.size()) >= sizeof address.sun_path)
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        return true;
    }

    // A socket bound at `file`, reachable only by this user, listening; -1 when it cannot be made.
    int listenAt(const QByteArray& file) const
    {
        sockaddr_un address {};
        if (!fill(address, throughHandle(file)))
            return -1;
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0)
            return -1;
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(listener);
            return -1;
        }
        if (::fchmodat(folder_, file.constData(), S_IRUSR | S_IWUSR, 0) != 0
            || ::listen(listener, listenBacklog) != 0) {
            ::unlinkat(folder_, file.constData(), 0);
            ::close(listener);
            return -1;
        }
        return listener;
    }

    // Puts `from` at `to` unless something is there already.
    bool putAt(const QByteArray& from, const QByteArray& to) const
    {
        if (::renameat2(folder_, from.constData(), folder_, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        // A file system that cannot rename so (NFS): a second link, which never replaces either.
        if (::linkat(folder_, from.constData(), folder_, to.constData(), 0) != 0)
            return false;
        ::unlinkat(folder_, from.constData(), 0);
        return true;
    }

    // Removes what is at the name only while it is `expected`: it is moved aside first and looked at
    // there, so that one put at the name in between is put back rather than removed.
    bool removeIf(Identity expected) const
    {
        const QByteArray aside = freshName();
        if (::renameat(folder_, file_.constData(), folder_, aside.constData()) != 0)
            return false;
        if (identityAt(aside) == expected)
            return ::unlinkat(folder_, aside.constData(), 0) == 0;
        ::renameat(folder_, aside.constData(), folder_, file_.constData());
        return false;
    }

    static constexpr int listenBacklog = 50;

    int folder_ = -1;
    QByteArray file_;
    QString name_;
    std::optional<Identity> made_;
};

QString InstanceServer::channelName(const QString& dataFolder)
{
    const QString folder = privateFolder();
    return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).filePath(channelFile(dataFolder)));
}

QString InstanceServer::standInName(const QString& dataFolder)
{
    for (const QString& parent : {userFolder("XDG_DATA_HOME", QStringLiteral(".local/share")),
             userFolder("XDG_CACHE_HOME", QStringLiteral(".cache"))}) {
        const QString folder = privateFolderIn(parent);
        if (!folder.isEmpty())
            return QDir(folder).filePath(channelFile(dataFolder) + QStringLiteral(".lock"));
    }
    return {};
}

InstanceServer::Answer InstanceServer::askToShow(const QString& name, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The name may come from the holder's word in its lock: it must say which folder, plainly (Qt looks a
    // bare name up in the temporary folder every user shares), and the folder is checked and reached
    // through one handle, so that a link changed in between leads nowhere else. Kept until the connection
    // is made: a full queue makes Qt try the address again.
    if (!QDir::isAbsolutePath(name) || QDir::cleanPath(name) != name)
        return Answer::unreachable;
    const Address address(name, true);
    if (address.name().isEmpty())
        return Answer::unreachable;
    QLocalSocket socket;
    socket.connectToServer(address.name());
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        // Only a channel whose queue stayed full is there all the same.
        return socket.error() == QLocalSocket::SocketTimeoutError ? Answer::noAnswer : Answer::unreachable;
    if (!fromThisUser(socket))
        return Answer::unreachable;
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
    , watcher_(new QFileSystemWatcher(this))
    , settled_(new QTimer(this))
    , latest_(new QTimer(this))
    , show_(std::move(show))
    , quitting_(std::move(quitting))
{
    server_->setMaxPendingConnections(4);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
    // A cleaning removes a folder's entries one by one and then the folder: the channel is looked at once
    // the folders have been still for a moment (made again in the middle of a cleaning, it would leave the
    // cleaning unable to finish), or a little later however busy they stay.
    settled_->setSingleShot(true);
    settled_->setInterval(settleMs);
    latest_->setSingleShot(true);
    latest_->setInterval(10 * settleMs);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        settled_->start();
        if (!latest_->isActive())
            latest_->start();
    });
    connect(settled_, &QTimer::timeout, this, &InstanceServer::keep);
    connect(latest_, &QTimer::timeout, this, &InstanceServer::keep);
}

InstanceServer::~InstanceServer()
{
    // Only the socket this window made goes, while the road to it is still open: another's at the name
    // is that one's channel.
    if (address_)
        address_->removeMade();
    server_->close();
}

bool InstanceServer::listen(const QString& name, bool holdsLock)
{
    name_ = name;
    // Holding the lock, whatever is at the name is a dead process's. Without it, a live channel there is
    // its owner's, and the name is taken without ever replacing what came there in between.
    if (!open(holdsLock))
        return false;
    watch();
    return true;
}

bool InstanceServer::open(bool replace)
{
    auto address = std::make_unique<Address>(name_, false);
    if (address->name().isEmpty())
        return false;
    const int listener = address->claim(replace);
    if (listener < 0)
        return false;
    // The socket made before goes, wherever its folder is now. Qt removes only the name a socket was bound
    // at, renamed away long since.
    if (address_)
        address_->removeMade();
    server_->close();
    if (!server_->listen(listener)) {
        address->removeMade();
        return false;
    }
    address_ = std::move(address);
    return true;
}

void InstanceServer::keep()
{
    settled_->stop();
    latest_->stop();
    if (address_ && address_->isAt(name_))
        return;
    // The socket, or its folder, was removed or moved away, or something else stands at the name: a second
    // launch would ask in vain where the lock's word says this one listens. A new one is made at the name,
    // in our own folder made again when it went; the old one goes once it is. A live channel of another
    // process at the name is left to it, as it answers there: this window keeps listening where it is, and
    // makes its own again once that one goes.
    const QString folder = QFileInfo(name_).path();
    if (QFileInfo(folder).fileName() == ownFolderName) {
        QDir().mkpath(QFileInfo(folder).path());
        ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    }
    if (isPrivateFolder(folder))
        open(false);
    watch();
}

void InstanceServer::watch()
{
    // The channel's folder tells of its entries and of its own removal; its parent, of the folder renamed.
    const QString folder = QFileInfo(name_).path();
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    for (const QString& path : {folder, QFileInfo(folder).path()})
        if (QFileInfo(path).isDir())
            watcher_->addPath(path);
}

void InstanceServer::setShow(std::function<void()> show)
{
    show_ = std::move(show);
    accept();
}

QString InstanceServer::serverName() const
{
    return server_->isListening() ? name_ : QString();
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
