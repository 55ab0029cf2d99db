#include "app/model/instance_lock.h"
#include "app/ui/shell/instance_start.h"
#include "tests/app/support/lock_holder.h"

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

// A holder that answers from its 30th ask on (some three seconds in, asks being at least 100 ms apart),
// and before that answers as given.
struct LateHolder : Holder {
    using Holder::Holder;
    AskHolder ask()
    {
        return [this](const QString& channel, int) {
            on = channel;
            return ++asked >= 30 ? InstanceServer::Answer::shown : answer;
        };
    }
};

// A launch waits only while the holder may still be starting: while it has left no word of where it
// answers (it may not listen yet), or took the request and has no window yet. A holder that said where it
// answers and is not there (its channel was removed: a cleaned cache) is given a moment to make it again,
// then the launch is refused, where it used to ask for a minute.
TEST(InstanceStart, OnlyAHolderThatMayStillBeStartingIsWaitedFor)
{
    const struct {
        const char* name;
        bool word;
        InstanceServer::Answer answer;
        InstanceStart expected;
    } cases[] = {
        {"no word yet, nothing listening", false, InstanceServer::Answer::unreachable, InstanceStart::alreadyShown},
        {"no window yet", true, InstanceServer::Answer::noAnswer, InstanceStart::alreadyShown},
        {"nothing where its word says it listens", true, InstanceServer::Answer::unreachable, InstanceStart::refused},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        QTemporaryDir other;
        InstanceLock holder(other.path());
        ASSERT_EQ(holder.tryLock(), InstanceLock::Status::locked);
        if (one.word) {
            ASSERT_TRUE(holder.leaveChannelWord(someChannel));
        }
        InstanceLock launch(other.path());
        LateHolder late {one.answer};
        EXPECT_EQ(takeInstanceLock(launch, someChannel, 60'000, late.ask()), one.expected);
        EXPECT_EQ(launch.message(), QStringLiteral("Orvanta è già aperto con questa cartella dei dati."));
    }
}

// A lock held on another computer that shares the home folder (a live program keeps its kernel lock, its
// lines name that computer): nothing this computer can ask answers for it, so the launch is refused at
// once, naming the computer. The same lines left by a program that was killed open the book at once.
TEST(InstanceStart, OnlyALiveLockOfAnotherComputerIsRefusedAtOnceNamingIt)
{
    for (const bool alive : {true, false}) {
        SCOPED_TRACE(alive ? "held" : "left by a killed program");
        QTemporaryDir folder;
        InstanceLock lock(folder.path());
        test::LockHolder other(
            lock.filePath(), test::lockLinesOfAnotherComputer() + "orvanta-channel:/run/user/1000/orvanta-canale\n");
        ASSERT_TRUE(other.holds());
        if (!alive)
            other.kill();
        Holder holder {InstanceServer::Answer::shown};
        EXPECT_EQ(takeInstanceLock(lock, someChannel, 60'000, holder.ask()),
            alive ? InstanceStart::refused : InstanceStart::run);
        EXPECT_EQ(holder.asked, 0);
        EXPECT_EQ(lock.message(),
            alive ? QStringLiteral("Orvanta è già aperto con questa cartella dei dati sul computer «altro-computer».")
                  : QString());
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
