/*
 * Checks the figures a period view is built from: totals, movement lists, category totals, monthly
 * series, and the pie slices and relative change derived from them. The zoned tests fill a ledger
 * through one fixture and ask for intervals taken from the calendar, with movements placed on the
 * first and last second of a month to fix the half-open limits. The slice, angle and change tests
 * need no ledger and work on plain numbers. Shares are doubles compared for exact equality, so the
 * expected values follow the way they are calculated.
 */
#include "core/core_texts.h"
#include "core/custom_categories.h"
#include "core/period_reports.h"
#include "engine_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

class PeriodReports : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    Instant on(int y, int m, int d, int h = 12, int mi = 0, int s = 0) const { return at(calendar, y, m, d, h, mi, s); }
    // The 15th merely names the month; monthInterval finds its limits.
    DateInterval month(int y, int m) const { return calendar.monthInterval(on(y, m, 15)); }
    void add(Transaction t) { ledger.transactions.push_back(std::move(t)); }
};

INSTANTIATE_TEST_SUITE_P(Zones, PeriodReports, ::testing::ValuesIn(testZones));

TEST_P(PeriodReports, HalfOpenIntervalAndTransfersLeftOut)
{
    // October holds the clock change in Rome: the month is 31 days and one hour long.
    const DateInterval october = month(2024, 10);
    add(expense("10", october.start)); // first instant: inside
    add(expense("1000", october.end)); // first instant of November: outside
    add(expense("5", october.end - std::chrono::seconds(1))); // last second: inside
    // In Rome 02:30 occurs twice on this day. Both instants lie in October, so the expected total
    // does not depend on which one the calendar picks.
    add(income("2000", on(2024, 10, 27, 2, 30)));
    add(transfer("500", on(2024, 10, 10), "principale", "principale")); // a transfer, whatever its accounts
    add(income("7", on(2024, 9, 30, 23, 59, 59)));

    // Expenses are 10 on the first instant plus 5 in the last second. The 1000 at october.end is
    // outside, and the transfer of 500 counts on neither side.
    EXPECT_EQ(periodTotals(ledger, october), (PeriodTotals {dec("2000"), dec("15")}));
    EXPECT_EQ(periodTotals(ledger, october).net(), dec("1985"));
    EXPECT_EQ(transactions(ledger, october).size(), 4u); // the transfer is listed
    // An interval that ends where it starts contains nothing, not even the movement dated at that
    // very instant.
    EXPECT_TRUE(categoryTotals(ledger, DateInterval {october.start, october.start}).empty());
}

TEST_P(PeriodReports, MovementsOfAnIntervalNewestFirstStable)
{
    const Instant day = on(2025, 3, 10);
    Transaction a = expense("1", day);
    Transaction b = income("2", on(2025, 3, 20));
    Transaction c = expense("3", day);
    Transaction d = transfer("4", on(2025, 3, 1), "principale", "x");
    // Copies are added, so the originals still hold the ids that the list is compared with.
    for (const auto& t : {a, b, c, d}) {
        add(t);
    }
    const auto list = transactions(ledger, month(2025, 3));
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].id, b.id);
    EXPECT_EQ(list[1].id, a.id); // same date: book order
    EXPECT_EQ(list[2].id, c.id);
    EXPECT_EQ(list[3].id, d.id);
}

TEST_P(PeriodReports, CategoryTotalsSharesAndUnknownIds)
{
    add(expense("40", on(2025, 3, 2), "spesa"));
    add(expense("20", on(2025, 3, 3), "spesa"));
    add(expense("30", on(2025, 3, 4), "casa"));
    // An id that no category has. It gets no entry of its own, yet its 10 still counts in the
    // whole: the shares are 60/100 and 30/100, not 60/90 and 30/90.
    add(expense("10", on(2025, 3, 5), "gone"));
    add(income("999", on(2025, 3, 6), "stipendio"));
    add(transfer("500", on(2025, 3, 7), "principale", "y"));
    const auto totals = categoryTotals(ledger, month(2025, 3));
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].id(), "spesa");
    EXPECT_EQ(totals[0].total, dec("60"));
    EXPECT_EQ(totals[0].share, 0.6);
    EXPECT_EQ(totals[0].category, *ledger.category("spesa"));
    EXPECT_EQ(totals[1].id(), "casa");
    EXPECT_EQ(totals[1].share, 0.3);
}

