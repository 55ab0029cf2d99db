#include "app/model/lock_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace orvanta {

namespace {

// A lock is never more than a few short lines: what is beyond is not read.
constexpr qsizetype mostRead = 4096;
// A file without its lines younger than this may be one whose maker is writing them right now.
constexpr std::chrono::seconds makingTime(10);

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool sameFile(const struct stat& one, dev_t device, ino_t inode)
{
    return one.st_dev == device && one.st_ino == inode;
}

// Whether the lines a maker writes are all there: Qt's readers need the process, program and computer.
bool complete(const QByteArray& content)
{
    return content.count('\n') >= 3;
}

bool madeMomentsAgo(const struct stat& info)
{
    const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(info.st_mtime);
    return age < makingTime;
}

// What a lock file holds, as far as a lock's lines go.
QByteArray head(int fd)
{
    QByteArray content(mostRead, Qt::Uninitialized);
    const ssize_t count = ::pread(fd, content.data(), static_cast<size_t>(content.size()), 0);
    content.resize(count > 0 ? static_cast<qsizetype>(count) : 0);
    return content;
}

// A file without its lines, made moments ago: its number may be one an abandoned lock had, given to a
// lock whose maker has not taken it yet.
bool beingMade(const QByteArray& content, const struct stat& info)
{
    return !complete(content) && madeMomentsAgo(info);
}

} // namespace

QByteArray lockFileLines()
{
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    return QByteArray::number(static_cast<qint64>(::getpid())) + '\n' + program.toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId()
        + '\n';
}

bool meansNotWritable(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

LockFile::LockFile(QString path)
    : path_(std::move(path))
{ }

LockFile::~LockFile()
{
    release();
}

LockFile::Found LockFile::look(const QString& path)
{
    // A file let go and made anew while it was looked at is looked at again: what was seen is no longer
    // what stands at the name. One that keeps changing is taken for one in use.
    Found found;
    for (int tries = 0; tries < 8; ++tries)
        if (lookOnce(path, found))
            return found;
    found.kernel = Found::Kernel::held;
    return found;
}

bool LockFile::lookOnce(const QString& path, Found& found)
{
    found = Found();
    struct stat at { };
    if (::lstat(encoded(path).constData(), &at) != 0)
        return true;
    if (!S_ISREG(at.st_mode)) {
        found.kind = Found::Kind::notALock;
        return true;
    }
    found.kind = Found::Kind::lockFile;
    found.device = at.st_dev;
    found.inode = at.st_ino;
    // Not following a link, not waiting on what was swapped in since: only a regular file is read.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    struct stat info { };
    const bool stated = ::fstat(fd, &info) == 0;
    if (!stated || !S_ISREG(info.st_mode)) {
        if (stated)
            found.kind = Found::Kind::notALock;
        ::close(fd);
        return true;
    }
    found.device = info.st_dev;
    found.inode = info.st_ino;
    // A shared try: two looks never disturb each other, and a holder's exclusive lock refuses it. The
    // lines are read while it is held, so that a maker that takes its lock meanwhile cannot have written
    // them: lines all there with nobody holding the file is a file left over.
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        found.kernel = Found::Kernel::free;
    else if (errno == EWOULDBLOCK)
        found.kernel = Found::Kernel::held;
    const QByteArray content = head(fd);
    // Still what stands at the name? Asked while the file is open, so that its number cannot have gone
    // to a file made since.
    const bool current = ::lstat(encoded(path).constData(), &at) == 0 && sameFile(at, info.st_dev, info.st_ino);
    ::close(fd);
    found.beingMade = beingMade(content, info);
    // Anyone who can write the file could make it say anything.
    if (info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        found.lines = content.split('\n');
    return current;
}

LockFile::Made LockFile::tryMake()
{
    if (isHeld())
        return Made::held;
    // 0644 whatever the umask, which only narrows; fchmod below narrows what a folder's default access
    // list may have widened.
    const int fd = ::open(encoded(path_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return Made::exists;
        return meansNotWritable(error) ? Made::notWritable : Made::failed;
    }
    ::fchmod(fd, 0644);
    struct stat info { };
    ::fstat(fd, &info);
    device_ = info.st_dev;
    inode_ = info.st_ino;
    fd_ = fd;
    // A look at this very instant holds a shared lock for a moment; a file system without locks refuses
    // every try, and then the file and its lines stand for the lock, as they did before kernel locks.
    int refused = 0;
    for (int tries = 0; tries < 200; ++tries) {
        refused = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (refused != EWOULDBLOCK && refused != EINTR)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (refused == EWOULDBLOCK || refused == EINTR) {
        release();
        return Made::exists;
    }
    const QByteArray lines = lockFileLines();
    if (::write(fd, lines.constData(), static_cast<size_t>(lines.size())) != lines.size()) {
        release();
        return Made::failed;
    }
    return Made::held;
}

bool LockFile::removeAbandoned(const QString& path, const Found& found)
{
    if (found.kind != Found::Kind::lockFile)
        return found.kind == Found::Kind::none;
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat info { };
    bool removed = false;
    // Only the file that was looked at, and only while nobody took its kernel lock since: holding it now
    // keeps anyone else from removing it too, and from taking it for abandoned a second time.
    if (::fstat(fd, &info) == 0 && sameFile(info, found.device, found.inode)
        && (found.kernel == Found::Kernel::unknown || ::flock(fd, LOCK_EX | LOCK_NB) == 0) && !beingMade(head(fd), info)) {
        struct stat at { };
        if (::lstat(encoded(path).constData(), &at) == 0 && sameFile(at, found.device, found.inode))
            removed = ::unlink(encoded(path).constData()) == 0 || errno == ENOENT;
    }
    ::close(fd);
    return removed;
}

bool LockFile::appendLine(const QByteArray& line)
{
    if (!isHeld())
        return false;
    const QByteArray whole = line + '\n';
    return ::write(fd_, whole.constData(), static_cast<size_t>(whole.size())) == whole.size();
}

void LockFile::release()
{
    if (!isHeld())
        return;
    // Removed first: until the descriptor closes, the kernel lock says the file is held, so nobody takes
    // it for abandoned and removes a lock made after this one.
    struct stat at { };
    if (::lstat(encoded(path_).constData(), &at) == 0 && sameFile(at, device_, inode_))
        ::unlink(encoded(path_).constData());
    ::close(std::exchange(fd_, -1));
}

} // namespace orvanta
