/*
 * Exercises the search over a ledger's movements, from typed text to the sorted list of results. A
 * filter's text is prepared once as a Query, its period becomes a date interval, and
 * findTransactions applies both to the book and returns the found movements with totals and the
 * entries used for column widths; search gives the same result as plain copies. Where there is a
 * faster route, such as the ASCII note search or the whole-book pass, it is compared with the
 * slower general one. The last test covers saving, renaming and deleting named searches in the
 * ledger.
 */
#include "core/search.h"
#include "core/text.h"
#include "tests/core/insights_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

std::vector<std::string> notes(const std::vector<Transaction>& found)
{
    std::vector<std::string> out;
    for (const auto& t : found) {
        out.push_back(t.note.str());
    }
    return out;
}

TransactionFilter textFilter(std::string text)
{
    TransactionFilter filter;
    filter.text = std::move(text);
    return filter;
}

// A function, not a global: the zone tables load only when a test reads a date.
Instant now()
{
    return day(2026, 3, 15, 10);
}

} // namespace

// The byte path and the folding path answer alike: every row is asked through the query (which
// takes the byte path when both sides are ASCII) and through the general folding search.
TEST(Search, NoteContainmentAgreesOnBothPaths)
{
    struct Case {
        const char* text;
        const char* note;
        bool contains;
    };
    // An empty text is contained in every note. '@' and '`' differ by the same single bit as an
    // upper-case and a lower-case letter, so folding by that bit without a range check would
    // wrongly match them. Folding can also change lengths: ß matches "ss", and a combining accent
    // typed after its letter disappears.
    const std::vector<Case> cases = {
        {"milano", "PAGAMENTO POS ESSELUNGA MILANO", true}, {"MiLaNo", "pagamento milano", true},
        {"roma", "PAGAMENTO POS MILANO", false}, {"", "anything", true}, {"lunga parola", "corta", false},
        {"12,50", "rata 12,50", true}, {"[x]", "A [X] B", true},
        {"@", "`", false}, // bytes next to the letters are not folded
        {"cafe", "Café Roma", true}, {"CAFE", "café", true}, {"café", "CAFE DEL CORSO", true},
        {"Caffè", "CAFFETTERIA", true}, {"crème", "crema catalana", false}, {"citta", "Città Studi", true},
        {"straße", "Strasse", true}, {"σουπερ", "ΣΟΎΠΕΡ ΜΆΡΚΕΤ", true}, {"маркет", "СУПЕРМАРКЕТ", true},
        {"маркет", "supermarket", false}, {"e\u0301", "CAFE", true}, // a decomposed accent folds away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " | " + c.note);
        const TransactionFilter::Query query(c.text, {});
        // The needle for the byte path exists exactly when the query text is ASCII; the note may
        // still hold other characters, as "cafe" in "Café Roma" does.
        EXPECT_EQ(query.asciiNeedle.has_value(), text::isAscii(query.text));
        EXPECT_EQ(query.noteContains(c.note), c.contains);
        EXPECT_EQ(text::containsFoldedUnicode(c.note, query.text), c.contains);
    }
}

