#include "app/model/instance_lock.h"
#include "app/ui/shell/instance_server.h"
#include "app/ui/shell/instance_start.h"
#include "tests/core/unprivileged.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orvanta::ui;

namespace {

bool isRoot()
{
    return ::geteuid() == 0;
}

// A folder this user owns but cannot write to, as on a read-only mount: for root (whom modes do not stop)
// the immutable flag, for anyone else the owner's write bit taken away. Put back with the object.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& folder)
        : path_(QFile::encodeName(folder))
    {
        ok_ = isRoot() ? setImmutable(true) : ::chmod(path_.constData(), S_IRUSR | S_IXUSR) == 0;
    }
    ~UnwritableFolder()
    {
        if (ok_ && isRoot())
            setImmutable(false);
        else if (ok_)
            ::chmod(path_.constData(), S_IRWXU);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    bool ok() const { return ok_; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray path_;
    bool ok_ = false;
};

// A process of another user (nobody), for the root-run checks of what another local user can do: `body`
// runs in a forked child once it has become that user, and its answer is the child's exit code. Only
// system calls run in the child.
class OtherUserProcess {
public:
    explicit OtherUserProcess(const std::function<int()>& body)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::_exit(orvanta::testing::becomeCheckUser() ? body() : 100);
        }
    }
    ~OtherUserProcess()
    {
        if (pid_ > 0 && !code_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    OtherUserProcess(const OtherUserProcess&) = delete;
    OtherUserProcess& operator=(const OtherUserProcess&) = delete;
    bool started() const { return pid_ > 0; }
    // Its exit code once it has ended; none while it runs.
    std::optional<int> exitCode()
    {
        int status = 0;
        if (!code_ && pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_)
            code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return code_;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> code_;
};

sockaddr_un socketAddress(const QByteArray& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    return address;
}

// Waits at most `timeoutMs` for something to read on `fd` and reads it; the count of bytes read (0 when
// nothing came or the other end closed). Nothing but system calls: it runs in forked children too.
ssize_t receive(int fd, char* buffer, size_t size, int timeoutMs)
{
    pollfd wanted {fd, POLLIN, 0};
    if (::poll(&wanted, 1, timeoutMs) != 1)
        return 0;
    const ssize_t count = ::read(fd, buffer, size);
    return std::max<ssize_t>(count, 0);
}

QByteArray receive(int fd, int timeoutMs)
{
    char buffer[64];
    return QByteArray(buffer, static_cast<int>(receive(fd, buffer, sizeof buffer, timeoutMs)));
}

// Asks from another thread while this one serves.
InstanceServer::Answer askFromAnotherThread(const QString& name, int timeoutMs = 5000)
{
    auto answer = std::async(std::launch::async, [&] { return InstanceServer::askToShow(name, timeoutMs); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, timeoutMs + 2000));
    return answer.get();
}

class InstanceServerTest : public ::testing::Test {
public:
    QTemporaryDir folder;
    QString name = folder.filePath(QStringLiteral("canale"));
    int shown = 0;
    bool quitting = false;
    InstanceServer server {[this] { ++shown; }, [this] { return quitting; }};

    InstanceServer::Answer ask(int timeoutMs = 5000) { return askFromAnotherThread(name, timeoutMs); }
};

TEST_F(InstanceServerTest, TheHolderShowsItsWindowBeforeItAnswers)
{
    ASSERT_TRUE(server.listen(name));
    EXPECT_EQ(ask(), InstanceServer::Answer::shown);
    EXPECT_EQ(shown, 1);
    // Only the user reaches the socket.
    const QFileInfo socket(server.serverName());
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

// A launch at the same instant as the holder asks while the holder is still loading its book: the
// channel is there already, and the request waits, unread, until the window exists, then is answered.
TEST(InstanceServerStart, ARequestMadeBeforeTheWindowExistsIsAnsweredOnceItDoes)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("canale"));
    int shown = 0;
    InstanceServer server(nullptr, [] { return false; });
    ASSERT_TRUE(server.listen(name));
    auto answer = std::async(std::launch::async, [&] { return InstanceServer::askToShow(name, 20'000); });
    // The holder's event loop runs meanwhile (as a nested loop of its start-up might): nothing is answered.
    QTest::qWait(300);
    EXPECT_NE(answer.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    server.setShow([&] { ++shown; });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20'000));
    EXPECT_EQ(answer.get(), InstanceServer::Answer::shown);
    EXPECT_EQ(shown, 1);
}

// Without the lock (a read-only data folder), a channel another instance listens on is left to it.
TEST_F(InstanceServerTest, WithoutTheLockALiveChannelIsNotTakenOver)
{
    ASSERT_TRUE(server.listen(name));
    InstanceServer second([] {}, [] { return false; });
    EXPECT_FALSE(second.listen(name, false));
    EXPECT_EQ(ask(), InstanceServer::Answer::shown);
    EXPECT_EQ(shown, 1);
}

TEST_F(InstanceServerTest, AQuittingHolderDoesNotAnswer)
{
    ASSERT_TRUE(server.listen(name));
    quitting = true;
    EXPECT_EQ(ask(), InstanceServer::Answer::noAnswer);
    EXPECT_EQ(shown, 0);
}

// The name to ask may come from the holder's word in its lock: a socket in a folder others can write to
// (anyone could have put it there) is not asked.
TEST_F(InstanceServerTest, ASocketInAFolderOpenToOthersIsNotAsked)
{
    ASSERT_TRUE(server.listen(name));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    EXPECT_EQ(ask(), InstanceServer::Answer::unreachable);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0700), 0);
    EXPECT_EQ(ask(), InstanceServer::Answer::shown);
}

// Nor is a name without its folder: Qt would look it up in the temporary folder that every user shares.
TEST_F(InstanceServerTest, ANameWithoutItsFolderIsNotAsked)
{
    const QString relative = QStringLiteral("orvanta-test-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(server.listen(relative));
    // Where the launch stands is a folder closed to others.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const InstanceServer::Answer answer = askFromAnotherThread(relative, 2000);
    QDir::setCurrent(before);
    EXPECT_EQ(answer, InstanceServer::Answer::unreachable);
    EXPECT_EQ(shown, 0);
}

// Nor a name with dots or doubled separators: it is not where the holder said it listens, and could lead
// out of the folder checked.
TEST_F(InstanceServerTest, ANameThatIsNotPlainIsNotAsked)
{
    ASSERT_TRUE(server.listen(name));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sotto")));
    for (const QString& unplain : {folder.filePath(QStringLiteral("sotto/../canale")),
             folder.filePath(QStringLiteral("./canale")), folder.path() + QStringLiteral("//canale"),
             folder.filePath(QStringLiteral("canale/.")), folder.filePath(QStringLiteral("canale/.."))}) {
        SCOPED_TRACE(unplain.toStdString());
        EXPECT_EQ(askFromAnotherThread(unplain, 2000), InstanceServer::Answer::unreachable);
    }
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(ask(), InstanceServer::Answer::shown);
}

// Another user who can change a link on the way to the channel (a folder shared with a group) switches it
// between the user's private folder and one open to others, where its own socket listens: the folder was
// checked through the path and then connected to through the path again, so a switch in between led the
// launch to the other socket. Checked and connected through one handle, it never reaches it.
TEST(InstanceChannelRoad, TheFolderCheckedIsTheFolderConnectedTo)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::filesystem::path base = root.path().toStdString();
    std::filesystem::create_directories(base / "privata" / "canali");
    std::filesystem::create_directories(base / "aperta" / "canali");
    ::chmod((base / "privata" / "canali").c_str(), 0700);
    ::chmod((base / "aperta" / "canali").c_str(), 0777);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address
        = socketAddress(QByteArray::fromStdString((base / "aperta" / "canali" / "canale").string()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 128), 0);
    std::filesystem::create_directory_symlink("privata", base / "strada");

    std::atomic<bool> stop {false};
    std::thread switcher([&] {
        for (bool open = true; !stop; open = !open) {
            std::error_code ignored;
            std::filesystem::remove(base / "nuova", ignored);
            std::filesystem::create_directory_symlink(open ? "aperta" : "privata", base / "nuova", ignored);
            std::filesystem::rename(base / "nuova", base / "strada", ignored);
        }
    });
    const QString word = QString::fromStdString((base / "strada" / "canali" / "canale").string());
    int reached = 0;
    const QDeadlineTimer enough(3000);
    while (!enough.hasExpired() && reached == 0) {
        InstanceServer::askToShow(word, 20);
        for (int client; (client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++reached)
            ::close(client);
    }
    stop = true;
    switcher.join();
    ::close(listener);
    EXPECT_EQ(reached, 0) << "a launch reached the socket in the folder open to others";
}

TEST_F(InstanceServerTest, NobodyListeningIsUnreachable)
{
    EXPECT_EQ(InstanceServer::askToShow(name, 500), InstanceServer::Answer::unreachable);
}

TEST_F(InstanceServerTest, AnyOtherRequestIsDroppedUnread)
{
    ASSERT_TRUE(server.listen(name));
    for (const QByteArray& request : {QByteArrayLiteral("orvanta hide\n"), QByteArray(4096, 'x')}) {
        auto sent = std::async(std::launch::async, [&] {
            QLocalSocket socket;
            socket.connectToServer(name);
            if (!socket.waitForConnected(3000))
                return QByteArray("no connection");
            socket.write(request);
            socket.waitForBytesWritten(3000);
            socket.waitForReadyRead(1500);
            return socket.readAll();
        });
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 8000));
        EXPECT_EQ(sent.get(), QByteArray());
    }
    EXPECT_EQ(shown, 0);
}

TEST_F(InstanceServerTest, ASocketLeftByADeadProcessIsReplaced)
{
    QFile stale(name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_TRUE(server.listen(name));
    EXPECT_EQ(ask(), InstanceServer::Answer::shown);
}

TEST(InstanceChannel, EachDataFolderHasItsOwnChannel)
{
    EXPECT_EQ(
        InstanceServer::channelName(QStringLiteral("/tmp/a")), InstanceServer::channelName(QStringLiteral("/tmp/a")));
    EXPECT_NE(
        InstanceServer::channelName(QStringLiteral("/tmp/a")), InstanceServer::channelName(QStringLiteral("/tmp/b")));
}

// Another user's socket at the channel's name (were the folder to let them put one there) answers as a
// running Orvanta would: it is not sent the request, and its answer is not believed, so the launch goes on.
TEST_F(InstanceServerTest, TheSocketOfAnotherUserIsNeitherAskedNorBelieved)
{
    if (!isRoot())
        GTEST_SKIP() << "a socket of another user needs root to be made";
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), orvanta::testing::checkUser,
                  orvanta::testing::checkGroup),
        0);
    int ready[2];
    int heard[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(heard), 0);
    const QByteArray path = QFile::encodeName(name);
    OtherUserProcess other([&] {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAddress(path);
        if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener, 4) != 0)
            return 1;
        [[maybe_unused]] ssize_t written = ::write(ready[1], "r", 1);
        for (;;) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client < 0)
                return 2;
            // Whatever it is sent, it answers "shown", and tells the test that it was asked.
            char request[64];
            if (receive(client, request, sizeof request, 2000) > 0)
                written = ::write(heard[1], "h", 1);
            written = ::write(client, "shown\n", 6);
            ::close(client);
        }
    });
    ASSERT_TRUE(other.started());
    ASSERT_EQ(receive(ready[0], 10'000), QByteArray("r")) << "the other user's socket listens";

    EXPECT_EQ(InstanceServer::askToShow(name, 3000), InstanceServer::Answer::unreachable);
    EXPECT_EQ(receive(heard[0], 0), QByteArray()) << "the request went to another user's socket";
    for (const int fd : {ready[0], ready[1], heard[0], heard[1]})
        ::close(fd);
}

// A client of another user that reaches the socket (its modes opened here, as root can) is dropped with
// its request unanswered, and the window is not shown for it.
TEST_F(InstanceServerTest, AClientOfAnotherUserIsNotAnswered)
{
    if (!isRoot())
        GTEST_SKIP() << "a client of another user needs root to be made";
    ASSERT_TRUE(server.listen(name));
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0711), 0);
    const QByteArray path = QFile::encodeName(server.serverName());
    ASSERT_EQ(::chmod(path.constData(), 0777), 0);
    const QByteArray request = InstanceServer::showRequest;
    OtherUserProcess other([&] {
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAddress(path);
        if (client < 0 || ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 2;
        // The holder may drop the connection before the request is even sent: unanswered all the same.
        if (::send(client, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) != request.size())
            return 0;
        char answer[16];
        return receive(client, answer, sizeof answer, 5000) > 0 ? 1 : 0;
    });
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.exitCode().has_value(); }, 20'000));
    EXPECT_EQ(other.exitCode(), 0) << "1: it was answered; 2: it could not connect";
    EXPECT_EQ(shown, 0);
}

