#include "app/model/instance_lock.h"

#include "app/model/app_texts.h"
#include "core/file_io.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvanta {

namespace {

// Whether an errno says that this user may not write there (as opposed to a disk that is full or
// failing, or a file standing where the folder should be).
bool meansNotWritable(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Whether a lock file can be at the path: nothing, or a regular file (a link is not followed). A lock found
// there is read to see whether its process still runs, and reading a pipe or a device could wait for ever.
bool mayHoldLock(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISREG(info.st_mode);
}

// A line of our own after the lock's usual content (process, application, host, the host's and the boot's
// ids: the lines Qt writes and reads, and it reads no further), with the channel's path percent-encoded.
const QByteArray channelWord = QByteArrayLiteral("orvanta-channel:");

// The lines of the lock file at `path` when it is to be believed: a regular file of this user's that
// nobody else can write, as the descriptor read says (so what was checked is what is read). Read without
// following a link or waiting on a pipe, and only its first bytes.
std::optional<QList<QByteArray>> trustedLines(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    std::optional<QList<QByteArray>> lines;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
        QByteArray content(4096, Qt::Uninitialized);
        const ssize_t count = ::read(fd, content.data(), static_cast<size_t>(content.size()));
        content.resize(count > 0 ? static_cast<qsizetype>(count) : 0);
        lines = content.split('\n');
    }
    ::close(fd);
    return lines;
}

// Takes the lock with its file writable by this user only, whatever the umask: tightened while Qt makes
// the file (it asks for 0666), so nobody else ever holds it open for writing. A default access list of the
// folder overrides the umask, so the file's mode is narrowed as well once it is there. The umask is the
// process's: it never passes through a value looser than the one it had.
bool tryLockOwnerOnly(QLockFile& lock)
{
    const mode_t previous = ::umask(S_IRWXU | S_IRWXG | S_IRWXO);
    ::umask(previous | S_IWGRP | S_IWOTH);
    const bool locked = lock.tryLock(0);
    ::umask(previous);
    if (!locked)
        return false;
    const int fd
        = ::open(QFile::encodeName(lock.fileName()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info { };
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
        ::fchmod(fd, info.st_mode & 07777 & ~(S_IWGRP | S_IWOTH));
    if (fd >= 0)
        ::close(fd);
    return true;
}

// The word among a lock's lines: the last one counts.
std::optional<QString> channelWordIn(const QList<QByteArray>& lines)
{
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].startsWith(channelWord))
            return QFile::decodeName(QByteArray::fromPercentEncoding(lines[i].mid(channelWord.size())));
    return std::nullopt;
}

// The computer a lock was taken on, when it is another one, as Qt tells it apart (the one that tells a lock
// whose process has gone): by the machine's id when both are known, else by the host's name.
std::optional<QString> otherHostIn(const QList<QByteArray>& lines)
{
    if (lines.size() < 3)
        return std::nullopt;
    const QString host = QString::fromUtf8(lines[2]);
    bool sameHost = host.isEmpty() || host == QSysInfo::machineHostName();
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (lines.size() > 3 && !lines[3].isEmpty() && !ours.isEmpty())
        sameHost = lines[3] == ours;
    if (sameHost)
        return std::nullopt;
    return host.isEmpty() ? QString::fromLatin1(lines[3]) : host;
}

} // namespace

InstanceLock::InstanceLock(const QString& dataFolder, std::function<QString()> standIn)
    : folder_(dataFolder)
    , path_(QDir(dataFolder).filePath(QStringLiteral(".orvanta.lock")))
    , file_(path_)
    , standInPath_(std::move(standIn))
{
    // The lock lasts as long as the application runs, so its age says nothing; a lock whose process
    // has gone is still recognised by its process id and taken over.
    file_.setStaleLockTime(0);
}

InstanceLock::InstanceLock(const QString& dataFolder, const QString& standInPath)
    : InstanceLock(
        dataFolder, standInPath.isEmpty() ? std::function<QString()>() : [standInPath] { return standInPath; })
{ }

