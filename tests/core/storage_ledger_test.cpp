/*
 * Checks how a book of movements is turned into JSON text, written to a file and read back. A
 * generated or hand-made LedgerData goes through the fast writer and readers, and the result is
 * compared with a slower reference: the records' own encode() when writing, decodeWithDom when
 * reading. Since the file holds movements by date and then id, loaded books are compared with the
 * original passed through inFileOrder. The tests that need a file build a Fixture, which puts the
 * store in a temporary folder. The later tests cover the store itself: damaged, newer or linked
 * files, moving a file aside, and saves killed midway.
 */
#include "bench/support/book_generator.h"
#include "core/ledger_store.h"
#include "core/stored_json.h"
#include "tests/core/decode_outcome.h"
#include "tests/core/storage_support.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>

namespace orvanta {
namespace {

using testing::readText;
using testing::outcome;
using testing::TemporaryFolder;
using testing::writeText;

// The book as the file gives it back: movements by date, then id.
LedgerData inFileOrder(LedgerData data)
{
    // The book comes in by value, so sorting this copy leaves the caller's movements in their own
    // order.
    std::vector<Transaction> movements = data.transactions.toVector();
    // Ids are compared by their text, which is the order the writer must follow too. Changing this
    // comparison without the writer breaks nearly every round-trip check below.
    std::stable_sort(movements.begin(), movements.end(), [](const Transaction& a, const Transaction& b) {
        return a.date != b.date ? a.date < b.date : a.id.toString() < b.id.toString();
    });
    data.transactions = TransactionList(movements);
    return data;
}

// The same seed and count must give an equal book on every call:
// ReadingTheFileMatchesDecodingItsText builds its book twice and compares the two.
LedgerData smallBook(std::uint64_t seed = 2026, std::size_t movements = 400)
{
    BookShape shape;
    shape.movements = movements;
    shape.years = 1;
    shape.seed = seed;
    return generateBook(shape);
}

// The parsed id is dereferenced without a check, so the text must be a well-formed UUID. The other
// fields are just enough for a movement that loads; tests overwrite what they care about.
Transaction movement(const char* id, Instant date)
{
    Transaction t;
    t.id = *Uuid::parse(id);
    t.kind = TransactionKind::expense;
    t.amount = Decimal(5);
    t.date = date;
    t.categoryID = "spesa";
    return t;
}

Instant at(long long seconds)
{
    return Instant(std::chrono::seconds(seconds));
}

// The movements the writer gives are each what the record's own encoding gives, in file order, and the
// whole text is the whole document dumped at once.
void expectMovementsWrittenAsTheirRecordsEncode(const LedgerData& book)
{
    // The reference array is built one record at a time with encode(), so nothing of the fast
    // writer takes part in it.
    Json movements = Json::array();
    for (const Transaction& t : inFileOrder(book).transactions)
        movements.push_back(t.encode());
    const std::string text = ledgerfile::encode(book);
    const Json written = storedjson::parse(text);
    // This compares the values only, because parsing has already dropped the writer's spacing and
    // key order.
    EXPECT_EQ(storedjson::dump(written.at("transactions")), storedjson::dump(movements));
    // Dumping the parsed text again must give the same bytes, which catches the layout differences
    // the comparison above can't see.
    EXPECT_EQ(text, storedjson::dump(written));
}

// The members are initialised in the order they are declared: file is built from folder and store
// from file, so they can't be reordered. Building a Fixture doesn't create the "Orvanta" folder,
// which the missing-file test relies on.
struct Fixture {
    TemporaryFolder folder;
    std::filesystem::path file = folder / "Orvanta" / "movimenti.json";
    LedgerStore store {file};