// The places a channel may go, in a temporary folder: the runtime, cache and data folders the environment
// names, and a book's folder in the data folder. The environment is put back with the object.
class ChannelPlaces {
public:
    ChannelPlaces()
    {
        for (const char* variable : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(variable);
            saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
        }
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setVariable("XDG_RUNTIME_DIR", runtime);
        setVariable("XDG_CACHE_HOME", cache);
        setVariable("XDG_DATA_HOME", data);
    }
    ~ChannelPlaces()
    {
        unwritable.reset();
        for (const auto& [variable, value] : saved_) {
            if (value)
                ::setenv(variable, value->c_str(), 1);
            else
                ::unsetenv(variable);
        }
    }
    ChannelPlaces(const ChannelPlaces&) = delete;
    ChannelPlaces& operator=(const ChannelPlaces&) = delete;

    static void setVariable(const char* variable, const QString& value)
    {
        if (value.isNull())
            ::unsetenv(variable);
        else
            ::setenv(variable, QFile::encodeName(value).constData(), 1);
    }

    // The folder the book's channel is put in; empty when it has none.
    QString channelFolder() const
    {
        const QString channel = InstanceServer::channelName(book);
        return channel.isEmpty() ? QString() : QFileInfo(channel).path();
    }

    QTemporaryDir root;
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    const QString cache = root.filePath(QStringLiteral("cache"));
    const QString data = root.filePath(QStringLiteral("data"));
    const QString book = root.filePath(QStringLiteral("data/Orvanta"));
    const QString inCache = root.filePath(QStringLiteral("cache/orvanta-instance"));
    const QString inData = root.filePath(QStringLiteral("data/orvanta-instance"));
    std::unique_ptr<UnwritableFolder> unwritable;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Whether the folder is a real folder of this user's that no one else can write to.
std::string privacyProblem(const QString& folder)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return "it is not there";
    if (!S_ISDIR(info.st_mode))
        return "it is not a folder";
    if (info.st_uid != ::geteuid())
        return "it is another user's";
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return "others can write to it";
    return {};
}

void makeFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

// The runtime folder carries the channel only when it is a real folder of the user's own, closed to others
// and writable; else our own folder, made private, in the user's cache folder; else in the user's data
// folder; else there is no channel. Never the shared temporary folder, where another user could answer for
// us or block our start.
TEST(InstanceChannel, LivesOnlyInAFolderNoOtherUserCanWrite)
{
    enum class Place { runtime, cache, data, none };
    const struct {
        const char* name;
        std::function<void(ChannelPlaces&)> prepare;
        Place expected;
    } cases[] = {
        {"the runtime folder, the user's own and private", [](ChannelPlaces&) {}, Place::runtime},
        {"no runtime folder", [](ChannelPlaces&) { ChannelPlaces::setVariable("XDG_RUNTIME_DIR", {}); }, Place::cache},
        {"a relative runtime folder",
            [](ChannelPlaces&) { ChannelPlaces::setVariable("XDG_RUNTIME_DIR", QStringLiteral("runtime")); },
            Place::cache},
        {"a runtime folder that is not there",
            [](ChannelPlaces& places) { ChannelPlaces::setVariable("XDG_RUNTIME_DIR", places.runtime + "-altro"); },
            Place::cache},
        {"a runtime folder everyone can write to, as the temporary folder",
            [](ChannelPlaces& places) { ::chmod(QFile::encodeName(places.runtime).constData(), 01777); }, Place::cache},
        {"a runtime folder its group can write to",
            [](ChannelPlaces& places) { ::chmod(QFile::encodeName(places.runtime).constData(), 0770); }, Place::cache},
        {"a link to a private folder as the runtime folder",
            [](ChannelPlaces& places) {
                std::filesystem::rename(places.runtime.toStdString(), places.runtime.toStdString() + "-vera");
                std::filesystem::create_directory_symlink(
                    places.runtime.toStdString() + "-vera", places.runtime.toStdString());
            },
            Place::cache},
        {"a file as the runtime folder",
            [](ChannelPlaces& places) {
                QDir().rmdir(places.runtime);
                makeFile(places.runtime);
            },
            Place::cache},
        {"a read-only runtime folder",
            [](ChannelPlaces& places) { places.unwritable = std::make_unique<UnwritableFolder>(places.runtime); },
            Place::cache},
        {"our folder in the cache is a link to a private folder",
            [](ChannelPlaces& places) {
                ChannelPlaces::setVariable("XDG_RUNTIME_DIR", {});
                QDir().mkpath(places.cache);
                std::filesystem::create_directory_symlink(places.runtime.toStdString(), places.inCache.toStdString());
            },
            Place::data},
        {"our folder in the cache is open to others",
            [](ChannelPlaces& places) {
                ChannelPlaces::setVariable("XDG_RUNTIME_DIR", {});
                QDir().mkpath(places.inCache);
                ::chmod(QFile::encodeName(places.inCache).constData(), 0777);
            },
            Place::data},
        {"a read-only cache folder",
            [](ChannelPlaces& places) {
                ChannelPlaces::setVariable("XDG_RUNTIME_DIR", {});
                QDir().mkpath(places.cache);
                places.unwritable = std::make_unique<UnwritableFolder>(places.cache);
            },
            Place::data},
        {"nothing will do",
            [](ChannelPlaces& places) {
                ChannelPlaces::setVariable("XDG_RUNTIME_DIR", {});
                QDir().mkpath(places.cache);
                QDir().mkpath(places.data);
                makeFile(places.inCache);
                makeFile(places.inData);
            },
            Place::none},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        ChannelPlaces places;
        ASSERT_TRUE(places.root.isValid());
        one.prepare(places);
        ASSERT_TRUE(!places.unwritable || places.unwritable->ok());
        const QString folder = places.channelFolder();
        switch (one.expected) {
        case Place::runtime:
            EXPECT_EQ(folder, places.runtime);
            break;
        case Place::cache:
            EXPECT_EQ(folder, places.inCache);
            break;
        case Place::data:
            EXPECT_EQ(folder, places.inData);
            break;
        case Place::none:
            EXPECT_EQ(folder, QString());
            break;
        }
        if (!folder.isEmpty()) {
            EXPECT_EQ(privacyProblem(folder), "");
            // The holder can listen there.
            InstanceServer server([] {}, [] { return false; });
            EXPECT_TRUE(server.listen(InstanceServer::channelName(places.book)));
        }
    }
    // What was found open to others is left as it was, not taken over.
    ChannelPlaces places;
    ChannelPlaces::setVariable("XDG_RUNTIME_DIR", {});
    QDir().mkpath(places.inCache);
    ::chmod(QFile::encodeName(places.inCache).constData(), 0777);
    places.channelFolder();
    EXPECT_TRUE(QFileInfo(places.inCache).permissions().testFlag(QFile::WriteOther));
}

