/*
 * Checks the sample movement generator at two levels: first the random number source it exposes,
 * then the list of transactions built for a number of months up to a given instant. The list tests
 * share a fixture that fixes the seed at 2026 and run once per test zone. Since each movement gets
 * a new id on every call, whole lists are compared only after their ids are blanked. Several tests
 * cut one list at the length of another, so they rely on the movements coming in the same order,
 * oldest month first.
 */
#include "core/sample_book.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

class SampleBook : public ::testing::TestWithParam<const char*> {
protected:
    // GetParam is already available when members are initialised, so the dates of a test are built
    // in the zone under test.
    Calendar calendar = zone(GetParam());
    Instant on(int y, int m, int d, int h = 12, int mi = 0) const { return at(calendar, y, m, d, h, mi); }
    std::vector<Transaction> make(int months, Instant now) const
    {
        return SampleData::makeSampleTransactions(months, now, calendar, 2026);
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, SampleBook, ::testing::ValuesIn(testZones));

// Ids aside, two movements are the same.
std::vector<Transaction> withoutIds(std::vector<Transaction> list)
{
    // Transaction equality includes the id, so giving every copy the same empty one leaves the
    // other fields to decide. The list is taken by value and the caller's stays intact.
    for (auto& t : list) {
        t.id = Uuid {};
    }
    return list;
}

TEST(SampleGenerator, PublishedOutputsAndDraws)
{
    SampleData::SplitMix64 first(2026);
    EXPECT_EQ(first.next(), 0xDB9C559891948D23ULL);

    // A draw from a single value still uses one output.
    SampleData::SplitMix64 a(2026), b(2026);
    // Both generators start from one seed. The range holds one value, yet the draw must move a
    // forward by one output; b.next() makes the same step, and the equality after it fails if a
    // took none or two.
    EXPECT_EQ(a.inRange(185000, 185000), 185000);
    b.next();
    EXPECT_EQ(a.next(), b.next());
    EXPECT_EQ(a.bounded(1), 0u);
    b.next();
    EXPECT_EQ(a.next(), b.next());
    // A unit draw is the low 53 bits of one output.
    const std::uint64_t raw = b.next();
    // The mask keeps 53 bits, as many as a double holds exactly, and the divisor is 2^53, so the
    // result lies in [0, 1) with no rounding.
    EXPECT_EQ(a.unit(), static_cast<double>(raw & ((std::uint64_t {1} << 53) - 1)) / 9007199254740992.0);

    // Bounded draws stay in range and reach both ends.
    SampleData::SplitMix64 c(7);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const auto v = c.inRange(1, 28);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 28);
        seen.insert(v);
    }
    // Set size 28 after 2000 draws means each day from 1 to 28 came up, both ends included.
    EXPECT_EQ(seen.size(), 28u);
    // The largest bound rejects from the bottom of the range without looping for ever.
    SampleData::SplitMix64 d(1);
    // With bound 2^63 + 1, an even draw has to reject 2^64 mod bound = 2^63 - 1 outputs, almost
    // half of them, so a hundred draws go through the retry path many times.
    const std::uint64_t big = (std::uint64_t {1} << 63) + 1;
    for (int i = 0; i < 100; ++i) {
        ASSERT_LT(d.bounded(big), big);
    }
}

TEST_P(SampleBook, OldestMonthOfTheSeed2026)
{
    // Twelve months ending in December 2026 start in January. The late hour on the 31st keeps the
    // current month whole, because movements are dated at noon.
    const auto list = make(12, on(2026, 12, 31, 23));
    struct Expected {
        const char* note;
        const char* category;
        TransactionKind kind;
        int day;
        const char* amount;
    };
    using K = TransactionKind;
    const std::vector<Expected> january = {
        {"Stipendio", "stipendio", K::income, 27, "1850.00"},
        {"Affitto", "casa", K::expense, 1, "650.00"},
        {"Streaming", "abbonamenti", K::expense, 5, "15.99"},
        {"Musica", "abbonamenti", K::expense, 12, "9.99"},
        {"Luce", "bollette", K::expense, 10, "86.67"},
        {"Gas", "bollette", K::expense, 18, "57.69"},
        {"Supermercato", "spesa", K::expense, 3, "91.72"},
        {"Supermercato", "spesa", K::expense, 9, "81.32"},
        {"Supermercato", "spesa", K::expense, 15, "48.44"},
        {"Supermercato", "spesa", K::expense, 21, "41.10"},
        {"Supermercato", "spesa", K::expense, 26, "48.46"},
        {"Carburante", "trasporti", K::expense, 7, "57.06"},
        {"Carburante", "trasporti", K::expense, 20, "39.56"},
        {"Pranzo", "ristoranti", K::expense, 8, "42.88"},
        {"Cena", "ristoranti", K::expense, 5, "22.98"},
        {"Aperitivo", "ristoranti", K::expense, 9, "41.83"},
        {"Cinema", "svago", K::expense, 17, "35.44"},
        {"Abbigliamento", "abbigliamento", K::expense, 5, "60.61"},
    };
    ASSERT_GT(list.size(), january.size());
    // Compared by position: the list follows the order of generation, not of dates, as the salary
    // of the 27th comes before the rent of the 1st.
    for (std::size_t i = 0; i < january.size(); ++i) {
        const Expected& e = january[i];
        const Transaction& t = list[i];
        SCOPED_TRACE(std::to_string(i) + " " + e.note);
        EXPECT_EQ(t.note, e.note);
        EXPECT_EQ(t.categoryID, e.category);
        EXPECT_EQ(t.kind, e.kind);
        EXPECT_EQ(t.date, on(2026, 1, e.day));
        EXPECT_EQ(t.amount, dec(e.amount));
        EXPECT_EQ(t.accountID, "principale");
        EXPECT_TRUE(t.shares().empty() && t.attachments().empty());
        EXPECT_FALSE(t.recurringRuleID || t.transferToAccountID || t.currency() || t.originalAmount());
    }
    // Index 18 is the first movement after January's eighteen, so its being in February proves
    // that January has no more.
    EXPECT_EQ(calendar.components(list[january.size()].date).month, 2); // no Farmacia, no Rimborso in January

    // Every movement passes the book's rules, and every month has its seventeen sure movements.
    Ledger ledger;
    std::set<Uuid> ids;
    // Thirteen slots let the month number, 1 to 12, serve as the index; slot 0 stays unused.
    std::vector<int> perMonth(13);
    for (const auto& t : list) {
        ledger.addTransaction(t);
        ids.insert(t.id);
        ++perMonth[static_cast<std::size_t>(calendar.components(t.date).month)];
    }
    EXPECT_EQ(ids.size(), list.size());
    for (int m = 1; m <= 12; ++m) {
        EXPECT_GE(perMonth[static_cast<std::size_t>(m)], 17) << m;
        EXPECT_LE(perMonth[static_cast<std::size_t>(m)], 20) << m;
    }
}

