#include "core/file_io.h"
#include "core/stored_json.h"
#include "tests/core/hostile_folders.h"
#include "tests/core/storage_support.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvanta {
namespace {

using testing::readText;
using testing::TemporaryFolder;
using testing::writeText;

std::vector<std::string> sortedEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names = fileio::listFolder(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// Large files are read into a buffer advised to take huge pages before it is filled; what is read
// must not depend on the advice, whatever the block's size and alignment.
TEST(StorageFileIO, ReadingKeepsEveryByteOfSmallAndLargeFilesWithTheSpareCapacity)
{
    TemporaryFolder folder;
    for (const std::size_t size : {std::size_t {1}, std::size_t {4096}, std::size_t {(6u << 20) + 12345}}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 131 + i / 7) % 251);
        const auto file = folder / ("file-" + std::to_string(size));
        fileio::writeFileAtomically(file, bytes);
        const std::string read = fileio::readFile(file, 64);
        EXPECT_EQ(read, bytes) << size;
        EXPECT_GE(read.capacity() - read.size(), 64U) << size;
    }
    fileio::adviseHugePages(nullptr, 4u << 20);
}

TEST(StorageFileIO, AtomicWriteReplacesTheFileAndLeavesNothingElse)
{
    TemporaryFolder folder;
    const auto file = folder / "movimenti.json";
    fileio::writeFileAtomically(file, "primo");
    fileio::writeFileAtomically(file, "secondo");
    EXPECT_EQ(readText(file), "secondo");
    EXPECT_EQ(sortedEntries(folder.path()), std::vector<std::string> {"movimenti.json"});
}