// The ASCII path reads a note sixteen (or eight) bytes at a time, its last step overlapping the one
// before: every length up to a few such steps, the text at every place and one byte short of it,
// bytes beside A–Z, NUL, and bytes beyond ASCII before, inside or after the text, each against the
// general folding search.
TEST(Search, WordAtATimeNoteSearchAgreesWithFolding)
{
    using namespace std::string_literals;
    const std::vector<std::string> texts
        = {"n", "ne", "net", "NETFLIX", "@[", "x\0y"s, "caffè", "ß", "rata 12,50 eur", "e\u0301"};
    // Fifteen bytes, mixing letters at the ends of the alphabet with their neighbours in the ASCII
    // table. The s suffix keeps the NUL and what follows it; a plain literal would be cut there
    // when converted to a string.
    const std::string filler = "AZaz@[`{ 09\0-_~"s;
    // Sequences of one, two and three bytes. 0xFF never occurs in valid UTF-8, so malformed notes
    // are compared too.
    const std::vector<std::string> strays = {"\xC3\xA9", "\xFF", "\xE2\x80\xAF"};
    std::vector<std::string> disagreements;
    std::size_t asked = 0;
    for (const std::string& typed : texts) {
        const TransactionFilter::Query query(typed, {});
        // The text as typed, upper-cased where it is ASCII, and with its last byte changed.
        std::string upper = typed;
        // Only a–z is changed, by the 32 that separates the cases in ASCII, so the bytes of
        // multi-byte characters stay whole.
        for (char& c : upper)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        std::string near = typed;
        // The choice of 'r' guarantees a different byte even for a text ending in 'q'. "net"
        // becomes "neq", a near miss that agrees with the text up to its end; for "caffè" the
        // change breaks the last character and leaves malformed UTF-8.
        near.back() = near.back() == 'q' ? 'r' : 'q';
        for (const std::string& word : {typed, upper, near}) {
            // Up to 36 bytes of filler, so with the word added a note spans more than two
            // sixteen-byte steps. Stepping by 7 through fifteen bytes visits all of them before
            // repeating, and adding the length shifts the pattern from one length to the next.
            for (std::size_t length = 0; length <= 36; ++length) {
                std::string base;
                for (std::size_t i = 0; i < length; ++i)
                    base += filler[(i * 7 + length) % filler.size()];
                // Includes place == length, which puts the word at the very end, where the
                // overlapping last step has to find it.
                for (std::size_t place = 0; place <= length; ++place) {
                    std::string with = base;
                    with.insert(place, word);
                    std::vector<std::string> notes = {with};
                    for (const std::string& stray : strays) {
                        // A stray goes before everything, into the middle of the word and after
                        // everything. Inside the word it may split the match, so the expected
                        // answer is not fixed here but taken from the folding search. For a
                        // one-byte word the middle is the position just before it.
                        for (const std::size_t at : {std::size_t {0}, place + word.size() / 2, with.size()})
                            notes.push_back(std::string(with).insert(at, stray));
                    }
                    for (const std::string& note : notes) {
                        ++asked;
                        // In a buffer of its exact size, so that a read past its end is caught.
                        const std::vector<char> exact(note.begin(), note.end());
                        const std::string_view exactNote(exact.data(), exact.size());
                        // Differences are gathered instead of asserted one by one, so that a
                        // failure prints them in a single list.
                        if (query.noteContains(exactNote) != text::containsFoldedUnicode(note, query.text))
                            disagreements.push_back(typed + " in \"" + note + "\"");
                    }
                }
            }
        }
    }
    // Guards against loops that run empty and pass without testing. Ten texts in three forms, 703
    // combinations of length and place, and ten notes for each make 210,900 questions.
    EXPECT_GT(asked, 10'000u);
    EXPECT_EQ(disagreements, std::vector<std::string> {});
}

TEST(Search, QueryIsPreparedOnce)
{
    const std::vector<TransactionCategory> categories = TransactionCategory::defaults();
    // Spaces, tabs and the no-break space are trimmed from the ends, and a decimal comma is read
    // as an amount. Both prepared values come from the same trimmed text.
    const TransactionFilter::Query query(" \t12,50\u00A0", categories);
    EXPECT_EQ(query.text, "12,50");
    EXPECT_EQ(query.amount, dec("12.5"));
    EXPECT_TRUE(query.categoryIDs.empty());

    // The needle is stored in lower case, so only the note's bytes need folding during the search.
    // Text that is not a number leaves the amount unset rather than zero.
    const TransactionFilter::Query grocery("SPESA", categories);
    EXPECT_EQ(grocery.asciiNeedle, "spesa");
    EXPECT_FALSE(grocery.amount);
    EXPECT_TRUE(grocery.categoryIDs.contains("spesa")); // "Spesa alimentare"

    // An empty text is contained in every category name, so it needs its own treatment: it selects
    // no category instead of all of them.
    const TransactionFilter::Query blank("   ", categories);
    EXPECT_TRUE(blank.text.empty());
    EXPECT_TRUE(blank.categoryIDs.empty());
    EXPECT_FALSE(blank.amount);
    // A line break is not trimmed.
    EXPECT_EQ(TransactionFilter::Query("bar\n", categories).text, "bar\n");
}

TEST(Search, TextMatchesAmountCategoryNameOrNote)
{
    Ledger ledger;
    ledger.accounts.push_back(account("conto-B", "Carta"));
    ledger.transactions = {
        expense("12.50", day(2026, 3, 1), "first"),
        expense("7", day(2026, 3, 2), "rata 12,50"),
        expense("3", day(2026, 3, 3), "nothing", "spesa"),
        expense("4", day(2026, 3, 4), "Café Roma"),
        transfer("5", day(2026, 3, 5), "giro", "principale", "conto-B"),
    };
    // One match is enough. "first" is found by its amount of 12.50, while "rata 12,50" costs 7 and
    // is found by its note; the later date comes first.
    EXPECT_EQ(
        notes(search(ledger, textFilter("12,50"), now(), rome())), (std::vector<std::string> {"rata 12,50", "first"}));
    // "nothing" has neither the word in its note nor a matching amount: it is found through the
    // name of its category, "Spesa alimentare".
    EXPECT_EQ(notes(search(ledger, textFilter("alimentare"), now(), rome())), (std::vector<std::string> {"nothing"}));
    EXPECT_EQ(notes(search(ledger, textFilter("CAFE"), now(), rome())), (std::vector<std::string> {"Café Roma"}));
    // The transfer pseudo-category is never selected by its name.
    EXPECT_TRUE(search(ledger, textFilter("giroconto"), now(), rome()).empty());

    // The default filter and a blank text give the whole book, newest first.
    const auto all = notes(search(ledger, TransactionFilter {}, now(), rome()));
    EXPECT_EQ(all, (std::vector<std::string> {"giro", "Café Roma", "nothing", "rata 12,50", "first"}));
    const TransactionFilter blank = textFilter("  ");
    // isEmpty looks at the text as typed, before trimming, so a filter of two spaces is not empty
    // even though it finds the same movements as the default one.
    EXPECT_FALSE(blank.isEmpty());
    EXPECT_TRUE(TransactionFilter {}.isEmpty());
    EXPECT_EQ(notes(search(ledger, blank, now(), rome())), all);
}

// What a search finds is the book's own movements, not copies; they stay as found while the book
// they came from changes and after it is gone.
TEST(Search, FoundMovementsOutliveChangesToTheirBook)
{
    auto ledger = std::make_unique<Ledger>();
    ledger->transactions
        = {expense("1", day(2026, 3, 1), "a"), expense("2", day(2026, 3, 2), "b"), expense("3", day(2026, 3, 3), "c")};
    const FoundTransactions found = findTransactions(*ledger, TransactionFilter {}, now(), rome());
    ASSERT_EQ(found.size(), 3u);
    // Compares addresses, not values: the oldest movement is last in the results and first in the
    // book, and both refer to the same object.
    EXPECT_EQ(&found[2], &*ledger->transactions.begin());
    EXPECT_EQ(found.copies(), search(*ledger, TransactionFilter {}, now(), rome()));

    // Changing a movement gives the book a different object in its place and leaves the found one
    // alone, so the addresses differ afterwards. The results are read only after the book is
    // destroyed, which shows that they keep their movements alive themselves.
    ledger->transactions.modify(0, [](Transaction& t) { t.note = "changed"; });
    ledger->transactions.erase(1);
    EXPECT_NE(&found[2], &*ledger->transactions.begin());
    ledger.reset();
    EXPECT_EQ(notes(found.copies()), (std::vector<std::string> {"c", "b", "a"}));
    EXPECT_EQ(found[0].amount, dec("3"));
}

// A search a newer one made moot gives up and answers nothing; one never stopped answers as the plain
// search does, on a book of several thousand movements as on a small one.
TEST(Search, AStoppedSearchAnswersNothing)
{
    for (const std::size_t size : {std::size_t {3}, std::size_t {20'000}}) {
        SCOPED_TRACE(size);
        Ledger ledger;
        std::vector<Transaction> movements;
        // Days stop at 28 so that each date exists in February too. Only odd indexes get "pane",
        // hence size / 2 results: 1 of 3 and 10,000 of 20,000.
        for (std::size_t i = 0; i < size; ++i)
            movements.push_back(expense("1", day(2026, 1 + static_cast<int>(i % 3), 1 + static_cast<int>(i % 28)),
                (i % 2 ? "pane " : "latte ") + std::to_string(i)));
        ledger.transactions = TransactionList(movements.begin(), movements.end());
        const TransactionFilter filter = textFilter("pane");

        std::stop_source running;
        const std::optional<FoundTransactions> found = findTransactions(ledger, filter, now(), rome(), running.get_token());
        // With a stop token the answer is optional: a finished search holds a value even if it
        // found nothing, and an absent value means that it was stopped.
        ASSERT_TRUE(found);
        EXPECT_EQ(found->copies(), search(ledger, filter, now(), rome()));
        EXPECT_EQ(found->size(), size / 2);

        std::stop_source stopped;
        // The stop is requested before the search begins. With three movements this also requires
        // the token to be honoured on a book too short for a check made only once every so many
        // rows.
        stopped.request_stop();
        EXPECT_FALSE(findTransactions(ledger, filter, now(), rome(), stopped.get_token()));
    }
}

TEST(Search, EveryCriterion)
{
    Ledger ledger;
    ledger.accounts.push_back(account("conto-B", "Carta"));
    Transaction withFile = expense("20", day(2026, 3, 3), "with file", "casa");
    withFile.setAttachments({Attachment {Uuid::random(), "a.pdf", "x.pdf", 10, day(2026, 3, 3)}});
    ledger.transactions = {
        expense("10", day(2026, 3, 1), "ten"),
        income("10.00", day(2026, 3, 2), "income ten"),
        withFile,
        expense("30", day(2026, 3, 4), "card", "spesa", "conto-B"),
        transfer("40", day(2026, 3, 5), "into main", "conto-B", "principale"),
        transfer("50", day(2026, 3, 6), "out of main", "principale", "conto-B"),
    };
    struct Case {
        const char* name;
        TransactionFilter filter;
        std::vector<std::string> expected;
    };
    auto with = [](auto change) {
        TransactionFilter f;
        change(f);
        return f;
    };
    // Criteria are combined with "and", while several categories are alternatives to each other.
    // Amount bounds are inclusive and compared as numbers, so 10.0 on both sides finds 10 and
    // 10.00, and transfers count as well. A minimum above the maximum finds nothing; the bounds
    // are not swapped. The account test looks at where a movement starts: "out of main" leaves
    // "principale" and is found, "into main" only arrives there and is not.
    const std::vector<Case> cases = {
        {"kind", with([](auto& f) { f.kind = TransactionKind::income; }), {"income ten"}},
        {"categories", with([](auto& f) {
             f.categoryIDs = {"casa", "spesa"};
         }),
            {"card", "with file"}},
        {"amount equal bounds", with([](auto& f) { f.minAmount = f.maxAmount = dec("10.0"); }), {"income ten", "ten"}},
        {"min above max", with([](auto& f) {
             f.minAmount = dec("30");
             f.maxAmount = dec("20");
         }),
            {}},
        {"min only", with([](auto& f) { f.minAmount = dec("40"); }), {"out of main", "into main"}},
        {"attachments", with([](auto& f) { f.onlyWithAttachments = true; }), {"with file"}},
        {"account: transfers into it are not found", with([](auto& f) { f.accountID = "principale"; }),
            {"out of main", "with file", "income ten", "ten"}},
        {"every test at once", with([](auto& f) {
             f.kind = TransactionKind::expense;
             f.categoryIDs = {"altre-uscite"};
             f.maxAmount = dec("10");
             f.accountID = "principale";
             f.text = "TEN";
         }),
            {"ten"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notes(search(ledger, c.filter, now(), rome())), c.expected);
    }
}

// The whole-book search takes its category answers from a table built once and sums what it finds on
// the way; it must answer as the per-movement test does, for categories the filter picks, the text
// names, both, or the book lacks.
TEST(Search, WholeBookSearchAgreesWithTheMovementTest)
{
    Ledger ledger;
    const std::vector<std::string> categories = {"casa", "spesa", "trasporti", "salute", "stipendio", "sconosciuta", ""};
    std::vector<Transaction> movements;
    // Seventy rows give each of the seven categories ten movements. Incomes fall on every fifth
    // row, and since 5 and 7 share no factor, each category holds both kinds. Amounts run from 1
    // to 70 without repeats, so a note and amount together identify a row.
    for (std::size_t i = 0; i < 70; ++i) {
        const std::string& category = categories[i % categories.size()];
        const std::string note = i % 3 == 0 ? "spesa grande" : "nota " + std::to_string(i);
        const std::string amount = std::to_string(i + 1);
        const Instant date = day(2026, 3, 1 + static_cast<int>(i % 28));
        movements.push_back(i % 5 == 0 ? income(amount.c_str(), date, note, category)
                                       : expense(amount.c_str(), date, note, category));
    }
    ledger.transactions = TransactionList(movements);
    auto with = [](std::string text, std::set<std::string> ids) {
        TransactionFilter f;
        f.text = std::move(text);
        f.categoryIDs = std::move(ids);
        return f;
    };
    // An empty id in the set is a real choice, movements without a category, and differs from an
    // empty set, which does not restrict. No note contains "12", since row 12 is one of those
    // called "spesa grande", so that text can only be answered by the amount.
    const std::vector<TransactionFilter> filters = {
        with("s", {}),
        with("a", {"casa", "spesa", "sconosciuta"}),
        with("", {"sconosciuta"}),
        with("", {""}),
        with("casa", {"spesa"}),
        with("trasp", {"trasporti", "salute"}),
        with("12", {}),
        with("nessuna", {"casa"}),
    };
    for (const TransactionFilter& filter : filters) {
        SCOPED_TRACE(filter.text);
        // Query and interval are built once for each filter and reused for every movement, as they
        // depend only on the filter, the categories and the date.
        const TransactionFilter::Query query(filter.text, ledger.allCategories());
        const auto interval = filter.dateInterval(now(), rome());
        std::multiset<std::string> expected;
        Decimal income;
        Decimal expenses;
        // Checks the members and their sums, not their order, hence the multisets. This book holds
        // no transfers, so whatever is not income is an expense.
        for (const Transaction& t : movements) {
            if (filter.matches(t, query, interval)) {
                expected.insert(t.note.str() + "|" + t.amount.toString());
                (t.kind == TransactionKind::income ? income : expenses) += t.amount;
            }
        }
        const FoundTransactions results = findTransactions(ledger, filter, now(), rome());
        std::multiset<std::string> found;
        for (const Transaction& t : results)
            found.insert(t.note.str() + "|" + t.amount.toString());
        EXPECT_EQ(found, expected);
        EXPECT_EQ(results.totals().income, income);
        EXPECT_EQ(results.totals().expenses, expenses);
    }
}

TEST(Search, PeriodIntervals)
{
    const Instant march15 = day(2026, 3, 15, 10);
    struct Case {
        const char* name;
        TransactionFilter::Period period;
        std::optional<Instant> customStart;
        std::optional<Instant> customEnd;
        std::optional<DateInterval> expected;
    };
    // Intervals include their start and exclude their end, so a whole day or month ends at the
    // next midnight. The last twelve months are calendar months counting the current one: from
    // April 2025 to the end of March 2026. Custom dates lose their time of day, and the final day
    // is included in full: 5 February at 7:00 gives an end at midnight on the 6th. A start after
    // the end gives an empty interval at the start, not a swapped one.
    const std::vector<Case> cases = {
        {"all", TransactionFilter::Period::all, {}, {}, std::nullopt},
        {"this month", TransactionFilter::Period::thisMonth, {}, {},
            DateInterval {day(2026, 3, 1, 0), day(2026, 4, 1, 0)}},
        {"this year", TransactionFilter::Period::thisYear, {}, {},
            DateInterval {day(2026, 1, 1, 0), day(2027, 1, 1, 0)}},
        {"last twelve months", TransactionFilter::Period::last12Months, {}, {},
            DateInterval {day(2025, 4, 1, 0), day(2026, 4, 1, 0)}},
        {"custom, both days in full", TransactionFilter::Period::custom, day(2026, 2, 3, 18), day(2026, 2, 5, 7),
            DateInterval {day(2026, 2, 3, 0), day(2026, 2, 6, 0)}},
        {"custom, one day", TransactionFilter::Period::custom, day(2026, 2, 3, 18), day(2026, 2, 3, 7),
            DateInterval {day(2026, 2, 3, 0), day(2026, 2, 4, 0)}},
        {"custom, start after end", TransactionFilter::Period::custom, day(2026, 2, 5), day(2026, 2, 3),
            DateInterval {day(2026, 2, 5, 0), day(2026, 2, 5, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransactionFilter filter;
        filter.period = c.period;
        filter.customStart = c.customStart;
        filter.customEnd = c.customEnd;
        EXPECT_EQ(filter.dateInterval(march15, rome()), c.expected);
    }
    // Open ends of a custom period, and dates kept but unused by other periods.
    TransactionFilter open;
    open.period = TransactionFilter::Period::custom;
    // With only an end date, the interval reaches back without limit; its last second is 23:59:59
    // of that day.
    open.customEnd = day(2026, 2, 3);
    const auto upTo = open.dateInterval(march15, rome());
    ASSERT_TRUE(upTo);
    EXPECT_TRUE(upTo->contains(day(1900, 1, 1)));
    EXPECT_TRUE(upTo->contains(day(2026, 2, 3, 23, 59, 59)));
    EXPECT_FALSE(upTo->contains(day(2026, 2, 4, 0)));
    open.customEnd.reset();
    // A custom period with neither date still yields an interval, one that takes in far-off dates,
    // whereas the "all" period yields none.
    EXPECT_TRUE(open.dateInterval(march15, rome())->contains(day(2999, 1, 1)));
    open.period = TransactionFilter::Period::all;
    open.customStart = day(2026, 1, 1);
    EXPECT_EQ(open.dateInterval(march15, rome()), std::nullopt);
}

TEST(Search, DateTestAndStableOrder)
{
    Ledger ledger;
    ledger.transactions = {
        expense("1", day(2026, 2, 3, 23, 59), "late on the last day"),
        expense("1", day(2026, 2, 4, 0, 0), "next midnight"),
        expense("1", day(2026, 2, 2), "same day A"),
        expense("1", day(2026, 2, 2), "same day B"),
        expense("1", day(2026, 2, 1), "before"),
    };
    TransactionFilter filter;
    filter.period = TransactionFilter::Period::custom;
    // The hours are chosen to mislead: a start at 20:00 still admits the whole of 2 February, and
    // an end at 1:00 still admits 23:59 on the 3rd. Midnight on the 4th is already out.
    filter.customStart = day(2026, 2, 2, 20);
    filter.customEnd = day(2026, 2, 3, 1);
    EXPECT_EQ(notes(search(ledger, filter, now(), rome())),
        (std::vector<std::string> {"late on the last day", "same day A", "same day B"}));
}

TEST(Search, NewestFirstWithMovementsOfOneDateInBookOrder)
{
    struct Case {
        const char* name;
        std::vector<Transaction> book;
        std::vector<std::string> expected;
    };
    // Sorting by date alone is not enough: reading a book in date order backwards would give b3,
    // b2, b1. Movements of one date must keep book order whether the book is ascending, descending
    // or mixed.
    const std::vector<Case> cases = {
        {"book in date order",
            {expense("1", day(2026, 2, 1), "a"), expense("1", day(2026, 2, 2), "b1"),
                expense("1", day(2026, 2, 2), "b2"), expense("1", day(2026, 2, 2), "b3"),
                expense("1", day(2026, 2, 3), "c")},
            {"c", "b1", "b2", "b3", "a"}},
        {"book out of order",
            {expense("1", day(2026, 2, 2), "b1"), expense("1", day(2026, 2, 3), "c"),
                expense("1", day(2026, 2, 1), "a"), expense("1", day(2026, 2, 2), "b2")},
            {"c", "b1", "b2", "a"}},
        {"book newest first",
            {expense("1", day(2026, 2, 3), "c"), expense("1", day(2026, 2, 2), "b1"),
                expense("1", day(2026, 2, 2), "b2")},
            {"c", "b1", "b2"}},
        {"one date", {expense("1", day(2026, 2, 2), "x"), expense("1", day(2026, 2, 2), "y")}, {"x", "y"}},
        {"empty book", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        ledger.transactions = TransactionList(c.book);
        EXPECT_EQ(notes(search(ledger, TransactionFilter {}, now(), rome())), c.expected);
    }
}

// The movements a list's columns are measured by are picked with the list, in its order (newest
// first): the first of each category, the largest amount overall and in a currency of its own, the
// longest note; the first of equals wins.
TEST(Search, AFoundListPicksTheMovementsItsColumnsAreMeasuredBy)
{
    Transaction dollars = expense("80", day(2026, 2, 4), "usd", "viaggi");
    dollars.setCurrency("USD");
    Ledger ledger;
    // Newest first, the dates run from 5 to 1 February. The categories therefore take "newest" for
    // spesa, "usd" for viaggi and the 3 February movement for casa. Two amounts of 900 tie, and
    // the one of 2 February comes first in the list; two notes of equal length tie, and there the
    // one of 3 February wins. The 80 dollars are far below 900, yet have a place of their own.
    ledger.transactions = TransactionList(std::vector<Transaction> {expense("900", day(2026, 2, 1), "oldest", "casa"),
        expense("900", day(2026, 2, 2), "a longer note", "spesa"), dollars,
        expense("12", day(2026, 2, 5), "newest", "spesa"), expense("5", day(2026, 2, 3), "a longer note", "casa")});
    const FoundTransactions found = findTransactions(ledger, TransactionFilter {}, now(), rome());
    const FoundTransactions::Widest& widest = found.widest();
    std::vector<std::string> categoryNotes;
    for (const Transaction* t : widest.categories)
        categoryNotes.push_back(t->note.str());
    EXPECT_EQ(categoryNotes, (std::vector<std::string> {"newest", "usd", "a longer note"}));
    ASSERT_NE(widest.amount, nullptr);
    EXPECT_EQ(widest.amount->note.str(), "a longer note");
    EXPECT_EQ(widest.amount->date, day(2026, 2, 2));
    ASSERT_NE(widest.foreignAmount, nullptr);
    EXPECT_EQ(widest.foreignAmount->note.str(), "usd");
    ASSERT_NE(widest.note, nullptr);
    EXPECT_EQ(widest.note->date, day(2026, 2, 3));

    // With no results the pointers are null, so they must be tested before use.
    const FoundTransactions none = findTransactions(ledger, textFilter("nowhere"), now(), rome());
    EXPECT_TRUE(none.widest().categories.empty());
    EXPECT_EQ(none.widest().amount, nullptr);
    EXPECT_EQ(none.widest().foreignAmount, nullptr);
    EXPECT_EQ(none.widest().note, nullptr);
}

TEST(Search, SavedSearchesByName)
{
    Ledger ledger;
    TransactionFilter cafes = textFilter("bar");
    SavedSearch first {Uuid::random(), "  Cene\n", cafes};
    // The name is trimmed before it is stored, and here a line break goes too, unlike in the query
    // text.
    saveSearch(ledger, first);
    saveSearch(ledger, SavedSearch {Uuid::random(), "Casa", {}});
    ASSERT_EQ(ledger.savedSearches.size(), 2u);
    EXPECT_EQ(ledger.savedSearches[0].name, "Cene");
    EXPECT_EQ(ledger.savedSearches[0].filter, cafes);

    first.name = "Bar";
    first.filter.kind = TransactionKind::expense;
    // The id decides, not the name: saving under a known id replaces the entry where it stands, so
    // the order of the list does not change.
    saveSearch(ledger, first);
    ASSERT_EQ(ledger.savedSearches.size(), 2u);
    EXPECT_EQ(ledger.savedSearches[0].name, "Bar");
    EXPECT_EQ(ledger.savedSearches[0].filter.kind, TransactionKind::expense);

    const Ledger before = ledger;
    // Names that are blank after trimming are refused with an exception, and the ledger must come
    // out equal to its earlier copy.
    for (const char* blank : {"", "  ", " \n\t "}) {
        try {
            saveSearch(ledger, SavedSearch {Uuid::random(), blank, {}});
            FAIL() << "saved a blank name";
        } catch (const SearchError& e) {
            EXPECT_EQ(e.code(), SearchError::Code::emptyName);
            EXPECT_STREQ(e.what(), "Scrivi un nome per la ricerca.");
        }
    }
    EXPECT_EQ(ledger, before);

    // An unknown id is not an error and changes nothing.
    deleteSavedSearch(ledger, Uuid::random());
    EXPECT_EQ(ledger, before);
    // Puts the same id in the list twice. Deleting removes every entry that carries it, taking the
    // list from three to one.
    ledger.savedSearches.push_back(ledger.savedSearches[0]);
    deleteSavedSearch(ledger, ledger.savedSearches[0].id);
    ASSERT_EQ(ledger.savedSearches.size(), 1u);
    EXPECT_EQ(ledger.savedSearches[0].name, "Casa");
}
