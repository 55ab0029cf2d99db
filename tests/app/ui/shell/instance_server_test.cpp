#include "app/ui/shell/instance_server.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

class InstanceServerTest : public ::testing::Test {
public:
    QTemporaryDir folder;
    QString name = folder.filePath(QStringLiteral("canale"));
    int shown = 0;
    bool quitting = false;
    InstanceServer server {[this] { ++shown; }, [this] { return quitting; }};

    // Asks from another thread while this one serves.
    InstanceServer::Answer ask(int timeoutMs = 5000)
    {
        auto answer = std::async(std::launch::async, [&] { return InstanceServer::askToShow(name, timeoutMs); });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, timeoutMs + 2000));
        return answer.get();
    }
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

TEST_F(InstanceServerTest, NobodyListeningIsNoAnswer)
{
    EXPECT_EQ(InstanceServer::askToShow(name, 500), InstanceServer::Answer::noAnswer);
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

} // namespace