// A runtime folder, or a folder of ours in the cache or data folder, that another user made first (or
// was given) is never used; with none left, there is no channel.
TEST(InstanceChannel, FoldersOfAnotherUserAreNeverUsed)
{
    if (!isRoot())
        GTEST_SKIP() << "making a folder of another user needs root";
    ChannelPlaces places;
    const auto giveAway = [](const QString& folder) {
        return ::chown(QFile::encodeName(folder).constData(), orvanta::testing::checkUser, orvanta::testing::checkGroup)
            == 0;
    };
    ASSERT_TRUE(giveAway(places.runtime));
    EXPECT_EQ(places.channelFolder(), places.inCache);
    ASSERT_TRUE(giveAway(places.inCache));
    EXPECT_EQ(places.channelFolder(), places.inData);
    ASSERT_TRUE(giveAway(places.inData));
    EXPECT_EQ(places.channelFolder(), QString());
}

// A runtime folder the user owns but cannot write (a read-only mount) can hold neither the channel nor
// the stand-in lock. On a writable data folder the second launch must still be answered by the first at
// once (it used to wait for the lock and then refuse); on a read-only data folder only one launch may open
// the book (both used to).
TEST(InstanceChannel, OnAReadOnlyRuntimeFolderTheSecondLaunchHandsOverAtOnce)
{
    ChannelPlaces places;
    places.unwritable = std::make_unique<UnwritableFolder>(places.runtime);
    ASSERT_TRUE(places.unwritable->ok());
    const QString channel = InstanceServer::channelName(places.book);
    ASSERT_FALSE(channel.isEmpty());

    orvanta::InstanceLock first(places.book, channel + QStringLiteral(".lock"));
    ASSERT_EQ(first.tryLock(), orvanta::InstanceLock::Status::locked);
    int shown = 0;
    InstanceServer server([&] { ++shown; }, [] { return false; });
    ASSERT_TRUE(server.listen(channel));

    orvanta::InstanceLock second(places.book, channel + QStringLiteral(".lock"));
    EXPECT_EQ(second.tryLock(), orvanta::InstanceLock::Status::heldElsewhere);
    EXPECT_EQ(askFromAnotherThread(channel), InstanceServer::Answer::shown);
    EXPECT_EQ(shown, 1);
}

