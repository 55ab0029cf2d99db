#pragma once
// Real holders of a lock file, for the tests of who runs: a process that keeps the file's kernel lock
// until it is ended, the lines a lock file carries, and a process of the tests' own where the kernel
// takes no locks at all (as on a file system without them).

#include "tests/app/support/child_process.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace orvanta::test {

// The lines of a lock taken by process `pid` of program `program` on the computer named `host` with the
// machine id `machine` (empty: not known), booted as `boot`.
QByteArray lockLines(
    qint64 pid, const QByteArray& program, const QByteArray& host, const QByteArray& machine, const QByteArray& boot);
// Lines of this computer, this boot and this program, for process `pid`.
QByteArray lockLinesHere(qint64 pid);
// Lines of another computer ("altro-computer", with an id of its own).
QByteArray lockLinesOfAnotherComputer();

class LockHolder {
public:
    // Writes `lines` into the file at `path` (owner-writable only), then starts a process that takes its
    // kernel lock and keeps it while it runs.
    LockHolder(const QString& path, const QByteArray& lines);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // The process holds the kernel lock.
    bool holds() const { return holds_; }
    qint64 pid() const;
    // Ends it as a crash would (SIGKILL): the kernel lock goes with it, the file and its lines stay.
    void kill();

private:
    std::unique_ptr<ChildProcess> process_;
    bool holds_ = false;
};

// From now on this process's kernel refuses every kernel lock (flock answers ENOLCK), as a file system
// without locks does; for a test's child process only: it cannot be undone.
bool refuseKernelLocks();

} // namespace orvanta::test
