#include "core/backup_store.h"
#include "core/file_io.h"
#include "core/ledger_file.h"
#include "core/stored_json.h"
#include "tests/core/storage_support.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvanta {
namespace {

using testing::readText;
using testing::TemporaryFolder;
using testing::writeText;

Calendar rome()
{
    return *Calendar::named("Europe/Rome");
}

std::vector<std::string> names(const std::vector<BackupInfo>& list)
{
    std::vector<std::string> result;
    for (const BackupInfo& info : list)
        result.push_back(info.url.filename().string());
    return result;
}

// Every entry of a folder, hidden ones too.
std::vector<std::string> entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names = fileio::listFolder(folder);
    std::sort(names.begin(), names.end());
    return names;
}

BackupOwner owner(std::string name, Uuid id = Uuid::random())
{
    return BackupOwner(id, std::move(name), ManagedProfile::Kind::person);
}

// A ledger file that loads: a book with no movement.
constexpr std::string_view book = R"({"version": 7, "transactions": []})";

// A book folder with a ledger file and an attachments folder, and a backup folder beside it.
struct Fixture {
    TemporaryFolder folder;
    std::filesystem::path ledger = folder / "libro" / "movimenti.json";
    std::filesystem::path attachments = folder / "libro" / "Allegati";
    BackupStore store {folder / "Backup", rome()};
    Instant when = rome().date(2024, 3, 5, 9, 7, 3);

    Fixture()
    {
        writeText(ledger, book);
        writeText(attachments / "A.pdf", "pdf");
    }
    BackupInfo backup(std::optional<BackupOwner> who = std::nullopt, long long secondsLater = 0) const
    {
        return store.createBackup(ledger, attachments, when + std::chrono::seconds(secondsLater), who);
    }
};

TEST(StorageBackups, FirstBackupOfTheOwnBook)
{
    Fixture f;
    const BackupInfo info = f.backup();
    EXPECT_EQ(info.url, f.folder / "Backup" / "Orvanta 2024-03-05 09.07.03");
    EXPECT_EQ(info.date, f.when);
    EXPECT_FALSE(info.profileID);
    EXPECT_FALSE(info.profileName);
    EXPECT_EQ(readText(info.url / "movimenti.json"), book);
    EXPECT_EQ(readText(info.url / "Allegati" / "A.pdf"), "pdf");
    EXPECT_FALSE(std::filesystem::exists(info.url / "profilo.json"));
    EXPECT_EQ(f.store.allBackups(), std::vector<BackupInfo> {info});
}

TEST(StorageBackups, SameSecondBackupsAreNumberedAndListedInOrder)
{
    Fixture f;
    f.backup();
    f.backup();
    f.backup();
    EXPECT_EQ(names(f.store.allBackups()),
        (std::vector<std::string> {
            "Orvanta 2024-03-05 09.07.03 3", "Orvanta 2024-03-05 09.07.03 2", "Orvanta 2024-03-05 09.07.03"}));
    for (const BackupInfo& info : f.store.allBackups())
        EXPECT_EQ(info.date, f.when);
}

TEST(StorageBackups, ProfileBackupsCarryTheOwnerSuffixAndRecord)
{
    Fixture f;
    const BackupOwner who = owner("A/B: C");
    const BackupInfo first = f.backup(who);
    const BackupInfo second = f.backup(who);
    EXPECT_EQ(first.url.filename(), "Orvanta 2024-03-05 09.07.03 \u2013 A-B- C");
    EXPECT_EQ(second.url.filename(), "Orvanta 2024-03-05 09.07.03 2 \u2013 A-B- C");
    EXPECT_EQ(first.profileID, who.profileID);
    EXPECT_EQ(first.profileName, "A/B: C");
    EXPECT_EQ(BackupOwner::decode(storedjson::parse(readText(first.url / "profilo.json"))), who);
    // Without a number first: the en dash sorts after every digit.
    EXPECT_EQ(f.store.backups(who.profileID), (std::vector<BackupInfo> {first, second}));
    EXPECT_TRUE(f.store.backups(std::nullopt).empty());
}

