// Two windows of one book at once, or anything else at the channel's name: a window removes or makes
// again only the socket it made itself. Another's live channel stays where it is and answers, whichever
// window looks at its folder or closes first; a socket nobody listens on gives way.

#include "app/ui/shell/instance_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using namespace orvanta::ui;

namespace {

using Identity = std::pair<dev_t, ino_t>;

// The socket at the path, told apart from any other by what it is on disk; none when no socket is there.
std::optional<Identity> socketAt(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return std::nullopt;
    return Identity(info.st_dev, info.st_ino);
}

sockaddr_un socketAddress(const char* path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path, std::min(std::strlen(path), sizeof address.sun_path - 1));
    return address;
}

// A socket bound at `aside` (and listening, when asked) and renamed onto `path` in place of whatever is
// there, as a window puts its channel; its descriptor, or -1. Nothing but system calls: it runs in forked
// children too.
int socketOnto(const char* aside, const char* path, bool listening)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = socketAddress(aside);
    if (fd >= 0
        && (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || (listening && ::listen(fd, 8) != 0) || ::rename(aside, path) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a process listens at the path: a socket left by one that ended refuses the connection.
bool listenedAt(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const sockaddr_un address = socketAddress(encoded.constData());
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

// What a process that ended leaves at the name: a socket nobody listens on.
void putDeadSocket(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    const int fd = socketOnto((path + ".morto").constData(), path.constData(), false);
    if (fd >= 0)
        ::close(fd);
}

// Waits at most `timeoutMs` for something to read on `fd` and reads it; the count of bytes read.
ssize_t receive(int fd, char* buffer, size_t size, int timeoutMs)
{
    pollfd wanted {fd, POLLIN, 0};
    if (::poll(&wanted, 1, timeoutMs) != 1)
        return 0;
    return std::max<ssize_t>(::read(fd, buffer, size), 0);
}

// Another process of this user keeping a channel at the name, put there as a window puts its own, and
// answering every request as shown. Only system calls run in the child.
class AnotherProcessChannel {
public:
    explicit AnotherProcessChannel(const QString& name)
        : path_(QFile::encodeName(name))
        , aside_(path_ + ".altro")
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int listener = socketOnto(aside_.constData(), path_.constData(), true);
            if (listener < 0)
                ::_exit(1);
            [[maybe_unused]] ssize_t sent = ::write(ready[1], "r", 1);
            for (;;) {
                const int client = ::accept(listener, nullptr, nullptr);
                if (client < 0)
                    ::_exit(2);
                char request[64];
                if (receive(client, request, sizeof request, 2000) > 0)
                    sent = ::send(client, "shown\n", 6, MSG_NOSIGNAL);
                ::close(client);
            }
        }
        ::close(ready[1]);
        char signal = 0;
        if (pid_ > 0 && receive(ready[0], &signal, 1, 10'000) == 1)
            made_ = socketAt(name);
        ::close(ready[0]);
    }
    // Its owner going removes its socket, when it is still its own.
    ~AnotherProcessChannel()
    {
        const std::optional<Identity> made = made_;
        kill();
        if (made && socketAt(QFile::decodeName(path_)) == made)
            ::unlink(path_.constData());
    }
    AnotherProcessChannel(const AnotherProcessChannel&) = delete;
    AnotherProcessChannel& operator=(const AnotherProcessChannel&) = delete;

    bool listens() const { return made_.has_value(); }
    // Ends the process as a crash would: its socket stays, with nobody listening on it.
    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        made_.reset();
    }

private:
    QByteArray path_;
    QByteArray aside_;
    pid_t pid_ = -1;
    std::optional<Identity> made_;
};

// A live channel another owner keeps at the name for as long as the object lives: null when it could not
// be made.
using AnotherChannel = std::function<std::shared_ptr<void>(const QString& name)>;

std::shared_ptr<void> anotherProcessChannel(const QString& name)
{
    auto other = std::make_shared<AnotherProcessChannel>(name);
    return other->listens() ? other : nullptr;
}

const struct {
    const char* name;
    AnotherChannel open;
} anotherChannels[] = {
    {"another window in this process",
        [](const QString& name) -> std::shared_ptr<void> {
            // It believes it holds the lock too, so it puts its socket in place of the first's.
            auto other = std::make_shared<InstanceServer>([] {}, [] { return false; });
            return other->listen(name) ? other : nullptr;
        }},
    {"another process", anotherProcessChannel},
};

// Asks from another thread while this one serves.
InstanceServer::Answer askFromAnotherThread(const QString& name)
{
    auto answer = std::async(std::launch::async, [&] { return InstanceServer::askToShow(name, 5000); });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 7000));
    return answer.get();
}

// Changes the channel's folder: a window looks at its channel again.
void touch(const QTemporaryDir& folder)
{
    const QString touched = folder.filePath(QStringLiteral("tocco"));
    QFile(touched).open(QIODevice::WriteOnly);
    QFile::remove(touched);
}

// Changes the channel's folder, then serves for as long as a window takes to look at its channel again.
void touchAndSettle(const QTemporaryDir& folder)
{
    touch(folder);
    QTest::qWait(10 * InstanceServer::settleMs);
}

