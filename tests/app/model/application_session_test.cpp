#include "app/model/application_session.h"
#include "app/model/profiles_controller.h"
#include "app/model/quit_signals.h"
#include "app/model/salary_notifier.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/fake_notifications.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// The file keeps movements by day, then id; the book keeps the order they were added in. The file
// equals the book when the same movements (and everything else) are there.
std::vector<Transaction> byDayThenID(const Ledger& book)
{
    std::vector<Transaction> sorted(book.transactions.begin(), book.transactions.end());
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const Transaction& a, const Transaction& b) { return a.date != b.date ? a.date < b.date : a.id < b.id; });
    return sorted;
}

void expectSameBook(const Ledger& onDisk, const Ledger& book)
{
    EXPECT_EQ(byDayThenID(onDisk), byDayThenID(book));
    LedgerData rest = onDisk.snapshot(), expected = book.snapshot();
    rest.transactions = {};
    expected.transactions = {};
    EXPECT_EQ(rest, expected);
}

class ApplicationSessionTest : public test::ModelTest {
public:
    test::FakeNotifications sink;
    SalaryNotifier notifier {sink, [this] { return clock; }};
    SalaryNotifier::SharedOverride sharedNotifier {notifier};
    std::unique_ptr<ProfilesController> profiles;
    std::unique_ptr<ApplicationSession> session;
    int quits = 0;
    // What the book on disk held when the quit action ran.
    std::optional<Ledger> onDiskAtQuit;

    void start()
    {
        ProfilesController::Environment env;
        env.dataRoot = root();
        env.defaults = &settings.store();
        env.calendar = calendar;
        env.now = [this] { return clock; };
        profiles = ProfilesController::makeLive(std::move(env));
        session = std::make_unique<ApplicationSession>(*profiles);
        session->setQuitAction([this] {
            ++quits;
            onDiskAtQuit = bookOnDisk();
        });
    }
    void addMovements(int count)
    {
        for (int i = 0; i < count; ++i)
            profiles->model().applyChange(
                [&](Ledger& book) { book.addTransaction(expense("1.25", calendar.date(2026, 3, 1 + i % 28, 12))); });
    }
};

TEST_F(ApplicationSessionTest, QuittingAfterAThousandChangesLeavesTheFileEqualToTheBook)
{
    start();
    addMovements(1000);
    session->quit();
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(onDiskAtQuit);
    expectSameBook(*onDiskAtQuit, profiles->model().ledger());
    EXPECT_EQ(profiles->model().ledger().transactions.size(), 1000u);
    EXPECT_TRUE(session->isQuitting());
    // A second request changes nothing.
    session->quit();
    EXPECT_EQ(quits, 1);
}

TEST_F(ApplicationSessionTest, ATerminationSignalQuitsTheOrdinaryWay)
{
    start();
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::received, session.get(), &ApplicationSession::quit);
    addMovements(50);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quits == 1; }));
    ASSERT_TRUE(onDiskAtQuit);
    expectSameBook(*onDiskAtQuit, profiles->model().ledger());
}

TEST_F(ApplicationSessionTest, RelaunchStartsTheNewInstanceOnlyOnceTheWriterIsDrained)
{
    start();
    addMovements(200);
    std::optional<Ledger> onDiskAtStart;
    QString started;
    session->setStarter([&](const QString& program, const QStringList&) {
        onDiskAtStart = bookOnDisk();
        EXPECT_TRUE(session->isQuitting());
        started = program;
        return true;
    });
    EXPECT_TRUE(session->relaunch());
    ASSERT_TRUE(onDiskAtStart);
    expectSameBook(*onDiskAtStart, profiles->model().ledger());
    EXPECT_EQ(started, QCoreApplication::applicationFilePath());
    EXPECT_EQ(quits, 1);
}

TEST_F(ApplicationSessionTest, ARelaunchThatCannotStartKeepsTheApplicationRunning)
{
    start();
    session->setStarter([](const QString&, const QStringList&) { return false; });
    EXPECT_FALSE(session->relaunch());
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(session->isQuitting());
    // It can be tried again, or the user quits by hand.
    session->quit();
    EXPECT_EQ(quits, 1);
}

