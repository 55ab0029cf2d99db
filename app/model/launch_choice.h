#pragma once
// What a launch does about the Orvanta that may already run on its data folder, decided in one table:
// which lock is looked at, who holds it, and whether the folder takes writes → run, hand over to the
// running window, or refuse and say why.
//
// The book's file has no guard of its own (each save writes the whole book from a window's memory), so
// these locks are all that keep two windows of one book from overwriting each other. Two locks speak for a
// running window: the data folder's own ".orvanta.lock", held while the window may write into the folder,
// and a stand-in in a folder of the user's own (the same from every session), which every window holds
// from its start, also where the data folder is read-only and can hold no lock. A launch looks at the
// folder's lock first (a window may hold only that one), then at the stand-in, and takes them in that
// order: stand-in, then the folder's lock.
//
// Who holds a lock is what the kernel says: a process holding its kernel lock is a window that runs; a
// file nobody holds is left over, whatever its lines name. The lines decide only where the kernel lock
// cannot be tried (a file system without locks).

#include "app/model/lock_file.h"

#include <QString>
#include <optional>
#include <span>

namespace orvanta::launch {

enum class Lock { folder, standIn };

enum class Holder {
    none, // no lock file
    gone, // nobody holds it: left by a program that ended, on whatever computer
    here, // a live program holds it, on this computer as far as can be told
    anotherComputer, // a live program holds it, and its lines name another computer (a shared home)
    perhapsAnotherComputer, // its kernel lock cannot be tried, and its lines name another computer
    notALock, // a pipe, a link, a folder at its name; for the stand-in, also no place to have one
};

enum class Folder { writable, readOnly };

enum class Choice {
    lookAtStandIn, // the folder's lock says nobody runs: the stand-in decides
    run, // take the stand-in when it can be had, then the folder's lock (one left over is removed)
    runReadOnly, // take the stand-in; nothing is written into the folder until its lock can be taken
    askThenRunReadOnly, // no lock can guard the folder: a window listening at the channel is asked first
    handOver, // ask the running window to show itself; the launch ends
    refuseOtherComputer, // it runs on another computer, which nothing here can ask: say which
    refuseOtherComputerUnsure, // the same by its lines alone: say which, and how to go on if it is not so
    refuseNotALock, // what is at the folder's lock name is never read nor replaced: say so
};

struct Row {
    Lock lock;
    Holder holder;
    std::optional<Folder> folder; // none: either
    Choice choice;
};

// Every row, in the order they are tried.
std::span<const Row> rows();
// The first row that matches.
Choice choose(Lock lock, Holder holder, Folder folder);

// The holder of what was found at a lock's name: by its kernel lock, by its lines only where that cannot
// be tried.
Holder holderOf(const LockFile::Found& found);
// The computer a lock found held elsewhere names, by lines that are to be believed.
std::optional<QString> otherComputerOf(const LockFile::Found& found);

} // namespace orvanta::launch