TEST(StorageBackups, SafeFolderNames)
{
    EXPECT_EQ(safeFolderName("A/B: C"), "A-B- C");
    EXPECT_EQ(safeFolderName("  x\\y \n"), "x-y");
    EXPECT_EQ(safeFolderName(std::string(100, 'n')), std::string(80, 'n'));
    // The cut comes after the trimming, so a cut name can end in a space.
    EXPECT_EQ(safeFolderName(" " + std::string(79, 'n') + " z"), std::string(79, 'n') + " ");
}

TEST(StorageBackups, LongOwnerNameIsCutInTheFolderNameOnly)
{
    Fixture f;
    const BackupOwner who = owner(std::string(100, 'n'));
    const BackupInfo info = f.backup(who);
    EXPECT_EQ(info.url.filename(), "Orvanta 2024-03-05 09.07.03 \u2013 " + std::string(80, 'n'));
    EXPECT_EQ(f.store.allBackups().at(0).profileName, std::string(100, 'n'));
}

// Eighty characters of up to four bytes each would pass Linux's 255-byte limit: the name is cut
// further at a character boundary.
TEST(StorageBackups, FolderNameFitsTheFileNameLimit)
{
    Fixture f;
    std::string wide;
    for (int i = 0; i < 80; ++i)
        wide += "👨‍👩‍👧"; // one character, eighteen bytes
    const BackupOwner who = owner(wide);
    const BackupInfo first = f.backup(who);
    const BackupInfo second = f.backup(who);
    for (const BackupInfo& info : {first, second}) {
        const std::string name = info.url.filename().string();
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ((name.size() - std::string("Orvanta 2024-03-05 09.07.03 \u2013 ").size()) % 18,
            info == second ? 2u : 0u); // " 2" then whole characters
        EXPECT_TRUE(std::filesystem::exists(info.url / "movimenti.json"));
    }
    EXPECT_EQ(f.store.backups(who.profileID).size(), 2u);
}

// One character can hold more bytes than a file name: a letter under three hundred combining marks
// passes the profile's length check. The folder name keeps as much of it as fits, cut between code
// points, and never ends with the bare separator.
TEST(StorageBackups, ACharacterLongerThanTheLimitIsCutBetweenItsCodePoints)
{
    Fixture f;
    std::string heavy = "a";
    for (int i = 0; i < 300; ++i)
        heavy += "\u0301"; // combining acute accent, two bytes
    const BackupOwner who = owner(heavy);
    const std::string prefix = "Orvanta 2024-03-05 09.07.03 \u2013 ";
    const BackupInfo info = f.backup(who);
    const std::string name = info.url.filename().string();
    EXPECT_EQ(name.size(), 255u); // 32 bytes before the name, then the letter and 111 whole marks
    ASSERT_GT(name.size(), prefix.size());
    EXPECT_EQ(name.substr(prefix.size()), heavy.substr(0, name.size() - prefix.size()));
    EXPECT_EQ(f.store.backups(who.profileID).size(), 1u);
}

TEST(StorageBackups, ABookNeverSavedGetsAnEmptyLedgerFileAndRestoresToIt)
{
    Fixture f;
    std::filesystem::remove(f.ledger);
    std::filesystem::remove_all(f.attachments);
    const BackupInfo info = f.backup();
    EXPECT_EQ(readText(info.url / "movimenti.json"), "");
    EXPECT_FALSE(std::filesystem::exists(info.url / "Allegati"));

    writeText(f.ledger, "nuovo");
    f.store.restoreBackup(info.url, f.ledger, f.attachments);
    EXPECT_TRUE(std::filesystem::exists(f.ledger));
    EXPECT_EQ(readText(f.ledger), "");
}

TEST(StorageBackups, RotationKeepsTenOfTheOwnerAndLeavesOthers)
{
    Fixture f;
    const BackupOwner p = owner("P");
    for (int i = 0; i < 3; ++i)
        f.backup(std::nullopt, i);
    // Eleven of P listed (made by hand, as an older version might have left them).
    for (int i = 0; i < 11; ++i) {
        const auto folder = f.store.folderURL()
            / ("Orvanta 2024-03-04 10.00." + std::string(i < 10 ? "0" : "") + std::to_string(i) + " \u2013 P");
        writeText(folder / "movimenti.json", "");
        writeText(folder / "profilo.json", storedjson::dump(p.encode()));
    }
    ASSERT_EQ(f.store.backups(p.profileID).size(), 11u);
    const BackupInfo made = f.backup(p, 100);
    const auto kept = f.store.backups(p.profileID);
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front(), made);
    EXPECT_EQ(kept.back().url.filename(), "Orvanta 2024-03-04 10.00.02 \u2013 P");
    EXPECT_EQ(f.store.backups(std::nullopt).size(), 3u);

    f.backup(p, 101);
    EXPECT_EQ(f.store.backups(p.profileID).back().url.filename(), "Orvanta 2024-03-04 10.00.03 \u2013 P");
}