TEST_P(PeriodReports, CategoryTotalsEmptyWithoutExpenses)
{
    add(income("100", on(2025, 3, 2)));
    add(transfer("50", on(2025, 3, 2), "principale", "y"));
    EXPECT_TRUE(categoryTotals(ledger, month(2025, 3)).empty());
}

TEST_P(PeriodReports, EqualTotalsOrderedByCodePoints)
{
    // Equal totals need a fixed order, and here it is the name by code point, without regard to
    // language or case. The expenses are added in a different order from the expected one, so book
    // order cannot pass for it. The 6 of svago shows that the total still comes first.
    const auto lower = addCustomCategory(ledger, "alfa", "star", TransactionKind::expense);
    const auto upper = addCustomCategory(ledger, "Zeta", "star", TransactionKind::expense);
    const auto accented = addCustomCategory(ledger, "Émile", "star", TransactionKind::expense);
    add(expense("5", on(2025, 3, 2), lower.id));
    add(expense("5", on(2025, 3, 2), accented.id));
    add(expense("5", on(2025, 3, 2), upper.id));
    add(expense("6", on(2025, 3, 2), "svago"));
    const auto totals = categoryTotals(ledger, month(2025, 3));
    ASSERT_EQ(totals.size(), 4u);
    EXPECT_EQ(totals[0].id(), "svago");
    EXPECT_EQ(totals[1].category.name, "Zeta"); // 'Z' < 'a' < 'É'
    EXPECT_EQ(totals[2].category.name, "alfa");
    EXPECT_EQ(totals[3].category.name, "Émile");
}

TEST_P(PeriodReports, TwelveMonthSeries)
{
    add(expense("1", on(2024, 3, 31, 23, 59, 59))); // before the series
    add(expense("2", calendar.monthInterval(on(2024, 4, 1)).start)); // first instant of April
    add(income("3", on(2024, 10, 27, 2, 30))); // the clock-change day
    add(transfer("4", on(2024, 10, 27), "principale", "y"));
    add(expense("5", on(2025, 3, 31, 23, 59, 59)));
    add(expense("6", on(2025, 4, 1, 0, 0, 0))); // after the series
    // Twelve months ending with the one that holds the given date: April 2024 to March 2025, which
    // puts October at index 6.
    const auto series = monthlyTotals(ledger, 12, on(2025, 3, 15), calendar);
    ASSERT_EQ(series.size(), 12u);
    for (std::size_t i = 0; i < series.size(); ++i) {
        const auto c = calendar.components(series[i].month);
        // Year and month become one running count, so the step from December to January is plain
        // addition.
        EXPECT_EQ(c.year * 12 + c.month, 2024 * 12 + 4 + static_cast<int>(i));
        EXPECT_EQ(c.day, 1);
        EXPECT_EQ(c.hour, 0);
        // Each entry is the period totals of its month.
        const auto totals = periodTotals(ledger, calendar.monthInterval(series[i].month));
        EXPECT_EQ(series[i].income, totals.income);
        EXPECT_EQ(series[i].expenses, totals.expenses);
    }
    EXPECT_EQ(series.front().expenses, dec("2"));
    EXPECT_EQ(series[6].income, dec("3"));
    EXPECT_EQ(series[6].net(), dec("3"));
    EXPECT_EQ(series.back().expenses, dec("5"));
    // A count of zero or less gives an empty series.
    EXPECT_TRUE(monthlyTotals(ledger, 0, on(2025, 3, 15), calendar).empty());
    EXPECT_TRUE(monthlyTotals(ledger, -3, on(2025, 3, 15), calendar).empty());
    ASSERT_EQ(monthlyTotals(ledger, 1, on(2025, 3, 15), calendar).size(), 1u);
}

// Builds an entry whose id and name are the same text. The share is passed in, not worked out from
// the amount.
CategoryTotal total(const char* name, const char* amount, double share)
{
    return CategoryTotal {TransactionCategory {name, name, "star", TransactionKind::expense}, dec(amount), share};
}

