#include "app/model/launch_choice.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <array>
#include <cerrno>
#include <signal.h>

namespace orvanta::launch {

namespace {

using enum Lock;
using enum Holder;
using enum Choice;
constexpr std::optional<Folder> either;
constexpr std::optional<Folder> writable = Folder::writable;
constexpr std::optional<Folder> readOnly = Folder::readOnly;

constexpr std::array table {
    // The folder's lock, looked at first: a window that holds it runs, wherever the stand-in is.
    Row {folder, here, either, handOver},
    Row {folder, anotherComputer, either, refuseOtherComputer},
    Row {folder, perhapsAnotherComputer, either, refuseOtherComputerUnsure},
    Row {folder, notALock, either, refuseNotALock},
    // Nobody holds it: a window may still run without it (it opened the folder while it was read-only),
    // and holds the stand-in then. One left over is removed only once the stand-in says so.
    Row {folder, none, either, lookAtStandIn},
    Row {folder, gone, either, lookAtStandIn},
    // The stand-in, which every window holds.
    Row {standIn, here, either, handOver},
    Row {standIn, anotherComputer, either, refuseOtherComputer},
    Row {standIn, perhapsAnotherComputer, either, refuseOtherComputerUnsure},
    Row {standIn, none, writable, run},
    Row {standIn, gone, writable, run},
    Row {standIn, none, readOnly, runReadOnly},
    Row {standIn, gone, readOnly, runReadOnly},
    // No stand-in to be had: on a writable folder the folder's lock alone guards the book; on a read-only
    // one nothing can, and a window that listens where this launch would is the one to hand over to.
    Row {standIn, notALock, writable, run},
    Row {standIn, notALock, readOnly, askThenRunReadOnly},
};

std::optional<QByteArray> line(const QList<QByteArray>& lines, qsizetype index)
{
    if (index < lines.size() && !lines[index].isEmpty())
        return lines[index];
    return std::nullopt;
}

// Qt's test of another computer, so that its locks and ours agree: by the machine's id when both are
// known, else by the host's name.
bool namesAnotherComputer(const QList<QByteArray>& lines)
{
    const std::optional<QByteArray> host = line(lines, 2);
    bool same = !host || QString::fromUtf8(*host) == QSysInfo::machineHostName();
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (const std::optional<QByteArray> id = line(lines, 3); id && !ours.isEmpty())
        same = *id == ours;
    return !same;
}

// Without a kernel lock to ask, the lines of this computer's lock say whether its process still runs:
// another boot, no such process, or another program in its place.
bool processGone(const QList<QByteArray>& lines)
{
    const QByteArray boot = QSysInfo::bootUniqueId();
    if (const std::optional<QByteArray> theirs = line(lines, 4); theirs && !boot.isEmpty() && *theirs != boot)
        return true;
    bool number = false;
    const qint64 pid = line(lines, 0).value_or(QByteArray()).toLongLong(&number);
    if (!number || pid <= 0)
        return true;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    const QString running = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    const std::optional<QByteArray> program = line(lines, 1);
    return !running.isEmpty() && program
        && QFileInfo(running).fileName() != QFileInfo(QString::fromUtf8(*program)).fileName();
}

} // namespace

std::span<const Row> rows()
{
    return table;
}

Choice choose(Lock lock, Holder holder, Folder folder)
{
    for (const Row& row : table)
        if (row.lock == lock && row.holder == holder && (!row.folder || *row.folder == folder))
            return row.choice;
    // Every pair has its row (a test walks them all); a launch that finds none asks rather than runs.
    return handOver;
}

Holder holderOf(const LockFile::Found& found)
{
    switch (found.kind) {
    case LockFile::Found::Kind::none:
        return none;
    case LockFile::Found::Kind::notALock:
        return notALock;
    case LockFile::Found::Kind::lockFile:
        break;
    }
    switch (found.kernel) {
    case LockFile::Found::Kernel::free:
        // Its maker may be between making it and taking its lock.
        return found.beingMade ? here : gone;
    case LockFile::Found::Kernel::held:
        return found.lines && namesAnotherComputer(*found.lines) ? anotherComputer : here;
    case LockFile::Found::Kernel::unknown:
        break;
    }
    // A lock whose lines cannot be believed, or are not all there yet, may be anyone's.
    if (!found.lines || found.beingMade)
        return here;
    if (namesAnotherComputer(*found.lines))
        return perhapsAnotherComputer;
    return processGone(*found.lines) ? gone : here;
}

std::optional<QString> otherComputerOf(const LockFile::Found& found)
{
    if (!found.lines || !namesAnotherComputer(*found.lines))
        return std::nullopt;
    if (const std::optional<QByteArray> host = line(*found.lines, 2))
        return QString::fromUtf8(*host);
    return QString::fromLatin1(line(*found.lines, 3).value_or(QByteArray()));
}

} // namespace orvanta::launch