TEST_P(SampleBook, NowOnlyDecidesWhichMovementsAppear)
{
    const auto whole = make(12, on(2026, 12, 31, 23));
    // At 09:00 on the 1st the current month gives nothing; the older months are the same movements.
    const auto early = make(12, on(2027, 1, 1, 9));
    // Both calls cover February 2026 to January 2027, so early must be a prefix of shifted, and
    // early.size() marks where January 2027 begins.
    const auto shifted = make(12, on(2027, 1, 31, 23));
    ASSERT_GT(shifted.size(), early.size());
    const std::vector<Transaction> older(shifted.begin(), shifted.begin() + static_cast<std::ptrdiff_t>(early.size()));
    EXPECT_EQ(withoutIds(early), withoutIds(older));
    for (const auto& t : early) {
        EXPECT_LT(t.date, on(2027, 1, 1, 0));
    }
    // Same seed and month count: the same draws, whatever the month, so the same amounts.
    ASSERT_EQ(whole.size(), shifted.size());
    // whole starts in January 2026 and shifted in February, so dates differ by a month and only
    // amounts and notes can match by position.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(whole[i].amount, shifted[i].amount);
        EXPECT_EQ(whole[i].note, shifted[i].note);
    }

    // At noon on the 1st the current month gives its rent and whatever was drawn on day 1.
    const auto noon = make(12, on(2027, 1, 1, 12));
    const std::vector<Transaction> firstDay(noon.begin() + static_cast<std::ptrdiff_t>(early.size()), noon.end());
    ASSERT_FALSE(firstDay.empty());
    // The salary is generated first but falls on the 27th, still to come, which leaves the rent at
    // the front.
    EXPECT_EQ(firstDay[0].note, "Affitto");
    for (const auto& t : firstDay) {
        EXPECT_EQ(t.date, on(2027, 1, 1));
    }
    const std::vector<Transaction> lateDay(shifted.begin() + static_cast<std::ptrdiff_t>(early.size()), shifted.end());
    // Counts the day 1 movements in the full month. An equal count at noon on the 1st shows that
    // an earlier now drops later movements without changing the draws.
    std::size_t onDayOne = 0;
    for (const auto& t : lateDay) {
        onDayOne += t.date == on(2027, 1, 1) ? 1 : 0;
    }
    EXPECT_EQ(firstDay.size(), onDayOne);
}

TEST_P(SampleBook, SameArgumentsSameListButFreshIds)
{
    const Instant now = on(2026, 6, 15, 18);
    const auto a = make(12, now);
    const auto b = make(12, now);
    EXPECT_EQ(withoutIds(a), withoutIds(b));
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a[0].id, b[0].id);
    // A different seed must change more than the ids.
    EXPECT_NE(withoutIds(a), withoutIds(SampleData::makeSampleTransactions(12, now, calendar, 2027)));
}

TEST_P(SampleBook, MonthCounts)
{
    const Instant now = on(2026, 6, 30, 23);
    const auto one = make(1, now);
    ASSERT_FALSE(one.empty());
    for (const auto& t : one) {
        EXPECT_EQ(calendar.monthInterval(t.date), calendar.monthInterval(now));
    }
    EXPECT_TRUE(make(0, now).empty());
    EXPECT_TRUE(make(-4, now).empty());
    // The months run oldest first and cross the year back.
    const auto fifteen = make(15, now);
    // Fifteen months ending in June 2026 go back fourteen, to April 2025, and the first movement
    // of a month is its salary on the 27th.
    EXPECT_EQ(fifteen.front().date, on(2025, 4, 27));
    EXPECT_EQ(calendar.monthInterval(fifteen.back().date), calendar.monthInterval(now));
}

} // namespace
} // namespace orvanta
