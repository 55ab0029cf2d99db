#include "app/model/instance_lock.h"

#include "app/model/app_texts.h"
#include "core/file_io.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace orvanta {

namespace {

using launch::Choice;

// A line of our own after the lock's usual lines (Qt's readers read no further), with the channel's path
// percent-encoded.
const QByteArray channelWord = QByteArrayLiteral("orvanta-channel:");

// The word among a lock's lines: the last one counts.
std::optional<QString> channelWordIn(const QList<QByteArray>& lines)
{
    for (qsizetype i = lines.size() - 1; i > 0; --i)
        if (lines[i].startsWith(channelWord))
            return QFile::decodeName(QByteArray::fromPercentEncoding(lines[i].mid(channelWord.size())));
    return std::nullopt;
}

// Said of a window that runs on the folder: where, when that is another computer.
QString alreadyOpen(const std::optional<QString>& otherComputer)
{
    if (otherComputer)
        return appText("Orvanta è già aperto con questa cartella dei dati sul computer «%@».", {textArg(*otherComputer)});
    return appText("Orvanta è già aperto con questa cartella dei dati.");
}

QString noLockFile(const QString& folder)
{
    return appText(
        "Non riesco a creare il file di blocco nella cartella dei dati «%@».", {textArg(QDir::toNativeSeparators(folder))});
}

} // namespace

InstanceLock::InstanceLock(const QString& dataFolder, std::function<QString()> standIn)
    : folder_(dataFolder)
    , folderLock_(QDir(dataFolder).filePath(QStringLiteral(".orvanta.lock")))
    , standInPath_(std::move(standIn))
{ }

InstanceLock::InstanceLock(const QString& dataFolder, const QString& standInPath)
    : InstanceLock(
        dataFolder, standInPath.isEmpty() ? std::function<QString()>() : [standInPath] { return standInPath; })
{ }

InstanceLock::~InstanceLock()
{
    // The reverse of the order they are taken in.
    folderLock_.release();
    standIn_.reset();
}

std::optional<launch::Folder> InstanceLock::folderState()
{
    folderError_ = 0;
    try {
        fileio::createFolders(folder_.toStdString());
    } catch (const FileError& error) {
        folderError_ = error.code().value();
        if (meansNotWritable(folderError_))
            return launch::Folder::readOnly;
        return std::nullopt;
    }
    // A lock file left in a folder nobody can write to cannot be removed, nor a new one made.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder_).constData(), W_OK | X_OK, AT_EACCESS) != 0
        && meansNotWritable(errno)) {
        folderError_ = errno;
        return launch::Folder::readOnly;
    }
    return launch::Folder::writable;
}

InstanceLock::Status InstanceLock::tryLock()
{
    if (isLocked() || holdsStandIn())
        return status_;
    tried_ = true;
    heldPath_.clear();
    const std::optional<launch::Folder> folder = folderState();
    if (!folder) {
        choice_ = Choice::refuseNotALock;
        status_ = Status::failed;
        return status_;
    }
    folderFound_ = LockFile::look(filePath());
    choice_ = launch::choose(launch::Lock::folder, launch::holderOf(folderFound_), *folder);
    if (choice_ == Choice::lookAtStandIn)
        return lookAtStandIn(*folder);
    status_ = follow(choice_, filePath(), folderFound_);
    return status_;
}

InstanceLock::Status InstanceLock::lookAtStandIn(launch::Folder folder)
{
    // Its place is asked for once: finding it may make a folder.
    if (!standInAsked_) {
        standInAsked_ = true;
        const QString path = standInPath_ ? standInPath_() : QString();
        if (!path.isEmpty())
            standIn_ = std::make_unique<LockFile>(path);
    }
    LockFile::Found found;
    found.kind = LockFile::Found::Kind::notALock;
    if (standIn_)
        found = LockFile::look(standIn_->path());
    choice_ = launch::choose(launch::Lock::standIn, launch::holderOf(found), folder);
    status_ = follow(choice_, standIn_ ? standIn_->path() : QString(), found);
    return status_;
}

InstanceLock::Status InstanceLock::follow(Choice choice, const QString& path, const LockFile::Found& found)
{
    switch (choice) {
    case Choice::handOver:
    case Choice::refuseOtherComputer:
    case Choice::refuseOtherComputerUnsure:
        heldPath_ = path;
        heldFound_ = found;
        return choice == Choice::handOver ? Status::heldElsewhere : Status::refused;
    case Choice::refuseNotALock:
        return Status::failed;
    case Choice::run:
        return run();
    case Choice::runReadOnly:
    case Choice::askThenRunReadOnly:
    case Choice::lookAtStandIn:
        break;
    }
    // Taken between the look and now: by a launch that is starting.
    if (!takeStandIn())
        return heldAt(standIn_->path());
    return Status::readOnly;
}

InstanceLock::Status InstanceLock::heldAt(const QString& path)
{
    heldPath_ = path;
    heldFound_ = LockFile::look(path);
    return Status::heldElsewhere;
}

