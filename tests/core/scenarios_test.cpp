/*
 * Checks the what-if forecast of household saving. A fixture builds a ledger in each test time
 * zone, wraps plain changes as adjustments and hands both to scenarioResult with a fixed "now" in
 * mid-May. The expected figures follow one path: past calendar months with movements give averages
 * per category, the changes are applied to those in list order, and the gap between scenario and
 * baseline saving then drives the twelve-month projection and the dates of the savings goals. A
 * last test, outside the fixture, covers equality and hashing of the adjustments themselves.
 */
#include "core/scenarios.h"
#include "engine_test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

using Change = ScenarioAdjustment::Change;
using Category = ScenarioAdjustment::Category;
using Income = ScenarioAdjustment::Income;
using MonthlyExpense = ScenarioAdjustment::MonthlyExpense;

// Month bounds depend on the time zone, so the parameter is a zone name and every TEST_P body runs
// once per zone. The ledger starts empty for each run, since googletest builds a new fixture
// object every time.
class Scenarios : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    // Must stay declared after calendar: members are initialised in declaration order and on()
    // reads the calendar.
    Instant now = on(2026, 5, 15, 10);

    Instant on(int y, int m, int d, int h = 12) const { return at(calendar, y, m, d, h); }
    void add(Transaction t) { ledger.transactions.push_back(std::move(t)); }
    // Takes the changes by value so that each can be moved into an adjustment with a fresh id.
    // Their order is kept, because percentages and amounts are applied in sequence.
    ScenarioResult run(std::vector<Change> changes = {}, int basis = 3) const
    {
        std::vector<ScenarioAdjustment> adjustments;
        for (Change& change : changes) {
            adjustments.push_back(ScenarioAdjustment {Uuid::random(), std::move(change)});
        }
        return scenarioResult(ledger, adjustments, now, calendar, basis);
    }
    // A goal created in February with `saved` put aside: its average is saved ÷ 4 on 15 May.
    SavingsGoal goal(std::string_view target, std::string_view saved) const
    {
        SavingsGoal g;
        g.id = Uuid::random();
        g.name = "Obiettivo";
        g.target = dec(target);
        g.createdAt = on(2026, 2, 1);
        // A goal with nothing saved gets no contribution at all rather than one of zero. The
        // divisor of 4 counts February to May, from the creation date and not from the March
        // contribution.
        if (dec(saved) != Decimal(0)) {
            g.contributions.push_back(SavingsGoal::Contribution {Uuid::random(), on(2026, 3, 1), dec(saved), ""});
        }
        return g;
    }

    // April and February hold movements; March only a transfer; May and January lie outside a
    // basis of three months.
    void fillBasis()
    {
        // Several movements sit at the edge of a month: 23:00 on 30 April and midnight on 1
        // February belong to the basis, while 23:00 on 31 January falls one hour before it.
        // Counting months in another zone than the calendar's would move them and change the
        // averages.
        add(income("3000", on(2026, 4, 27), "stipendio"));
        add(expense("600", on(2026, 4, 1), "casa"));
        add(expense("200", on(2026, 4, 30, 23), "spesa"));
        add(expense("33.33", on(2026, 4, 12), "svago"));
        add(expense("0.01", on(2026, 4, 13), "salute"));
        add(transfer("500", on(2026, 3, 10), "principale", "principale"));
        add(income("2000", on(2026, 2, 27), "stipendio"));
        add(expense("400", on(2026, 2, 1, 0), "casa"));
        add(expense("100", on(2026, 2, 5), "spesa"));
        add(expense("999", on(2026, 5, 1), "casa"));
        add(expense("5000", on(2026, 1, 31, 23), "casa"));
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, Scenarios, ::testing::ValuesIn(testZones));

TEST_P(Scenarios, BaselineFromTheCountedMonths)
{
    fillBasis();
    const ScenarioResult result = run();
    // March falls within the basis but holds only a transfer, so it does not count and the divisor
    // is 2: income is (3000 + 2000) ÷ 2. Halves of a cent round up, 16.665 to 16.67 and 0.005 to
    // 0.01.
    EXPECT_EQ(result.basisMonths, 2);
    EXPECT_EQ(result.baselineIncome, dec("2500"));
    // 500 + 150 + 16.67 + 0.01: each average in cents (the average of the total would be 666.67).
    EXPECT_EQ(result.baselineExpenses, dec("666.68"));
    EXPECT_EQ(result.scenarioIncome, result.baselineIncome);
    EXPECT_EQ(result.scenarioExpenses, result.baselineExpenses);
    EXPECT_EQ(result.monthlyDifference(), dec("0"));

    // A basis below one month is treated as one, leaving April alone: 600 + 200 + 33.33 + 0.01 =
    // 833.34.
    for (const int basis : {1, 0, -3}) {
        SCOPED_TRACE(basis);
        const ScenarioResult april = run({}, basis);
        EXPECT_EQ(april.basisMonths, 1);
        EXPECT_EQ(april.baselineIncome, dec("3000"));
        EXPECT_EQ(april.baselineExpenses, dec("833.34"));
    }
    // Four months reach January too.
    EXPECT_EQ(run({}, 4).basisMonths, 3);
    // 6000 ÷ 3 + 300 ÷ 3 + 33.33 ÷ 3 + 0.01 ÷ 3, each in cents.
    EXPECT_EQ(run({}, 4).baselineExpenses, dec("2111.11"));
}

