#pragma once
// A program the tests start (a private D-Bus daemon, a process that ends at once), its standard output
// on a pipe, its errors dropped. posix_spawn rather than QProcess: Qt starts a child with clone(CLONE_VM | CLONE_VFORK),
// which the thread sanitizer's clone interceptor handles as a fork with its own copy of memory, so the
// child's bookkeeping lands in the parent's thread state and the parent fails the sanitizer's own
// check when clone returns. posix_spawn's clone happens inside the C library, out of its way.

#include <QString>
#include <QStringList>
#include <string>
#include <sys/types.h>

namespace orvanta::test {

class ChildProcess {
public:
    // `program` is looked up on PATH unless it holds a slash.
    ChildProcess(const QString& program, const QStringList& arguments);
    // Ends the child with SIGTERM if it still runs, and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // The next line of its standard output without the line break; empty once the output ends.
    QString readLine();
    // Waits until the child ends; false when it was not started or cannot be reaped.
    bool wait();

private:
    pid_t pid_ = 0;
    int output_ = -1;
    bool reaped_ = false;
    std::string pending_;
};

} // namespace orvanta::test
