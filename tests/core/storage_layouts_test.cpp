// A book file written by another program or edited by hand holds the same JSON in another layout. It
// reads to the same book as our own layout, through the same sliced reading, and a damaged or unusual
// one reads exactly as the complete decoder reads it.
#include "bench/support/book_generator.h"
#include "bench/support/json_layouts.h"
#include "core/ledger_file.h"
#include "tests/core/decode_outcome.h"
#include "tests/core/storage_support.h"

#include <gtest/gtest.h>
#include <variant>

namespace orvanta {
namespace {

using testing::outcome;
using testing::TemporaryFolder;
using testing::writeText;

// A book with texts that need escapes and non-ASCII ones, attachments and shares among the movements.
LedgerData bookWithEscapes()
{
    BookShape shape;
    shape.movements = 800;
    shape.years = 1;
    shape.seed = 17;
    LedgerData data = generateBook(shape);
    std::vector<Transaction> movements = data.transactions.toVector();
    const char* notes[] = {"virgolette \" e barra \\", "caffè – 3 €, 😀", "riga\r\nnuova\tfine", "fine \\", "/"};
    for (std::size_t i = 0; i < movements.size(); i += 7)
        movements[i].note = notes[(i / 7) % std::size(notes)];
    data.transactions = TransactionList(movements);
    // Texts ending in backslashes in a section before the movements in our order, after them in reverse.
    data.dismissedAlerts = {"a\\", "\\\"", "\\\\", "]\\\"}"};
    return data;
}

JsonLayout layout(std::string indent, std::string newline, std::string colon, std::string beforeComma = "",
    bool reversedKeys = false, bool asciiOnly = false)
{
    return {std::move(indent), std::move(newline), std::move(colon), std::move(beforeComma), reversedKeys, asciiOnly};
}

std::string described(const std::variant<LedgerData, std::string>& outcome)
{
    return outcome.index() == 1 ? std::get<1>(outcome) : "book";
}

TEST(StorageLayouts, EveryLayoutIsReadInSlicesToTheBookOfOurOwn)
{
    const std::string ours = ledgerfile::encode(bookWithEscapes());
    const LedgerData expected = ledgerfile::decodeWithDom(ours);
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"ours", ours},
        {"minified", inLayout(ours, layout("", "", ":"))},
        {"spaced separators", inLayout(ours, layout("    ", "\n", " : ", " "))},
        {"CRLF and tabs", inLayout(ours, layout("\t", "\r\n", ": "))},
        {"keys in reverse order", inLayout(ours, layout("  ", "\n", ": ", "", true))},
        {"keys reversed, minified", inLayout(ours, layout("", "", ":", "", true))},
        {"non-ASCII escaped", inLayout(ours, layout(" ", "\n", ":", "", false, true))},
        {"white space everywhere", " \r\n\t" + inLayout(ours, layout(" \t", "\n\r\n ", " \t: \n", "\n ")) + "\n\t "},
    };
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "movimenti.json";
    for (const Case& c : cases) {
        for (const std::size_t slice : {std::size_t {700}, std::size_t {20000}, std::size_t {1} << 20}) {
            for (const unsigned threads : {1U, 4U}) {
                const auto sliced = ledgerfile::decodeInSlices(c.text, slice, threads);
                ASSERT_TRUE(sliced) << c.name << " " << slice << " " << threads;
                EXPECT_EQ(*sliced, expected) << c.name << " " << slice << " " << threads;
            }
        }
        writeText(file, c.text);
        EXPECT_EQ(ledgerfile::load(file), expected) << c.name;
    }
}

// A layout that puts movements on lines of their own is cut only at line breaks, which no text holds:
// notes that look like the text between two movements never send the book to the complete decoder.
TEST(StorageLayouts, NotesLikeTheTextBetweenMovementsNeverStopTheSlicesOfALayoutThatBreaksLines)
{
    BookShape shape;
    shape.movements = 400;
    shape.years = 1;
    shape.seed = 9;
    LedgerData data = generateBook(shape);
    std::vector<Transaction> movements = data.transactions.toVector();
    const char* notes[] = {"},{", "} , {", "},\t{\"id\":1", "\"},{\""};
    for (std::size_t i = 0; i < movements.size(); ++i)
        movements[i].note = notes[i % std::size(notes)];
    data.transactions = TransactionList(movements);
    const std::string ours = ledgerfile::encode(data);
    const LedgerData expected = ledgerfile::decodeWithDom(ours);
    for (const JsonLayout& other : {layout("  ", "\n", ": "), layout("\t", "\r\n", ": "),
             layout("    ", "\n", " : ", " "), layout(" ", "\n", ":", "", true)}) {
        const std::string text = inLayout(ours, other);
        for (const std::size_t slice : {std::size_t {0}, std::size_t {300}, std::size_t {5000}}) {
            for (const unsigned threads : {1U, 3U}) {
                const auto sliced = ledgerfile::decodeInSlices(text, slice, threads);
                ASSERT_TRUE(sliced) << other.indent << " " << slice << " " << threads;
                EXPECT_EQ(*sliced, expected) << other.indent << " " << slice << " " << threads;
            }
        }
    }
}

