// The "Backup" tab over the real model and profiles controller: what it shows for the own book and a
// household, backing up now, a chosen folder and back, a failure and its clearing, and the restore
// with its confirmation.

#include "app/ui/settings/backup_list_model.h"
#include "app/ui/settings/backup_list_view.h"
#include "app/ui/settings/backup_row_delegate.h"
#include "app/ui/settings/backup_settings.h"
#include "app/ui/settings/folder_path_label.h"
#include "app/ui/settings/settings_window.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/symbol_label.h"
#include "tests/app/ui/profiles/profiles_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::testing::readText;

namespace {

// The tests run a BackupSettings widget over the fixture's model and disk, acting through its
// buttons, list rows and confirmation box as a user would. A test prepares the book first and then
// calls showTab(), which waits for pending disk work so that the tab opens on a finished list.
// Folder choosing and revealing go to recorded callbacks instead of the desktop, and the test
// answers a folder request itself. Tests move the inherited clock by hand between backups, so each
// time shown can be predicted.
class BackupSettingsTest : public test::ProfilesUiTest {
public:
    std::unique_ptr<BackupSettings> tab;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Each press on the choose button stores its answer callback here and opens no dialog. The
    // test then plays the panel by calling the last one with a path, or with nullopt for a cancel.
    std::vector<std::function<void(std::optional<std::filesystem::path>)>> panels;
    std::vector<std::filesystem::path> revealed;

    BackupSettings& showTab()
    {
        // The daily backup made at start has to be finished before the tab is built, otherwise the
        // row counts would depend on timing.
        settle();
        BackupSettings::Seams seams;
        seams.chooseFolder
            = [this](QWidget*, BackupSettings::FolderAnswer answer) { panels.push_back(std::move(answer)); };
        seams.reveal = [this](const std::filesystem::path& folder) { revealed.push_back(folder); };
        tab = std::make_unique<BackupSettings>(model(), seams);
        // The tester watches the model through every later change, and in Fatal mode an
        // inconsistent row signal aborts the run instead of only being logged.
        tester = std::make_unique<QAbstractItemModelTester>(
            tab->listModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        tab->resize(SettingsWindow::windowWidth, BackupSettings::tabHeight);
        tab->show();
        return *tab;
    }
    void settle()
    {
        // The order matters: the writer is drained first, then events are processed, so anything
        // the finished work queued for this thread is delivered before the caller looks at the
        // tab.
        model().disk().waitUntilIdle();
        QCoreApplication::processEvents();
    }
    void press(const char* name)
    {
        auto* button = tab->findChild<QPushButton*>(QLatin1String(name));
        // A failed ASSERT returns from press() only, so the calling test still runs its next line.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisibleTo(tab.get())) << name;
        button->click();
        settle();
    }
    bool shown(const char* name) const
    {
        auto* widget = tab->findChild<QWidget*>(QLatin1String(name));
        // isVisibleTo() asks whether the widget would show inside the tab, so the answer doesn't
        // depend on the state of the tab's own window.
        return widget && widget->isVisibleTo(tab.get());
    }
    // There is no null check, so the name must belong to an existing QLabel; for a widget that may
    // be absent use shown().
    QString text(const char* name) const { return tab->findChild<QLabel*>(QLatin1String(name))->text(); }
    QString folderShown() const { return tab->findChild<FolderPathLabel*>()->path(); }
    // A row of the list as a screen reader finds it.
    QAccessibleInterface* accessibleRow(int row) const
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tab->listView());
        return list ? list->child(row) : nullptr;
    }
    bool listShown() const { return tab->listView()->isVisibleTo(tab.get()); }
    int rows() const { return tab->listModel()->rowCount(); }
    void addMovement()
    {
        model().applyChange([&](Ledger& book) {
            book.addTransaction(testing_support::expense("1.00", calendar.date(2026, 3, 10, 12)));
        });
        // The change has to reach the disk before a test makes a backup or compares files. Events
        // are not processed here, unlike in settle().
        model().disk().waitUntilIdle();
    }
    ~BackupSettingsTest() override
    {
        // The tester refers to the tab's list model, so it goes before the tab.
        tester.reset();
        tab.reset();
    }
};