QStringList entries(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(InstanceChannelOwner, AnotherLiveChannelAtTheNameIsLeftToIt)
{
    for (const auto& other : anotherChannels) {
        for (const bool looked : {false, true}) {
            SCOPED_TRACE(other.name);
            SCOPED_TRACE(looked ? "the first window looked at its folder before closing" : "closed at once");
            QTemporaryDir folder;
            const QString name = folder.filePath(QStringLiteral("canale"));
            int shown = 0;
            auto first = std::make_unique<InstanceServer>([&] { ++shown; }, [] { return false; });
            ASSERT_TRUE(first->listen(name));
            const std::shared_ptr<void> live = other.open(name);
            ASSERT_TRUE(live);
            const std::optional<Identity> theirs = socketAt(name);
            ASSERT_TRUE(theirs);
            if (looked) {
                touchAndSettle(folder);
                EXPECT_EQ(socketAt(name), theirs) << "the first window put its socket in place of the other's";
            }
            first.reset();
            EXPECT_EQ(socketAt(name), theirs) << "closing the first window removed the other's socket";
            EXPECT_EQ(entries(folder), QStringList {QStringLiteral("canale")});
            EXPECT_EQ(askFromAnotherThread(name), InstanceServer::Answer::shown);
            EXPECT_EQ(shown, 0);
        }
    }
}

// Meanwhile the first window listens where it is; once the other's channel goes with its owner, the first
// makes its own again at the name.
TEST(InstanceChannelOwner, TheChannelIsMadeAgainOnceTheOtherGoes)
{
    for (const auto& other : anotherChannels) {
        SCOPED_TRACE(other.name);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("canale"));
        int shown = 0;
        InstanceServer first([&] { ++shown; }, [] { return false; });
        ASSERT_TRUE(first.listen(name));
        std::shared_ptr<void> live = other.open(name);
        ASSERT_TRUE(live);
        touchAndSettle(folder);
        live.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return listenedAt(name); }, 10'000)) << "the channel was not made again";
        EXPECT_EQ(askFromAnotherThread(name), InstanceServer::Answer::shown);
        EXPECT_EQ(shown, 1);
    }
}

// A socket nobody listens on is a dead process's, wherever the window finds it: it gives way.
TEST(InstanceChannelOwner, ASocketNobodyListensOnIsReplaced)
{
    const struct {
        const char* name;
        std::function<std::shared_ptr<void>(const QString& name)> leave;
    } deadSockets[] = {
        {"a socket bound and closed without being removed",
            [](const QString& name) {
                putDeadSocket(name);
                return std::shared_ptr<void>();
            }},
        {"the channel of a process that was killed",
            [](const QString& name) {
                auto other = std::make_shared<AnotherProcessChannel>(name);
                EXPECT_TRUE(other->listens());
                other->kill();
                return std::shared_ptr<void>(other);
            }},
    };
    for (const auto& dead : deadSockets) {
        for (const bool holdsLock : {true, false}) {
            SCOPED_TRACE(dead.name);
            SCOPED_TRACE(holdsLock ? "holding the lock" : "without the lock");
            QTemporaryDir folder;
            const QString name = folder.filePath(QStringLiteral("canale"));
            int shown = 0;
            InstanceServer window([&] { ++shown; }, [] { return false; });
            ASSERT_TRUE(window.listen(name, holdsLock));
            const std::shared_ptr<void> gone = dead.leave(name);
            ASSERT_TRUE(socketAt(name));
            ASSERT_FALSE(listenedAt(name));
            touch(folder);
            EXPECT_TRUE(QTest::qWaitFor([&] { return listenedAt(name); }, 10'000))
                << "the dead socket was not replaced";
            EXPECT_EQ(askFromAnotherThread(name), InstanceServer::Answer::shown);
            EXPECT_EQ(shown, 1);
        }
    }
}

// Without the lock (a read-only data folder), listening takes the name only when no other process listens
// there; another's live channel stays as it was.
TEST(InstanceChannelOwner, WithoutTheLockOnlyAFreeNameIsTaken)
{
    const struct {
        const char* name;
        std::function<std::shared_ptr<void>(const QString& name)> put;
        bool taken;
    } cases[] = {
        {"nothing", [](const QString&) { return std::shared_ptr<void>(); }, true},
        {"a file",
            [](const QString& name) {
                QFile(name).open(QIODevice::WriteOnly);
                return std::shared_ptr<void>();
            },
            true},
        {"a socket nobody listens on",
            [](const QString& name) {
                putDeadSocket(name);
                return std::shared_ptr<void>();
            },
            true},
        {"another process's live channel", anotherProcessChannel, false},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("canale"));
        const std::shared_ptr<void> there = one.put(name);
        const std::optional<Identity> before = socketAt(name);
        int shown = 0;
        InstanceServer window([&] { ++shown; }, [] { return false; });
        EXPECT_EQ(window.listen(name, false), one.taken);
        if (!one.taken) {
            EXPECT_EQ(socketAt(name), before) << "another process's live channel was replaced";
        }
        EXPECT_EQ(askFromAnotherThread(name), InstanceServer::Answer::shown);
        EXPECT_EQ(shown, one.taken ? 1 : 0);
    }
}

} // namespace