    // Replaces the whole file and then reads it through the store, so the text takes the same path
    // as a real ledger file. Errors from load() reach the caller.
    LedgerData loadText(std::string_view text) const
    {
        writeText(file, text);
        return store.load();
    }
};

TEST(StorageLedger, MissingFileIsAnEmptyBookAndCreatesNothing)
{
    Fixture f;
    EXPECT_EQ(f.store.load(), LedgerData {});
    // Loading must not leave even the parent folder behind. The save that follows has to create
    // that folder itself.
    EXPECT_FALSE(std::filesystem::exists(f.folder / "Orvanta"));
    f.store.save(LedgerData {});
    EXPECT_TRUE(std::filesystem::exists(f.file));
    EXPECT_EQ(f.store.load(), LedgerData {});
}

TEST(StorageLedger, EmptyBookWritesEverySectionWithSortedKeys)
{
    Fixture f;
    f.store.save(LedgerData {});
    // The comparison is byte for byte: two-space indent, keys in alphabetical order, no newline at
    // the end, and budgets as an object where the other sections are arrays. A new section or a
    // new format version has to be added here as well.
    EXPECT_EQ(readText(f.file), R"({
  "accounts": [],
  "assets": [],
  "budgets": {},
  "categoryRules": [],
  "customCategories": [],
  "dismissedAlerts": [],
  "ignoredSubscriptions": [],
  "loans": [],
  "people": [],
  "recurringRules": [],
  "savedSearches": [],
  "savingsGoals": [],
  "sharedEntries": [],
  "transactions": [],
  "unemploymentPeriods": [],
  "version": 7
})");
}

TEST(StorageLedger, GeneratedBookRoundTripsAndIsWrittenAsOneSortedDocument)
{
    Fixture f;
    // Big enough for the save to stream the text in several pieces.
    const LedgerData book = smallBook(2026, 4000);
    f.store.save(book);
    const LedgerData loaded = f.store.load();
    // The loaded book equals the sorted one, not the book as generated, because saving puts the
    // movements in file order.
    EXPECT_EQ(loaded, inFileOrder(book));
    // 1u << 20 is 1,048,576 bytes. If the generator's records shrink, this fails instead of
    // letting the test go on with a file too small to be streamed in pieces.
    EXPECT_GT(std::filesystem::file_size(f.file), 1u << 20);
    EXPECT_EQ(readText(f.file), ledgerfile::encode(book));

    // The streamed text is exactly the whole document dumped at once (keys sorted everywhere).
    const std::string text = readText(f.file);
    EXPECT_EQ(text, storedjson::dump(storedjson::parse(text)));
    // Saving what was loaded gives the same bytes.
    f.store.save(loaded);
    EXPECT_EQ(readText(f.file), text);
}

TEST(StorageLedger, MovementsAreWrittenByDateThenIdTextWithoutReorderingTheBook)
{
    Fixture f;
    LedgerData book;
    // Three movements share the date 2000 and only their ids can order them; F0 has the last id
    // but the earliest date. The file must therefore hold F0, then 0A, A0 and B0.
    book.transactions.push_back(movement("B0000000-0000-4000-8000-000000000000", at(2000)));
    book.transactions.push_back(movement("A0000000-0000-4000-8000-000000000000", at(2000)));
    book.transactions.push_back(movement("F0000000-0000-4000-8000-000000000000", at(1000)));
    book.transactions.push_back(movement("0A000000-0000-4000-8000-000000000000", at(2000)));
    const LedgerData copy = book;
    f.store.save(book);
    // Saving has to sort something other than the caller's book, which must still be in the order
    // of the four push_back calls.
    EXPECT_EQ(book, copy);
    std::vector<std::string> ids;
    for (const Transaction& t : f.store.load().transactions)
        ids.push_back(t.id.toString().substr(0, 2));
    EXPECT_EQ(ids, (std::vector<std::string> {"F0", "0A", "A0", "B0"}));
}

// Movements are written and read by a fast path; the records' own coding is the reference.
TEST(StorageLedger, FastMovementWritingMatchesTheRecordsOwnEncoding)
{
    LedgerData book = smallBook(7, 600);
    Transaction full = movement("0A000000-0000-4000-8000-000000000000", at(1'709'636'400));
    // Mixes what JSON must escape (quote, backslash, control characters) with what it need not
    // (slash, 0x7F) and a byte that is not UTF-8. The space after \xFF is needed: without it the
    // compiler would take the f of "fine" as one more hex digit.
    full.note = "Caffè \"al\" bar\\ \n\t\x01 / \x7F \xFF fine";
    // 0xC3 opens a two-byte UTF-8 sequence that the end of the text cuts off, so the writer meets
    // a broken character with nothing after it.
    full.accountID = "carta \xC3";
    full.categoryID = "giroconto";
    full.transferToAccountID = "risparmi";
    full.recurringRuleID = Uuid::random();
    full.setCurrency("USD");
    full.setOriginalAmount(*Decimal::parse("-0.000123"));
    full.setShares({PersonShare {Uuid::random(), *Decimal::parse("2.5")}});
    // The dates lie far outside four-digit years: about 3000 years before zero, and
    // 253,402,300,800, the first second of the year 10000. The LL suffix matters, as 86,400 * 365
    // * 3000 is about 94.6 thousand million and overflows an int. The second attachment adds empty
    // names and a negative size.
    full.setAttachments({Attachment {Uuid::random(), "Scontrino «1».pdf", "X.pdf", 1234, at(-86'400LL * 365 * 3000)},
        Attachment {Uuid::random(), "", "", -1, at(253'402'300'800LL)}});
    book.transactions.push_back(full);
    // Added last but dated zero, so it has to be written before the movement above it.
    book.transactions.push_back(movement("0B000000-0000-4000-8000-000000000000", at(0)));

    expectMovementsWrittenAsTheirRecordsEncode(book);
}

// The writer's own number formatting and its word-at-a-time text check, against the records' own
// coding: amounts at the edges of the short form (trailing zeros, 18 digits, exponents on either
// side), and texts of every length around the word size with one byte to escape at each place.
TEST(StorageLedger, FastMovementWritingMatchesTheRecordsOwnEncodingForEveryAmountAndText)
{
    // The wide type is needed for e18 * e18 below: 10^36 doesn't fit in 64 bits but does in 128.
    const __int128 e18 = 1'000'000'000'000'000'000;
    // Each pair is a whole number and a power of ten, so (150, -2) is 1.5 and has a trailing zero
    // to drop. e18 - 1 is eighteen nines, the largest 18-digit number, while e18 has nineteen
    // digits; the two stand on either side of the short form's limit.
    const std::vector<Decimal> amounts {
        Decimal::fromParts(0, -3),
        Decimal::fromParts(150, -2),
        Decimal::fromParts(-100, -2),
        Decimal::fromParts(100, 0),
        Decimal::fromParts(7, 3),
        Decimal::fromParts(5, -1),
        Decimal::fromParts(-5, -18),
        Decimal::fromParts(5, -19),
        Decimal::fromParts(e18 - 1, -18),
        Decimal::fromParts(-(e18 - 1), -9),
        Decimal::fromParts(e18, -3),
        Decimal::fromParts(e18 * e18, -30),
        Decimal::fromParts(-123, -6),
        Decimal::fromParts(1200, -3),
    };
    std::vector<std::string> texts;
    // Seventeen bytes is two 8-byte words and one more, so the lengths cover texts shorter than a
    // word, exact words and leftovers. Each length gives 1 + 7 * length texts, 1089 in all.
    for (std::size_t length = 0; length <= 17; ++length) {
        const std::string plain(length, 'a');
        texts.push_back(plain);
        for (std::size_t at = 0; at < length; ++at) {
            // 0x1F is the last control character, which JSON wants escaped, and 0x7F is the last
            // ASCII byte, which it doesn't. 0xFF can't appear in valid UTF-8.
            for (const char odd : {'"', '\\', '\x01', '\x1F', '\x7F', '\xFF'}) {
                std::string text = plain;
                text[at] = odd;
                texts.push_back(text);
            }
            // The two bytes are inserted, not written over others, so this text is one byte longer
            // than plain. With at equal to 7 they fall on bytes 7 and 8, on both sides of a word's
            // edge.
            texts.push_back(plain.substr(0, at) + "\xC3\xA8" + plain.substr(at)); // "è"
        }
    }

    LedgerData book;
    long long seconds = 1'709'636'400;
    // Each movement gets a new id and a date one hour after the previous one. The dates alone then
    // fix the file order, and the random ids can't change it from run to run.
    const auto add = [&](Transaction t) {
        t.id = Uuid::random();
        t.date = at(seconds += 3600);
        book.transactions.push_back(std::move(t));
    };
    for (const Decimal& amount : amounts) {
        Transaction t = movement("0A000000-0000-4000-8000-000000000000", at(0));
        t.amount = amount;
        // The same amount goes through the three places that hold one: the movement, its original
        // amount and a person's share.
        t.setOriginalAmount(amount);
        t.setCurrency("USD");
        t.setShares({PersonShare {Uuid::random(), amount}});
        add(t);
    }
    for (const std::string& text : texts) {
        Transaction t = movement("0A000000-0000-4000-8000-000000000000", at(0));
        // One text fills the note, the three id fields and both attachment names, so each place
        // where the writer puts a text meets each case.
        t.note = text;
        t.accountID = text;
        t.categoryID = text;
        t.transferToAccountID = text;
        t.setAttachments({Attachment {Uuid::random(), text, text, 1, at(0)}});
        add(t);
    }

    expectMovementsWrittenAsTheirRecordsEncode(book);
}

TEST(StorageLedger, FastReadingMatchesTheCompleteDecoder)
{
    // The object is left open on purpose: its closing brace comes from the lambda below, so a case
    // can add members to it or repeat the ones already given.
    const std::string movementStart = R"({"id": "0A000000-0000-4000-8000-000000000000", "kind": "expense",
        "amount": "12.5", "date": "2024-03-05T11:00:00Z", "category": "spesa")";
    // movementRest goes inside the last movement and more goes after the transactions array. A
    // rest that begins with "}, " and movementStart closes the first movement and opens a second,
    // which is how the cases with two dates in a row are made.
    const auto file = [&](const std::string& movementRest, const std::string& more = "") {
        return R"({"version": 7, "transactions": [)" + movementStart + movementRest + "}]" + more + "}";
    };
    // No case says whether it should load, only that both decoders must agree. They cover nulls,
    // repeated keys, wrong types, keys one letter or one capital away from real ones, numbers too
    // big for a signed 64-bit integer, and texts that are no ledger at all. A new shortcut in the
    // fast reader needs its own case here.
    const std::string texts[] = {
        ledgerfile::encode(smallBook(3, 500)),
        readText(std::filesystem::path(ORVANTA_SOURCE_DIR) / "fuzz/corpus/ledger_file/book.json"),
        file(""),
        file(R"(, "note": null, "account": null, "attachments": null, "shares": null, "recurring": null,
            "transferTo": null, "currency": null, "originalAmount": null)"),
        file(R"(, "note": "a", "note": null)"),
        file(R"(, "id": "0B000000-0000-4000-8000-000000000000")"),
        file(R"(, "amount": "7abc")"),
        file(R"(, "amount": 12.5)"),
        file(R"(, "kind": "transfer")"),
        file(R"(, "date": "2024-03-05T12:00:00.25+01:00")"),
        file(R"(, "attachments": [{"id": "0C000000-0000-4000-8000-000000000000", "originalName": "a",
            "storedName": "b", "byteCount": 3.0, "addedAt": "2024-03-05T11:00:00Z"}])"),
        file(R"(, "attachments": [{"id": "0C000000-0000-4000-8000-000000000000", "originalName": "a",
            "storedName": "b", "byteCount": 18446744073709551615, "addedAt": "2024-03-05T11:00:00Z"}])"),
        file(R"(, "attachments": [{"id": "0C000000-0000-4000-8000-000000000000", "originalName": "a",
            "storedName": "b", "addedAt": "2024-03-05T11:00:00Z"}])"),
        file(R"(, "shares": [{"personID": "0C000000-0000-4000-8000-000000000000", "amount": "x"}])"),
        file(R"(, "Kind": 1, "nota": 2, "datE": 3, "accounts": 4, "categorY": 5, "transferto": 6)"),
        // A repeated key's last value counts, an empty one too.
        file(R"(, "attachments": [{"id": "0C000000-0000-4000-8000-000000000000", "originalName": "a",
            "storedName": "b", "byteCount": 3, "addedAt": "2024-03-05T11:00:00Z"}], "attachments": [],
            "shares": [{"personID": "0C000000-0000-4000-8000-000000000000", "amount": "2"}], "shares": null,
            "currency": "USD", "currency": null)"),
        file(R"(, "shares": [], "shares": [{"personID": "0C000000-0000-4000-8000-000000000000", "amount": "2"}],
            "attachments": null, "originalAmount": "3", "originalAmount": "4")"),
        // A date text that reads follows one that does not, and the other way round.
        file("}, " + movementStart + R"(, "date": "2024-03-05T11:00:0Z")"),
        file("}, " + movementStart + R"(, "date": "")"),
        file(R"(, "date": ""}, )" + movementStart),
        file("}, " + movementStart + R"(, "date": "2024-03-05T11:00:01Z")"),
        file("", R"(, "version": 9)"),
        file("", R"(, "budgets": {"spesa": "10", "spesa": "abc", "casa": "5", "casa": "6"})"),
        file("", R"(, "budgets": {"spesa": 10})"),
        file("", R"(, "loans": null, "people": [{"id": "0C000000-0000-4000-8000-000000000000", "name": "L"}],
            "dismissedAlerts": ["x", "x"], "other": 123456789012345678901234567890)"),
        file("", R"(, "people": [{"id": 5, "name": "L"}])"),
        R"({"version": 7.0, "transactions": []})",
        R"({"version": 3, "transactions": {}})",
        R"({"version": 3})",
        "[1, 2]",
        "",
    };
    for (const std::string& text : texts) {
        // An outcome holds the book at index 0 or a text at index 1 when decoding failed.
        // Comparing outcomes therefore asks for the same error text too, not just for two
        // failures.
        const auto fast = outcome(&ledgerfile::decode, text);
        const auto complete = outcome(&ledgerfile::decodeWithDom, text);
        EXPECT_TRUE(fast == complete) << text.substr(0, 300) << "\n"
                                      << (fast.index() == 1 ? std::get<1>(fast) : "book") << "\n"
                                      << (complete.index() == 1 ? std::get<1>(complete) : "book");
    }
}