TEST(StorageBackups, EntriesThatAreNotBackupsAreNeitherListedNorRemoved)
{
    Fixture f;
    const auto backupFolder = f.store.folderURL();
    const std::vector<std::filesystem::path> strangers = {
        backupFolder / "Orvanta 2024-03-05" / "movimenti.json",
        backupFolder / "Orvanta 2024-02-30 10.00.00" / "movimenti.json",
        backupFolder / "Orvanta 2024-03-05 10.00.00 senza file" / "altro.json",
        backupFolder / ".Orvanta 2024-03-05 10.00.00" / "movimenti.json",
        backupFolder / "Copia 2024-03-05 10.00.00" / "movimenti.json",
        backupFolder / "Orvanta 2024-03-05 10.00.00.json",
    };
    for (const auto& path : strangers)
        writeText(path, "");
    for (int i = 0; i < 12; ++i)
        f.backup(std::nullopt, i);
    EXPECT_EQ(f.store.allBackups().size(), 10u);
    for (const auto& path : strangers)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST(StorageBackups, DamagedOwnerRecordMakesTheBackupTheOwnBooks)
{
    Fixture f;
    const BackupInfo info = f.backup(owner("P"));
    writeText(info.url / "profilo.json", "{\"id\": 3}");
    const auto own = f.store.backups(std::nullopt);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_FALSE(own[0].profileID);
    EXPECT_FALSE(own[0].profileName);
}

TEST(StorageBackups, DueCheck)
{
    Fixture f;
    const BackupOwner p = owner("P");
    EXPECT_TRUE(f.store.needsBackup(std::nullopt, 86'400, f.when));
    f.backup();
    EXPECT_TRUE(f.store.needsBackup(std::nullopt, 86'400, f.when + std::chrono::seconds(86'400)));
    EXPECT_FALSE(f.store.needsBackup(std::nullopt, 86'400, f.when + std::chrono::seconds(86'399)));
    EXPECT_TRUE(f.store.needsBackup(p.profileID, 86'400, f.when));
}

TEST(StorageBackups, FolderDatesFollowTheZone)
{
    Fixture f;
    const BackupInfo info = f.backup();
    const BackupStore utc(f.store.folderURL(), Calendar::utc());
    EXPECT_EQ(utc.allBackups().at(0).date, info.date + std::chrono::hours(1));
}

// A process killed while it copies the ledger file (here by the file-size limit, whose signal ends it
// as a kill would, with no chance to tidy up) leaves nothing that lists, or counts as the day's
// backup; the next backup clears what it left.
TEST(StorageBackups, ABackupKilledMidCopyIsNeitherListedNorCountedAndTheNextClearsIt)
{
    Fixture f;
    writeText(f.ledger, std::string(256 * 1024, ' ') + std::string(book));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit noCore {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &small);
        ::signal(SIGXFSZ, SIG_DFL);
        f.backup();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the copy was not cut short: " << status;

    EXPECT_TRUE(f.store.allBackups().empty());
    EXPECT_TRUE(f.store.needsBackup(std::nullopt, 86'400, f.when + std::chrono::hours(1)));

    const BackupInfo made = f.backup(std::nullopt, 3600);
    EXPECT_EQ(entries(f.store.folderURL()), std::vector<std::string> {made.url.filename().string()});
    EXPECT_EQ(readText(made.url / "movimenti.json"), readText(f.ledger));
    EXPECT_EQ(f.store.allBackups(), std::vector<BackupInfo> {made});
}

// A backup refused after the ledger file was copied (the attachments folder is a link) leaves no half
// backup behind.
TEST(StorageBackups, ABackupThatFailsPartWayLeavesNothingBehind)
{
    Fixture f;
    std::filesystem::remove_all(f.attachments);
    std::filesystem::create_directories(f.folder / "altrove");
    std::filesystem::create_directory_symlink(f.folder / "altrove", f.attachments);
    EXPECT_THROW(f.backup(), FileError);
    EXPECT_TRUE(f.store.allBackups().empty());
    EXPECT_TRUE(f.store.needsBackup(std::nullopt, 86'400, f.when));
    EXPECT_TRUE(entries(f.store.folderURL()).empty());
}

// A backup whose ledger file would not load (cut short by an older version, or spoilt since) is
// refused before the book is touched; the backup of a book never saved (zero bytes) is not.
TEST(StorageBackups, ARestoreRefusesABackupWhoseLedgerFileDoesNotLoad)
{
    const struct {
        const char* name;
        std::string content;
        bool newer;
    } cases[] = {
        {"cut short", std::string(book.substr(0, 20)), false},
        {"not JSON", "garbage", false},
        {"no movements key", R"({"version": 7})", false},
        {"newer format", R"({"version": 8, "transactions": []})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const BackupInfo info = f.backup();
        writeText(info.url / "movimenti.json", c.content);
        writeText(f.ledger, R"({"version": 7, "transactions": [], "dismissedAlerts": ["attuale"]})");
        const std::string before = readText(f.ledger);
        try {
            f.store.restoreBackup(info.url, f.ledger, f.attachments);
            ADD_FAILURE() << "restored";
        } catch (const DamagedBackupError& error) {
            EXPECT_FALSE(c.newer);
            EXPECT_TRUE(std::string(error.what())
                            .starts_with("Il file dei movimenti di questo backup è incompleto "
                                         "o danneggiato ("))
                << error.what();
        } catch (const LedgerFormatError& error) {
            EXPECT_TRUE(c.newer);
            EXPECT_EQ(error.version(), 8);
        }
        EXPECT_ANY_THROW(BackupStore::checkLedgerFile(info.url));
        EXPECT_EQ(readText(f.ledger), before);
        EXPECT_EQ(readText(f.attachments / "A.pdf"), "pdf");
        EXPECT_EQ(entries(f.ledger.parent_path()), (std::vector<std::string> {"Allegati", "movimenti.json"}));
    }
    Fixture f;
    std::filesystem::remove(f.ledger);
    EXPECT_NO_THROW(BackupStore::checkLedgerFile(f.backup().url));
}

TEST(StorageBackups, RestorePutsTheBackupInPlace)
{
    Fixture f;
    const BackupInfo info = f.backup();
    writeText(f.ledger, "cambiato");
    writeText(f.attachments / "B.png", "png");
    f.store.restoreBackup(info.url, f.ledger, f.attachments);
    EXPECT_EQ(readText(f.ledger), book);
    EXPECT_EQ(readText(f.attachments / "A.pdf"), "pdf");
    EXPECT_FALSE(std::filesystem::exists(f.attachments / "B.png"));
    // No temporary copies stay behind.
    EXPECT_EQ(fileio::listFolder(f.ledger.parent_path()).size(), 2u);
}

TEST(StorageBackups, RestoreIntoABookWithoutFilesAndFromABackupWithoutAttachments)
{
    Fixture f;
    std::filesystem::remove_all(f.attachments);
    const BackupInfo info = f.backup();
    writeText(f.attachments / "B.png", "png");
    const auto otherLedger = f.folder / "altro" / "movimenti.json";
    f.store.restoreBackup(info.url, otherLedger, f.attachments);
    EXPECT_EQ(readText(otherLedger), book);
    EXPECT_FALSE(std::filesystem::exists(f.attachments));
}

// A backup folder can come from anywhere: a link in place of its "Allegati" is not followed,
// so the restore neither copies what it points to nor writes outside the book.
TEST(StorageBackups, RestoreDoesNotFollowALinkedAttachmentsFolder)
{
    Fixture f;
    const BackupInfo info = f.backup();
    writeText(f.folder / "altrove" / "segreto.txt", "s");
    std::filesystem::remove_all(info.url / "Allegati");
    std::filesystem::create_directory_symlink(f.folder / "altrove", info.url / "Allegati");
    EXPECT_EQ(f.store.restoreBackup(info.url, f.ledger, f.attachments).skippedEntries,
        std::vector<std::filesystem::path> {"Allegati"});
    EXPECT_FALSE(std::filesystem::exists(f.attachments));
    EXPECT_EQ(readText(f.folder / "altrove" / "segreto.txt"), "s");
}

TEST(StorageBackups, FailedRestoreOfTheLedgerLeavesTheBookUntouched)
{
    Fixture f;
    const BackupInfo info = f.backup();
    std::filesystem::remove(info.url / "movimenti.json");
    writeText(f.ledger, "attuale");
    EXPECT_THROW(f.store.restoreBackup(info.url, f.ledger, f.attachments), FileError);
    EXPECT_EQ(readText(f.ledger), "attuale");
    EXPECT_EQ(readText(f.attachments / "A.pdf"), "pdf");
    EXPECT_EQ(fileio::listFolder(f.ledger.parent_path()).size(), 2u);
}

// A restore that fails part way (the disk fills up while the attachments are copied, or the ledger file
// cannot be replaced) leaves the book's ledger file and attachments as they were, and no copy behind.
TEST(StorageBackups, ARestoreThatFailsPartWayLeavesTheBookAsItWas)
{
    const struct {
        const char* name;
        // Bytes a file may take while restoring; none: no limit.
        std::optional<rlim_t> room;
        std::function<void(const Fixture&, const BackupInfo&)> spoil;
    } cases[] = {
        {"the attachments cannot be copied", 1024,
            [](const Fixture&, const BackupInfo& info) {
                writeText(info.url / "Allegati" / "grande.pdf", std::string(4096, 'x'));
            }},
        {"the ledger file cannot be replaced", std::nullopt,
            [](const Fixture& f, const BackupInfo&) {
                std::filesystem::remove(f.ledger);
                writeText(f.ledger / "dentro.txt", "una cartella");
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const BackupInfo info = f.backup();
        writeText(f.ledger, R"({"version": 7, "transactions": [], "dismissedAlerts": ["attuale"]})");
        writeText(f.attachments / "B.png", "png");
        c.spoil(f, info);
        const bool ledgerIsAFile = std::filesystem::is_regular_file(f.ledger);
        const std::string before = ledgerIsAFile ? readText(f.ledger) : readText(f.ledger / "dentro.txt");
        {
            rlimit saved {};
            ::getrlimit(RLIMIT_FSIZE, &saved);
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            if (c.room) {
                const rlimit full {*c.room, saved.rlim_max};
                ::setrlimit(RLIMIT_FSIZE, &full);
            }
            EXPECT_THROW(f.store.restoreBackup(info.url, f.ledger, f.attachments), FileError);
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
        }
        EXPECT_EQ(ledgerIsAFile ? readText(f.ledger) : readText(f.ledger / "dentro.txt"), before);
        EXPECT_EQ(readText(f.attachments / "A.pdf"), "pdf");
        EXPECT_EQ(readText(f.attachments / "B.png"), "png");
        EXPECT_EQ(entries(f.attachments), (std::vector<std::string> {"A.pdf", "B.png"}));
        EXPECT_EQ(entries(f.ledger.parent_path()), (std::vector<std::string> {"Allegati", "movimenti.json"}));
    }
}

// The safety backup made before a restore rotates the owner's backups; the one being restored
// (the oldest of ten) must survive that rotation.
TEST(StorageBackups, SafetyBackupNeverPrunesTheBackupBeingRestored)
{
    Fixture f;
    for (int i = 0; i < 10; ++i)
        f.backup(std::nullopt, i);
    const BackupInfo oldest = f.store.backups(std::nullopt).back();
    EXPECT_EQ(oldest.date, f.when);

    writeText(f.ledger, "attuale");
    f.store.createBackup(f.ledger, f.attachments, f.when + std::chrono::seconds(60), std::nullopt, oldest.url);
    EXPECT_TRUE(std::filesystem::exists(oldest.url / "movimenti.json"));
    f.store.restoreBackup(oldest.url, f.ledger, f.attachments);
    EXPECT_EQ(readText(f.ledger), book);
    // The next ordinary backup rotates back to ten.
    f.backup(std::nullopt, 120);
    EXPECT_EQ(f.store.backups(std::nullopt).size(), 10u);
}

TEST(StorageBackups, ListingAMissingFolderIsEmpty)
{
    TemporaryFolder folder;
    EXPECT_TRUE(BackupStore(folder / "manca", rome()).allBackups().empty());
}

} // namespace
} // namespace orvanta
