#include "app/model/session_bus_probe.h"
#include "tests/app/support/bus_daemon.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace orvanta;
using namespace std::chrono_literals;

namespace {

// A socket that takes connections into its queue and never reads or answers them: a hung bus daemon as
// its clients meet it. With a queue of `backlog`, connections beyond it are turned away as "try again".
class SilentSocket {
public:
    // `name` is a path, or an abstract name when `abstract`.
    SilentSocket(const std::string& name, bool abstract, int backlog = 16)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
        listening_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0
            && ::listen(fd_, backlog) == 0;
    }
    ~SilentSocket()
    {
        for (const int waiting : waiting_)
            ::close(waiting);
        if (fd_ >= 0)
            ::close(fd_);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    bool isListening() const { return listening_; }

    // Fills its queue with connections of its own, as clients that came first would.
    void fill(const std::string& path)
    {
        for (int i = 0; i < 64; ++i) {
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, path.data(), path.size());
            if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(client);
                return;
            }
            waiting_.push_back(client);
        }
    }

private:
    int fd_ = -1;
    bool listening_ = false;
    std::vector<int> waiting_;
};

std::string uniqueName(const char* what)
{
    return std::string("orvanta-test-") + what + "-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Only a silent address waits the bound out: it is short there, and ample where a daemon on a loaded
// machine has to answer within it.
constexpr auto silentBound = 300ms;
constexpr auto answeringBound = 10s;

TEST(SessionBusProbe, AnswersAsLibdbusWouldMeetTheAddresses)
{
    test::BusDaemon live;
    test::BusDaemon::Options abstractOptions;
    const std::string abstractLiveName = uniqueName("live");
    abstractOptions.listen = QStringLiteral("unix:abstract=") + QString::fromStdString(abstractLiveName);
    test::BusDaemon abstractLive(abstractOptions);
    if (!live.isValid() || !abstractLive.isValid())
        GTEST_SKIP() << "no dbus-daemon to run a private bus";

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string base = QDir(folder.path()).path().toStdString();
    const std::string silentPath = base + "/silent";
    SilentSocket silent(silentPath, false);
    // A space is written %20 in an address.
    SilentSocket silentWithSpace(base + "/with space", false);
    const std::string silentAbstractName = uniqueName("silent");
    SilentSocket silentAbstract(silentAbstractName, true);
    const std::string fullPath = base + "/full";
    SilentSocket full(fullPath, false, 0);
    full.fill(fullPath);
    ASSERT_TRUE(
        silent.isListening() && silentWithSpace.isListening() && silentAbstract.isListening() && full.isListening());

    const std::string liveAddress = live.address().toStdString();
    const std::string nothing = "unix:path=" + base + "/nothing";
    struct Case {
        const char* name;
        std::string address;
        SessionBusAnswer answer;
    };
    const Case cases[] = {
        {"a live daemon", liveAddress, SessionBusAnswer::answers},
        {"a live daemon at an abstract name", abstractLive.address().toStdString(), SessionBusAnswer::answers},
        {"a socket that takes connections and never answers", "unix:path=" + silentPath, SessionBusAnswer::silent},
        {"an escaped path", "unix:path=" + base + "/with%20space", SessionBusAnswer::silent},
        {"a silent abstract socket", "unix:abstract=" + silentAbstractName + ",guid=0123", SessionBusAnswer::silent},
        {"a daemon whose queue is full", "unix:path=" + fullPath, SessionBusAnswer::silent},
        {"nothing at the path", nothing, SessionBusAnswer::refused},
        {"no address at all", "", SessionBusAnswer::refused},
        {"a dead first address and a live second", nothing + ";" + liveAddress, SessionBusAnswer::answers},
        {"a dead first address and a silent second", nothing + ";unix:path=" + silentPath, SessionBusAnswer::silent},
        {"a live first address and a silent second", liveAddress + ";unix:path=" + silentPath,
            SessionBusAnswer::answers},
        {"a kind not probed", "tcp:host=127.0.0.1,port=1", SessionBusAnswer::notProbed},
        {"a dead first address and a kind not probed", nothing + ";tcp:host=127.0.0.1,port=1",
            SessionBusAnswer::notProbed},
        {"the runtime folder's bus, not probed", "unix:runtime=yes", SessionBusAnswer::notProbed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        const auto bound = c.answer == SessionBusAnswer::silent ? silentBound : answeringBound;
        EXPECT_EQ(probeBusAddress(c.address, bound), c.answer);
        // Catches a probe that waits past its bound.
        EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(bound + 5s).count());
    }
}

TEST(SessionBusProbe, WithoutTheVariableTheRuntimeFoldersSocketIsTheBus)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::string folder = runtime.path().toStdString();

    // The variable, when set, is the address whatever the runtime folder holds.
    EXPECT_EQ(sessionBusAddress("unix:path=/elsewhere", folder.c_str()), "unix:path=/elsewhere");
    EXPECT_EQ(sessionBusAddress("", folder.c_str()), "");
    // No socket there: libdbus would start a bus of its own, which is not probed.
    EXPECT_EQ(sessionBusAddress(nullptr, folder.c_str()), std::nullopt);
    EXPECT_EQ(sessionBusAddress(nullptr, nullptr), std::nullopt);
    QFile plain(runtime.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(sessionBusAddress(nullptr, folder.c_str()), std::nullopt);

    ASSERT_TRUE(plain.remove());
    SilentSocket bus(folder + "/bus", false);
    ASSERT_TRUE(bus.isListening());
    const std::optional<std::string> address = sessionBusAddress(nullptr, folder.c_str());
    ASSERT_TRUE(address);
    EXPECT_EQ(probeBusAddress(*address, silentBound), SessionBusAnswer::silent) << *address;
}

} // namespace
