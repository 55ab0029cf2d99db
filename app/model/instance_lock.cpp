#include "app/model/instance_lock.h"

#include "app/model/app_texts.h"
#include "core/file_io.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A line of our own after the lock's usual content (process, application, host: the lines Qt writes and
// reads, and it reads no further), with the channel's path percent-encoded.
const QByteArray channelWord = QByteArrayLiteral("orvanta-channel:");

// The holder's word in the lock file at `path`. Read without following a link or waiting on a pipe, and
// only a regular file's first bytes.
std::optional<QString> channelWordIn(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    QByteArray content;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        content.resize(4096);
        const ssize_t count = ::read(fd, content.data(), static_cast<size_t>(content.size()));
        content.resize(count > 0 ? static_cast<qsizetype>(count) : 0);
    }
    ::close(fd);
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].startsWith(channelWord))
            return QFile::decodeName(QByteArray::fromPercentEncoding(lines[i].mid(channelWord.size())));
    return std::nullopt;
}

} // namespace

InstanceLock::InstanceLock(const QString& dataFolder, const QString& standInPath)
    : folder_(dataFolder)
    , path_(QDir(dataFolder).filePath(QStringLiteral(".orvanta.lock")))
    , file_(path_)
{
    // The lock lasts as long as the application runs, so its age says nothing; a lock whose process
    // has gone is still recognised by its process id and taken over.
    file_.setStaleLockTime(0);
    if (!standInPath.isEmpty()) {
        standIn_ = std::make_unique<QLockFile>(standInPath);
        standIn_->setStaleLockTime(0);
    }
}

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
    if (file_.tryLock(0)) {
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
    // Without a stand-in, or where even that cannot be made (something other than a lock file at its
    // name included), the folder opens unguarded as before.
    if (standIn_ && mayHoldLock(standIn_->fileName()) && !standIn_->tryLock(0)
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
    return channelWordIn(heldPath_);
}

QString InstanceLock::message() const
{
    if (!tried_ || status_ == Status::locked)
        return {};
    if (status_ == Status::heldElsewhere)
        return appText("Orvanta è già aperto con questa cartella dei dati.");
    if (status_ == Status::readOnly)
        return appText("La cartella dei dati «%@» è di sola lettura: puoi consultare i movimenti, ma le modifiche non "
                       "verranno salvate.",
            {textArg(QDir::toNativeSeparators(folder_))});
    return appText("Non riesco a creare il file di blocco nella cartella dei dati «%@».",
        {textArg(QDir::toNativeSeparators(folder_))});
}

} // namespace orvanta
