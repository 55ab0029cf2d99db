/*
 * Writes a bus configuration and service files into a temporary folder, starts dbus-daemon on them
 * and takes the address from the first line it prints. An early return from the constructor leaves
 * the address empty, which is how isValid() learns of a failure. stop() and resume() share
 * stopped_, so a repeated call sends no second signal. The destructor has to resume first, because
 * destroying the ChildProcess member then sends SIGTERM and waits for the end.
 */
#include "tests/app/support/bus_daemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>

namespace orvanta::test {

namespace {

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The process state the kernel reports: 'T' once a stop has taken effect.
char processState(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray stat = file.readAll();
    // "pid (name) state ...": the name may hold anything, so the state is read after the last ')'.
    const qsizetype close = stat.lastIndexOf(')');
    // For "12 (a) b) S 1" the last ')' is at index 8, so the state is the 'S' at index 10.
    return close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : '?';
}

} // namespace

BusDaemon::BusDaemon()
    : BusDaemon(Options {})
{ }

BusDaemon::BusDaemon(const Options& options)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (program.isEmpty() || !folder_.isValid())
        return;
    const QDir folder(folder_.path());
    const QString services = folder.filePath(QStringLiteral("services"));
    if (!folder.mkpath(QStringLiteral("services")))
        return;
    for (const QString& name : options.activatable) {
        if (!writeFile(QDir(services).filePath(name + QStringLiteral(".service")),
                QStringLiteral("[D-BUS Service]\nName=%1\nExec=/bin/false\n").arg(name)))
            return;
    }
    // With unix:dir the daemon picks the socket's name itself, so the usable address is known only
    // from its output.
    const QString listen = options.listen.isEmpty() ? QStringLiteral("unix:dir=") + folder.path() : options.listen;
    const QString config = folder.filePath(QStringLiteral("bus.conf"));
    // Both values are escaped because a '&' or '<' in them would break the XML. Passing them to
    // one arg() call fills both markers in a single pass, so a percent sequence in the address is
    // not taken for a marker.
    if (!writeFile(config,
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>%1</listen><servicedir>%2</servicedir>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>\n")
                .arg(listen.toHtmlEscaped(), services.toHtmlEscaped())))
        return;
    // Without --nofork the daemon could move to another process, and the signals sent to pid()
    // would miss it.
    daemon_ = std::make_unique<ChildProcess>(program,
        QStringList {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    // This blocks until the daemon prints its address; if it exits first, the line is empty and
    // the bus stays invalid.
    if (daemon_->started())
        address_ = daemon_->readLine().trimmed();
}

BusDaemon::~BusDaemon()
{
    // A stopped process keeps a SIGTERM pending until it goes on.
    resume();
}

void BusDaemon::stop()
{
    if (daemon_ && daemon_->started() && !stopped_) {
        ::kill(daemon_->pid(), SIGSTOP);
        stopped_ = true;
        // The signal is only queued when kill returns: the daemon could still answer a question meanwhile.
        QDeadlineTimer deadline(std::chrono::seconds(30));
        // An unreadable state comes back as '?', which keeps the loop polling until the deadline
        // passes.
        while (processState(daemon_->pid()) != 'T' && !deadline.hasExpired())
            QThread::msleep(5);
    }
}

void BusDaemon::resume()
{
    if (daemon_ && daemon_->started() && stopped_) {
        ::kill(daemon_->pid(), SIGCONT);
        stopped_ = false;
    }
}

} // namespace orvanta::test
