#include "core/core_texts.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orvanta;

namespace {

const std::string duplicateKey = "Questo movimento esiste già.";
const std::string duplicateEnglish = "This movement already exists.";

// Writes a little-endian .mo file holding the given entries.
void writeCatalogue(const std::filesystem::path& file, const std::map<std::string, std::string>& entries)
{
    std::filesystem::create_directories(file.parent_path());
    std::vector<std::pair<std::string, std::string>> all(entries.begin(), entries.end());
    const auto n = static_cast<uint32_t>(all.size());
    std::string header, tables, strings;
    auto word = [](std::string& out, uint32_t w) { out.append(reinterpret_cast<const char*>(&w), 4); };
    const uint32_t originals = 28;
    const uint32_t translations = originals + 8 * n;
    const uint32_t stringsStart = translations + 8 * n;
    word(header, 0x950412deU);
    word(header, 0);
    word(header, n);
    word(header, originals);
    word(header, translations);
    word(header, 0);
    word(header, 0);
    std::string originalsTable, translationsTable;
    for (const auto& [key, value] : all) {
        word(originalsTable, static_cast<uint32_t>(key.size()));
        word(originalsTable, stringsStart + static_cast<uint32_t>(strings.size()));
        strings += key;
        strings += '\0';
    }
    for (const auto& [key, value] : all) {
        word(translationsTable, static_cast<uint32_t>(value.size()));
        word(translationsTable, stringsStart + static_cast<uint32_t>(strings.size()));
        strings += value;
        strings += '\0';
    }
    std::ofstream out(file, std::ios::binary);
    out << header << originalsTable << translationsTable << strings;
}

class CoreTexts : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
            / ("orvanta-core-texts-" + std::to_string(::getpid()) + "-"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        setTextLanguage("");
        setCatalogueFolder("");
        setCatalogueSearchPath(std::nullopt);
        setenv("LANGUAGE", "it", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(CoreTexts, EnglishValueForEnglish)
{
    setTextLanguage("en");
    EXPECT_EQ(coreText(duplicateKey), duplicateEnglish);
    EXPECT_EQ(resolvedTextLanguage(), "en");
    setTextLanguage("en_GB.UTF-8");
    EXPECT_EQ(coreText(duplicateKey), duplicateEnglish);
}

TEST_F(CoreTexts, ItalianKeyForItalianAndForMissingKeys)
{
    setTextLanguage("it");
    EXPECT_EQ(coreText(duplicateKey), duplicateKey);
    EXPECT_EQ(resolvedTextLanguage(), "it");
    setTextLanguage("en");
    EXPECT_EQ(coreText("Un testo che il catalogo non ha."), "Un testo che il catalogo non ha.");
    EXPECT_EQ(coreText(""), "");
    setTextLanguage("de");
    EXPECT_EQ(coreText(duplicateKey), duplicateKey);
}

TEST_F(CoreTexts, MissingCatalogueFallsBackToTheKey)
{
    setCatalogueSearchPath(std::vector<std::string> {(folder_ / "absent").string()});
    setTextLanguage("en");
    EXPECT_EQ(coreText(duplicateKey), duplicateKey);
    EXPECT_EQ(resolvedTextLanguage(), "it");
    EXPECT_EQ(lookupText("orvanta", duplicateKey), duplicateKey);
}

TEST_F(CoreTexts, GivenFolderComesFirstAndDamagedCataloguesAreSkipped)
{
    writeCatalogue(folder_ / "en" / "LC_MESSAGES" / "orvanta-core.mo", {{duplicateKey, "Already there."}});
    setTextLanguage("en");
    setCatalogueFolder(folder_.string());
    EXPECT_EQ(coreText(duplicateKey), "Already there.");

    // A damaged file in the first folder: the next folder's catalogue serves.
    {
        std::ofstream damaged(folder_ / "en" / "LC_MESSAGES" / "orvanta-core.mo", std::ios::binary | std::ios::trunc);
        damaged << "\xde\x12\x04\x95" << std::string(40, '\xff');
    }
    setCatalogueFolder(folder_.string());
    EXPECT_EQ(coreText(duplicateKey), duplicateEnglish);

    setCatalogueSearchPath(std::vector<std::string> {folder_.string()});
    EXPECT_EQ(coreText(duplicateKey), duplicateKey);
}

TEST_F(CoreTexts, LanguageFromTheEnvironment)
{
    setTextLanguage("");
    setenv("LANGUAGE", "fr:en_US", 1);
    setTextLanguage(""); // forgets what was resolved before
    EXPECT_EQ(coreText(duplicateKey), duplicateEnglish);

    setenv("LANGUAGE", "it:en", 1);
    setTextLanguage("");
    EXPECT_EQ(coreText(duplicateKey), duplicateKey);

    unsetenv("LANGUAGE");
    setenv("LC_ALL", "en_US.UTF-8", 1);
    setTextLanguage("");
    EXPECT_EQ(coreText(duplicateKey), duplicateEnglish);

    setenv("LC_ALL", "C.UTF-8", 1);
    setTextLanguage("");
    EXPECT_EQ(coreText(duplicateKey), duplicateKey);
}

TEST_F(CoreTexts, ArgumentsAreSubstitutedAfterTheLookup)
{
    writeCatalogue(folder_ / "en" / "LC_MESSAGES" / "orvanta-core.mo",
        {{"La categoria «%@» non esiste.", "The category “%@” does not exist."}});
    setCatalogueFolder(folder_.string());
    setTextLanguage("en");
    EXPECT_EQ(coreText("La categoria «%@» non esiste.", {std::string("Casa")}), "The category “Casa” does not exist.");
    setTextLanguage("it");
    EXPECT_EQ(coreText("La categoria «%@» non esiste.", {std::string("Casa")}), "La categoria «Casa» non esiste.");
}

TEST(Substitute, Table)
{
    struct Case {
        std::string pattern;
        std::vector<TextArgument> arguments;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Nessun valore", {}, "Nessun valore"},
        {"«%@» e %lld", {std::string("Casa"), 42LL}, "«Casa» e 42"},
        {"%lld di %lld", {-3LL, 9000000000LL}, "-3 di 9000000000"},
        {"%d, %ld, %i", {1LL, 2LL, 3LL}, "1, 2, 3"},
        {"100%% di %@", {std::string("x")}, "100% di x"},
        {"%2$@ prima di %1$@", {std::string("a"), std::string("b")}, "b prima di a"},
        {"%1$lld e %1$lld", {7LL}, "7 e 7"},
        {"%@ e %@", {std::string("solo")}, "solo e %@"}, // a missing value leaves the placeholder
        {"%@ %@", {std::string("%@"), std::string("b")}, "%@ b"}, // values are not substituted again
        {"fine %", {}, "fine %"},
        {"%x %s", {std::string("a")}, "%x %s"},
        {"%0$@", {std::string("a")}, "%0$@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // initializer_list from a vector: substitute through the same path as callers.
        std::string result;
        switch (c.arguments.size()) {
        case 0:
            result = substitute(c.pattern, {});
            break;
        case 1:
            result = substitute(c.pattern, {c.arguments[0]});
            break;
        case 2:
            result = substitute(c.pattern, {c.arguments[0], c.arguments[1]});
            break;
        default:
            result = substitute(c.pattern, {c.arguments[0], c.arguments[1], c.arguments[2]});
            break;
        }
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(CoreTexts, LookupsAreSafeWhileTheLanguageChanges)
{
    std::atomic<bool> stop {false};
    std::atomic<int> wrong {0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                const auto text = coreText(duplicateKey);
                if (text != duplicateKey && text != duplicateEnglish)
                    ++wrong;
            }
        });
    }
    for (int i = 0; i < 200; ++i)
        setTextLanguage(i % 2 == 0 ? "en" : "it");
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
