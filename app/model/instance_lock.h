#pragma once
// One running Orvanta per data folder. A launch follows the table of launch_choice.h: it hands over to a
// window that holds the data folder's lock or the stand-in, refuses where that window runs on another
// computer, and otherwise runs, holding the stand-in and, where the folder takes writes, the folder's
// lock. Only the holder of the folder's lock writes into the folder: a window that opened it without (the
// folder was read-only) takes that lock once the folder takes writes, and writes nothing before.
//
// The holder leaves word in its locks of the channel it answers on, or that it has none: a second launch
// from another session (another runtime folder) asks where the holder listens, and one that nothing can
// reach is refused at once instead of asking in vain. Only the user's own lock speaks for the running
// window: the locks are writable by their owner alone, and what is read from them (the word, the computer
// they were taken on) is believed only from a lock of this user's that nobody else can write.

#include "app/model/launch_choice.h"
#include "app/model/lock_file.h"
#include "app/model/write_gate.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvanta {

class InstanceLock {
public:
    // locked: this process holds the folder's lock. readOnly: the folder takes no writes now; the book
    // opens for reading (with the stand-in held where it can be had). heldElsewhere: a window of this
    // user runs on the folder, to be asked to show itself. refused: it runs where nothing can ask it
    // (another computer). failed: the folder or its lock cannot be had at all.
    enum class Status { locked, heldElsewhere, readOnly, refused, failed };

    // The lock file ".orvanta.lock" in `dataFolder` (made when missing at the first try); `standIn`
    // answers the path of the stand-in (asked once, at the first try; empty: there is none).
    InstanceLock(const QString& dataFolder, std::function<QString()> standIn);
    explicit InstanceLock(const QString& dataFolder, const QString& standInPath = {});
    // The folder's lock goes before the stand-in.
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Decides and acts, without waiting. Once running (locked or readOnly), later calls answer the same.
    Status tryLock();
    // The row of the table the last try followed.
    launch::Choice choice() const { return choice_; }
    bool isLocked() const { return folderLock_.isHeld(); }
    bool holdsStandIn() const { return standIn_ && standIn_->isHeld(); }
    // What to tell the user after a try that did not lock; empty while locked.
    QString message() const;

    // A running window without the folder's lock tries to take it now, without waiting: none once it
    // holds it (and its channel word is in it), else why the folder takes no writes from this window.
    std::optional<WriteRefusal> takeFolderLock();

    // Leaves word in the locks this process holds, and in the folder's lock when it is taken later, of the
    // channel it answers on; empty when it has none. Answers whether a held lock took it.
    bool leaveChannelWord(const QString& channel);
    // After a try that found a window running: the channel it answers on, by its word (empty: it has
    // none); nothing when it left no word (yet) or its lock is not to be believed.
    std::optional<QString> holderChannel() const;
    // After a try that found a window running: the computer it runs on, when that is another one, by a
    // lock to be believed.
    std::optional<QString> holderHost() const;
    const QString& filePath() const { return folderLock_.path(); }

private:
    // Whether the folder is there (made when missing) and takes writes; nothing when it cannot be had.
    std::optional<launch::Folder> folderState();
    Status lookAtStandIn(launch::Folder folder);
    Status run();
    Status follow(launch::Choice choice, const QString& path, const LockFile::Found& found);
    bool takeStandIn();
    // A window runs, holding the lock at `path`: what is there is noted, to ask it or name it.
    Status heldAt(const QString& path);
    bool writeWord(LockFile& lock) const;

    QString folder_;
    LockFile folderLock_;
    std::function<QString()> standInPath_;
    std::unique_ptr<LockFile> standIn_;
    bool standInAsked_ = false;
    // The folder's lock as the last look found it.
    LockFile::Found folderFound_;
    // The lock found held by a running window at the last try, and what was found there.
    QString heldPath_;
    LockFile::Found heldFound_;
    std::optional<QString> word_;
    // Why the folder takes no writes, at the last look (an errno).
    int folderError_ = 0;
    Status status_ = Status::failed;
    launch::Choice choice_ = launch::Choice::run;
    bool tried_ = false;
};

} // namespace orvanta