bool InstanceLock::takeStandIn()
{
    if (!standIn_ || standIn_->isHeld())
        return true;
    const LockFile::Found found = LockFile::look(standIn_->path());
    switch (launch::holderOf(found)) {
    case launch::Holder::notALock:
        // Never read nor replaced: there is no stand-in to be had.
        return true;
    case launch::Holder::gone:
        LockFile::removeAbandoned(standIn_->path(), found);
        break;
    case launch::Holder::none:
        break;
    case launch::Holder::here:
    case launch::Holder::anotherComputer:
    case launch::Holder::perhapsAnotherComputer:
        return false;
    }
    switch (standIn_->tryMake()) {
    case LockFile::Made::held:
        writeWord(*standIn_);
        return true;
    case LockFile::Made::exists:
        return false;
    case LockFile::Made::notWritable:
    case LockFile::Made::failed:
        // A place that takes no file: as where there is none.
        return true;
    }
    return true;
}

InstanceLock::Status InstanceLock::run()
{
    if (!takeStandIn())
        return heldAt(standIn_->path());
    // Nobody holds a lock left over here, and the stand-in, now ours, says no window runs without it.
    LockFile::removeAbandoned(filePath(), folderFound_);
    switch (folderLock_.tryMake()) {
    case LockFile::Made::held:
        writeWord(folderLock_);
        return Status::locked;
    case LockFile::Made::exists:
        // Made since the look, by a window that holds no stand-in (none could be had where it started).
        if (standIn_)
            standIn_->release();
        return heldAt(filePath());
    case LockFile::Made::notWritable:
        // The folder stopped taking writes since it was asked.
        return Status::readOnly;
    case LockFile::Made::failed:
        if (standIn_)
            standIn_->release();
        choice_ = Choice::refuseNotALock;
        return Status::failed;
    }
    return Status::failed;
}

std::optional<WriteRefusal> InstanceLock::takeFolderLock()
{
    if (isLocked())
        return std::nullopt;
    const std::optional<launch::Folder> folder = folderState();
    if (!folder || *folder == launch::Folder::readOnly)
        return WriteRefusal {folderError_ != 0 ? folderError_ : EIO, {}};
    const LockFile::Found found = LockFile::look(filePath());
    const Choice choice = launch::choose(launch::Lock::folder, launch::holderOf(found), *folder);
    const auto heldBy = [](const LockFile::Found& holder) {
        return WriteRefusal {0, alreadyOpen(launch::otherComputerOf(holder))};
    };
    if (choice == Choice::refuseNotALock)
        return WriteRefusal {0, noLockFile(folder_)};
    if (choice != Choice::lookAtStandIn)
        return heldBy(found);
    // This window holds the stand-in (or none can be had): nobody else runs on the folder.
    LockFile::removeAbandoned(filePath(), found);
    switch (folderLock_.tryMake()) {
    case LockFile::Made::held:
        writeWord(folderLock_);
        status_ = Status::locked;
        return std::nullopt;
    case LockFile::Made::exists:
        return heldBy(LockFile::look(filePath()));
    case LockFile::Made::notWritable:
        return WriteRefusal {EACCES, {}};
    case LockFile::Made::failed:
        break;
    }
    return WriteRefusal {EIO, {}};
}

bool InstanceLock::writeWord(LockFile& lock) const
{
    if (!word_)
        return false;
    return lock.appendLine(channelWord + QFile::encodeName(*word_).toPercentEncoding("/"));
}

bool InstanceLock::leaveChannelWord(const QString& channel)
{
    word_ = channel;
    bool left = false;
    if (folderLock_.isHeld())
        left = writeWord(folderLock_);
    if (holdsStandIn())
        left = writeWord(*standIn_) || left;
    return left;
}

std::optional<QString> InstanceLock::holderChannel() const
{
    if (status_ != Status::heldElsewhere || heldPath_.isEmpty())
        return std::nullopt;
    // Looked at again: the word comes after the lock.
    const LockFile::Found found = LockFile::look(heldPath_);
    return found.lines ? channelWordIn(*found.lines) : std::nullopt;
}

std::optional<QString> InstanceLock::holderHost() const
{
    if ((status_ != Status::heldElsewhere && status_ != Status::refused) || heldPath_.isEmpty())
        return std::nullopt;
    return launch::otherComputerOf(heldFound_);
}

QString InstanceLock::message() const
{
    if (!tried_ || status_ == Status::locked)
        return {};
    switch (status_) {
    case Status::heldElsewhere:
    case Status::refused:
        if (const std::optional<QString> host = holderHost(); host && choice_ == Choice::refuseOtherComputerUnsure)
            return appText("Orvanta è già aperto con questa cartella dei dati sul computer «%@». Se lì non è "
                           "aperto, elimina il file «%@» e riapri Orvanta.",
                {textArg(*host), textArg(QDir::toNativeSeparators(heldPath_))});
        return alreadyOpen(holderHost());
    case Status::readOnly:
        return appText("La cartella dei dati «%@» è di sola lettura: puoi consultare i movimenti, ma le modifiche non "
                       "verranno salvate.",
            {textArg(QDir::toNativeSeparators(folder_))});
    case Status::locked:
    case Status::failed:
        break;
    }
    return noLockFile(folder_);
}

} // namespace orvanta