InstanceLock::Status InstanceLock::tryLock()
{
    if (file_.isLocked() || holdsStandIn())
        return status_;
    tried_ = true;
    heldPath_.clear();
    const std::filesystem::path folder = folder_.toStdString();
    try {
        fileio::createFolders(folder);
    } catch (const FileError& error) {
        if (meansNotWritable(error.code().value()))
            return readOnly();
        status_ = Status::failed;
        return status_;
    }
    // Something else at the lock's name is no lock: the start is refused at once, with the folder named.
    if (!mayHoldLock(path_)) {
        status_ = Status::failed;
        return status_;
    }
    if (tryLockOwnerOnly(file_)) {
        status_ = Status::locked;
        return status_;
    }
    // QLockFile tells a permission problem apart only for some errors: the folder itself is asked. A lock
    // file found in a folder nobody can write to (left there before it became read-only) cannot be
    // taken over even when its process is gone, so it counts as read-only too; a running instance is
    // still asked to show itself first.
    const bool writable = ::access(folder.c_str(), W_OK) == 0 || !meansNotWritable(errno);
    if (!writable)
        return readOnly();
    if (file_.error() == QLockFile::LockFailedError) {
        status_ = Status::heldElsewhere;
        heldPath_ = path_;
    } else {
        status_ = Status::failed;
    }
    return status_;
}

InstanceLock::Status InstanceLock::readOnly()
{
    // The stand-in's place is looked for only now: most folders never need it.
    if (!standIn_ && standInPath_) {
        const QString path = std::exchange(standInPath_, nullptr)();
        if (!path.isEmpty()) {
            standIn_ = std::make_unique<QLockFile>(path);
            standIn_->setStaleLockTime(0);
        }
    }
    // Without a stand-in, or where even that cannot be made (something other than a lock file at its
    // name included), the folder opens unguarded as before.
    if (standIn_ && mayHoldLock(standIn_->fileName()) && !tryLockOwnerOnly(*standIn_)
        && standIn_->error() == QLockFile::LockFailedError) {
        status_ = Status::heldElsewhere;
        heldPath_ = standIn_->fileName();
    } else {
        status_ = Status::readOnly;
    }
    return status_;
}

bool InstanceLock::leaveChannelWord(const QString& channel)
{
    const QString held = file_.isLocked() ? path_ : holdsStandIn() ? standIn_->fileName() : QString();
    if (held.isEmpty())
        return false;
    const QByteArray line = channelWord + QFile::encodeName(channel).toPercentEncoding("/") + '\n';
    const int fd = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, line.constData(), static_cast<size_t>(line.size())) == line.size();
    return ::close(fd) == 0 && written;
}

std::optional<QString> InstanceLock::holderChannel() const
{
    if (status_ != Status::heldElsewhere || heldPath_.isEmpty())
        return std::nullopt;
    const std::optional<QList<QByteArray>> lines = trustedLines(heldPath_);
    return lines ? channelWordIn(*lines) : std::nullopt;
}

std::optional<QString> InstanceLock::holderHost() const
{
    if (status_ != Status::heldElsewhere || heldPath_.isEmpty())
        return std::nullopt;
    const std::optional<QList<QByteArray>> lines = trustedLines(heldPath_);
    return lines ? otherHostIn(*lines) : std::nullopt;
}

QString InstanceLock::message() const
{
    if (!tried_ || status_ == Status::locked)
        return {};
    if (status_ == Status::heldElsewhere) {
        if (const std::optional<QString> host = holderHost())
            return appText("Orvanta è già aperto con questa cartella dei dati sul computer «%@».", {textArg(*host)});
        return appText("Orvanta è già aperto con questa cartella dei dati.");
    }
    if (status_ == Status::readOnly)
        return appText("La cartella dei dati «%@» è di sola lettura: puoi consultare i movimenti, ma le modifiche non "
                       "verranno salvate.",
            {textArg(QDir::toNativeSeparators(folder_))});
    return appText("Non riesco a creare il file di blocco nella cartella dei dati «%@».",
        {textArg(QDir::toNativeSeparators(folder_))});
}

} // namespace orvanta