TEST_F(BackupSettingsTest, TheOwnBookWithoutBackupsShowsNoneTheDefaultFolderAndNoList)
{
    start();
    settle(); // the start's daily backup runs on the writer; removed before it ran, it would come back
    std::filesystem::remove_all(root() / "Backup");
    // The folder was deleted behind the model's back, so the model must read it again before the
    // tab is built on its list.
    model().refreshBackups();
    showTab();
    ASSERT_TRUE(model().backups().empty());
    EXPECT_FALSE(shown("backupOwner"));
    EXPECT_EQ(text("lastBackup"), QStringLiteral("Nessuno"));
    EXPECT_EQ(folderShown(), QString::fromStdString((root() / "Backup").string()));
    EXPECT_FALSE(shown("useDefaultBackupFolder"));
    EXPECT_FALSE(listShown());
    EXPECT_FALSE(shown("backupError"));

    press("revealBackupFolder");
    EXPECT_EQ(revealed, std::vector {root() / "Backup"});
}

TEST_F(BackupSettingsTest, BackUpNowAddsARowAtTheTopAndTheTenthPushesOutTheOldest)
{
    writeBook(LedgerData {});
    start();
    showTab();
    ASSERT_EQ(rows(), 1); // the daily one at start
    // Kept as a key before the presses, because this is the backup that must have disappeared at
    // the end.
    const std::string firstBackup = backupKey(model().backups().front());
    // The daily backup of 10:30 counts as the first, and each pass adds one a minute later. Nine
    // presses therefore end at 10:39 with the list exactly full.
    for (int made = 2; made <= BackupStore::keepCount; ++made) {
        clock += std::chrono::minutes(1);
        press("backUpNow");
        ASSERT_EQ(rows(), made);
    }
    EXPECT_EQ(text("lastBackup"), QStringLiteral("15 marzo 2026 alle ore 10:39"));
    // The tenth press makes an eleventh backup at 10:40: the count stays at keepCount, the new one
    // takes row 0 and the one from 10:30 is gone.
    clock += std::chrono::minutes(1);
    press("backUpNow");
    EXPECT_EQ(rows(), BackupStore::keepCount);
    EXPECT_EQ(tab->listModel()->data(tab->listModel()->index(0, 0)).toString(),
        QStringLiteral("15 marzo 2026 alle ore 10:40"));
    for (int row = 0; row < rows(); ++row)
        EXPECT_NE(backupKey(tab->listModel()->row(row)), firstBackup);
    EXPECT_EQ(text("lastBackup"), QStringLiteral("15 marzo 2026 alle ore 10:40"));
}

TEST_F(BackupSettingsTest, AHouseholdsBackupsCarryTheNameRecordedWhenTheyWereMade)
{
    ManagedProfile rossi = household("Rossi");
    startWith({rossi});
    profiles->switchToProfile(rossi.id);
    addMovement();
    model().backUp(false);
    settle();
    // The first backup already exists under the old name, so renaming now shows whether a row
    // keeps its recorded name or follows the profile.
    rossi.lastName = "Rossi Verdi";
    ASSERT_EQ(profiles->updateProfile(rossi), std::nullopt);
    clock += std::chrono::minutes(5);
    // The tab opens before the second backup, so that row has to arrive through the model's change
    // while the tab is showing.
    showTab();
    model().backUp(false);
    settle();

    EXPECT_TRUE(shown("backupOwner"));
    EXPECT_EQ(text("backupOwnerName"), QStringLiteral("Backup di Famiglia Rossi Verdi"));
    ASSERT_GE(rows(), 2);
    const auto owner = [&](int row) {
        return tab->listModel()->data(tab->listModel()->index(row, 0), BackupListModel::ownerNameRole).toString();
    };
    // Rows run from newest to oldest, so row 0 has the new name and the last row the old one.
    EXPECT_EQ(owner(0), QStringLiteral("Famiglia Rossi Verdi"));
    EXPECT_EQ(owner(rows() - 1), QStringLiteral("Famiglia Rossi"));
}

