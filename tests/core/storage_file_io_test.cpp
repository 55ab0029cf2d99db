#include "core/file_io.h"
#include "core/stored_json.h"
#include "tests/core/storage_support.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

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

TEST(StorageFileIO, CopyItemCopiesFoldersRecursivelyAndLinksAsLinks)
{
    TemporaryFolder folder;
    const auto outside = folder / "fuori.txt";
    writeText(outside, "segreto");
    const auto source = folder / "sorgente";
    writeText(source / "a.txt", "A");
    writeText(source / "sub" / "b.txt", "B");
    std::filesystem::create_symlink(outside, source / "link");

    fileio::copyItem(source, folder / "copia");
    EXPECT_EQ(readText(folder / "copia" / "a.txt"), "A");
    EXPECT_EQ(readText(folder / "copia" / "sub" / "b.txt"), "B");
    ASSERT_TRUE(std::filesystem::is_symlink(folder / "copia" / "link"));
    EXPECT_EQ(std::filesystem::read_symlink(folder / "copia" / "link"), outside);

    // Removing the copy removes the link, never what it points to.
    fileio::removeItem(folder / "copia");
    EXPECT_FALSE(std::filesystem::exists(folder / "copia"));
    EXPECT_EQ(readText(outside), "segreto");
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
