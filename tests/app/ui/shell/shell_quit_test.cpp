#include "app/ui/shell/shell_commands.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

class ShellQuitTest : public test::ShellTest {
public:
    void addMovement(int day)
    {
        model().applyChange([&](Ledger& book) {
            book.addTransaction(testing_support::expense("2.50", calendar.date(2026, 3, day, 12)));
        });
        profiles->waitForPendingWrites();
        QCoreApplication::processEvents();
    }
    QMessageBox* unsavedAlert() const
    {
        auto* alert = window().findChild<QMessageBox*>(QStringLiteral("unsavedQuitAlert"));
        return alert && alert->isVisible() ? alert : nullptr;
    }
};

// A save failed (the disk is full) and one more change was made: closing the window or the quit command
// asks before anything is lost, staying is what Return and Escape answer, and the window stays with the
// change still in the book. Once the disk has room, quitting saves it and asks nothing.
TEST_F(ShellQuitTest, AfterAFailedSaveQuittingAsksAndStayingKeepsTheWindowAndTheChange)
{
    start();
    addMovement(1);
    const std::function<void()> quitBy[] = {
        [this] { window().close(); },
        [this] { shell->commands().quit()->trigger(); },
    };
    {
        const test::FullDisk full;
        addMovement(2);
        ASSERT_TRUE(model().errorMessage());
        for (const Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
            for (const auto& quit : quitBy) {
                quit();
                QMessageBox* alert = unsavedAlert();
                ASSERT_NE(alert, nullptr);
                EXPECT_TRUE(alert->informativeText().startsWith(QStringLiteral("Non riesco a salvare i movimenti: ")))
                    << alert->informativeText().toStdString();
                EXPECT_EQ(alert->defaultButton(), alert->button(QMessageBox::Cancel));
                QTest::keyClick(alert, answer);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_EQ(unsavedAlert(), nullptr);
                EXPECT_EQ(quits, 0);
                EXPECT_TRUE(window().isVisible());
                EXPECT_FALSE(session->isQuitting());
            }
        }
        EXPECT_EQ(model().ledger().transactions.size(), 2u);
        EXPECT_EQ(bookOnDisk().transactions.size(), 1u);
    }
    shell->commands().quit()->trigger();
    EXPECT_EQ(unsavedAlert(), nullptr);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(bookOnDisk().transactions.size(), 2u);
}

// Choosing to quit without saving does quit, with the book on disk as the last save that worked left it.
TEST_F(ShellQuitTest, QuittingWithoutSavingIsTheUsersChoice)
{
    start();
    addMovement(1);
    const test::FullDisk full;
    addMovement(2);
    window().close();
    QMessageBox* alert = unsavedAlert();
    ASSERT_NE(alert, nullptr);
    auto* quitAnyway = alert->findChild<QPushButton*>(QStringLiteral("quitWithoutSaving"));
    ASSERT_NE(quitAnyway, nullptr);
    EXPECT_EQ(quitAnyway->text(), QStringLiteral("Esci senza salvare"));
    QTest::mouseClick(quitAnyway, Qt::LeftButton);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(bookOnDisk().transactions.size(), 1u);
}

// A book file that is a link is never written, so a change made there is not saved: closing the window
// or the quit command asks, with the reason, and only "Esci senza salvare" leaves; the link stays.
TEST_F(ShellQuitTest, AChangeToALinkedBookIsNotLeftWithoutAsking)
{
    const std::filesystem::path target = root() / "Sincronizzata" / "movimenti.json";
    std::filesystem::create_symlink(target, ledgerFile());
    start();
    addMovement(2);
    const std::function<void()> quitBy[] = {
        [this] { window().close(); },
        [this] { shell->commands().quit()->trigger(); },
    };
    for (const auto& quit : quitBy) {
        quit();
        QMessageBox* alert = unsavedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->informativeText().startsWith(
            QStringLiteral("Non riesco a salvare i movimenti: Il file dei movimenti è un collegamento a «")))
            << alert->informativeText().toStdString();
        QTest::keyClick(alert, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(window().isVisible());
    }
    EXPECT_EQ(model().ledger().transactions.size(), 1u);
    window().close();
    QMessageBox* alert = unsavedAlert();
    ASSERT_NE(alert, nullptr);
    QTest::mouseClick(alert->findChild<QPushButton*>(QStringLiteral("quitWithoutSaving")), Qt::LeftButton);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(std::filesystem::read_symlink(ledgerFile()), target);
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