// Files in the layout this program writes are read with the movements parsed in slices. The cuts
// between slices come from the layout and are checked, never trusted: a text that only looks like
// that layout reads exactly as the complete decoder reads it.
TEST(StorageLedger, SlicedReadingMatchesTheCompleteDecoder)
{
    const LedgerData book = smallBook(11, 400);
    const std::string text = ledgerfile::encode(book);
    for (const std::size_t slice : {std::size_t {0}, std::size_t {700}, std::size_t {5000}, std::size_t {1} << 20}) {
        for (const unsigned threads : {1U, 4U}) {
            const auto sliced = ledgerfile::decodeInSlices(text, slice, threads);
            // An empty result means the sliced reader has declined the text. For text straight
            // from the writer it must not decline, or this test would compare nothing.
            ASSERT_TRUE(sliced) << slice << " " << threads;
            EXPECT_EQ(*sliced, inFileOrder(book)) << slice << " " << threads;
        }
    }

    // This is the break between two movements, 13 characters long: the comma is at offset 6 and
    // the next movement's first character at offset 13. The edits below count on both offsets, so
    // they change together with the layout.
    const std::string between = "\n    },\n    {";
    const std::string opening = "\n  \"transactions\": [";
    // Points at the '[' itself, the last character of the opening. In the same way, close is 3
    // past the start of the line that holds the ']'.
    const std::size_t open = text.find(opening) + opening.size() - 1;
    const std::size_t close = text.find("\n  ]", open) + 3;
    // Starting a quarter of the way in puts whole movements on both sides of the break.
    const std::size_t cut = text.find(between, open + text.size() / 4);
    ASSERT_EQ(text[open], '[');
    ASSERT_EQ(text[close], ']');
    ASSERT_NE(cut, std::string::npos);
    // Each call edits a new copy of the text, so the cases don't build on each other. A count of 0
    // inserts and an empty replacement deletes.
    const auto replaced = [&](std::size_t at, std::size_t count, const std::string& with) {
        std::string changed = text;
        return changed.replace(at, count, with);
    };
    // The members of an attachment without its braces, which come from the case that uses it. The
    // 3000-letter name makes it longer than the 700-byte slice, so the false break between two of
    // them is far from any real one.
    const std::string attachment = R"("addedAt": "2024-03-05T11:00:00Z", "byteCount": 3,
      "id": "0C000000-0000-4000-8000-000000000000", "originalName": ")"
        + std::string(3000, 'n') + R"(", "storedName": "b")";
    // "attachments": takes 14 characters and a space follows, so offset 15 is the '['. The case
    // below replaces the two characters of the empty array.
    const std::size_t firstAttachments = text.find("\"attachments\": []", open) + 15;
    const std::size_t version = text.find("\n  \"version\"");
    // The inside of the movement after the cut: from just past its '{' up to the break that
    // follows. The closing brace isn't part of it.
    const std::string movement = text.substr(cut + 13, text.find(between, cut + 13) - cut - 13);

    // loads is what decodeWithDom is expected to do with the text. Checking it shows that the edit
    // really had the effect its name promises.
    struct Case {
        const char* name;
        std::string text;
        bool loads;
    };
    // The amount case turns the key into "xamount", so a required member is missing. The nested
    // case goes in right after the first '{', so a search for the layout's opening finds the wrong
    // array first. Movements given twice end with an empty array, and as the last value counts,
    // the book has none.
    const Case cases[] = {
        {"comma missing at a cut", replaced(cut + 6, 1, ""), false},
        {"text left open before a cut", replaced(text.rfind('"', cut), 1, ""), false},
        {"movement without its amount", replaced(text.find("\"amount\"", cut), 1, "\"x"), false},
        {"a cut inside a movement's own array",
            replaced(firstAttachments, 2, "[\n    {" + attachment + between + attachment + "\n    }\n   ]"), true},
        {"no movements, later sections in the layout", replaced(open + 1, close - open - 1, ""), true},
        {"movements given twice", replaced(version, 0, "\n  \"transactions\": [],"), true},
        {"the layout's key nested in another section",
            replaced(1, 0, "\n  \"aaa\": {\n  \"transactions\": [\n    {" + movement + "\n    }\n  ]},"), true},
        {"unknown member in a movement", replaced(cut + 13, 0, "\n      \"zzz\": [1, {\"a\": null}],"), true},
        {"newer version", replaced(version, 15, "\n  \"version\": 8"), false},
    };
    for (const Case& c : cases) {
        const auto complete = outcome(&ledgerfile::decodeWithDom, c.text);
        EXPECT_EQ(complete.index() == 0, c.loads) << c.name;
        EXPECT_TRUE(outcome(&ledgerfile::decode, c.text) == complete) << c.name;
        for (const std::size_t slice : {std::size_t {0}, std::size_t {700}, std::size_t {1} << 20}) {
            for (const unsigned threads : {1U, 4U}) {
                // Declining is a fair answer here, as the text is no longer quite the layout. A
                // book that does come back must equal the reference, and there must be none when
                // the reference fails.
                if (const auto sliced = ledgerfile::decodeInSlices(c.text, slice, threads)) {
                    EXPECT_TRUE(complete.index() == 0 && *sliced == std::get<0>(complete))
                        << c.name << " " << slice << " " << threads;
                }
            }
        }
    }
}