TEST(CategorySlices, FoldsTheTailIntoOthers)
{
    const std::vector<CategoryTotal> seven {total("a", "30", 0.3), total("b", "20", 0.2), total("c", "15", 0.15),
        total("d", "10", 0.1), total("e", "10", 0.1), total("f", "8.5", 0.085), total("g", "6.5", 0.065)};
    // Six is the total number of slices, the folded one included: five categories stay as they
    // are, and the last two, 8.5 and 6.5, become one slice of 15.
    const auto slices = categorySlices(seven, 6);
    ASSERT_EQ(slices.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(slices[i].id(), seven[i].id());
        EXPECT_EQ(slices[i].label(), seven[i].category.name);
        EXPECT_EQ(slices[i].total, seven[i].total);
    }
    const CategorySlice& others = slices.back();
    EXPECT_EQ(others.content, CategorySlice::Content(CategorySlice::Others {2}));
    EXPECT_EQ(others.total, dec("15"));
    // Written as the same additions in the same order, because floating-point sums are compared
    // exactly here.
    EXPECT_EQ(others.share, 0.0 + 0.085 + 0.065);
    EXPECT_EQ(others.id(), "altre");
    EXPECT_EQ(others.label(), coreText("Altre %lld categorie", {2LL}));
    EXPECT_EQ(others.label(), "Altre 2 categorie");

    // Exactly as many categories as slices: nothing needs folding, so the sixth keeps its own
    // name.
    const std::vector<CategoryTotal> six(seven.begin(), seven.begin() + 6);
    const auto sixSlices = categorySlices(six, 6);
    ASSERT_EQ(sixSlices.size(), 6u);
    EXPECT_FALSE(sixSlices.back().isOthers());

    EXPECT_TRUE(categorySlices({}, 6).empty());
    // With room for one slice, two categories are folded together, 30 + 20 = 50. A single category
    // fits and stays itself, as the next case shows.
    const auto one = categorySlices(std::vector<CategoryTotal>(seven.begin(), seven.begin() + 2), 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].content, CategorySlice::Content(CategorySlice::Others {2}));
    EXPECT_EQ(one[0].total, dec("50"));
    const auto single = categorySlices(std::vector<CategoryTotal>(seven.begin(), seven.begin() + 1), 1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FALSE(single[0].isOthers());
}

TEST(PieHitTest, AnglesToSlices)
{
    // The slices end at pi, 1.6 pi and 2 pi. An angle just past pi is in the second; a full turn
    // starts again at the first; -0.1 counts back from the end into the third; 5 pi + 0.01 comes
    // down to pi + 0.01, the second again.
    const std::vector<double> shares {0.5, 0.3, 0.2};
    constexpr double pi = std::numbers::pi;
    struct Case {
        double angle;
        std::optional<std::size_t> index;
    };
    for (const Case& c : std::vector<Case> {
             {0, 0}, {std::nextafter(pi, 4.0), 1}, {2 * pi - 1e-9, 2}, {6.283185307179586, 0}, {-0.1, 2},
             {5 * pi + 0.01, 1}, // beyond a full turn
         }) {
        EXPECT_EQ(PieHitTest::sliceIndex(c.angle, shares), c.index) << c.angle;
    }
    EXPECT_EQ(PieHitTest::sliceIndex(1, std::vector<double> {}), std::nullopt);
    // Shares that add up to zero cannot be spread over the circle, so there is no slice to return,
    // just as with an empty list.
    EXPECT_EQ(PieHitTest::sliceIndex(1, std::vector<double> {0, 0}), std::nullopt);
    // Shares that add up to less than one are stretched over the whole turn.
    EXPECT_EQ(PieHitTest::sliceIndex(pi + 0.01, std::vector<double> {0.3, 0.3}), 1u);
}

TEST(RelativeChange, Table)
{
    struct Case {
        const char* previous;
        const char* current;
        std::optional<double> change;
    };
    for (const Case& c : std::vector<Case> {
             {"0", "250", std::nullopt},
             {"200", "250", 0.25},
             {"100", "0", -1.0},
             {"-50", "-25", 0.5},
             {"3", "4", 1.0 / 3.0},
         }) {
        // The difference is divided by the size of the previous amount without its sign: from -50
        // to -25 is 25 / 50 = 0.5, a rise. A previous amount of zero has no ratio and gives no
        // value.
        EXPECT_EQ(relativeChange(dec(c.previous), dec(c.current)), c.change) << c.previous << " → " << c.current;
    }
}

} // namespace
} // namespace orvanta