// A save failed (the disk is full) and one more change was made: a quit the user asks for tries the
// save again, and while it fails nothing ends and the reason is given; once there is room, the quit puts
// every change on disk. A termination signal still ends the process, with what could be saved.
TEST_F(ApplicationSessionTest, AQuitAfterAFailedSaveTriesAgainAndIsHeldBackWhileItFails)
{
    start();
    addMovements(1);
    profiles->waitForPendingWrites();
    QSignalSpy heldBack(session.get(), &ApplicationSession::quitHeldBack);
    {
        const test::FullDisk full;
        addMovements(2);
        profiles->waitForPendingWrites();
        QCoreApplication::processEvents();
        ASSERT_TRUE(profiles->model().errorMessage());

        EXPECT_FALSE(session->requestQuit());
        EXPECT_EQ(quits, 0);
        EXPECT_FALSE(session->isQuitting());
        ASSERT_EQ(heldBack.count(), 1);
        EXPECT_TRUE(heldBack[0][0].toString().startsWith(QStringLiteral("Non riesco a salvare i movimenti: ")))
            << heldBack[0][0].toString().toStdString();
        // Closing the window asks the same, and gets the same answer.
        EXPECT_FALSE(session->requestQuit());
        EXPECT_EQ(heldBack.count(), 2);
        EXPECT_EQ(bookOnDisk().transactions.size(), 1u);
    }
    EXPECT_TRUE(session->requestQuit());
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(onDiskAtQuit);
    expectSameBook(*onDiskAtQuit, profiles->model().ledger());
    EXPECT_EQ(onDiskAtQuit->transactions.size(), 3u);
}

TEST_F(ApplicationSessionTest, ATerminationSignalAfterAFailedSaveStillEnds)
{
    start();
    addMovements(1);
    profiles->waitForPendingWrites();
    const test::FullDisk full;
    addMovements(1);
    QSignalSpy heldBack(session.get(), &ApplicationSession::quitHeldBack);
    session->quit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(heldBack.count(), 0);
    ASSERT_TRUE(onDiskAtQuit);
    EXPECT_EQ(onDiskAtQuit->transactions.size(), 1u);
}

// A relaunch (after a language change) would drop the same changes: it is refused, and the window says why.
TEST_F(ApplicationSessionTest, ARelaunchAfterAFailedSaveIsRefused)
{
    start();
    const test::FullDisk full;
    addMovements(1);
    profiles->waitForPendingWrites();
    QCoreApplication::processEvents();
    bool started = false;
    session->setStarter([&](const QString&, const QStringList&) { return started = true; });
    EXPECT_FALSE(session->relaunch());
    EXPECT_FALSE(started);
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(session->isQuitting());
    ASSERT_TRUE(profiles->model().errorMessage());
    EXPECT_TRUE(profiles->model().errorMessage()->startsWith(QStringLiteral(
        "Orvanta non si riavvia: le ultime modifiche non sono salvate. Non riesco a salvare i movimenti: ")))
        << profiles->model().errorMessage()->toStdString();
}

// A book file that is a link is never written: after a change, the quit the user asks for is held back
// with the reason, and only the user's own choice to quit without saving drops the change.
TEST_F(ApplicationSessionTest, AQuitAfterAChangeToALinkedBookIsHeldBack)
{
    std::filesystem::create_symlink(root() / "assente" / "movimenti.json", ledgerFile());
    start();
    // There is no book on disk to look at.
    session->setQuitAction([this] { ++quits; });
    ASSERT_FALSE(profiles->model().canSave());
    QSignalSpy heldBack(session.get(), &ApplicationSession::quitHeldBack);
    addMovements(1);
    EXPECT_FALSE(session->requestQuit());
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(heldBack.count(), 1);
    EXPECT_TRUE(heldBack[0][0].toString().startsWith(
        QStringLiteral("Non riesco a salvare i movimenti: Il file dei movimenti è un collegamento a «")))
        << heldBack[0][0].toString().toStdString();
    session->quit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(std::filesystem::is_symlink(ledgerFile()));
    EXPECT_FALSE(std::filesystem::exists(root() / "assente"));
}

} // namespace