TEST_P(Scenarios, ChangesInListOrder)
{
    fillBasis();
    struct Case {
        const char* name;
        std::vector<Change> changes;
        const char* income;
        const char* expenses;
    };
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // Percentages work on the category's current average, rounded to cents after each step: casa
    // goes 500, 550, 605, which adds 105 to 666.68, and svago goes from 16.67 to 18.337, kept as
    // 18.34. Monthly amounts are added to the total as they are, so 0.005 + 0.001 gives 666.686. A
    // change that cannot be computed is skipped alone: of two incomes at 1e100 the first still
    // applies, 2500 becoming 2.5e103.
    const std::vector<Case> cases {
        {"category up twice, compounding", {Category {"casa", 0.1}, Category {"casa", 0.1}}, "2500", "771.68"},
        {"category down a quarter", {Category {"spesa", -0.25}}, "2500", "629.18"},
        {"each product in cents", {Category {"svago", 0.1}}, "2500", "668.35"},
        {"category without spending", {Category {"trasporti", 0.5}}, "2500", "666.68"},
        {"income gone", {Income {-1}}, "0", "666.68"},
        {"income compounding", {Income {0.1}, Income {0.1}}, "3025", "666.68"},
        {"an expense removed", {MonthlyExpense {dec("-50")}}, "2500", "616.68"},
        {"added amounts unrounded", {MonthlyExpense {dec("0.005")}, MonthlyExpense {dec("0.001")}}, "2500", "666.686"},
        {"a percentage that is no number changes nothing", {Income {notANumber}, Category {"casa", notANumber}}, "2500",
            "666.68"},
        {"a factor beyond the decimal range changes nothing", {Category {"casa", 1e300}, Income {1e200}}, "2500",
            "666.68"},
        {"a product beyond the decimal range changes nothing", {Income {1e100}, Income {1e100}}, "2.5e103", "666.68"},
        {"mixed", {MonthlyExpense {dec("100")}, Income {0.2}, Category {"casa", -1}}, "3000", "266.68"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScenarioResult result = run(c.changes);
        // The baseline must stay put whatever the changes, since it is what the scenario is
        // measured against.
        EXPECT_EQ(result.baselineIncome, dec("2500"));
        EXPECT_EQ(result.baselineExpenses, dec("666.68"));
        EXPECT_EQ(result.scenarioIncome, dec(c.income));
        EXPECT_EQ(result.scenarioExpenses, dec(c.expenses));
        EXPECT_EQ(result.monthlyDifference(), result.scenarioSaving() - (dec("2500") - dec("666.68")));
    }
}

TEST_P(Scenarios, ProjectionOverTwelveMonths)
{
    fillBasis();
    const ScenarioResult result = run({MonthlyExpense {dec("-50")}});
    ASSERT_EQ(result.projection.size(), 12u);
    // Points start with the month after now, June 2026, and end in May 2027. Amounts accumulate
    // from zero: the third is 3 × 1833.32 for the baseline and 3 × 1883.32 with 50 less spent each
    // month.
    for (int k = 1; k <= 12; ++k) {
        const auto& point = result.projection[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(point.month, calendar.monthInterval(calendar.addingMonths(on(2026, 5, 1), k)).start) << k;
        const auto c = calendar.components(point.month);
        // Day and hour in one number: 100 means day 1 at hour 0, the local start of the month.
        EXPECT_EQ(c.day * 100 + c.hour, 100) << k;
        EXPECT_EQ(point.baseline, dec("1833.32") * Decimal(k)) << k;
        EXPECT_EQ(point.scenario, dec("1883.32") * Decimal(k)) << k;
    }
    EXPECT_EQ(calendar.components(result.projection.back().month).year, 2027);
}

TEST_P(Scenarios, EmptyBasis)
{
    add(expense("80", on(2026, 5, 2))); // this month only
    add(transfer("80", on(2026, 4, 2), "principale", "principale"));
    // With no month to average, percentages have nothing to act on and leave zero, but a fixed
    // amount still counts: 100 a month puts the third projection point at -300.
    const ScenarioResult result = run({MonthlyExpense {dec("100")}, Income {0.5}, Category {"casa", 0.5}});
    EXPECT_EQ(result.basisMonths, 0);
    EXPECT_EQ(result.baselineIncome, dec("0"));
    EXPECT_EQ(result.baselineExpenses, dec("0"));
    EXPECT_EQ(result.scenarioIncome, dec("0"));
    EXPECT_EQ(result.scenarioExpenses, dec("100"));
    ASSERT_EQ(result.projection.size(), 12u);
    EXPECT_EQ(result.projection[2].baseline, dec("0"));
    EXPECT_EQ(result.projection[2].scenario, dec("-300"));
}

TEST_P(Scenarios, GoalsAtBothPaces)
{
    fillBasis();
    const SavingsGoal hundredAMonth = goal("1000", "400"); // 600 missing at 100 a month
    const SavingsGoal quarterAMonth = goal("1600", "1000"); // 600 missing at 250: 2.4 months
    const SavingsGoal reached = goal("1000", "1000");
    const SavingsGoal untouched = goal("500", "0");
    ledger.savingsGoals = {hundredAMonth, reached, quarterAMonth, untouched};

    struct Case {
        const char* name;
        std::vector<Change> changes;
        // Months after now for the four listed goals, baseline then scenario; -1 for no date.
        std::vector<std::pair<int, int>> months;
    };
    // The whole monthly difference is added to the pace of each goal, not shared among them: with
    // 50 more, 600 ÷ 150 = 4, 600 ÷ 300 = 2, and the untouched goal gets 500 ÷ 50 = 10. Part
    // months round up, 2.4 to 3. Saving less does not slow a goal down, so its two dates stay
    // equal. The reached goal is left out and the others keep ledger order.
    const std::vector<Case> cases {
        {"no changes", {}, {{6, 6}, {3, 3}, {-1, -1}}},
        {"saving 50 more", {MonthlyExpense {dec("-50")}}, {{6, 4}, {3, 2}, {-1, 10}}},
        {"saving 50 less", {MonthlyExpense {dec("50")}}, {{6, 6}, {3, 3}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScenarioResult result = run(c.changes);
        ASSERT_EQ(result.goals.size(), 3u);
        EXPECT_EQ(result.goals[0].goal, hundredAMonth);
        EXPECT_EQ(result.goals[1].goal, quarterAMonth);
        EXPECT_EQ(result.goals[2].goal, untouched);
        for (std::size_t i = 0; i < 3; ++i) {
            auto expected = [&](int months) {
                return months < 0 ? std::optional<Instant>() : calendar.addingMonths(now, months);
            };
            EXPECT_EQ(result.goals[i].baselineDate, expected(c.months[i].first)) << i;
            EXPECT_EQ(result.goals[i].scenarioDate, expected(c.months[i].second)) << i;
        }
    }
}

TEST_P(Scenarios, APaceSlowerThanTwelveHundredMonthsHasNoDate)
{
    // Averages of 1.00 a month: 1200 months still give a date, 1201 none.
    ledger.savingsGoals = {goal("1204", "4"), goal("1205", "4"), goal("1e30", "0.04"), goal("1e37", "1e-30")};
    // The ledger has no movements, so spending 1 less makes the monthly difference exactly 1 and
    // doubles the pace of the first two goals.
    const ScenarioResult result = run({MonthlyExpense {dec("-1")}});
    ASSERT_EQ(result.goals.size(), 4u);
    EXPECT_EQ(result.goals[0].baselineDate, calendar.addingMonths(now, 1200));
    EXPECT_EQ(result.goals[0].scenarioDate, calendar.addingMonths(now, 600));
    EXPECT_FALSE(result.goals[1].baselineDate);
    EXPECT_EQ(result.goals[1].scenarioDate, calendar.addingMonths(now, 601)); // 1201 ÷ 2, rounded up
    // Quotients far beyond any integer.
    EXPECT_FALSE(result.goals[2].baselineDate);
    EXPECT_FALSE(result.goals[2].scenarioDate);
    EXPECT_FALSE(result.goals[3].baselineDate);
    EXPECT_FALSE(result.goals[3].scenarioDate);
}

TEST(ScenarioAdjustment, EqualityAndHash)
{
    const Uuid id = Uuid::random();
    const std::hash<ScenarioAdjustment> hash;
    const ScenarioAdjustment a {id, Category {"casa", 0.1}};
    EXPECT_EQ(a, (ScenarioAdjustment {id, Category {"casa", 0.1}}));
    EXPECT_NE(a, (ScenarioAdjustment {id, Category {"Casa", 0.1}}));
    EXPECT_NE(a, (ScenarioAdjustment {Uuid::random(), Category {"casa", 0.1}}));
    // The kind of change takes part in equality, even when the percentage is the same.
    EXPECT_NE((ScenarioAdjustment {id, Income {0.1}}), (ScenarioAdjustment {id, Category {"", 0.1}}));
    // Numeric equality: 1.50 is 1.5, and -0.0 is 0.0.
    const ScenarioAdjustment expense {id, MonthlyExpense {dec("1.50")}};
    EXPECT_EQ(expense, (ScenarioAdjustment {id, MonthlyExpense {dec("1.5")}}));
    // Equal values must hash alike, or an unordered container would miss an adjustment stored
    // under another spelling of the same number.
    EXPECT_EQ(hash(expense), hash(ScenarioAdjustment {id, MonthlyExpense {dec("1.5")}}));
    EXPECT_EQ(hash(ScenarioAdjustment {id, Income {0.0}}), hash(ScenarioAdjustment {id, Income {-0.0}}));
    EXPECT_NE(hash(ScenarioAdjustment {id, Income {0.1}}), hash(ScenarioAdjustment {id, Income {0.2}}));
}

} // namespace
} // namespace orvanta
