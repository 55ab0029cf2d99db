#pragma once
// A private dbus-daemon of the session kind for the tests: every name may be owned and every message sent.
// It can be stopped and let go on again, as a hung daemon stops and comes back.

#include "tests/app/support/child_process.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace orvanta::test {

class BusDaemon {
public:
    struct Options {
        // Where it listens (a D-Bus listening address); in a folder of its own when empty.
        QString listen;
        // Names of services it can start, each by a program that fails at once.
        QStringList activatable;
    };

    BusDaemon();
    explicit BusDaemon(const Options& options);
    // Lets a stopped daemon go on, so that it ends.
    ~BusDaemon();
    BusDaemon(const BusDaemon&) = delete;
    BusDaemon& operator=(const BusDaemon&) = delete;

    // False where no dbus-daemon runs (none installed, or it refused the configuration).
    bool isValid() const { return !address_.isEmpty(); }
    // Where clients connect, as the daemon says it.
    const QString& address() const { return address_; }

    // SIGSTOP: connections still reach its socket and nothing answers them.
    void stop();
    void resume();

private:
    QTemporaryDir folder_;
    std::unique_ptr<ChildProcess> daemon_;
    QString address_;
    bool stopped_ = false;
};

} // namespace orvanta::test
