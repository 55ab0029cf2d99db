/*
 * Produces lock file contents, a Python child that holds a flock on such a file, and a seccomp
 * filter that makes flock fail. LockHolder writes the lines before it starts the child, then
 * blocks on the child's first line, so holds() is settled when the constructor returns. kill()
 * ends the child and clears that answer.
 */
#include "tests/app/support/lock_holder.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>

namespace orvanta::test {

namespace {

// Opens the file without creating it, takes its kernel lock, says so, and keeps it until it is ended.
const QString holdingProgram = QStringLiteral("import fcntl, os, sys, time\n"
                                              "fd = os.open(sys.argv[1], os.O_RDONLY)\n"
                                              "try:\n"
                                              "    fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
                                              "except OSError:\n"
                                              "    print('busy', flush=True)\n"
                                              "    sys.exit(1)\n"
                                              "print('locked', flush=True)\n"
                                              "while True:\n"
                                              "    time.sleep(60)\n");

} // namespace

QByteArray lockLines(
    qint64 pid, const QByteArray& program, const QByteArray& host, const QByteArray& machine, const QByteArray& boot)
{
    // An empty field still takes its line, so the order holds: 7, "p", "h", "" and "b" give
    // "7\np\nh\n\nb\n".
    return QByteArray::number(pid) + '\n' + program + '\n' + host + '\n' + machine + '\n' + boot + '\n';
}

QByteArray lockLinesHere(qint64 pid)
{
    // The name comes from the running executable's file, not from the application name set in Qt.
    const QString program = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    return lockLines(pid, program.toUtf8(), QSysInfo::machineHostName().toUtf8(), QSysInfo::machineUniqueId(),
        QSysInfo::bootUniqueId());
}

QByteArray lockLinesOfAnotherComputer()
{
    return lockLines(
        4242, "orvanta", "altro-computer", "0123456789abcdef0123456789abcdef", "00000000-0000-0000-0000-000000000000");
}

LockHolder::LockHolder(const QString& path, const QByteArray& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size())
        return;
    // Closing flushes the buffered lines, so they are in the file before the child opens it.
    file.close();
    ::chmod(QFile::encodeName(path).constData(), 0644);
    process_ = std::make_unique<ChildProcess>(
        QStringLiteral("/usr/bin/python3"), QStringList {QStringLiteral("-c"), holdingProgram, path});
    // Both "busy" and the empty line of a program that ended early count as not holding.
    holds_ = process_->started() && process_->readLine() == QStringLiteral("locked");
}

LockHolder::~LockHolder() = default;

qint64 LockHolder::pid() const
{
    return process_ ? process_->pid() : 0;
}

void LockHolder::kill()
{
    if (!process_ || !process_->started())
        return;
    ::kill(process_->pid(), SIGKILL);
    // The kernel drops the lock as the process exits, so waiting here means the lock is free when
    // kill() returns. pid() keeps giving the old number.
    process_->wait();
    holds_ = false;
}

bool refuseKernelLocks()
{
#if !defined(__x86_64__)
    return false;
#else
    // The architecture is checked first because call numbers differ between architectures. A match
    // skips one instruction to load the call number; flock then falls through to the ENOLCK
    // answer, while another number skips it and is allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_flock, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOLCK & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program {static_cast<unsigned short>(std::size(filter)), filter};
    // An unprivileged process may install a filter only after giving up new privileges, so this
    // order matters. The filter covers the calling thread and the threads and processes it starts
    // afterwards.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
#endif
}

} // namespace orvanta::test
