/*
 * Checks the text lookup, where Italian texts are the keys, a catalogue may translate them and
 * placeholders are filled in afterwards. Fixture tests write small catalogues into a temporary
 * folder or use the one found by default, choose a language and compare the results. Language,
 * catalogue folders and environment variables are shared by the whole process, so the fixture puts
 * them back after each test. The plural tests share a helper that writes a catalogue with a given
 * rule, while placeholder filling has a table that needs no catalogue.
 */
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

// Writes a little-endian .mo file holding the given entries. A plural entry's key is
// "singular\0plural" and its value the forms with a NUL between; the header's key is "".
void writeCatalogue(const std::filesystem::path& file, const std::map<std::string, std::string>& entries)
{
    std::filesystem::create_directories(file.parent_path());
    // The map hands its entries over sorted by key, the order the .mo format asks for, and the
    // vector keeps it for both tables, so entry i of one belongs to entry i of the other.
    std::vector<std::pair<std::string, std::string>> all(entries.begin(), entries.end());
    const auto n = static_cast<uint32_t>(all.size());
    std::string header, tables, strings;
    auto word = [](std::string& out, uint32_t w) { out.append(reinterpret_cast<const char*>(&w), 4); };
    // The header is seven words, 28 bytes, and each table takes 8 bytes per entry. With two
    // entries the originals start at 28, the translations at 44 and the strings at 60.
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
        // The length leaves out the closing NUL but counts a NUL inside a plural key. The offset
        // is taken before the string is appended, so it points at the string's first byte.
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
        // The process id and test name keep test processes running side by side out of each
        // other's folders; an earlier run under the same id may have left files, hence the removal
        // first.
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
    // German ends at the Italian key, not at the English translation: English is no general
    // fallback.
    setTextLanguage("de");
    EXPECT_EQ(coreText(duplicateKey), duplicateKey);
}

TEST_F(CoreTexts, MissingCatalogueFallsBackToTheKey)
{
    // This replaces the search path instead of adding to it, so the default catalogue is out of
    // reach. Asking for English then reports "it", the language the texts really come out in.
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
        // The first four bytes are those writeCatalogue starts a file with, so the damage lies in
        // what follows: the counts and offsets read 0xffffffff, far past the end of a 44-byte
        // file.
        std::ofstream damaged(folder_ / "en" / "LC_MESSAGES" / "orvanta-core.mo", std::ios::binary | std::ios::trunc);
        damaged << "\xde\x12\x04\x95" << std::string(40, '\xff');
    }
    setCatalogueFolder(folder_.string());
    EXPECT_EQ(coreText(duplicateKey), duplicateEnglish);

    // Now the damaged file is the only candidate in both the given folder and the search path,
    // which leaves the key itself.
    setCatalogueSearchPath(std::vector<std::string> {folder_.string()});
    EXPECT_EQ(coreText(duplicateKey), duplicateKey);
}

TEST_F(CoreTexts, LanguageFromTheEnvironment)
{
    setTextLanguage("");
    // LANGUAGE is a list in order of preference: French gives no translation here, so en_US
    // serves.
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
    // The key must be passed with its placeholder: a text already holding "Casa" would match no
    // entry in the catalogue.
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
    // Positions count from 1, so %2$@ takes the second value and %0$@ stays as written, as do
    // unknown placeholders such as %x. 9000000000 does not fit in 32 bits and shows that %lld
    // prints the full value, ungrouped.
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
        // An initializer_list cannot be built with a length known only at run time, so the sizes
        // are spelled out. The last branch passes three values; a row with four would need a
        // branch of its own.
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

// Three threads read while this one switches the language 200 times. A reader may get the Italian
// or the English text at any moment; anything else counts as wrong.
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
    // The readers hold these local variables by reference, so they must be stopped and joined
    // before the total is read and the test returns.
    stop = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrong, 0);
}

using namespace std::string_literals;

