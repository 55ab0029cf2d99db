/*
 * Checks the money shared between the user and other people: how expense shares and separate
 * entries add up to a balance per person, how the history lists them, how a total is split, and
 * what adding or deleting people and entries does to the ledger. The parameterised tests run once
 * per zone and start from a ledger holding Anna and Bruno. Helpers change that ledger, then
 * expectBalance compares three routes to the same figure. A positive balance is money the person
 * owes the user.
 */
#include "bench/support/book_generator.h"
#include "core/shared_balances.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;
using Kind = SharedEntry::Kind;

class Shared : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    // The initialisers run in declaration order and these two write into ledger, so ledger must
    // stay declared above them. A test thus starts with two people, Anna first.
    Person anna = addPerson(ledger, "Anna");
    Person bruno = addPerson(ledger, "Bruno");

    Instant on(int y, int m, int d, int h = 12) const { return at(calendar, y, m, d, h); }

    // The shares name only the other people's parts: 60 with two shares of 20 leaves the user 20.
    // The returned copy keeps its id and amount for later comparison, whatever happens to the
    // ledger's own.
    Transaction shared(const char* amount, Instant date, std::vector<PersonShare> shares, std::string note = "",
        std::string category = "ristoranti")
    {
        Transaction t = expense(amount, date, std::move(category));
        t.note = std::move(note);
        t.setShares(std::move(shares));
        ledger.addTransaction(t);
        return t;
    }
    // Amounts are given as positive numbers and the kind decides the sign: paymentMade raises the
    // person's balance, paymentReceived and theyPaidForMe lower it.
    SharedEntry entry(const Person& who, Kind kind, const char* amount, Instant date, std::string note = "")
    {
        SharedEntry e {Uuid::random(), who.id, kind, dec(amount), date, std::move(note)};
        addSharedEntry(ledger, e);
        return e;
    }
    // The one-pass balances must agree with the per-person sum of the history.
    void expectBalance(const Person& who, const char* expected)
    {
        EXPECT_EQ(sharedBalance(ledger, who.id), dec(expected));
        Decimal sum;
        for (const auto& line : sharedHistory(ledger, who.id)) {
            sum += line.effect;
        }
        EXPECT_EQ(sum, dec(expected));
        // One figure per person, in the order of ledger.people, so index i belongs to people[i].
        // The size is asserted first because the loop indexes both.
        const auto all = sharedBalances(ledger);
        ASSERT_EQ(all.size(), ledger.people.size());
        for (std::size_t i = 0; i < ledger.people.size(); ++i) {
            if (ledger.people[i].id == who.id) {
                EXPECT_EQ(all[i], dec(expected));
            }
        }
    }
    // Runs an operation that must throw SharedError and hands back its code. The ledger is
    // compared with a copy taken beforehand, so a refused change must leave no trace.
    template <typename Op> SharedError::Code fails(Op op)
    {
        const Ledger before = ledger;
        try {
            op();
        } catch (const SharedError& e) {
            EXPECT_EQ(ledger, before);
            return e.code();
        }
        // Reached when op returns normally. The code returned below could match a caller that
        // expects emptyName, so this failure is what marks the test.
        ADD_FAILURE() << "no error";
        return SharedError::Code::emptyName;
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, Shared, ::testing::ValuesIn(testZones));

TEST_P(Shared, BalanceFollowsSharesAndEntries)
{
    EXPECT_TRUE(sharedHistory(ledger, anna.id).empty());
    expectBalance(anna, "0");

    shared("60", on(2026, 3, 1), {{anna.id, dec("20")}, {bruno.id, dec("20")}}, "Pizza");
    expectBalance(anna, "20");
    // Anna goes 20 - 20 = 0, then -15 after she pays for the user, then back to 0 once that is
    // repaid. Bruno's 20 stays, since no entry names him.
    entry(anna, Kind::paymentReceived, "20", on(2026, 3, 2));
    expectBalance(anna, "0");
    entry(anna, Kind::theyPaidForMe, "15", on(2026, 3, 3));
    expectBalance(anna, "-15"); // the user owes Anna 15
    entry(anna, Kind::paymentMade, "15", on(2026, 3, 4));
    expectBalance(anna, "0");
    expectBalance(bruno, "20");
}