TEST_F(BackupSettingsTest, AChosenFolderGetsABackupAtOnceAndTheDefaultOneComesBackWithoutOne)
{
    writeBook(LedgerData {});
    start();
    showTab();
    // The folder lies beside the root, not inside it, and borrows the root's name to stay
    // distinct. The test therefore deletes it itself at the end.
    const std::filesystem::path chosen = root().parent_path() / (root().filename().string() + "-chiavetta");
    std::filesystem::create_directories(chosen);

    // A cancelled panel changes nothing.
    press("chooseBackupFolder");
    ASSERT_EQ(panels.size(), 1u);
    panels.back()(std::nullopt);
    EXPECT_FALSE(model().customBackupFolder());

    press("chooseBackupFolder");
    clock += std::chrono::minutes(1);
    panels.back()(chosen);
    settle();
    EXPECT_EQ(folderShown(), QString::fromStdString(chosen.string()));
    EXPECT_TRUE(shown("useDefaultBackupFolder"));
    // The list follows the folder in use: the daily backup in the default folder is no longer
    // counted, only the one just made here.
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(tab->listModel()->row(0).url.parent_path(), chosen);

    // Read while the chosen folder is still in use, so this counts the backup there, before the
    // switch back.
    const std::size_t inDefault = model().backups().size();
    press("useDefaultBackupFolder");
    EXPECT_EQ(folderShown(), QString::fromStdString((root() / "Backup").string()));
    EXPECT_FALSE(shown("useDefaultBackupFolder"));
    EXPECT_EQ(rows(), 1); // the daily one only: no backup was made
    EXPECT_EQ(inDefault, 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(chosen), {}), 1); // left where it was
    std::filesystem::remove_all(chosen);
}

TEST_F(BackupSettingsTest, AFailedBackupIsShownInTheExpenseColourUntilTheNextOneSucceeds)
{
    writeBook(LedgerData {});
    start();
    showTab();
    const std::filesystem::path chosen = root() / "Chiavetta";
    std::filesystem::create_directories(chosen);
    press("chooseBackupFolder");
    panels.back()(chosen);
    settle();

    // The folder stops taking files (a file now stands in its place, which no user can write into).
    std::filesystem::remove_all(chosen);
    orvanta::testing::writeText(chosen, "occupata");
    clock += std::chrono::minutes(1);
    press("backUpNow");
    ASSERT_TRUE(shown("backupError"));
    auto* error = tab->findChild<SymbolLabel*>(QStringLiteral("backupError"));
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Backup non riuscito: "))) << error->text().toStdString();
    // The palette colour depends on the appearance, so it is resolved for the current one before
    // it is compared with the tint shown.
    EXPECT_EQ(error->shownTint(), themePalette().expense.resolve(currentAppearance()));

    // The file must go first, since a directory can't be created at a path that a file occupies.
    std::filesystem::remove(chosen);
    std::filesystem::create_directories(chosen);
    clock += std::chrono::minutes(1);
    press("backUpNow");
    EXPECT_FALSE(shown("backupError"));
}

