#include "app/model/model_settings.h"
#include "app/model/salary_notifier.h"
#include "core/backup_store.h"
#include "tests/app/model/model_test_support.h"
#include "tests/app/support/fake_notifications.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::testing_support;
using orvanta::testing::readText;
using orvanta::testing::writeText;
namespace keys = orvanta::modelsettings;

namespace {

class ModelBackupsTest : public test::ModelTest {
public:
    test::FakeNotifications sink;
    SalaryNotifier notifier {sink, [this] { return clock; }};
    SalaryNotifier::SharedOverride sharedNotifier {notifier};

    std::filesystem::path defaultFolder() const { return root() / "Backup"; }
    BackupStore backupStore(const std::filesystem::path& folder) const { return BackupStore(folder, calendar); }

    // Runs the model's queued backup jobs and delivers their results.
    static void settle(LedgerViewModel& model)
    {
        model.disk().waitUntilIdle();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<LedgerViewModel> makeSettledModel()
    {
        auto model = makeModel();
        settle(*model);
        return model;
    }

    std::unique_ptr<LedgerViewModel> makeProfileModel(const ManagedProfile& profile)
    {
        auto model
            = LedgerViewModel::makeDefault(profile, root(), settings.store(), calendar, [this] { return clock; });
        settle(*model);
        return model;
    }

    void addMovement(LedgerViewModel& model, std::string_view amount)
    {
        model.applyChange([&](Ledger& book) { book.addTransaction(expense(amount, calendar.date(2026, 3, 10, 12))); });
    }
};

TEST_F(ModelBackupsTest, TheDailyBackupIsMadeAtStartOnlyWhenDue)
{
    writeBook(LedgerData {});
    auto first = makeSettledModel();
    ASSERT_EQ(first->backups().size(), 1U);
    EXPECT_EQ(first->backups()[0].date, clock);
    EXPECT_EQ(first->backups()[0].url.parent_path(), defaultFolder());
    EXPECT_FALSE(first->backupError());
    first.reset();

    // Within a day: nothing made, the list refreshed.
    clock += std::chrono::seconds(86'399);
    auto second = makeSettledModel();
    EXPECT_EQ(second->backups().size(), 1U);
    second.reset();

    // Exactly a day after the newest: due again.
    clock += std::chrono::seconds(1);
    auto third = makeSettledModel();
    EXPECT_EQ(third->backups().size(), 2U);
    EXPECT_EQ(third->backups()[0].date, clock);
}

TEST_F(ModelBackupsTest, EachBookListsOnlyItsOwnBackupsInTheSharedFolder)
{
    ManagedProfile anna;
    anna.id = Uuid::random();
    anna.firstName = "Anna";
    anna.lastName = "Rossi";
    writeBook(LedgerData {});
    auto own = makeSettledModel();
    // A book that never saved anything is backed up too, with an empty ledger file.
    auto profile = makeProfileModel(anna);

    ASSERT_EQ(profile->backups().size(), 1U);
    EXPECT_EQ(profile->backups()[0].profileID, anna.id);
    EXPECT_EQ(profile->backups()[0].profileName, "Anna Rossi");
    EXPECT_EQ(profile->backups()[0].url.parent_path(), defaultFolder());
    own->refreshBackups();
    ASSERT_EQ(own->backups().size(), 1U);
    EXPECT_FALSE(own->backups()[0].profileID);
}

TEST_F(ModelBackupsTest, NothingIsMadeInDemoModeOrWithSavingOffAndNoErrorIsShown)
{
    writeText(ledgerFile(), R"({"version": 8})");
    auto model = makeSettledModel();
    ASSERT_FALSE(model->canSave());
    EXPECT_TRUE(model->backups().empty());
    model->backUp(false);
    settle(*model);
    EXPECT_TRUE(model->backups().empty());
    EXPECT_FALSE(model->backupError());
    EXPECT_FALSE(std::filesystem::exists(defaultFolder()));
}

TEST_F(ModelBackupsTest, AChosenFolderIsCheckedStoredAndUsedAtOnce)
{
    auto model = makeSettledModel();
    const std::filesystem::path chosen = root() / "Chiavetta";

    // A folder that does not exist cannot be chosen; nothing changes.
    model->setBackupFolder(chosen);
    ASSERT_TRUE(model->backupError());
    EXPECT_TRUE(model->backupError()->startsWith(QStringLiteral("Non riesco a usare questa cartella per i backup: ")));
    EXPECT_FALSE(model->customBackupFolder());
    EXPECT_FALSE(settings.store().contains(keys::backupFolderKey));
    // A relative path neither.
    model->setBackupFolder("Chiavetta");
    EXPECT_FALSE(model->customBackupFolder());

    std::filesystem::create_directories(chosen);
    model->setBackupFolder(chosen / "");
    settle(*model);
    EXPECT_EQ(model->customBackupFolder(), chosen);
    EXPECT_EQ(keys::backupFolder(settings.store()), QString::fromStdString(chosen.string()));
    ASSERT_EQ(model->backups().size(), 1U);
    EXPECT_EQ(model->backups()[0].url.parent_path(), chosen);
    EXPECT_FALSE(model->backupError());

    // The next start uses it; when it is gone, the default folder serves for that run and the key stays.
    auto again = makeSettledModel();
    EXPECT_EQ(again->customBackupFolder(), chosen);
    again.reset();
    std::filesystem::rename(chosen, root() / "Altrove");
    auto without = makeSettledModel();
    EXPECT_FALSE(without->customBackupFolder());
    EXPECT_EQ(without->effectiveBackupFolder(), defaultFolder());
    EXPECT_TRUE(settings.store().contains(keys::backupFolderKey));

    without->useDefaultBackupFolder();
    EXPECT_FALSE(settings.store().contains(keys::backupFolderKey));
}

TEST_F(ModelBackupsTest, AFailedBackupIsReportedUntilOneSucceeds)
{
    const std::filesystem::path chosen = root() / "Chiavetta";
    std::filesystem::create_directories(chosen);
    auto model = makeSettledModel();
    model->setBackupFolder(chosen);
    settle(*model);
    ASSERT_FALSE(model->backupError());

    // The disk is unplugged: the folder is not made again under its old place.
    const std::filesystem::path unplugged = root() / "Staccata";
    std::filesystem::rename(chosen, unplugged);
    model->backUp(false);
    settle(*model);
    ASSERT_TRUE(model->backupError());
    EXPECT_TRUE(model->backupError()->startsWith(QStringLiteral("Backup non riuscito: ")));
    EXPECT_FALSE(std::filesystem::exists(chosen));

    // Plugged in again: a daily backup that is not due leaves the text.
    std::filesystem::rename(unplugged, chosen);
    model->backUp(true);
    settle(*model);
    EXPECT_TRUE(model->backupError());

    model->backUp(false);
    settle(*model);
    EXPECT_FALSE(model->backupError());
    EXPECT_EQ(model->backups().size(), 2U);
}

TEST_F(ModelBackupsTest, RestoringMakesASafetyBackupThenShowsTheRestoredBook)
{
    auto model = makeSettledModel();
    addMovement(*model, "1.00");
    clock += std::chrono::hours(1);
    model->backUp(false);
    settle(*model);
    ASSERT_EQ(model->backups().size(), 2U);
    const BackupInfo withOne = model->backups()[0];

    addMovement(*model, "2.00");
    clock += std::chrono::hours(1);
    model->restoreBackup(withOne);
    ASSERT_EQ(model->backups().size(), 3U);
    EXPECT_EQ(model->backups()[0].date, clock);
    EXPECT_FALSE(model->backupError());
    EXPECT_EQ(model->ledger().transactions.size(), 1U);
    EXPECT_EQ(bookOnDisk().transactions.size(), 1U);
    // The safety backup holds the book as it was before.
    EXPECT_EQ(Ledger(LedgerStore(model->backups()[0].url / "movimenti.json").load()).transactions.size(), 2U);
}

TEST_F(ModelBackupsTest, TheSafetyBackupNeverRotatesAwayTheBackupBeingRestored)
{
    auto model = makeSettledModel();
    addMovement(*model, "1.00");
    for (int i = 0; i < BackupStore::keepCount; ++i) {
        clock += std::chrono::hours(1);
        model->backUp(false);
        settle(*model);
        addMovement(*model, "1.00");
    }
    ASSERT_EQ(model->backups().size(), static_cast<std::size_t>(BackupStore::keepCount));
    const BackupInfo oldest = model->backups().back();
    const std::size_t oldestMovements = Ledger(LedgerStore(oldest.url / "movimenti.json").load()).transactions.size();

    clock += std::chrono::hours(1);
    model->restoreBackup(oldest);
    EXPECT_FALSE(model->backupError());
    EXPECT_TRUE(std::filesystem::exists(oldest.url));
    EXPECT_EQ(model->ledger().transactions.size(), oldestMovements);
    EXPECT_EQ(model->backups().front().date, clock);
}

TEST_F(ModelBackupsTest, AFailedSafetyBackupRestoresNothingAndKeepsTheBook)
{
    const std::filesystem::path chosen = root() / "Chiavetta";
    std::filesystem::create_directories(chosen);
    auto model = makeSettledModel();
    model->setBackupFolder(chosen);
    settle(*model);
    addMovement(*model, "1.00");
    model->backUp(false);
    settle(*model);
    const BackupInfo backup = model->backups()[0];
    addMovement(*model, "2.00");
    model->disk().waitUntilIdle();
    const std::string before = readText(ledgerFile());

    // The chosen folder is unplugged between listing and restoring.
    std::filesystem::rename(chosen, root() / "Altrove");
    model->restoreBackup(backup);
    ASSERT_TRUE(model->backupError());
    EXPECT_TRUE(model->backupError()->startsWith(QStringLiteral("Ripristino non riuscito: ")));
    EXPECT_EQ(readText(ledgerFile()), before);
    EXPECT_EQ(model->ledger().transactions.size(), 2U);
    EXPECT_FALSE(model->errorMessage());
}

// A backup whose ledger file was cut short (as an interrupted backup of an older version left them)
// is refused with a clear message before the safety backup, whose rotation could take a good backup
// away; the book stays as it was.
TEST_F(ModelBackupsTest, ABackupThatDoesNotLoadIsRefusedBeforeAnythingIsTouched)
{
    auto model = makeSettledModel();
    addMovement(*model, "1.00");
    clock += std::chrono::hours(1);
    model->backUp(false);
    settle(*model);
    const BackupInfo cut = model->backups()[0];
    writeText(cut.url / "movimenti.json", readText(cut.url / "movimenti.json").substr(0, 40));
    addMovement(*model, "2.00");
    model->disk().waitUntilIdle();
    const std::string before = readText(ledgerFile());
    const std::size_t listed = model->backups().size();

    clock += std::chrono::hours(1);
    model->restoreBackup(cut);
    ASSERT_TRUE(model->backupError());
    EXPECT_TRUE(model->backupError()->startsWith(
        QStringLiteral("Ripristino non riuscito: Il file dei movimenti di questo backup è incompleto o danneggiato (")))
        << model->backupError()->toStdString();
    EXPECT_EQ(model->backups().size(), listed);
    EXPECT_EQ(readText(ledgerFile()), before);
    EXPECT_EQ(model->ledger().transactions.size(), 2U);
}

// A restore that fails at any step leaves the book shown, and the save it still owes its file, as they
// were: a movement whose save failed (a full disk) is still there and still unsaved, so leaving the book
// still tries it and asks, and once there is room it reaches the file. The book's files are untouched.
TEST_F(ModelBackupsTest, ARestoreThatFailsLeavesTheBookAndItsUnsavedChangesAsTheyWere)
{
    const std::filesystem::path chosen = root() / "Chiavetta";
    const struct {
        const char* name;
        // A movement whose save failed is in the book; else the book is all on disk.
        bool unsavedChange;
        // The disk has room for the book's file (so a safety backup can be made), not for more.
        bool roomForTheBook;
        std::function<void(const BackupInfo&)> spoil;
        const char* message;
    } cases[] = {
        {"the backup does not load", true, false,
            [](const BackupInfo& backup) {
                writeText(backup.url / "movimenti.json", readText(backup.url / "movimenti.json").substr(0, 40));
            },
            "Ripristino non riuscito: Il file dei movimenti di questo backup è incompleto o danneggiato ("},
        {"the chosen folder is unplugged", true, false,
            [&](const BackupInfo&) { std::filesystem::rename(chosen, root() / "Altrove"); },
            "Ripristino non riuscito: "},
        {"the changes still cannot be saved, so no safety backup would hold them", true, false,
            [](const BackupInfo&) {}, "Ripristino non riuscito: Non riesco a salvare i movimenti: "},
        {"the safety backup cannot be made", false, false, [](const BackupInfo&) {}, "Ripristino non riuscito: "},
        {"the backup's attachments cannot be copied", false, true,
            [](const BackupInfo& backup) {
                writeText(backup.url / "Allegati" / "scontrino.pdf", std::string(4096, 'x'));
            },
            "Ripristino non riuscito: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(root());
        std::filesystem::create_directories(chosen);
        keys::removeBackupFolder(settings.store());
        auto model = makeSettledModel();
        addMovement(*model, "1.00");
        model->setBackupFolder(chosen);
        settle(*model);
        const BackupInfo backup = model->backups().at(0);
        addMovement(*model, "2.00");
        settle(*model);
        c.spoil(backup);
        const std::string onDisk = readText(ledgerFile());
        {
            const test::FullDisk full(c.roomForTheBook ? std::filesystem::file_size(ledgerFile()) + 1 : 64);
            if (c.unsavedChange) {
                addMovement(*model, "3.00");
                settle(*model);
                ASSERT_TRUE(model->errorMessage());
            }
            const Ledger before = model->ledger();
            clock += std::chrono::hours(1);
            model->restoreBackup(backup);
            ASSERT_TRUE(model->backupError());
            EXPECT_TRUE(model->backupError()->startsWith(QString::fromUtf8(c.message)))
                << model->backupError()->toStdString();
            EXPECT_EQ(model->ledger(), before);
            EXPECT_EQ(readText(ledgerFile()), onDisk);
            EXPECT_FALSE(std::filesystem::exists(attachmentsFolder()));
            for (const auto& entry : std::filesystem::directory_iterator(root()))
                EXPECT_FALSE(entry.path().filename().string().starts_with(".ripristino-")) << entry.path();
            // Leaving the book still tries the save it owes, and says it failed.
            const std::optional<QString> unsaved = model->saveBeforeLeaving();
            EXPECT_EQ(unsaved.has_value(), c.unsavedChange);
            if (unsaved) {
                EXPECT_TRUE(unsaved->startsWith(QStringLiteral("Non riesco a salvare i movimenti: ")));
            }
        }
        EXPECT_FALSE(model->saveBeforeLeaving());
        EXPECT_EQ(model->ledger().transactions.size(), c.unsavedChange ? 3U : 2U);
        EXPECT_EQ(bookOnDisk().transactions.size(), model->ledger().transactions.size());
        model.reset();
    }
}

TEST_F(ModelBackupsTest, ABackupOfAModelThatIsGoneIsStillMade)
{
    auto model = makeSettledModel();
    addMovement(*model, "1.00");
    clock += std::chrono::hours(1);
    model->backUp(false);
    model.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(backupStore(defaultFolder()).backups(std::nullopt).size(), 2U);
}

} // namespace