TEST_P(Shared, HistoryOrderAndDescriptions)
{
    const Instant day1 = on(2026, 3, 1);
    const Instant day2 = on(2026, 3, 2);
    const auto noted = shared("30", day2, {{anna.id, dec("10")}}, "Cena da Mario");
    const auto blank = shared("40", day1, {{anna.id, dec("12.5")}}, "", "spesa");
    const auto spaces = shared("50", day2, {{anna.id, dec("5")}}, "   ");
    // Two shares naming Anna: one line, the first amount.
    const auto twice = shared("90", day1, {{bruno.id, dec("9")}, {anna.id, dec("30")}, {anna.id, dec("40")}});
    shared("20", day2, {{bruno.id, dec("10")}}, "Solo Bruno");
    const auto back = entry(anna, Kind::paymentReceived, "7", day2);
    const auto made = entry(anna, Kind::paymentMade, "3", day1, " di persona ");
    const auto paid = entry(anna, Kind::theyPaidForMe, "4", on(2026, 3, 3));
    entry(bruno, Kind::paymentReceived, "1", day2);

    // Newest date first; within a date the movements keep the order they were added in. Bruno's
    // own expense and entry must not appear.
    const std::vector<SharedHistoryItem> expected = {
        {paid.id, on(2026, 3, 3), "Ha pagato per te", dec("-4")}, {noted.id, day2, "Cena da Mario", dec("10")},
        {spaces.id, day2, "   ", dec("5")}, // a note of spaces is shown as it is
        {back.id, day2, "Ti ha restituito", dec("-7")}, // movements before entries on the same date
        {blank.id, day1, "Spesa alimentare", dec("12.5")}, // no note: the category's name
        {twice.id, day1, "Ristoranti e bar", dec("30")},
        {made.id, day1, " di persona ", dec("3")}, // the note replaces the default text, untrimmed
    };
    EXPECT_EQ(sharedHistory(ledger, anna.id), expected);
    // The effects above add up: -4 + 10 + 5 - 7 + 12.5 + 30 + 3 = 49.5.
    expectBalance(anna, "49.5");
    EXPECT_EQ(
        SharedHistoryItem(SharedEntry {Uuid::random(), anna.id, Kind::paymentMade, dec("1"), day1, ""}).description,
        "Gli hai restituito");
}

TEST_P(Shared, UnknownCategoryGivesEmptyText)
{
    Transaction t = expense("10", on(2026, 3, 1), "custom-gone");
    t.setShares({{anna.id, dec("5")}});
    ledger.transactions.push_back(t); // as read from a file whose category was removed by hand
    ASSERT_EQ(sharedHistory(ledger, anna.id).size(), 1u);
    EXPECT_EQ(sharedHistory(ledger, anna.id)[0].description, "");
}

// The total is divided by the people plus the user and cut to whole cents. 10 with 2 people is 10
// / 3, so 3.33 each and 3.34 left for the user; 0.05 with 9 is half a cent each, so 0, and the
// user carries all of it.
TEST(EqualShares, RoundsDownAndLeavesTheCentsToTheUser)
{
    const std::vector<Uuid> nine(9, Uuid::random());
    struct Case {
        const char* total;
        std::size_t people;
        const char* each;
    };
    for (const Case& c : std::vector<Case> {
             {"10", 2, "3.33"},
             {"100", 3, "25"},
             {"0.05", 9, "0"},
             {"0.99", 1, "0.49"},
             {"20.03", 2, "6.67"},
             {"1234.56", 4, "246.91"},
         }) {
        SCOPED_TRACE(c.total);
        const std::vector<Uuid> ids(nine.begin(), nine.begin() + static_cast<std::ptrdiff_t>(c.people));
        const auto shares = equalShares(dec(c.total), ids);
        ASSERT_EQ(shares.size(), c.people);
        for (std::size_t i = 0; i < c.people; ++i) {
            EXPECT_EQ(shares[i].personID, ids[i]);
            EXPECT_EQ(shares[i].amount, dec(c.each));
        }
        // The user's own part is never below a share.
        EXPECT_GE(dec(c.total) - dec(c.each) * Decimal(static_cast<long long>(c.people)), dec(c.each));
    }
    EXPECT_TRUE(equalShares(dec("50"), {}).empty());
}

TEST_P(Shared, AddingPeople)
{
    // The name is trimmed before it is tested, so blanks, tabs and newlines alone count as empty.
    EXPECT_EQ(fails([&] { addPerson(ledger, " \t\n "); }), SharedError::Code::emptyName);
    // Names clash regardless of case, accents and surrounding blanks.
    for (const char* name : {"anna", "ANNA", "  Anna\n", "Ànnà"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fails([&] { addPerson(ledger, name); }), SharedError::Code::duplicateName);
    }
    // Only the ends are trimmed; the blank inside the name stays. The new person goes to the back
    // of the list.
    const Person carla = addPerson(ledger, "  Carla Rossi \n");
    EXPECT_EQ(carla.name, "Carla Rossi");
    ASSERT_EQ(ledger.people.size(), 3u);
    EXPECT_EQ(ledger.people.back(), carla);
    EXPECT_NE(carla.id, anna.id);
}