// What the scanning for the movements' start, end and cuts could take for something else: every text
// reads as the complete decoder reads it, from its bytes and from a file.
TEST(StorageLayouts, UnusualAndDamagedTextsReadAsTheCompleteDecoderReadsThem)
{
    BookShape shape;
    shape.movements = 300;
    shape.years = 1;
    shape.seed = 5;
    LedgerData data = generateBook(shape);
    const std::string minified = inLayout(ledgerfile::encode(data), layout("", "", ":"));
    const std::string reversed = inLayout(ledgerfile::encode(data), layout(" ", "\r\n", ": ", "", true));

    // Notes that look like the text between movements, or like the movements' key.
    std::vector<Transaction> movements = data.transactions.toVector();
    const char* notes[] = {"},{", "} , {\"id\":1", "\"transactions\":[", "],\"version\":7}", "\\\"},{\\"};
    for (std::size_t i = 0; i < movements.size(); ++i)
        movements[i].note = notes[i % std::size(notes)];
    LedgerData tricky = data;
    tricky.transactions = TransactionList(movements);
    // After the movements in reverse key order: texts ending in backslashes, and more than the end's
    // search walks through before it guesses.
    LedgerData longAfter = data;
    longAfter.dismissedAlerts = {"a\\", "\\\"", "\\\\", "]"};
    for (int i = 0; i < 12000; ++i)
        longAfter.dismissedAlerts.insert("avviso-" + std::to_string(i));

    LedgerData withoutMovements = data;
    withoutMovements.transactions = TransactionList();

    const auto replaced = [](std::string text, std::string_view what, std::string_view with, std::size_t after = 0) {
        const std::size_t at = text.find(what, after);
        return at == std::string::npos ? std::string("not found") : text.replace(at, what.size(), with);
    };
    const std::string movement = minified.substr(minified.find("[{", minified.find("\"transactions\"")) + 1,
        minified.find("},{", minified.find("\"transactions\"")) - minified.find("[{", minified.find("\"transactions\"")));
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    const Case cases[] = {
        {"notes like cuts, minified", inLayout(ledgerfile::encode(tricky), layout("", "", ":")), true},
        {"notes like cuts, keys reversed", inLayout(ledgerfile::encode(tricky), layout("", "\n", ":", "", true)), true},
        {"texts with backslashes, keys reversed", inLayout(ledgerfile::encode(longAfter), layout("", "", ":", "", true)),
            true},
        {"no movements, keys reversed", inLayout(ledgerfile::encode(withoutMovements), layout("", "", ":", "", true)),
            true},
        {"the key nested in an unknown section first", "{\"aaa\":{\"transactions\":[" + movement + "]}," + minified.substr(1),
            true},
        {"movements given twice", replaced(minified, "\"version\":", "\"transactions\":[],\"version\":"), true},
        {"movements null", replaced(reversed, "\"transactions\": [", "\"transactions\": null, \"x\": ["), false},
        {"comma missing between movements", replaced(minified, "},{", "}{", minified.size() / 2), false},
        {"cut short", minified.substr(0, minified.size() - 30), false},
        {"something after the document", minified + "}", false},
        {"newer version, keys reversed", replaced(reversed, "\"version\": 7", "\"version\": 8"), false},
    };
    TemporaryFolder folder;
    const std::filesystem::path file = folder / "movimenti.json";
    for (const Case& c : cases) {
        const auto complete = outcome(&ledgerfile::decodeWithDom, c.text);
        EXPECT_EQ(complete.index() == 0, c.loads) << c.name << ": " << described(complete);
        const auto decoded = outcome(&ledgerfile::decode, c.text);
        EXPECT_TRUE(decoded == complete) << c.name << ": " << described(decoded) << " / " << described(complete);
        writeText(file, c.text);
        const auto loaded = outcome([&](std::string_view) { return ledgerfile::load(file); }, c.text);
        EXPECT_TRUE(loaded == complete) << c.name << ": " << described(loaded) << " / " << described(complete);
        for (const std::size_t slice : {std::size_t {0}, std::size_t {700}, std::size_t {1} << 20}) {
            for (const unsigned threads : {1U, 4U}) {
                if (const auto sliced = ledgerfile::decodeInSlices(c.text, slice, threads)) {
                    EXPECT_TRUE(complete.index() == 0 && *sliced == std::get<0>(complete))
                        << c.name << " " << slice << " " << threads;
                }
            }
        }
    }
}

} // namespace
} // namespace orvanta
