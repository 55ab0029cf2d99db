#pragma once
// One running Orvanta per data folder: a lock file in the folder, held for the life of the process. A
// second start finds it held and says so; a lock left by a process that no longer runs is taken over.
// A folder this user cannot write to (its permissions, a read-only disk) can hold no lock at all: the
// book is opened all the same, and each save then reports its own failure. Two launches on such a folder
// would both open it, so a lock file elsewhere (in a folder only this user can write to, the same from
// every session) stands in to decide which runs. Whatever else is found at a lock's name (a pipe, a link,
// a folder) is never read: it would block the start, or for ever.
//
// The holder leaves word in its lock of the channel it answers on, or that it has none: a second launch
// from another session (another runtime folder) asks where the holder listens, and one that nothing can
// reach is refused at once instead of asking in vain. Only the user's own lock speaks for the running
// window: the lock is made writable by its owner alone whatever the umask, and what is read from it (the
// word, the computer it was taken on) is believed only from a lock of this user's that nobody else can
// write; a folder shared with a group can hold a lock, but no one else's word in it.

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class InstanceLock {
public:
    enum class Status { locked, heldElsewhere, readOnly, failed };

    // The lock file ".orvanta.lock" in `dataFolder` (made when missing at the first try); `standIn`, when
    // given, answers the path of the lock taken instead where the folder can hold none (asked only then;
    // empty: there is none).
    InstanceLock(const QString& dataFolder, std::function<QString()> standIn);
    explicit InstanceLock(const QString& dataFolder, const QString& standInPath = {});

    // Takes the lock without waiting. Once locked, later calls answer locked again.
    Status tryLock();
    bool isLocked() const { return file_.isLocked(); }
    // The folder is read-only and this process holds the stand-in: no other launch opens the folder.
    bool holdsStandIn() const { return standIn_ && standIn_->isLocked(); }
    // What to tell the user after a try that did not lock; empty while locked.
    QString message() const;
    // Leaves word in the lock this process holds (or the stand-in) of the channel it answers on; empty
    // when it has none. Answers whether it could.
    bool leaveChannelWord(const QString& channel);
    // After a try that found the lock held elsewhere: the channel its holder answers on, by its word
    // (empty: it has none); nothing when it left no word (yet) or its lock is not to be believed.
    std::optional<QString> holderChannel() const;
    // After a try that found the lock held elsewhere: the computer it is held on, when that is another one
    // (a home folder shared by several computers), by a lock to be believed; nothing else.
    std::optional<QString> holderHost() const;
    const QString& filePath() const { return path_; }

private:
    Status readOnly();

    QString folder_;
    QString path_;
    QLockFile file_;
    std::function<QString()> standInPath_;
    std::unique_ptr<QLockFile> standIn_;
    // The lock found held by another process at the last try.
    QString heldPath_;
    Status status_ = Status::failed;
    bool tried_ = false;
};

} // namespace orvanta