TEST(InstanceChannel, OnAReadOnlyRuntimeAndDataFolderOnlyOneLaunchOpensTheBook)
{
    ChannelPlaces places;
    ASSERT_TRUE(QDir().mkpath(places.book));
    places.unwritable = std::make_unique<UnwritableFolder>(places.runtime);
    UnwritableFolder readOnlyBook(places.book);
    ASSERT_TRUE(places.unwritable->ok() && readOnlyBook.ok());
    const QString channel = InstanceServer::channelName(places.book);
    ASSERT_FALSE(channel.isEmpty());

    auto first = std::make_unique<orvanta::InstanceLock>(places.book, channel + QStringLiteral(".lock"));
    EXPECT_EQ(first->tryLock(), orvanta::InstanceLock::Status::readOnly);
    EXPECT_TRUE(first->holdsStandIn());
    orvanta::InstanceLock second(places.book, channel + QStringLiteral(".lock"));
    EXPECT_EQ(second.tryLock(), orvanta::InstanceLock::Status::heldElsewhere);
    first.reset();
    EXPECT_EQ(second.tryLock(), orvanta::InstanceLock::Status::readOnly);
}

// One data folder, one channel, whatever path names it: the lock is found through the folder itself, so
// a second launch that reached it another way (a linked home or data folder, a folder moved and linked
// back) used to ask on a channel nobody listened on, for a minute, and then refuse.
TEST(InstanceChannel, OneDataFolderHasOneChannelWhateverPathLeadsToIt)
{
    ChannelPlaces places;
    const std::filesystem::path root = places.root.path().toStdString();
    std::filesystem::create_directories(root / "data" / "Orvanta");
    std::filesystem::create_directory_symlink(root / "data", root / "linkdata");
    std::filesystem::create_directories(root / "moved" / "Orvanta");
    std::filesystem::create_directory_symlink(root / "moved" / "Orvanta", root / "data" / "Spostato");
    const auto at = [&](const std::filesystem::path& path) { return QString::fromStdString(path.string()); };
    const struct {
        const char* name;
        QString one;
        QString other;
    } cases[] = {
        {"the data folder reached through a linked parent", at(root / "linkdata" / "Orvanta"),
            at(root / "data" / "Orvanta")},
        {"a data folder moved and linked back", at(root / "data" / "Spostato"), at(root / "moved" / "Orvanta")},
        {"a data folder not made yet, behind a link", at(root / "linkdata" / "Nuovo"), at(root / "data" / "Nuovo")},
        {"dots and a trailing separator", at(root / "data") + QStringLiteral("/./Nuovo/../Orvanta/"),
            at(root / "data" / "Orvanta")},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        const QString channel = InstanceServer::channelName(one.one);
        ASSERT_FALSE(channel.isEmpty());
        EXPECT_EQ(channel, InstanceServer::channelName(one.other));
    }
    EXPECT_NE(InstanceServer::channelName(at(root / "data" / "Orvanta")),
        InstanceServer::channelName(at(root / "moved" / "Orvanta")));
}