TEST(StorageFileIO, AtomicWriteKeepsThePermissionsOfTheReplacedFileAndMakesNewFilesPrivate)
{
    TemporaryFolder folder;
    const auto file = folder / "a.json";
    fileio::writeFileAtomically(file, "x");
    EXPECT_EQ(std::filesystem::status(file).permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ::chmod(file.c_str(), 0640);
    fileio::writeFileAtomically(file, "y");
    struct stat info { };
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A write that fails half-way (here the file-size limit) is reported and the old file stays whole.
TEST(StorageFileIO, FailedAtomicWriteLeavesThePreviousFileWhole)
{
    TemporaryFolder folder;
    const auto file = folder / "movimenti.json";
    fileio::writeFileAtomically(file, "contenuto precedente");

    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        fileio::writeFileAtomically(file, std::string(100'000, 'x'));
    } catch (const FileError& error) {
        threw = true;
        EXPECT_EQ(error.code(), std::errc::file_too_large);
        EXPECT_NE(std::string(error.what()).find("movimenti.json"), std::string::npos);
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(readText(file), "contenuto precedente");
    EXPECT_EQ(sortedEntries(folder.path()), std::vector<std::string> {"movimenti.json"});
}

TEST(StorageFileIO, WriteIntoAMissingFolderThrows)
{
    TemporaryFolder folder;
    EXPECT_THROW(fileio::writeFileAtomically(folder / "manca" / "a.json", "x"), FileError);
}

TEST(StorageFileIO, CreateFoldersMakesEveryLevelAndToleratesExistingOnes)
{
    TemporaryFolder folder;
    const auto deep = folder / "a" / "b" / "c";
    fileio::createFolders(deep);
    fileio::createFolders(deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    writeText(folder / "file", "x");
    EXPECT_THROW(fileio::createFolders(folder / "file" / "sub"), FileError);
}

TEST(StorageFileIO, MoveWithoutReplacingRefusesAnExistingName)
{
    TemporaryFolder folder;
    writeText(folder / "a", "A");
    writeText(folder / "b", "B");
    try {
        fileio::moveWithoutReplacing(folder / "a", folder / "b");
        FAIL() << "moved over an existing file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), std::errc::file_exists);
    }
    EXPECT_EQ(readText(folder / "a"), "A");
    EXPECT_EQ(readText(folder / "b"), "B");
    fileio::moveWithoutReplacing(folder / "a", folder / "c");
    EXPECT_EQ(readText(folder / "c"), "A");
    EXPECT_FALSE(std::filesystem::exists(folder / "a"));
}

// A folder copy takes real folders and regular files only: a link copied as a link would open, from
// the copy, whatever it points to; pipes and devices are no part of a book.
TEST(StorageFileIO, CopyFolderCopiesFoldersRecursivelyAndLeavesLinksOut)
{
    TemporaryFolder folder;
    const auto outside = folder / "fuori.txt";
    writeText(outside, "segreto");
    const auto source = folder / "sorgente";
    writeText(source / "a.txt", "A");
    writeText(source / "sub" / "b.txt", "B");
    std::filesystem::create_symlink(outside, source / "link");
    std::filesystem::create_directory_symlink(folder.path(), source / "sub" / "cartella");
    testing::makePipe(source / "tubo");

    std::vector<std::filesystem::path> skipped = fileio::copyFolder(source, folder / "copia");
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped, (std::vector<std::filesystem::path> {"link", "sub/cartella", "tubo"}));
    EXPECT_EQ(readText(folder / "copia" / "a.txt"), "A");
    EXPECT_EQ(readText(folder / "copia" / "sub" / "b.txt"), "B");
    EXPECT_EQ(sortedEntries(folder / "copia"), (std::vector<std::string> {"a.txt", "sub"}));
    EXPECT_EQ(sortedEntries(folder / "copia" / "sub"), std::vector<std::string> {"b.txt"});

    // A link in place of the folder itself is refused.
    std::filesystem::create_directory_symlink(source, folder / "collegamento");
    try {
        fileio::copyFolder(folder / "collegamento", folder / "copia2");
        FAIL();
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), std::errc::too_many_symbolic_link_levels);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "copia2"));

    // Removing a folder removes the links in it, never what they point to.
    fileio::removeItem(source);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(readText(outside), "segreto");
    EXPECT_EQ(readText(folder / "copia" / "a.txt"), "A");
}

// A book's files are read only as regular files, never through a link, never waiting on a pipe and
// never beyond the size they had when opened.
TEST(StorageFileIO, ReadingRefusesEverythingButARegularFile)
{
    TemporaryFolder folder;
    writeText(folder / "vero.json", "{}");
    std::filesystem::create_symlink(folder / "vero.json", folder / "collegato.json");
    std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
    std::filesystem::create_directory(folder / "cartella.json");
    testing::makePipe(folder / "tubo.json");
    testing::PipeUnblocker unblocker(folder.path());
    struct Case {
        std::filesystem::path file;
        std::errc error;
    };
    const Case cases[] = {
        {folder / "collegato.json", std::errc::too_many_symbolic_link_levels},
        {folder / "zero.json", std::errc::too_many_symbolic_link_levels},
        {folder / "tubo.json", std::errc::invalid_argument},
        {folder / "cartella.json", std::errc::is_a_directory},
        {"/dev/zero", std::errc::invalid_argument},
        // A regular file whose content outgrows the size it reports.
        {"/proc/self/status", std::errc::resource_unavailable_try_again},
    };
    for (const Case& c : cases) {
        try {
            fileio::readFile(c.file);
            ADD_FAILURE() << c.file;
        } catch (const FileError& error) {
            EXPECT_EQ(error.code(), c.error) << c.file;
            // The existing read error, naming the file.
            EXPECT_EQ(error.what(),
                "Non riesco a leggere «" + c.file.filename().string() + "»: " + std::make_error_code(c.error).message()
                    + ".")
                << c.file;
        }
    }
    EXPECT_EQ(fileio::readFile(folder / "vero.json"), "{}");

    // A file the user chose may be a link; a pipe or a device is refused all the same, and a file
    // over the limit is refused before it is read.
    EXPECT_EQ(fileio::readChosenFile(folder / "collegato.json", 2), "{}");
    for (const auto& [file, error] : {std::pair {folder / "tubo.json", std::errc::invalid_argument},
             std::pair {folder / "zero.json", std::errc::invalid_argument},
             std::pair {folder / "vero.json", std::errc::file_too_large}}) {
        try {
            fileio::readChosenFile(file, 1);
            ADD_FAILURE() << file;
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), error) << file;
        }
    }
}

