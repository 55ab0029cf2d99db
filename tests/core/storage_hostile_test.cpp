// Every store operation on data folders with links, pipes and devices in place of the book's files:
// each returns (a pipe is never waited on, a device never read), answers the expected error or
// succeeds, and leaves every file outside the book as it was.
#include "core/attachment_store.h"
#include "core/backup_store.h"
#include "core/ledger_store.h"
#include "core/profile_store.h"
#include "tests/core/hostile_folders.h"

#include <gtest/gtest.h>

namespace orvanta {
namespace {

using namespace testing;

// The zone is fixed so that dates in the test mean the same moment on a machine set to another
// time zone.
const Calendar utc = *Calendar::named("UTC");
// The folder name spelled out in runCase gives this same moment, 2024-03-05 09.07.03; change the
// two together.
const Instant backupDate = utc.date(2024, 3, 5, 9, 7, 3);

// The system's wording of the two refusals, in the language it speaks now.
std::string linkError()
{
    return std::generic_category().message(ELOOP);
}
std::string notAFileError()
{
    return std::generic_category().message(EINVAL);
}

// What each operation answers: empty for success, else the error's text.
struct Outcomes {
    // Also holds "linked:" and a path, which runCase turns into the message of a LedgerLinkError,
    // because the temporary folder's path is known only at run time.
    std::string load;
    std::string cleanUp;
    std::string backup;
    std::string restore;
    std::vector<std::string> skippedByRestore; // sorted
};

// Compared whole with what the store throws, so the Italian wording, the quotation marks and the
// final full stop all count.
std::string readError(const std::string& name, const std::string& reason)
{
    return "Non riesco a leggere «" + name + "»: " + reason + ".";
}
std::string copyError(const std::string& name, const std::string& reason)
{
    return "Non riesco a copiare «" + name + "»: " + reason + ".";
}

// The keys must equal the names in hostileFolders(), since runCase looks its row up with at(),
// which throws for an unknown name.
std::map<std::string, Outcomes> expectedOutcomes()
{
    return {
        {"attachments folder linked elsewhere",
            {"", "Non riesco a leggere il contenuto della cartella «Allegati»: " + linkError() + ".",
                copyError("Allegati", linkError()), "", {}}},
        {"links inside the attachments folder", {"", "", "", "", {}}},
        // A link is named as one, with where it points ("fuori/" stands for the outside folder).
        {"ledger file linked elsewhere",
            {"linked:fuori/altro.json", "", copyError("movimenti.json", linkError()), "", {}}},
        {"ledger file is a pipe",
            {readError("movimenti.json", notAFileError()), "", copyError("movimenti.json", notAFileError()), "", {}}},
        {"ledger file linked to /dev/zero",
            {"linked:/dev/zero", "", copyError("movimenti.json", linkError()), "", {}}},
        {"backup's ledger file is a pipe", {"", "", "", copyError("movimenti.json", notAFileError()), {}}},
        {"backup's ledger file linked elsewhere", {"", "", "", copyError("movimenti.json", linkError()), {}}},
        {"backup's owner record is a pipe", {"", "", "", "", {}}},
        {"links inside the backup's attachments", {"", "", "", "", {"Allegati/cartella", "Allegati/x.pdf"}}},
        {"backup's attachments folder linked elsewhere", {"", "", "", "", {"Allegati"}}},
    };
}

// An exception not derived from std::exception goes through to the test framework and fails the
// test there.
template <typename Operation> std::string outcomeOf(Operation&& operation)
{
    try {
        operation();
        return {};
    } catch (const std::exception& error) {
        return error.what();
    }
}

// A link to a folder gives an empty list, just like a missing folder, because symlink_status
// doesn't follow links. The names are sorted because directory_iterator promises no order.
std::vector<std::string> sortedNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder)))
        return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class StorageHostileFolders : public ::testing::TestWithParam<HostileFolder> { };