// Slices decoded on several threads are joined in file order: the book is the one read on a single
// thread, whatever the number of threads and the size of the slices, and a damaged movement anywhere
// still hands the file to the complete decoder.
TEST(StorageLedger, SlicesReadOnManyThreadsMakeTheSameBook)
{
    for (const std::uint64_t seed : {1U, 2U, 3U}) {
        // The size grows with the seed: 1500, 3000 and 4500 movements, so the same slice size
        // gives different numbers of slices to share among the threads.
        const LedgerData book = inFileOrder(smallBook(seed, 1500 * seed));
        const std::string text = ledgerfile::encode(book);
        for (const std::size_t slice : {std::size_t {300}, std::size_t {4096}, std::size_t {40000}}) {
            for (const unsigned threads : {2U, 3U, 8U}) {
                const auto sliced = ledgerfile::decodeInSlices(text, slice, threads);
                ASSERT_TRUE(sliced) << seed << " " << slice << " " << threads;
                EXPECT_EQ(*sliced, book) << seed << " " << slice << " " << threads;
            }
        }
        // One movement damaged early, in the middle or last: an amount that is no number, or a text
        // that is no JSON.
        for (const double where : {0.1, 0.5, 0.99}) {
            // The damage replaces the first character of an amount. "12.5" becomes "x2.5", still
            // JSON but no number, or ""x2.5", where the text ends at once and leaves stray
            // characters behind.
            for (const char* damage : {"x", "\"x"}) {
                std::string damaged = text;
                const std::size_t at
                    = damaged.find("\"amount\": \"", static_cast<std::size_t>(where * static_cast<double>(damaged.size())));
                ASSERT_NE(at, std::string::npos);
                // "amount": " is 11 characters long, so at + 11 is the first one of the amount.
                damaged.replace(at + 11, 1, damage);
                // The reader must decline whether the bad slice is met on the only thread or on
                // one of eight, so a failure on one thread can't be lost when the slices are
                // joined.
                for (const unsigned threads : {1U, 8U})
                    EXPECT_FALSE(ledgerfile::decodeInSlices(damaged, 4096, threads)) << seed << " " << where << damage;
            }
        }
    }
}