TEST_F(BackupSettingsTest, TheSampleBookCannotBeRestored)
{
    writeBook(LedgerData {});
    start();
    model().startDemo();
    ASSERT_TRUE(model().isDemo());
    showTab();
    ASSERT_EQ(rows(), 1);
    EXPECT_FALSE(tab->listModel()->data(tab->listModel()->index(0, 0), BackupListModel::restorableRole).toBool());
    // Called directly, this skips the list and its button, so the refusal has to come from the tab
    // itself.
    tab->askToRestore(0);
    EXPECT_EQ(tab->confirmation(), nullptr);
    // A screen reader is offered no restore either.
    QAccessibleInterface* item = accessibleRow(0);
    // The row must still expose an action interface; otherwise the missing restore action below
    // would prove nothing.
    ASSERT_TRUE(item && item->actionInterface());
    EXPECT_FALSE(item->actionInterface()->actionNames().contains(QStringLiteral("Ripristina…")));
    // Neither by a click on the row's button.
    const QRect row = tab->listView()->visualRect(tab->listModel()->index(0, 0));
    QTest::mouseClick(
        tab->listView()->viewport(), Qt::LeftButton, {}, BackupRowDelegate::buttonRect(row, tab->listView()).center());
    EXPECT_EQ(tab->confirmation(), nullptr);
}

TEST_F(BackupSettingsTest, AConfirmedRestorePutsTheBackupsFileInPlaceAndListsTheSafetyBackup)
{
    writeBook(LedgerData {});
    start();
    addMovement();
    clock += std::chrono::minutes(1);
    model().backUp(false);
    settle();
    addMovement();
    showTab();
    ASSERT_EQ(rows(), 2);
    // A copy taken by value, because after the restore the front of the list is the safety backup.
    // This one, from 10:31, holds one movement while the open book already has two.
    const BackupInfo withOne = model().backups().front();

    // Cancelled by the keyboard: the book stays as it is.
    tab->listView()->setFocus();
    tab->listView()->setCurrentIndex(tab->listModel()->index(0, 0));
    QTest::keyClick(tab->listView(), Qt::Key_Return);
    ASSERT_NE(tab->confirmation(), nullptr);
    EXPECT_EQ(tab->confirmation()->text(), QStringLiteral("Ripristinare questo backup?"));
    EXPECT_EQ(tab->confirmation()->informativeText(),
        QStringLiteral("Movimenti e allegati di le mie finanze tornano com'erano il 15 marzo 2026 alle ore 10:31. "
                       "Prima Orvanta fa un backup della situazione attuale, così puoi tornare indietro."));
    QTest::keyClick(tab->confirmation(), Qt::Key_Escape);
    // The dismissed box may still be waiting for deletion; sending those events now keeps it from
    // being mistaken for the next question.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(model().ledger().transactions.size(), 2u);
    EXPECT_EQ(rows(), 2);

    // A screen reader finds the row's button as the row's action, on the row it names.
    QAccessibleInterface* item = accessibleRow(1);
    ASSERT_TRUE(item && item->actionInterface());
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->text(QAccessible::Name), tab->listModel()->data(tab->listModel()->index(1, 0)).toString());
    ASSERT_TRUE(item->actionInterface()->actionNames().contains(QStringLiteral("Ripristina…")));
    item->actionInterface()->doAction(QStringLiteral("Ripristina…"));
    ASSERT_NE(tab->confirmation(), nullptr);
    EXPECT_TRUE(tab->confirmation()->informativeText().contains(QStringLiteral("10:30")))
        << tab->confirmation()->informativeText().toStdString();
    QTest::keyClick(tab->confirmation(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(model().ledger().transactions.size(), 2u);

    // Confirmed from the row's button.
    clock += std::chrono::minutes(1);
    const QRect row = tab->listView()->visualRect(tab->listModel()->index(0, 0));
    QTest::mouseClick(
        tab->listView()->viewport(), Qt::LeftButton, {}, BackupRowDelegate::buttonRect(row, tab->listView()).center());
    ASSERT_NE(tab->confirmation(), nullptr);
    tab->confirmation()->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();

    EXPECT_EQ(readText(ledgerFile()), readText(withOne.url / "movimenti.json"));
    EXPECT_EQ(model().ledger().transactions.size(), 1u);
    // From the top: the safety backup of 10:32, the restored one of 10:31 and the daily one of
    // 10:30. Restoring removes none of them.
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(tab->listModel()->row(0).date, clock); // the safety backup
    EXPECT_FALSE(shown("backupError"));
}

} // namespace