// The own book and a managed profile's book (its folder deeper in the data folder) alike.
void runCase(const HostileFolder& hostile, const std::optional<Uuid>& profileID)
{
    SCOPED_TRACE(std::string(hostile.name) + (profileID ? " (profile's book)" : " (own book)"));
    const Outcomes expected = expectedOutcomes().at(hostile.name);
    TemporaryFolder root;
    const ProfileStore profiles(root / "Orvanta");
    const HostilePlaces places {
        root / "fuori", profiles.folderURL(profileID), root / "Orvanta" / "Backup" / "Orvanta 2024-03-05 09.07.03"};
    // The ordinary files come first, so that each case's plant() starts from a complete book and
    // backup and changes only the places it is about.
    writeOutsideFiles(places.outside);
    writeText(places.book / "movimenti.json", emptyLedgerFile);
    writeText(places.book / "Allegati" / "tenuto.pdf", "T");
    writeText(places.backup / "movimenti.json", emptyLedgerFile);
    writeText(places.backup / "Allegati" / "r.pdf", "R");
    hostile.plant(places);
    PipeUnblocker unblocker(root.path());

    const LedgerStore ledger(profiles.ledgerFileURL(profileID));
    const AttachmentStore attachments(profiles.attachmentsFolderURL(profileID));
    const BackupStore backups(root / "Orvanta" / "Backup", utc);
    // Compares the whole outside folder after each operation rather than once at the end, so a
    // failure names the operation that did the damage.
    const auto outsideIntact
        = [&](const char* after) { EXPECT_EQ(outsideFilesNow(places.outside), outsideFiles()) << "after " << after; };

    // Listing never fails, and lists the planted backup whatever its owner record holds.
    const std::vector<BackupInfo> listed = backups.allBackups();
    // Fatal, because front() on an empty list would be undefined; it leaves only this runCase, not
    // the test that called it.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_FALSE(listed.front().profileID.has_value());

    std::string expectedLoad = expected.load;
    if (expectedLoad.starts_with("linked:")) {
        std::filesystem::path target = expectedLoad.substr(7);
        // "fuori/altro.json" becomes a path under this run's temporary folder, while "/dev/zero"
        // is absolute and stays as it is.
        if (target.is_relative())
            target = root.path() / target;
        expectedLoad = LedgerLinkError(target).what();
    }
    EXPECT_EQ(outcomeOf([&] { ledger.load(); }), expectedLoad) << "load";
    outsideIntact("load");
    EXPECT_EQ(outcomeOf([&] { attachments.removeUnreferenced({}, std::nullopt); }), expected.cleanUp) << "clean-up";
    outsideIntact("clean-up");
    // The hour added makes this backup's moment 10:07:03, apart from the one in the planted
    // folder's name, which the restore below still reads.
    EXPECT_EQ(outcomeOf([&] {
        backups.createBackup(
            ledger.fileURL(), attachments.folderURL(), backupDate + std::chrono::hours(1), std::nullopt);
    }),
        expected.backup)
        << "backup";
    outsideIntact("backup");

    // The type is checked without following links before reading, so the test itself never waits
    // on a pipe or reads a device. An empty text means there is nothing to compare after a failed
    // restore.
    const std::string ledgerBefore = std::filesystem::is_regular_file(std::filesystem::symlink_status(ledger.fileURL()))
        ? readText(ledger.fileURL())
        : std::string();
    // Declared outside the lambda so that it keeps its default value when the restore throws; the
    // rows with a restore error therefore expect no skipped entries.
    RestoreResult restored;
    EXPECT_EQ(
        outcomeOf([&] { restored = backups.restoreBackup(places.backup, ledger.fileURL(), attachments.folderURL()); }),
        expected.restore)
        << "restore";
    outsideIntact("restore");
    std::vector<std::string> skipped;
    for (const auto& entry : restored.skippedEntries)
        skipped.push_back(entry.string());
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped, expected.skippedByRestore);
    if (expected.restore.empty()) {
        // The book now holds only real files copied from the backup.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(ledger.fileURL())));
        EXPECT_EQ(readText(ledger.fileURL()), emptyLedgerFile);
        const bool backupHasRealFolder
            = std::filesystem::is_directory(std::filesystem::symlink_status(places.backup / "Allegati"));
        // The attachments are replaced, not merged: "tenuto.pdf" must be gone. When the backup's
        // "Allegati" is a link it is skipped whole and the book ends with no attachments; links
        // inside a real folder are left out and only "r.pdf" arrives.
        EXPECT_EQ(sortedNames(attachments.folderURL()),
            backupHasRealFolder ? std::vector<std::string> {"r.pdf"} : std::vector<std::string> {});
    } else if (!ledgerBefore.empty()) {
        // A refused restore must leave the book's ledger with the text it had just before the
        // call.
        EXPECT_EQ(readText(ledger.fileURL()), ledgerBefore);
    }
}

TEST_P(StorageHostileFolders, EveryOperationReturnsLeavesOutsideFilesAloneAndSaysWhatItRefused)
{
    runCase(GetParam(), std::nullopt);
    runCase(GetParam(), Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
}

// Test names take only letters, digits and underscores, so "ledger file is a pipe" becomes
// "ledger_file_is_a_pipe". Case names must still differ after this replacement, as the framework
// refuses duplicates.
INSTANTIATE_TEST_SUITE_P(Table, StorageHostileFolders, ::testing::ValuesIn(hostileFolders()),
    [](const ::testing::TestParamInfo<HostileFolder>& info) {
        std::string name;
        for (const char c : std::string_view(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Reports a case without a row by its name, where runCase would only show the exception from at().
TEST(StorageHostileFolders, EveryCaseHasItsOutcomes)
{
    for (const HostileFolder& hostile : hostileFolders())
        EXPECT_TRUE(expectedOutcomes().contains(hostile.name)) << hostile.name;
}

} // namespace
} // namespace orvanta