// A file is read piece by piece as it is decoded when it is in our layout, and whole otherwise; the
// outcome is always that of decoding its whole text.
TEST(StorageLedger, ReadingTheFileMatchesDecodingItsText)
{
    const std::string text = ledgerfile::encode(smallBook(5, 3000)); // many slices and reads
    const std::string opening = "\n  \"transactions\": [";
    const std::size_t open = text.find(opening) + opening.size() - 1;
    // 300 << 10 is 307,200 bytes, so the damage comes only after a long stretch of good movements.
    // The check below stops the test if the book gets too short for that.
    const std::size_t cut = text.find("\n    },\n    {", open + (300 << 10));
    ASSERT_NE(cut, std::string::npos);
    const auto replaced = [&](std::size_t at, std::size_t count, const std::string& with) {
        std::string changed = text;
        return changed.replace(at, count, with);
    };
    const std::string cases[] = {
        text,
        storedjson::parse(text).dump(), // another layout
        replaced(cut + 6, 1, ""), // a comma missing at a cut
        replaced(cut + 6, 0, "\n    {},"), // an empty movement at a cut
        replaced(text.size() - 20, 20, ""), // cut short
        replaced(text.rfind("\"version\": 7"), 12, "\"version\": 9"),
        readText(std::filesystem::path(ORVANTA_SOURCE_DIR) / "fuzz/corpus/ledger_file/book.json"),
        R"({"version": 7, "transactions": []})",
        "",
    };
    Fixture f;
    for (const std::string& c : cases) {
        writeText(f.file, c);
        // The lambda ignores the text it is given and reads the file instead. This way both
        // results come through outcome() and can be compared directly.
        const auto fromFile = outcome([&](std::string_view) { return ledgerfile::load(f.file); }, c);
        const auto fromText = outcome(&ledgerfile::decode, c);
        EXPECT_TRUE(fromFile == fromText) << c.substr(0, 200) << "\n"
                                          << (fromFile.index() == 1 ? std::get<1>(fromFile) : "book") << "\n"
                                          << (fromText.index() == 1 ? std::get<1>(fromText) : "book");
    }
    // The loop only shows that the two ways agree, and would also pass if both refused the good
    // text. This settles that it does load, and as the right book.
    EXPECT_EQ(std::get<0>(outcome(&ledgerfile::decode, text)), inFileOrder(smallBook(5, 3000)));
}