// A save killed mid-write leaves its hidden temporary file; the next save of the same file removes
// the ones older than a minute that no running save holds, and nothing else.
TEST(StorageFileIO, AtomicWriteRemovesAbandonedTemporaryFilesOnly)
{
    TemporaryFolder folder;
    const auto file = folder / "movimenti.json";
    writeText(file, "vecchio");
    const auto now = std::filesystem::file_time_type::clock::now();
    const auto plant = [&](const std::string& name, std::chrono::seconds age) {
        writeText(folder / name, "resto");
        std::filesystem::last_write_time(folder / name, now - age);
    };
    const std::chrono::minutes old {2};
    plant(".movimenti.json.tmp-0123456789ABCDEF", old); // abandoned: goes
    plant(".movimenti.json.tmp-00000000000000FF", old); // abandoned: goes
    plant(".movimenti.json.tmp-FEDCBA9876543210", std::chrono::seconds(0)); // fresh
    plant(".movimenti.json.tmp-AAAAAAAAAAAAAAAA", old); // a running save holds it
    plant(".movimenti.json.tmp-0123456789abcdef", old); // not our writer's name
    plant(".movimenti.json.tmp-0123456789ABCDE", old);
    plant(".profili.json.tmp-0123456789ABCDEF", old); // another file's
    plant("movimenti.json.tmp-0123456789ABCDEF", old);
    std::filesystem::create_directory(folder / ".movimenti.json.tmp-BBBBBBBBBBBBBBBB");
    writeText(folder / "fuori.txt", "fuori");
    std::filesystem::create_symlink(folder / "fuori.txt", folder / ".movimenti.json.tmp-CCCCCCCCCCCCCCCC");
    std::filesystem::last_write_time(folder / ".movimenti.json.tmp-BBBBBBBBBBBBBBBB", now - old);

    const int held = ::open((folder / ".movimenti.json.tmp-AAAAAAAAAAAAAAAA").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    fileio::writeFileAtomically(file, "nuovo");
    ::close(held);

    EXPECT_EQ(readText(file), "nuovo");
    EXPECT_EQ(sortedEntries(folder.path()),
        (std::vector<std::string> {".movimenti.json.tmp-0123456789ABCDE", ".movimenti.json.tmp-0123456789abcdef",
            ".movimenti.json.tmp-AAAAAAAAAAAAAAAA", ".movimenti.json.tmp-BBBBBBBBBBBBBBBB",
            ".movimenti.json.tmp-CCCCCCCCCCCCCCCC", ".movimenti.json.tmp-FEDCBA9876543210",
            ".profili.json.tmp-0123456789ABCDEF", "fuori.txt", "movimenti.json",
            "movimenti.json.tmp-0123456789ABCDEF"}));
    EXPECT_EQ(readText(folder / "fuori.txt"), "fuori");
}

// A forked child must not draw the parent's next temporary names: with the child's abandoned files
// in place, the parent's save would find every name it tries taken.
TEST(StorageFileIO, TemporaryNamesOfAForkedChildDifferFromTheParents)
{
    TemporaryFolder folder;
    const auto file = folder / "movimenti.json";
    fileio::writeFileAtomically(file, "primo");
    constexpr int names = 12;
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        // Each write gives up after its temporary file was made; the name goes to the parent.
        for (int i = 0; i < names; ++i) {
            try {
                fileio::writeFileAtomically(file, [&](const fileio::Sink&) {
                    for (const std::string& name : fileio::listFolder(folder.path()))
                        if (name.starts_with(".movimenti.json.tmp-")) [[maybe_unused]]
                            auto written = ::write(channel[1], (name + "\n").data(), name.size() + 1);
                    throw std::runtime_error("interrotto");
                });
            } catch (const std::runtime_error&) { }
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string received;
    char buffer[256];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The child's names, left behind as a killed child would leave them.
    std::istringstream lines(received);
    int planted = 0;
    for (std::string name; std::getline(lines, name); ++planted)
        writeText(folder / name, "resto del figlio");
    ASSERT_EQ(planted, names);
    EXPECT_NO_THROW(fileio::writeFileAtomically(file, "secondo"));
    EXPECT_EQ(readText(file), "secondo");
}

// Something put together in a staging folder appears under its name only when published; a staging
// folder left by a process that died is taken away, one a living staging holds is not.
TEST(StorageFileIO, StagingFoldersAppearOnlyWhenPublishedAndLeftoversGoOnceNobodyHoldsThem)
{
    TemporaryFolder folder;
    {
        fileio::StagingFolder dropped(folder.path(), "prova-");
        writeText(dropped.path() / "a", "a");
    }
    EXPECT_TRUE(sortedEntries(folder.path()).empty());

    fileio::StagingFolder held(folder.path(), "prova-");
    writeText(held.path() / "a", "a");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends without its destructors, as a killed process would.
        fileio::StagingFolder orphan(folder.path(), "prova-");
        writeText(orphan.path() / "b", "b");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(sortedEntries(folder.path()).size(), 2u);
    writeText(folder / ".prova-altro", "not one of ours");

    fileio::removeAbandonedStagingFolders(folder.path(), "prova-");
    std::vector<std::string> left {".prova-altro", held.path().filename().string()};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(sortedEntries(folder.path()), left);

    held.publish(folder / "fatto");
    EXPECT_EQ(readText(folder / "fatto" / "a"), "a");
    fileio::StagingFolder second(folder.path(), "prova-");
    try {
        second.publish(folder / "fatto");
        ADD_FAILURE() << "published over a taken name";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), std::errc::file_exists);
    }
    EXPECT_TRUE(std::filesystem::is_directory(second.path()));
    EXPECT_EQ(readText(folder / "fatto" / "a"), "a");
}

