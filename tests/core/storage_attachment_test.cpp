/*
 * Runs an attachment store against a real temporary folder and checks what ends up on disk: how
 * files are copied in and named, which ones are refused, how a stored name turns back into a path,
 * and which copies a clean-up removes. Each test builds its own fixture, so no files are shared
 * between tests. The store's folder does not exist at the start; a first successful import creates
 * it, and several tests rely on its absence. Clean-up tests import first, then pass the
 * attachments to keep and an optional cutoff, and compare the returned count with what is left.
 */
#include "core/attachment_store.h"
#include "core/file_io.h"
#include "tests/core/storage_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace orvanta {
namespace {

using testing::readText;
using testing::TemporaryFolder;
using testing::writeText;
using Clock = std::chrono::system_clock;

Instant at(long long seconds)
{
    return Instant(std::chrono::seconds(seconds));
}

void makeFileOfSize(const std::filesystem::path& file, std::uintmax_t size)
{
    writeText(file, "");
    // Growing the file by resizing sets its length without writing the bytes from here; the file
    // must already exist, hence the empty write first.
    std::filesystem::resize_file(file, size);
}

struct Fixture {
    TemporaryFolder folder;
    // Members are initialised in declaration order, so the folder must stay declared above the
    // store that takes its path.
    AttachmentStore store {folder / "libro" / "Allegati"};
};

TEST(StorageAttachments, ImportCopiesUnderANewNameWithTheLowerCasedExtension)
{
    Fixture f;
    writeText(f.folder / "Scontrino.PDF", "pdf");
    const Attachment a = f.store.importFile(f.folder / "Scontrino.PDF", at(1'709'625'623));
    EXPECT_EQ(a.originalName, "Scontrino.PDF");
    EXPECT_EQ(a.storedName, a.id.toString() + ".pdf");
    EXPECT_EQ(a.byteCount, 3);
    EXPECT_EQ(a.addedAt, at(1'709'625'623));
    EXPECT_EQ(readText(f.store.folderURL() / a.storedName), "pdf");
    EXPECT_EQ(f.store.url(a), f.store.folderURL() / a.storedName);

    // The same file twice: two records, two copies.
    const Attachment b = f.store.importFile(f.folder / "Scontrino.PDF", at(0));
    EXPECT_NE(a.storedName, b.storedName);
    // The source lies outside the store's folder, so only the two copies count.
    EXPECT_EQ(fileio::listFolder(f.store.folderURL()).size(), 2u);
}

TEST(StorageAttachments, StoredNameExtensions)
{
    Fixture f;
    struct Case {
        std::string file;
        std::string extension; // after the UUID; empty for none
    };
    // Only the part after the last dot counts, and a leading dot alone starts no extension.
    // Characters that are not letters or digits are dropped one by one: "t x-t" becomes "txt",
    // while two backslashes leave nothing, so the dot goes too.
    const Case cases[] = {
        {"archivio.tar.GZ", ".gz"},
        {"LEGGIMI", ""},
        {".nascosto", ""},
        {"FOTO.ÉTÉ", ".été"},
        // Only letters and digits: anything else would give a name that can never be opened.
        {"scansione.\\c", ".c"},
        {"strano.\\\\", ""},
        {"nota.t x-t", ".txt"},
        {"foto.JPG\u0301", ".jpg"},
    };
    for (const Case& c : cases) {
        writeText(f.folder / c.file, "x");
        const Attachment a = f.store.importFile(f.folder / c.file, at(0));
        EXPECT_EQ(a.storedName, a.id.toString() + c.extension) << c.file;
        const auto url = f.store.url(a);
        // Must be an ASSERT: the next line dereferences the optional.
        ASSERT_TRUE(url.has_value()) << c.file;
        EXPECT_EQ(readText(*url), "x") << c.file;
    }
}

TEST(StorageAttachments, SizeLimit)
{
    Fixture f;
    // The limit is inclusive: 25 × 1024 × 1024 = 26,214,400 bytes is accepted, one byte more is
    // refused.
    makeFileOfSize(f.folder / "giusto.bin", 26'214'400);
    makeFileOfSize(f.folder / "troppo.bin", 26'214'401);
    EXPECT_EQ(f.store.importFile(f.folder / "giusto.bin", at(0)).byteCount, 26'214'400);
    try {
        f.store.importFile(f.folder / "troppo.bin", at(0));
        FAIL();
    } catch (const AttachmentError& error) {
        EXPECT_EQ(error.code(), AttachmentErrorCode::tooLarge);
        EXPECT_STREQ(error.what(), "«troppo.bin» supera i 25 MB.");
    }
    // Only the accepted file is there: the refused import leaves no partial copy.
    EXPECT_EQ(fileio::listFolder(f.store.folderURL()).size(), 1u);
}

TEST(StorageAttachments, FoldersAreRefused)
{
    Fixture f;
    std::filesystem::create_directories(f.folder / "Documenti.app");
    try {
        f.store.importFile(f.folder / "Documenti.app", at(0));
        FAIL();
    } catch (const AttachmentError& error) {
        EXPECT_EQ(error.code(), AttachmentErrorCode::notAFile);
        EXPECT_EQ(error.detail(), "Documenti.app");
        EXPECT_STREQ(error.what(), "«Documenti.app» non è un file: le cartelle e i pacchetti non si possono allegare.");
    }
    // The refusal comes before the store's folder is created.
    EXPECT_FALSE(std::filesystem::exists(f.store.folderURL()));
    EXPECT_THROW(f.store.importFile(f.folder / "manca.pdf", at(0)), FileError);
}

// Stored names come from the ledger file, which anyone could have edited: only a plain file
// name may become a path.
TEST(StorageAttachments, UnsafeStoredNamesResolveToNoFile)
{
    Fixture f;
    for (const std::string name : {"../movimenti.json", "/etc/passwd", "a/b", "..", ".", "", "a\\b"}) {
        Attachment a;
        a.storedName = name;
        EXPECT_FALSE(f.store.url(a)) << name;
    }
    // Resolving checks the form of the name only; this file was never stored and still gets a
    // path.
    Attachment removed;
    removed.storedName = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F.pdf";
    EXPECT_EQ(f.store.url(removed), f.store.folderURL() / removed.storedName);
}

TEST(StorageAttachments, RemovalOnAMissingFolderDoesNothing)
{
    Fixture f;
    // Without a cutoff, age protects nothing: whatever is neither referenced nor hidden goes.
    EXPECT_EQ(f.store.removeUnreferenced({}, std::nullopt), 0);
    EXPECT_FALSE(std::filesystem::exists(f.store.folderURL()));
}

TEST(StorageAttachments, RemovalKeepsReferencedAndHiddenEntries)
{
    Fixture f;
    writeText(f.folder / "a.pdf", "a");
    const Attachment kept = f.store.importFile(f.folder / "a.pdf", at(0));
    const Attachment dropped = f.store.importFile(f.folder / "a.pdf", at(0));
    writeText(f.store.folderURL() / ".DS_Store", "");
    writeText(f.store.folderURL() / "sottocartella" / "x", "");
    const Attachment keeping[] = {kept};
    // Two entries go: the unreferenced copy and the subfolder, which counts once whatever it
    // holds.
    EXPECT_EQ(f.store.removeUnreferenced(keeping, std::nullopt), 2);
    std::vector<std::string> left = fileio::listFolder(f.store.folderURL());
    // The expected order holds for any UUID, because "." sorts before digits and letters.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {".DS_Store", kept.storedName}));
    EXPECT_FALSE(std::filesystem::exists(f.store.folderURL() / dropped.storedName));
}

TEST(StorageAttachments, RemovalRespectsTheCutoffWithAMarginTowardsKeeping)
{
    Fixture f;
    writeText(f.folder / "a.pdf", "a");
    const Attachment copy = f.store.importFile(f.folder / "a.pdf", at(0));
    // Cutoffs are built from the copy's own change time, so the result does not depend on how fast
    // the test runs.
    const auto made = *fileio::attributeChangeTime(f.store.folderURL() / copy.storedName);

    // A cutoff before the copy, or within the margin after it, keeps it.
    EXPECT_EQ(f.store.removeUnreferenced({}, made - std::chrono::hours(1)), 0);
    EXPECT_EQ(f.store.removeUnreferenced({}, made), 0);
    EXPECT_EQ(f.store.removeUnreferenced({}, made + std::chrono::seconds(1)), 0);
    EXPECT_TRUE(std::filesystem::exists(f.store.folderURL() / copy.storedName));
    // Beyond the margin it goes.
    EXPECT_EQ(f.store.removeUnreferenced({}, made + std::chrono::seconds(3)), 1);
}

// The clean-up acts on the folder it opened: a link in place of "Allegati" is refused and what it
// points to stays whole; links inside go as links, their targets untouched.
TEST(StorageAttachments, RemovalNeverFollowsLinks)
{
    Fixture f;
    writeText(f.folder / "altrove" / "a.pdf", "a");
    writeText(f.folder / "altrove" / "sub" / "b.pdf", "b");
    // Only the parent is made, leaving the name "Allegati" free for the link.
    std::filesystem::create_directories(f.store.folderURL().parent_path());
    std::filesystem::create_directory_symlink(f.folder / "altrove", f.store.folderURL());
    try {
        f.store.removeUnreferenced({}, std::nullopt);
        FAIL();
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), std::errc::too_many_symbolic_link_levels);
        EXPECT_EQ(error.what(),
            "Non riesco a leggere il contenuto della cartella «Allegati»: " + error.code().message() + ".");
    }
    EXPECT_EQ(readText(f.folder / "altrove" / "a.pdf"), "a");
    EXPECT_EQ(readText(f.folder / "altrove" / "sub" / "b.pdf"), "b");

    // This removes the link itself, so the next write creates a real folder instead of writing
    // into "altrove".
    std::filesystem::remove(f.store.folderURL());
    writeText(f.store.folderURL() / "vero.pdf", "v");
    std::filesystem::create_symlink(f.folder / "altrove" / "a.pdf", f.store.folderURL() / "x.pdf");
    std::filesystem::create_directory_symlink(f.folder / "altrove" / "sub", f.store.folderURL() / "cartella");
    // The three are the plain file and the two links; nothing behind the links is counted.
    EXPECT_EQ(f.store.removeUnreferenced({}, std::nullopt), 3);
    EXPECT_TRUE(fileio::listFolder(f.store.folderURL()).empty());
    EXPECT_EQ(readText(f.folder / "altrove" / "a.pdf"), "a");
    EXPECT_EQ(readText(f.folder / "altrove" / "sub" / "b.pdf"), "b");
}

TEST(StorageAttachments, CopyMadeAfterTheCutoffStaysWhateverTheSourceAge)
{
    Fixture f;
    writeText(f.folder / "vecchio.pdf", "a");
    std::filesystem::last_write_time(
        f.folder / "vecchio.pdf", std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    // Taken after ageing the source and before the import: judged by the source's date, 400 days
    // back, the copy would fall before the cutoff and be removed.
    const auto cutoff = Clock::now();
    const Attachment copy = f.store.importFile(f.folder / "vecchio.pdf", at(0));
    EXPECT_EQ(f.store.removeUnreferenced({}, cutoff), 0);
    EXPECT_TRUE(std::filesystem::exists(f.store.folderURL() / copy.storedName));
}

} // namespace
} // namespace orvanta