TEST(StorageLedger, SmallestReadableFileAndOldVersions)
{
    Fixture f;
    // Versions below 7 have no lower limit, so even -3 is accepted. The version and the
    // transactions array are the only members a file must have.
    for (const char* version : {"7", "0", "1", "-3"}) {
        const LedgerData data = f.loadText(std::string(R"({"version": )") + version + R"(, "transactions": []})");
        EXPECT_EQ(data, LedgerData {}) << version;
    }
}

// Every broken file gives its error (never a crash, a hang or the newer-format error unless the
// version says so).
TEST(StorageLedger, BrokenFiles)
{
    enum class Expect { decoding, newer };
    // version is read only for the newer cases; the others leave it at 0.
    struct Case {
        const char* name;
        std::string text;
        Expect expect;
        long long version = 0;
    };
    const std::string valid = R"({"version": 7, "transactions": []})";
    const std::string hugeDigits(1'000'000, '7');
    // In the last case the movement is broken and comes before the version in the text, yet the
    // newer-format error must win. The user then learns that the program is too old, not that the
    // file is damaged.
    const Case cases[] = {
        {"zero bytes", "", Expect::decoding},
        {"truncated", valid.substr(0, valid.size() / 2), Expect::decoding},
        {"not JSON", "movimenti", Expect::decoding},
        {"an array", "[]", Expect::decoding},
        {"version missing", R"({"transactions": []})", Expect::decoding},
        {"version null", R"({"version": null, "transactions": []})", Expect::decoding},
        {"version text", R"({"version": "7", "transactions": []})", Expect::decoding},
        {"version fraction", R"({"version": 7.5, "transactions": []})", Expect::decoding},
        {"transactions missing", R"({"version": 7})", Expect::decoding},
        {"transactions null", R"({"version": 7, "transactions": null})", Expect::decoding},
        {"transactions object", R"({"version": 7, "transactions": {}})", Expect::decoding},
        {"movement without amount",
            R"({"version": 7, "transactions": [{"id": "0A000000-0000-4000-8000-000000000000",
                    "kind": "expense", "date": "2024-03-05T11:00:00Z", "category": "spesa"}]})",
            Expect::decoding},
        {"movement amount not a number",
            R"({"version": 7, "transactions": [{"id": "0A000000-0000-4000-8000-000000000000",
                    "kind": "expense", "amount": "dieci", "date": "2024-03-05T11:00:00Z", "category": "spesa"}]})",
            Expect::decoding},
        {"movement amount of a million digits",
            R"({"version": 7, "transactions": [{"id": "0A000000-0000-4000-8000-000000000000",
                    "kind": "expense", "amount": ")"
                + hugeDigits + R"(", "date": "2024-03-05T11:00:00Z", "category": "spesa"}]})",
            Expect::decoding},
        {"accounts a number", R"({"version": 7, "transactions": [], "accounts": 3})", Expect::decoding},
        {"budget a number", R"({"version": 7, "transactions": [], "budgets": {"spesa": 150}})", Expect::decoding},
        {"set of numbers", R"({"version": 7, "transactions": [], "dismissedAlerts": [1]})", Expect::decoding},
        {"invalid UTF-8", "{\"version\": 7, \"transactions\": [], \"x\": \"\xC3\x28\"}", Expect::decoding},
        {"deep nesting",
            R"({"version": 7, "transactions": [], "x": )" + std::string(10'000, '[') + std::string(10'000, ']') + "}",
            Expect::decoding},
        {"a million-digit number", R"({"version": 7, "transactions": [], "x": )" + hugeDigits + "}", Expect::decoding},
        {"a million-digit version", R"({"version": )" + hugeDigits + R"(, "transactions": []})", Expect::decoding},
        {"version 8", R"({"version": 8, "transactions": []})", Expect::newer, 8},
        {"version 12", R"({"version": 12, "transactions": []})", Expect::newer, 12},
        {"version 9 before broken movements", R"({"transactions": [{"id": 1}], "version": 9})", Expect::newer, 9},
    };
    Fixture f;
    for (const Case& c : cases) {
        writeText(f.file, c.text);
        // Each handler also checks that its kind of error was the one expected. Any other
        // exception passes both handlers and fails the test.
        try {
            f.store.load();
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const LedgerStore::StoreError& error) {
            EXPECT_EQ(c.expect, Expect::newer) << c.name << ": " << error.what();
            EXPECT_EQ(error.version(), c.version) << c.name;
            EXPECT_EQ(std::string(error.what()),
                "Il file dei movimenti viene da una versione più recente di Orvanta (formato "
                    + std::to_string(c.version) + ").");
        } catch (const JsonDecodingError& error) {
            EXPECT_EQ(c.expect, Expect::decoding) << c.name << ": " << error.what();
            // The limit keeps an error from repeating the input, which in some cases is a million
            // digits long.
            EXPECT_LT(std::string(error.what()).size(), 400u) << c.name;
        }
    }
}