// The folder that holds the channel, reached through a link to the user's cache folder, gives the same
// name as through the folder itself; our own folder there must still be no link.
TEST(InstanceChannel, ACacheFolderReachedThroughALinkGivesTheSameName)
{
    ChannelPlaces places;
    ChannelPlaces::setVariable("XDG_RUNTIME_DIR", {});
    ASSERT_TRUE(QDir().mkpath(places.cache));
    const QString linked = places.root.filePath(QStringLiteral("linkcache"));
    std::filesystem::create_directory_symlink(places.cache.toStdString(), linked.toStdString());
    const QString direct = InstanceServer::channelName(places.book);
    ChannelPlaces::setVariable("XDG_CACHE_HOME", linked);
    EXPECT_EQ(InstanceServer::channelName(places.book), direct);
    EXPECT_EQ(places.channelFolder(), places.inCache);
}

// A socket's address holds 107 bytes: a channel's path longer than that (a long home folder and no
// runtime folder: su and ssh sessions, containers) left the first launch with no channel, and the second
// asked in vain for a minute. Now it listens whatever the length, at the channel's own path, and the
// socket goes with it.
TEST(InstanceChannel, AHomeOfAnyLengthHasAChannel)
{
    // The channel is the home's length and 57 bytes: Qt makes a socket at a path of 106 bytes, not 107.
    for (const int length : {49, 50, 70, 200}) {
        SCOPED_TRACE(length);
        ChannelPlaces places;
        const QString prefix = places.root.path() + QStringLiteral("/h");
        const QString home = prefix + QString(length - static_cast<int>(prefix.size()), QLatin1Char('h'));
        ASSERT_EQ(home.size(), length);
        ASSERT_TRUE(QDir().mkpath(home));
        ChannelPlaces::setVariable("HOME", home);
        for (const char* variable : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            ChannelPlaces::setVariable(variable, {});
        const QString book = home + QStringLiteral("/.local/share/Orvanta");
        const QString channel = InstanceServer::channelName(book);
        ASSERT_EQ(channel.size(), length + 57);
        EXPECT_EQ(QFileInfo(channel).path(), home + QStringLiteral("/.cache/orvanta-instance"));
        {
            int shown = 0;
            InstanceServer server([&] { ++shown; }, [] { return false; });
            ASSERT_TRUE(server.listen(channel));
            EXPECT_FALSE(QFileInfo(channel).permissions() & (QFile::ReadOther | QFile::WriteOther));
            // A second launch on a read-only folder leaves the live channel to it.
            InstanceServer second([] {}, [] { return false; });
            EXPECT_FALSE(second.listen(channel, false));
            EXPECT_EQ(askFromAnotherThread(channel), InstanceServer::Answer::shown);
            EXPECT_EQ(shown, 1);
            struct stat info { };
            ASSERT_EQ(::lstat(QFile::encodeName(channel).constData(), &info), 0);
            EXPECT_TRUE(S_ISSOCK(info.st_mode));
        }
        EXPECT_FALSE(QFileInfo::exists(channel)) << "the socket outlived its server";
        // A socket left there by a process that ended is replaced.
        makeFile(channel);
        InstanceServer again([] {}, [] { return false; });
        EXPECT_TRUE(again.listen(channel));
        EXPECT_EQ(askFromAnotherThread(channel), InstanceServer::Answer::shown);
    }
}

bool isSocket(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// The running instance's channel went while it ran (a cleaning of the cache, a folder renamed): a second
// launch asked where the lock's word says it listens, found nothing, and waited a minute. The holder
// notices and makes it again at the same name, and is asked there.
TEST(InstanceChannel, TheHolderMakesItsChannelAgainWhenItGoes)
{
    const struct {
        const char* name;
        bool runtime;
        std::function<void(ChannelPlaces&, const QString& channel)> spoil;
    } cases[] = {
        {"its socket removed from the runtime folder", true,
            [](ChannelPlaces&, const QString& channel) { QFile::remove(channel); }},
        {"its socket removed", false, [](ChannelPlaces&, const QString& channel) { QFile::remove(channel); }},
        {"a file in its place", false,
            [](ChannelPlaces&, const QString& channel) {
                QFile::remove(channel);
                makeFile(channel);
            }},
        {"its folder removed", false,
            [](ChannelPlaces& places, const QString&) { QDir(places.inCache).removeRecursively(); }},
        {"its folder renamed", false,
            [](ChannelPlaces& places, const QString&) {
                QDir().rename(places.inCache, places.inCache + QStringLiteral("-vecchia"));
            }},
        {"the whole cache folder removed", false,
            [](ChannelPlaces& places, const QString&) { QDir(places.cache).removeRecursively(); }},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        ChannelPlaces places;
        if (!one.runtime)
            ChannelPlaces::setVariable("XDG_RUNTIME_DIR", {});
        const QString channel = InstanceServer::channelName(places.book);
        ASSERT_EQ(QFileInfo(channel).path(), one.runtime ? places.runtime : places.inCache);
        int shown = 0;
        InstanceServer server([&] { ++shown; }, [] { return false; });
        ASSERT_TRUE(server.listen(channel));
        ASSERT_EQ(askFromAnotherThread(channel), InstanceServer::Answer::shown);

        one.spoil(places, channel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return isSocket(channel); }, 10'000)) << "the channel was not made again";
        EXPECT_EQ(askFromAnotherThread(channel), InstanceServer::Answer::shown);
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(privacyProblem(QFileInfo(channel).path()), "");
    }
}

// A read-only data folder holds no lock, so a stand-in decides which launch opens it. It was put beside the
// channel, in the session's runtime folder, where a launch from another session (another runtime folder)
// never looked: both opened the book. It is the same for every session.
TEST(InstanceChannel, TheStandInIsTheSameFromEverySession)
{
    ChannelPlaces places;
    const QString other = places.root.filePath(QStringLiteral("altra-sessione"));
    ASSERT_TRUE(QDir().mkpath(other));
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString standIn = InstanceServer::standInName(places.book);
    EXPECT_EQ(QFileInfo(standIn).path(), places.inData);
    EXPECT_EQ(privacyProblem(places.inData), "");
    for (const QString& runtime : {other, QString()}) {
        ChannelPlaces::setVariable("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(InstanceServer::standInName(places.book), standIn);
    }
    EXPECT_NE(InstanceServer::standInName(places.root.filePath(QStringLiteral("altro/Orvanta"))), standIn);
}

// Two sessions on one read-only data folder: the second hands over to the first, which holds the stand-in
// and listens in its own runtime folder; it used to open the book a second time.
TEST(InstanceChannel, OnAReadOnlyDataFolderALaunchFromAnotherSessionHandsOver)
{
    ChannelPlaces places;
    ASSERT_TRUE(QDir().mkpath(places.book));
    UnwritableFolder readOnlyBook(places.book);
    ASSERT_TRUE(readOnlyBook.ok());
    const auto standIn = [&] { return InstanceServer::standInName(places.book); };

    const QString first = InstanceServer::channelName(places.book);
    orvanta::InstanceLock held(places.book, standIn);
    ASSERT_EQ(held.tryLock(), orvanta::InstanceLock::Status::readOnly);
    ASSERT_TRUE(held.holdsStandIn());
    int shown = 0;
    InstanceServer server([&] { ++shown; }, [] { return false; });
    ASSERT_TRUE(server.listen(first));
    ASSERT_TRUE(held.leaveChannelWord(first));

    const QString other = places.root.filePath(QStringLiteral("altra-sessione"));
    ASSERT_TRUE(QDir().mkpath(other));
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ChannelPlaces::setVariable("XDG_RUNTIME_DIR", other);
    const QString second = InstanceServer::channelName(places.book);
    ASSERT_NE(second, first);
    orvanta::InstanceLock launch(places.book, standIn);
    const AskHolder ask
        = [](const QString& channel, int timeoutMs) { return askFromAnotherThread(channel, timeoutMs); };
    EXPECT_EQ(takeInstanceLock(launch, second, 5000, ask), InstanceStart::alreadyShown);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(launch.holdsStandIn());
}

// A data folder nobody can write to holds no lock; with no channel either, nothing can say whether it is
// open elsewhere, and the book opens as it always has.
TEST(InstanceChannel, WithoutAChannelAReadOnlyDataFolderStillOpens)
{
    ChannelPlaces places;
    ASSERT_TRUE(QDir().mkpath(places.book));
    UnwritableFolder readOnlyBook(places.book);
    ASSERT_TRUE(readOnlyBook.ok());
    orvanta::InstanceLock lock(places.book);
    int asked = 0;
    const AskHolder ask = [&](const QString&, int) {
        ++asked;
        return InstanceServer::Answer::noAnswer;
    };
    EXPECT_EQ(takeInstanceLock(lock, QString(), 1500, ask), InstanceStart::run);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(lock.holdsStandIn());
}

} // namespace
