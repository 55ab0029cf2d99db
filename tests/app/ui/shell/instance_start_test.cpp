#include "app/model/instance_lock.h"
#include "app/ui/shell/instance_start.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

// The running instance's side as a launch sees it: the answers it gives, how often it was asked, and
// on which channel.
struct Holder {
    explicit Holder(InstanceServer::Answer given = InstanceServer::Answer::noAnswer)
        : answer(given)
    { }

    InstanceServer::Answer answer;
    int asked = 0;
    QString on;

    AskHolder ask()
    {
        return [this](const QString& channel, int) {
            ++asked;
            on = channel;
            return answer;
        };
    }
};

// Long enough for a fault to show as asking again and again, short enough that the suite never waits a
// minute for it.
constexpr int waitMs = 1500;
const QString someChannel = QStringLiteral("/nessuno/orvanta-canale");

TEST(InstanceStart, AFreeLockIsTakenWithoutAskingAnyone)
{
    QTemporaryDir folder;
    InstanceLock lock(folder.path());
    Holder holder;
    EXPECT_EQ(takeInstanceLock(lock, someChannel, waitMs, holder.ask()), InstanceStart::run);
    EXPECT_EQ(holder.asked, 0);
}

// A lock held by the running instance.
class InstanceStartOnAHeldLock : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(first.tryLock(), InstanceLock::Status::locked); }

    QTemporaryDir folder;
    InstanceLock first {folder.path()};
    InstanceLock second {folder.path()};
};

// A holder that shows its window ends the launch; one that does not answer is asked again until the launch
// gives up, then the launch is refused.
TEST_F(InstanceStartOnAHeldLock, TheHolderIsAskedUntilItAnswersOrTheLaunchGivesUp)
{
    Holder shows {InstanceServer::Answer::shown};
    EXPECT_EQ(takeInstanceLock(second, someChannel, waitMs, shows.ask()), InstanceStart::alreadyShown);
    EXPECT_EQ(shows.asked, 1);
    EXPECT_EQ(shows.on, someChannel);
    Holder silent;
    EXPECT_EQ(takeInstanceLock(second, someChannel, waitMs, silent.ask()), InstanceStart::refused);
    EXPECT_GT(silent.asked, 1);
}

// A holder started in another session (another runtime folder) listens where this launch would not look:
// its word in the lock says where, and it is asked there.
TEST_F(InstanceStartOnAHeldLock, TheHolderIsAskedWhereItsLockSaysItAnswers)
{
    const QString theirs = QStringLiteral("/run/user/altra-sessione/orvanta-canale");
    ASSERT_TRUE(first.leaveChannelWord(theirs));
    for (const QString& ours : {someChannel, QString()}) {
        Holder holder {InstanceServer::Answer::shown};
        EXPECT_EQ(takeInstanceLock(second, ours, waitMs, holder.ask()), InstanceStart::alreadyShown);
        EXPECT_EQ(holder.on, theirs);
    }
}

// Nothing can be asked when this launch has no channel and the holder said nothing, or when the holder
// left word in its lock that it has none (it could not listen): the launch is refused at once, as it
// would be a minute later.
TEST(InstanceStart, WhenNothingCanBeAskedTheLaunchIsRefusedAtOnce)
{
    QTemporaryDir folder;
    auto first = std::make_unique<InstanceLock>(folder.path());
    ASSERT_EQ(first->tryLock(), InstanceLock::Status::locked);
    {
        SCOPED_TRACE("no channel on this side");
        InstanceLock second(folder.path());
        Holder holder {InstanceServer::Answer::shown};
        EXPECT_EQ(takeInstanceLock(second, QString(), waitMs, holder.ask()), InstanceStart::refused);
        EXPECT_EQ(holder.asked, 0);
        EXPECT_EQ(second.message(), QStringLiteral("Orvanta è già aperto con questa cartella dei dati."));
    }
    ASSERT_TRUE(first->leaveChannelWord(QString()));
    {
        SCOPED_TRACE("the holder has none");
        InstanceLock second(folder.path());
        Holder holder;
        EXPECT_EQ(takeInstanceLock(second, someChannel, waitMs, holder.ask()), InstanceStart::refused);
        EXPECT_EQ(holder.asked, 0);
        EXPECT_EQ(second.message(), QStringLiteral("Orvanta è già aperto con questa cartella dei dati."));
    }
    first.reset();
    {
        SCOPED_TRACE("the holder has gone");
        InstanceLock second(folder.path());
        Holder holder;
        EXPECT_EQ(takeInstanceLock(second, someChannel, waitMs, holder.ask()), InstanceStart::run);
    }
}

TEST(InstanceStart, AFolderThatCannotHoldTheLockFailsWithoutAsking)
{
    QTemporaryDir root;
    // A file stands where the data folder should be.
    const QString blocked = QDir(root.path()).filePath(QStringLiteral("file"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    InstanceLock lock(QDir(blocked).filePath(QStringLiteral("Orvanta")));
    Holder holder {InstanceServer::Answer::shown};
    EXPECT_EQ(takeInstanceLock(lock, someChannel, waitMs, holder.ask()), InstanceStart::refused);
    EXPECT_EQ(holder.asked, 0);
}

} // namespace