TEST_P(Shared, AddingEntries)
{
    const Person stranger {Uuid::random(), "Nessuno"};
    // Both the amount and the person are wrong here. The expected code shows that the amount is
    // checked first.
    EXPECT_EQ(fails([&] {
        addSharedEntry(ledger, {Uuid::random(), stranger.id, Kind::paymentMade, dec("0"), {}, ""});
    }),
        SharedError::Code::amountNotPositive);
    EXPECT_EQ(fails([&] {
        addSharedEntry(ledger, {Uuid::random(), anna.id, Kind::paymentMade, dec("-1"), {}, ""});
    }),
        SharedError::Code::amountNotPositive);
    EXPECT_EQ(fails([&] {
        addSharedEntry(ledger, {Uuid::random(), stranger.id, Kind::paymentMade, dec("1"), {}, ""});
    }),
        SharedError::Code::unknownPerson);
    // Kept as given: the note untrimmed, the time of day unchanged, the id not checked.
    const SharedEntry e {Uuid::random(), anna.id, Kind::theyPaidForMe, dec("12.30"), on(2026, 3, 1, 21), "  taxi "};
    addSharedEntry(ledger, e);
    addSharedEntry(ledger, e);
    ASSERT_EQ(ledger.sharedEntries.size(), 2u);
    EXPECT_EQ(ledger.sharedEntries[0], e);
    // Deleting removes every entry with the id.
    const Ledger withEntries = ledger;
    deleteSharedEntry(ledger, Uuid::random());
    EXPECT_EQ(ledger, withEntries);
    deleteSharedEntry(ledger, e.id);
    EXPECT_TRUE(ledger.sharedEntries.empty());
}

TEST_P(Shared, DeletingAPersonKeepsTheMovements)
{
    // Anna has two shares in this expense, and deleting her must remove both, leaving Bruno's 15.
    const auto both = shared("60", on(2026, 3, 1), {{anna.id, dec("20")}, {bruno.id, dec("15")}, {anna.id, dec("1")}});
    const auto onlyAnna = shared("30", on(2026, 3, 2), {{anna.id, dec("10")}});
    entry(anna, Kind::paymentReceived, "5", on(2026, 3, 3));
    const auto brunos = entry(bruno, Kind::paymentMade, "5", on(2026, 3, 3));

    const Ledger before = ledger;
    deletePerson(ledger, Uuid::random());
    EXPECT_EQ(ledger, before);

    deletePerson(ledger, anna.id);
    ASSERT_EQ(ledger.people.size(), 1u);
    EXPECT_EQ(ledger.people[0], bruno);
    EXPECT_EQ(ledger.sharedEntries, std::vector<SharedEntry> {brunos});
    ASSERT_EQ(ledger.transactions.size(), 2u);
    EXPECT_EQ(ledger.transactions[0].shares(), (std::vector<PersonShare> {{bruno.id, dec("15")}}));
    // The expense keeps its full 60 although Anna's shares are gone.
    EXPECT_EQ(ledger.transactions[0].amount, both.amount);
    EXPECT_TRUE(ledger.transactions[1].shares().empty());
    EXPECT_EQ(ledger.transactions[1].id, onlyAnna.id);
    EXPECT_TRUE(sharedHistory(ledger, anna.id).empty());
    // 15 from his share plus the 5 the user paid him.
    expectBalance(bruno, "20");
    // The copy taken before still has everything.
    EXPECT_EQ(before.transactions[1].shares().size(), 1u);
}

// On a generated book with many shared expenses and settlements, the one-pass balances equal the
// per-person figures.
TEST(SharedBalances, AgreeWithEachPersonOnAGeneratedBook)
{
    BookShape shape;
    shape.movements = 6000;
    shape.years = 2;
    Ledger book(generateBook(shape));
    book.people.push_back(Person {Uuid::random(), "Senza spese"});
    const auto all = sharedBalances(book);
    ASSERT_EQ(all.size(), book.people.size());
    bool someNonZero = false;
    for (std::size_t i = 0; i < book.people.size(); ++i) {
        EXPECT_EQ(all[i], sharedBalance(book, book.people[i].id)) << book.people[i].name;
        // Without one balance other than zero, two wrong results that are both zero would pass.
        someNonZero = someNonZero || !all[i].isZero();
    }
    EXPECT_TRUE(someNonZero);
    EXPECT_TRUE(all.back().isZero());
}

TEST(SharedHistoryItem, EqualityAndHash)
{
    const Uuid id = Uuid::random();
    const SharedHistoryItem a {id, Instant {}, "x", dec("1.5")};
    // Decimals compare by value, so 1.5 equals 1.50 and the hashes must match too, or equal items
    // would land in different buckets. A changed sign or text makes the items differ.
    EXPECT_EQ(a, (SharedHistoryItem {id, Instant {}, "x", dec("1.50")}));
    EXPECT_EQ(a.hash(), (SharedHistoryItem {id, Instant {}, "x", dec("1.50")}).hash());
    EXPECT_NE(a, (SharedHistoryItem {id, Instant {}, "y", dec("1.5")}));
    EXPECT_NE(a, (SharedHistoryItem {id, Instant {}, "x", dec("-1.5")}));
}

} // namespace
} // namespace orvanta
