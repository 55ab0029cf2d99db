/*
 * Checks how a budget and the amount spent against it become a level, a fraction and a remainder,
 * and how a ledger's movements within an interval are summed into one status per budgeted expense
 * category. The first test builds BudgetStatus values directly. The others run once for each test
 * zone and drive budgetStatuses() through a fixture ledger, with instants made in the same
 * calendar that gives the month.
 */
#include "core/budget_status.h"
#include "core/custom_categories.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;
using Level = BudgetStatus::Level;

TEST(BudgetStatus, LevelsFractionsAndRemaining)
{
    struct Case {
        const char* budget;
        const char* spent;
        Level level;
        double fraction;
        const char* remaining;
    };
    // The warning band runs from exactly 80 % up to and including the whole budget: 80 of 100
    // warns, 100 still warns, 100.01 is over. A zero budget has no quotient, so its fraction is 0
    // even when 5 spent puts it over.
    for (const Case& c : std::vector<Case> {
             {"100", "79.99", Level::onTrack, 0.7999, "20.01"},
             {"100", "80", Level::warning, 0.8, "20"},
             {"100", "100", Level::warning, 1.0, "0"},
             {"100", "100.01", Level::over, 1.0001, "-0.01"},
             {"100", "200", Level::over, 2.0, "-100"},
             {"0", "0", Level::onTrack, 0.0, "0"},
             {"0", "5", Level::over, 0.0, "-5"},
             {"3", "2.4", Level::warning, 0.8, "0.6"},
             // The quotient's nearest double is 0.8, yet the spending is below 80 %.
             {"100", "79.99999999999999999999", Level::onTrack, 0.8, "20.00000000000000000001"},
         }) {
        const BudgetStatus status {*Ledger().category("spesa"), dec(c.budget), dec(c.spent)};
        EXPECT_EQ(status.level(), c.level) << c.budget << " / " << c.spent;
        EXPECT_EQ(status.fraction(), c.fraction) << c.budget << " / " << c.spent;
        EXPECT_EQ(status.remaining(), dec(c.remaining)) << c.budget << " / " << c.spent;
    }
}

class BudgetStatuses : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    Instant on(int y, int m, int d, int h = 12) const { return at(calendar, y, m, d, h); }
};

INSTANTIATE_TEST_SUITE_P(Zones, BudgetStatuses, ::testing::ValuesIn(testZones));

TEST_P(BudgetStatuses, CategoryOrderAndWhatCounts)
{
    const auto hobby = addCustomCategory(ledger, "Hobby", "star", TransactionKind::expense);
    const auto side = addCustomCategory(ledger, "Extra", "star", TransactionKind::income);
    setBudget(ledger, dec("50"), hobby.id);
    setBudget(ledger, dec("200"), "trasporti");
    setBudget(ledger, dec("300"), "spesa");
    // Entries that name no expense category of the book give no status.
    ledger.budgets["stipendio"] = dec("10");
    ledger.budgets[side.id] = dec("10");
    ledger.budgets["custom-gone"] = dec("10");

    // The interval is half-open: march.start belongs to March, while march.end is already April.
    const DateInterval march = calendar.monthInterval(on(2025, 3, 10));
    auto add = [&](Transaction t) { ledger.transactions.push_back(std::move(t)); };
    add(expense("120", on(2025, 3, 3), "spesa"));
    Transaction posted = expense("30.5", on(2025, 3, 4), "spesa");
    posted.recurringRuleID = Uuid::random(); // made by a rule: counts like any other
    add(posted);
    add(expense("999", march.end, "spesa")); // first instant of April
    add(expense("1", march.start, "spesa")); // first instant of March
    Transaction groceriesTransfer = transfer("400", on(2025, 3, 5), "principale", "x");
    groceriesTransfer.categoryID = "spesa"; // a transfer never counts, whatever its category
    add(groceriesTransfer);
    add(income("80", on(2025, 3, 6), "spesa")); // an income is not spent
    add(expense("40", on(2025, 3, 7), "casa")); // no budget

    const auto statuses = budgetStatuses(ledger, march);
    // Three budgets survive of the six set, in the order spesa, trasporti, hobby, although they
    // were added the other way round.
    ASSERT_EQ(statuses.size(), 3u);
    // 120 + 30.5 + 1 = 151.5; the 999, the transfer of 400 and the income of 80 stay out.
    EXPECT_EQ(statuses[0], (BudgetStatus {*ledger.category("spesa"), dec("300"), dec("151.5")}));
    // A budget without spending still gets a status, with zero spent.
    EXPECT_EQ(statuses[1], (BudgetStatus {*ledger.category("trasporti"), dec("200"), dec("0")}));
    EXPECT_EQ(statuses[2], (BudgetStatus {hobby, dec("50"), dec("0")}));
    EXPECT_EQ(statuses[0].level(), Level::onTrack);
}

TEST_P(BudgetStatuses, NoBudgetsNoStatuses)
{
    ledger.transactions.push_back(expense("10", on(2025, 3, 3)));
    EXPECT_TRUE(budgetStatuses(ledger, calendar.monthInterval(on(2025, 3, 3))).empty());
}

} // namespace
} // namespace orvanta