TEST(StorageFileIO, CopyFileStopsAtTheLimitAndRemovesThePartialCopy)
{
    TemporaryFolder folder;
    writeText(folder / "a", std::string(101, 'x'));
    EXPECT_FALSE(fileio::copyFile(folder / "a", folder / "b", 100));
    EXPECT_FALSE(std::filesystem::exists(folder / "b"));
    EXPECT_TRUE(fileio::copyFile(folder / "a", folder / "b", 101));
    EXPECT_EQ(readText(folder / "b"), std::string(101, 'x'));
    // The target must be new.
    EXPECT_THROW(fileio::copyFile(folder / "a", folder / "b"), FileError);
}

TEST(StorageFileIO, PlainFileNames)
{
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F.pdf", true},
        {"scontrino", true},
        {".nascosto", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../movimenti.json", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileio::isPlainFileName(c.name), c.plain) << c.name;
}

TEST(StorageStoredJson, BrokenInputGivesADecodingErrorWithAShortMessage)
{
    const std::string cases[] = {
        "",
        "{\"version\": 7, \"transactions\": [",
        "non è JSON",
        "{\"a\": \"\xff\xfe\"}",
        std::string(10'000, '[') + std::string(10'000, ']'),
        std::string(1'000'000, '9'),
        "1" + std::string(400, '0') + "e400",
    };
    for (const std::string& input : cases) {
        try {
            storedjson::parse(input);
            ADD_FAILURE() << "parsed: " << input.substr(0, 40);
        } catch (const JsonDecodingError& error) {
            EXPECT_EQ(error.kind(), JsonDecodingError::Kind::dataCorrupted);
            EXPECT_LT(std::string(error.what()).size(), 300u);
        }
    }
    // Nesting up to the limit is fine.
    std::string deep = std::string(storedjson::maxDepth, '[') + std::string(storedjson::maxDepth, ']');
    EXPECT_NO_THROW(storedjson::parse(deep));
}

TEST(StorageStoredJson, DumpSortsKeysAndReplacesInvalidUtf8)
{
    Json value = Json::object();
    value["b"] = 1;
    value["a"] = std::string("x\xff");
    EXPECT_EQ(storedjson::dump(value), "{\n  \"a\": \"x\xEF\xBF\xBD\",\n  \"b\": 1\n}");
}

} // namespace
} // namespace orvanta