// Writes an English core catalogue whose header carries the given Plural-Forms line (none when empty)
// and one plural entry with the given forms, and makes it the one looked up.
void usePluralCatalogue(const std::filesystem::path& folder, const std::string& pluralForms, const std::string& forms)
{
    std::string header = "Content-Type: text/plain; charset=UTF-8\nLanguage: en\n";
    if (!pluralForms.empty())
        header += "Plural-Forms: " + pluralForms + "\n";
    // The s suffix keeps the NUL between the two keys; built from a plain literal, the string
    // would end there. "Solo singolare" has no plural key, so it is a plain entry.
    writeCatalogue(folder / "en" / "LC_MESSAGES" / "orvanta-core.mo",
        {{"", header}, {"%lld mela\0%lld mele"s, forms}, {"Solo singolare", "Singular only"}});
    setCatalogueSearchPath(std::vector<std::string> {folder.string()});
    setTextLanguage("en");
}

TEST_F(CoreTexts, PluralFormFollowsTheCataloguesRule)
{
    // The forms are named after their positions, so "few" in a result means that index 2 was
    // picked.
    const std::string fourForms = "zero\0one\0few\0many"s;
    struct Case {
        std::string rule;
        std::vector<std::pair<long long, std::string>> expected;
    };
    // In the three-form rule 12 ends in 2, but 12%100 is neither below 10 nor at least 20, so it
    // takes index 2; 22 passes and takes 1. The fallback works per count: with plural=n and two
    // forms, 0 and 1 keep their own index, while 5 is out of range and n != 1 gives 1. Read as
    // written, the nested parentheses would give "one" for 1, so "zero" shows that rule being
    // refused.
    const std::vector<Case> cases = {
        {"nplurals=2; plural=(n != 1);", {{0, "one"}, {1, "zero"}, {2, "one"}, {1000, "one"}}},
        {"nplurals=2; plural=n>1;", {{0, "zero"}, {1, "zero"}, {2, "one"}}},
        {"nplurals=1; plural=0;", {{0, "zero"}, {1, "zero"}, {7, "zero"}}},
        // A three-form rule of the kind Slavic languages use: precedence, %, &&, || and nested ?: all count.
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
            {{1, "zero"}, {2, "one"}, {4, "one"}, {5, "few"}, {11, "few"}, {12, "few"}, {21, "zero"}, {22, "one"},
                {111, "few"}, {1000, "few"}}},
        {"nplurals=4; plural=n==1 ? 0 : n==2 ? 1 : !(n<=10) ? 3 : 2;",
            {{1, "zero"}, {2, "one"}, {3, "few"}, {10, "few"}, {11, "many"}}},
        {"nplurals=2; plural=2*n-3*n/n == 1+0;", {{1, "zero"}, {2, "one"}}},
        // Unreadable, dividing by zero, pointing past the forms or absent: n != 1.
        {"nplurals=2; plural=n +;", {{1, "zero"}, {0, "one"}, {5, "one"}}},
        {"nplurals=2; plural=(n != 1;", {{1, "zero"}, {5, "one"}}},
        {"nplurals=2; plural=n % 0;", {{1, "zero"}, {5, "one"}}},
        {"nplurals=2; plural=n;", {{0, "zero"}, {1, "one"}, {5, "one"}}},
        {"nplurals=x; plural=n == 1;", {{1, "zero"}, {5, "one"}}},
        {"", {{1, "zero"}, {0, "one"}, {2, "one"}}},
        {"nplurals=2; plural=" + std::string(500, '(') + "n" + std::string(500, ')') + ";", {{1, "zero"}, {2, "one"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        usePluralCatalogue(folder_, c.rule, fourForms);
        for (const auto& [count, form] : c.expected)
            EXPECT_EQ(lookupTextN("orvanta-core", "%lld mela", "%lld mele", count), form) << count;
    }
}

TEST_F(CoreTexts, PluralFallsBackToTheItalianSingularOrPlural)
{
    // No catalogue: Italian, one for 1 and the plural otherwise.
    setCatalogueSearchPath(std::vector<std::string> {(folder_ / "absent").string()});
    setTextLanguage("en");
    EXPECT_EQ(coreTextN("%lld mela", "%lld mele", 1), "1 mela");
    EXPECT_EQ(coreTextN("%lld mela", "%lld mele", 0), "0 mele");
    EXPECT_EQ(coreTextN("%lld mela", "%lld mele", -1), "-1 mela");

    // An entry holding fewer forms than the rule picks, or a plain entry: Italian for the missing form.
    usePluralCatalogue(folder_, "nplurals=2; plural=(n != 1);", "one apple");
    EXPECT_EQ(coreTextN("%lld mela", "%lld mela", 1), "one apple");
    EXPECT_EQ(coreTextN("%lld mela", "%lld mele", 3), "3 mele");
    EXPECT_EQ(coreTextN("Solo singolare", "Solo plurale", 1), "Singular only");
    EXPECT_EQ(coreTextN("Solo singolare", "Solo plurale", 2), "Solo plurale");
    // An empty form is an untranslated one.
    usePluralCatalogue(folder_, "nplurals=2; plural=(n != 1);", "\0%lld apples"s);
    // Form 0 is empty because the value starts with the NUL, while form 1 is filled: the choice
    // between catalogue and Italian is made for the form picked, not for the whole entry.
    EXPECT_EQ(coreTextN("%lld mela", "%lld mele", 1), "1 mela");
    EXPECT_EQ(coreTextN("%lld mela", "%lld mele", 2), "2 apples");
    // The singular key alone still reads a plural entry's first form.
    EXPECT_EQ(coreText("%lld mela"), "%lld mela");
}

TEST_F(CoreTexts, OneItalianTextForTwoThingsTakesItsContext)
{
    // A contextual entry's key is the context, the byte 4 and the text. The literal is split
    // because the A of "Al" is a hex digit and would be read as part of the escape.
    writeCatalogue(folder_ / "en" / "LC_MESSAGES" / "orvanta-core.mo", {{"Al", "To"}, {"valutazione\x04" "Al", "As of"}});
    setCatalogueSearchPath(std::vector<std::string> {folder_.string()});
    setTextLanguage("en");
    EXPECT_EQ(lookupTextInContext("orvanta-core", "valutazione", "Al"), "As of");
    EXPECT_EQ(coreText("Al"), "To");
    // An unknown context gives the bare key, not "To" from the entry without a context.
    EXPECT_EQ(lookupTextInContext("orvanta-core", "altro", "Al"), "Al");
    setTextLanguage("it");
    EXPECT_EQ(lookupTextInContext("orvanta-core", "valutazione", "Al"), "Al");
}

TEST_F(CoreTexts, CountIsGroupedAndComesFirst)
{
    // The count is value 1 and "Anna" value 2. The singular leaves the count out, so it has to
    // name %2$@; a plain %@ there would take the count. The plural uses both in order and needs no
    // numbers.
    usePluralCatalogue(folder_, "nplurals=2; plural=(n != 1);", "The apple of «%2$@»\0%lld apples of «%@»"s);
    EXPECT_EQ(coreTextN("%lld mela", "%lld mele", 1, {"Anna"s}), "The apple of «Anna»");
    // The grouping mark follows the text language: a comma in English, a point in Italian.
    EXPECT_EQ(coreTextN("%lld mela", "%lld mele", 36555, {"Anna"s}), "36,555 apples of «Anna»");
    setTextLanguage("it");
    EXPECT_EQ(coreTextN("%lld mela di «%@»", "%lld mele di «%@»", 36555, {"Anna"s}), "36.555 mele di «Anna»");
    EXPECT_EQ(coreTextN("%lld mela di «%@»", "%lld mele di «%@»", 1, {"Anna"s}), "1 mela di «Anna»");
    EXPECT_EQ(countText(1000), "1.000");
    EXPECT_EQ(countText(-1234567), "-1.234.567");
}

} // namespace