// The fuzz corpus's sample book holds a record of most kinds.
TEST(StorageLedger, SampleFileWithManySections)
{
    Fixture f;
    const LedgerData data
        = f.loadText(readText(std::filesystem::path(ORVANTA_SOURCE_DIR) / "fuzz/corpus/ledger_file/book.json"));
    EXPECT_EQ(data.accounts.size(), 2u);
    EXPECT_EQ(data.customCategories.size(), 1u);
    EXPECT_EQ(data.budgets.size(), 1u);
    EXPECT_EQ(data.dismissedAlerts, (TextSet {"a", "b"}));
    EXPECT_EQ(data.people.size(), 1u);
    EXPECT_EQ(data.sharedEntries.size(), 1u);
    // A fatal check, because the lines below index into the movements.
    ASSERT_EQ(data.transactions.size(), 2u);
    EXPECT_EQ(data.transactions[0].accountID, "principale");
    EXPECT_EQ(data.transactions[0].attachments().size(), 1u);
    EXPECT_EQ(data.transactions[1].transferToAccountID, "carta");
    f.store.save(data);
    EXPECT_EQ(f.store.load(), inFileOrder(data));
}

TEST(StorageLedger, UnreadableBudgetsAreDroppedAndTheRestLoads)
{
    Fixture f;
    const LedgerData data
        = f.loadText(R"({"version": 7, "transactions": [], "budgets": {"spesa": "150.5", "casa": "abc", "svago": ")"
            + std::string(100'000, '9') + R"("}})");
    // A budget whose text is no usable amount is left out and the rest of the file loads. This
    // differs from a budget written as a JSON number, which BrokenFiles expects to fail the whole
    // file.
    EXPECT_EQ(data.budgets, (BudgetMap {{"spesa", *Decimal::parse("150.5")}}));
    f.store.save(data);
    // The whole section is matched, braces included, so the dropped budgets can't come back on
    // saving.
    EXPECT_NE(readText(f.file).find("\"budgets\": {\n    \"spesa\": \"150.5\"\n  },"), std::string::npos);
}

TEST(StorageLedger, NullSectionsUnknownKeysAndSets)
{
    Fixture f;
    // A null section counts as empty, unlike null transactions, which BrokenFiles expects to fail.
    // The unknown section is accepted but not kept, so a load followed by a save loses it.
    const LedgerData data = f.loadText(R"({"version": 7, "transactions": [], "loans": null,
            "futureSection": {"a": 1}, "ignoredSubscriptions": ["b", "a", "a"]})");
    EXPECT_TRUE(data.loans.empty());
    EXPECT_EQ(data.ignoredSubscriptions, (TextSet {"a", "b"}));
    f.store.save(data);
    const std::string text = readText(f.file);
    EXPECT_EQ(text.find("futureSection"), std::string::npos);
    // The input was b, a, a: the set drops the repeat and is written in sorted order.
    EXPECT_NE(text.find("\"ignoredSubscriptions\": [\n    \"a\",\n    \"b\"\n  ]"), std::string::npos);
    EXPECT_NE(text.find("\"loans\": []"), std::string::npos);
}

TEST(StorageLedger, DatesAreWrittenInUtcWithWholeSeconds)
{
    Fixture f;
    const LedgerData data = f.loadText(R"({"version": 7, "transactions": [{
            "id": "0A000000-0000-4000-8000-000000000000", "kind": "expense", "amount": "12.50",
            "date": "2024-03-05T12:00:00+01:00", "category": "spesa",
            "attachments": [{"id": "0B000000-0000-4000-8000-000000000000", "originalName": "a.pdf",
                "storedName": "0B000000-0000-4000-8000-000000000000.pdf", "byteCount": 3,
                "addedAt": "2024-03-05T08:07:03.900Z"}]}]})");
    ASSERT_EQ(data.transactions.size(), 1u);
    f.store.save(data);
    const std::string text = readText(f.file);
    // 12:00 at +01:00 is 11:00 in UTC. Below, the fraction in 07:03.900 is cut off, not rounded up
    // to 07:04, and 12.50 loses its trailing zero.
    EXPECT_NE(text.find("\"date\": \"2024-03-05T11:00:00Z\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"addedAt\": \"2024-03-05T08:07:03Z\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"amount\": \"12.5\""), std::string::npos) << text;
}

TEST(StorageLedger, InvalidUtf8InTextsIsReplacedWhenWriting)
{
    Fixture f;
    LedgerData book;
    Transaction t = movement("0A000000-0000-4000-8000-000000000000", at(1000));
    t.note = "caff\xE8";
    book.transactions.push_back(t);
    f.store.save(book);
    // 0xE8 alone isn't valid UTF-8, so it comes back as the three bytes EF BF BD, the replacement
    // character U+FFFD. The original byte is lost, but the rest of the note stays.
    EXPECT_EQ(f.store.load().transactions.at(0).note, "caff\xEF\xBF\xBD");
}

TEST(StorageLedger, MoveAsideUsesTheWholeSecondAndNeverReplaces)
{
    Fixture f;
    writeText(f.file, "rotto");
    // 900 milliseconds past the second would round up to 1709625624. The name must hold
    // 1709625623.
    const auto when
        = std::chrono::system_clock::time_point(std::chrono::seconds(1'709'625'623)) + std::chrono::milliseconds(900);
    const auto moved = f.store.moveAsideDamagedFile(when);
    EXPECT_EQ(moved, f.folder / "Orvanta" / "movimenti-danneggiato-1709625623.json");
    EXPECT_EQ(readText(moved), "rotto");
    EXPECT_FALSE(std::filesystem::exists(f.file));

    writeText(f.file, "rotto di nuovo");
    // The same moment gives the same name, which is already taken. The call has to fail and leave
    // both the new damaged file and the one moved earlier as they were.
    EXPECT_THROW(f.store.moveAsideDamagedFile(when), FileError);
    EXPECT_EQ(readText(f.file), "rotto di nuovo");
    EXPECT_EQ(readText(moved), "rotto");
}

TEST(StorageLedger, ReadErrorsAreFileErrors)
{
    Fixture f;
    // Makes a directory where the file should be, so both reading and replacing it fail in the
    // file system, whatever the user's rights are.
    std::filesystem::create_directories(f.file);
    EXPECT_THROW(f.store.load(), FileError);
    EXPECT_THROW(f.store.save(LedgerData {}), FileError);
}

// A link in the ledger file's place (to a good book, or to nothing at all) is neither read nor written
// over: saving would put a new file where the link was, and the two would drift apart.
TEST(StorageLedger, ALinkInTheFilesPlaceIsNeitherReadNorReplaced)
{
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a good book");
        Fixture f;
        const std::filesystem::path target = f.folder / "altrove" / "movimenti.json";
        if (!dangling)
            LedgerStore(target).save(smallBook(1, 3));
        // The target's text is kept so the end of the test can show that the refused save didn't
        // write through the link.
        const std::string before = dangling ? std::string() : readText(target);
        std::filesystem::create_directories(f.file.parent_path());
        std::filesystem::create_symlink(target, f.file);
        try {
            f.store.load();
            ADD_FAILURE() << "read through the link";
        } catch (const LedgerLinkError& error) {
            EXPECT_EQ(error.target(), target);
        }
        EXPECT_THROW(f.store.save(smallBook(2, 5)), LedgerLinkError);
        // The failed save must leave everything as it was: the link still a link to the same
        // place, a good target unchanged and a missing target still missing.
        EXPECT_TRUE(std::filesystem::is_symlink(f.file));
        EXPECT_EQ(std::filesystem::read_symlink(f.file), target);
        EXPECT_EQ(dangling ? std::string() : readText(target), before);
        EXPECT_EQ(std::filesystem::exists(target), !dangling);
    }
}

TEST(StorageLedger, DefaultFileFollowsTheDataHome)
{
    TemporaryFolder folder;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may make the pointer from getenv invalid.
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    const auto file = LedgerStore::defaultFileURL();
    // The variable is restored before the check, so later tests in this process see it as it was.
    // One that was unset is removed again, as being empty isn't the same as being unset.
    if (previous)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(file, folder / "Orvanta" / "movimenti.json");
}

// A process killed at any moment of a save leaves a file that loads as the old book or the new
// one, never a mixture or a broken file.
TEST(StorageLedger, KilledSavesLeaveTheOldOrTheNewBook)
{
    Fixture f;
    const LedgerData oldBook = smallBook(1, 300);
    const LedgerData newBook = smallBook(2, 300);
    f.store.save(oldBook);
    // The expected books are loaded from disk and not taken from the generator, so they are
    // already in file order and can be compared directly with what a killed save leaves.
    const LedgerData expectedOld = f.store.load();
    f.store.save(newBook);
    const LedgerData expectedNew = f.store.load();
    // If the two books were equal, telling old from new below would mean nothing.
    ASSERT_NE(expectedOld, expectedNew);

    // The seed differs on each run, so the kills fall at new moments. It is printed with a failure
    // to give the pauses back, though the timing of the processes still varies.
    const unsigned seed = std::random_device {}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 20'000);
    int sawOld = 0;
    int sawNew = 0;
    for (int round = 0; round < 20; ++round) {
        // The child saves the two books in turn without end and is meant to stop only by being
        // killed, so it doesn't run the rest of the test. The file isn't reset between rounds:
        // each child starts from what the last one left.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                f.store.save(i % 2 == 0 ? newBook : oldBook);
            ::_exit(0);
        }
        // The pause is between 0 and 20 milliseconds, so the kill can come before the first save,
        // within one or after several.
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ::kill(child, SIGKILL);
        // Waiting makes sure the writer is gone before the file is read. The status must show
        // death by a signal: a child that ended on its own would mean that no save was
        // interrupted.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "seed " << seed;

        const LedgerData loaded = f.store.load();
        const bool isOld = loaded == expectedOld;
        const bool isNew = loaded == expectedNew;
        ASSERT_TRUE(isOld || isNew) << "round " << round << ", seed " << seed;
        sawOld += isOld;
        sawNew += isNew;
    }
    EXPECT_GT(sawOld + sawNew, 0);
}

} // namespace
} // namespace orvanta
