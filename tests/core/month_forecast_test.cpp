/*
 * Checks the forecast for the rest of a month, mostly in each zone of testZones. monthForecast
 * reads the ledger's transactions and recurring rules and combines what has happened up to the end
 * of today, what the rules will still post, and an estimate of other spending. That estimate is a
 * daily average over earlier months, multiplied by the days left after today. projectedBalance
 * then turns these parts into one figure.
 */
#include "core/month_forecast.h"
#include "core/recurring_rule.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <vector>

namespace orvanta {
namespace {

using namespace testing_support;

class Forecast : public ::testing::TestWithParam<const char*> {
protected:
    Calendar calendar = zone(GetParam());
    Ledger ledger;
    Instant on(int y, int m, int d, int h = 12, int mi = 0, int s = 0) const { return at(calendar, y, m, d, h, mi, s); }
    // Writes straight into the ledger without the checks of a normal save, so tests can use
    // accounts and dates freely.
    void add(Transaction t) { ledger.transactions.push_back(std::move(t)); }
    // Start, amount, category and kind are set; other fields keep their defaults, so the rule has
    // no transfer target and nothing generated yet unless a test adds it.
    RecurringRule monthlyRule(Instant start, const char* amount, std::string category, TransactionKind kind) const
    {
        RecurringRule r;
        r.id = Uuid::random();
        r.kind = kind;
        r.amount = dec(amount);
        r.categoryID = std::move(category);
        r.frequency = RecurringRule::Frequency::monthly;
        r.startDate = start;
        return r;
    }
};

INSTANTIATE_TEST_SUITE_P(Zones, Forecast, ::testing::ValuesIn(testZones));

TEST_P(Forecast, EstimateFromPreviousMonths)
{
    add(expense("310", on(2025, 3, 5)));
    add(expense("300", on(2025, 4, 5)));
    add(expense("200", on(2025, 5, 5)));
    // The last second of May still belongs to May, in local time. May thus totals 280, and the
    // three months 890 over 31 + 30 + 31 = 92 days.
    add(expense("80", on(2025, 5, 31, 23, 59, 59)));
    add(expense("1000", on(2025, 2, 28))); // beyond the basis
    const auto f = monthForecast(ledger, on(2025, 6, 15, 10), calendar, 3);
    EXPECT_EQ(f.basisMonths, 3);
    EXPECT_EQ(f.daysRemaining, 15);
    EXPECT_EQ(f.estimatedVariableExpenses, dec("145.11")); // 890 ÷ 92 × 15
    EXPECT_EQ(f.actual, PeriodTotals {});
}

TEST_P(Forecast, MonthsWithoutMovementsArePassedOver)
{
    add(expense("280", on(2025, 5, 5)));
    // March and April are empty, so their days are left out as well: the divisor is 31, not 92.
    const auto f = monthForecast(ledger, on(2025, 6, 15), calendar, 3);
    EXPECT_EQ(f.basisMonths, 1);
    EXPECT_EQ(f.estimatedVariableExpenses, dec("135.48")); // 280 ÷ 31 × 15

    // Only the month before last has movements.
    Ledger other;
    other.transactions.push_back(expense("300", on(2025, 4, 5)));
    // The basis need not touch the current month: empty May is skipped and April still counts.
    const auto g = monthForecast(other, on(2025, 6, 15), calendar, 3);
    EXPECT_EQ(g.basisMonths, 1);
    EXPECT_EQ(g.estimatedVariableExpenses, dec("150")); // 300 ÷ 30 × 15

    // A month holding only a transfer or only income counts, with no variable expenses.
    add(transfer("500", on(2025, 4, 1), "principale", "x"));
    add(income("900", on(2025, 3, 31)));
    const auto h = monthForecast(ledger, on(2025, 6, 15), calendar, 3);
    // The extra movements add nothing to the 280 spent, but they bring the days of March and April
    // into the divisor, which lowers the estimate from 135.48 to 45.65.
    EXPECT_EQ(h.basisMonths, 3);
    EXPECT_EQ(h.estimatedVariableExpenses, dec("45.65")); // 280 ÷ 92 × 15

    // A basis of zero or less is one month.
    EXPECT_EQ(monthForecast(ledger, on(2025, 6, 15), calendar, 0).basisMonths, 1);
    EXPECT_EQ(
        monthForecast(ledger, on(2025, 6, 15), calendar, -4), monthForecast(ledger, on(2025, 6, 15), calendar, 1));
}

TEST_P(Forecast, FirstAndLastDayOfTheMonth)
{
    add(expense("30", on(2025, 6, 1, 8)));
    add(income("100", on(2025, 6, 1, 23, 59, 59)));
    add(expense("70", on(2025, 6, 2, 0, 0, 0))); // tomorrow: not yet actual
    // Today counts as a whole: at 9:00 the income of 23:59:59 is already included, while the
    // expense at midnight of the next day is not.
    const auto first = monthForecast(ledger, on(2025, 6, 1, 9), calendar, 3);
    EXPECT_EQ(first.actual, (PeriodTotals {dec("100"), dec("30")}));
    // With no earlier month to use, the average comes from the current month so far, and the basis
    // is reported as 0.
    EXPECT_EQ(first.basisMonths, 0);
    EXPECT_EQ(first.daysRemaining, 29);
    EXPECT_EQ(first.estimatedVariableExpenses, dec("870")); // 30 ÷ 1 × 29

    // Falls due on 30 June, the very day of the forecast. Upcoming movements start tomorrow, so it
    // is not among them although it was never posted.
    const auto rule = monthlyRule(on(2025, 1, 30), "50", "casa", TransactionKind::expense);
    ledger.recurringRules.push_back(rule);
    const auto last = monthForecast(ledger, on(2025, 6, 30, 18), calendar, 3);
    EXPECT_EQ(last.daysRemaining, 0);
    EXPECT_EQ(last.estimatedVariableExpenses, dec("0"));
    EXPECT_EQ(last.upcomingRecurring, PeriodTotals {});
    EXPECT_EQ(last.basisMonths, 0);
}

TEST_P(Forecast, DaysAcrossClockChanges)
{
    // Days are counted on the calendar, not in blocks of 24 hours, so a shorter or longer day in
    // between does not change the count.
    EXPECT_EQ(monthForecast(ledger, on(2025, 3, 15), calendar, 3).daysRemaining, 16);
    EXPECT_EQ(monthForecast(ledger, on(2024, 10, 1, 0, 30), calendar, 3).daysRemaining, 30);
    // The elapsed days of the month so far count the clock-change day once.
    add(expense("31", on(2025, 3, 31, 9)));
    const auto f = monthForecast(ledger, on(2025, 3, 31, 10), calendar, 3);
    EXPECT_EQ(f.daysRemaining, 0);
    // March now totals 341 over 31 days, exactly 11 a day, so a divisor off by one would show at
    // once in the 308.
    add(expense("310", on(2025, 3, 20)));
    add(income("1", on(2025, 4, 2)));
    const auto april = monthForecast(ledger, on(2025, 4, 2), calendar, 1);
    EXPECT_EQ(april.basisMonths, 1);
    EXPECT_EQ(april.estimatedVariableExpenses, dec("308")); // 341 ÷ 31 × 28
}

TEST_P(Forecast, RecurringMovements)
{
    const auto rent = monthlyRule(on(2025, 1, 20), "800", "casa", TransactionKind::expense);
    const auto salary = monthlyRule(on(2025, 1, 27), "2000", "stipendio", TransactionKind::income);
    auto gym = monthlyRule(on(2025, 1, 16), "40", "svago", TransactionKind::expense);
    auto savings = monthlyRule(on(2025, 1, 25), "300", "giroconto", TransactionKind::expense);
    // A target account makes this a transfer between own accounts, so it stays out of income and
    // expenses although its kind is expense.
    savings.transferToAccountID = "conto-X";
    for (const auto& r : {rent, salary, gym, savings}) {
        ledger.recurringRules.push_back(r);
    }
    // The gym fee of tomorrow is already posted: actual only.
    Transaction posted = gym.transaction(on(2025, 6, 16));
    // The ledger holds copies, so the date is set on the stored gym rule, third in the order
    // above. Without it the fee would also be counted as upcoming.
    ledger.recurringRules[2].lastGenerated = posted.date;
    add(posted);
    add(savings.transaction(on(2025, 6, 10))); // a posted transfer: nowhere
    add(expense("50", on(2025, 5, 3))); // basis

    const auto f = monthForecast(ledger, on(2025, 6, 15, 22), calendar, 1);
    EXPECT_EQ(f.upcomingRecurring, (PeriodTotals {dec("2000"), dec("800")}));
    // On the evening of the 15th the fee dated the 16th is not actual yet, and it is not upcoming
    // either because it is already posted.
    EXPECT_EQ(f.actual, PeriodTotals {});
    const auto g = monthForecast(ledger, on(2025, 6, 16, 8), calendar, 1);
    EXPECT_EQ(g.actual, (PeriodTotals {dec("0"), dec("40")}));
    EXPECT_EQ(g.estimatedVariableExpenses, dec("22.58")); // 50 ÷ 31 × 14: the posted fee is not variable
    EXPECT_EQ(g.upcomingRecurring, (PeriodTotals {dec("2000"), dec("800")}));
    // June holds the gym fee and the savings transfer, and neither counts as variable: one was
    // posted by a rule, the other is a transfer.
    EXPECT_EQ(variableExpenses(ledger, calendar.monthInterval(on(2025, 6, 1))), dec("0"));
    EXPECT_EQ(variableExpenses(ledger, calendar.monthInterval(on(2025, 5, 1))), dec("50"));
}

TEST_P(Forecast, RoundingOfTheEstimate)
{
    // April has 30 days: 303.75 ÷ 30 = 10.125 a day, one day left on 30 May.
    add(expense("303.75", on(2025, 4, 10)));
    // Half a cent rounds up: 10.125 becomes 10.13.
    EXPECT_EQ(monthForecast(ledger, on(2025, 5, 30), calendar, 1).estimatedVariableExpenses, dec("10.13"));
    // 100 ÷ 30 a day over three days left on 28 May.
    Ledger third;
    third.transactions.push_back(expense("100", on(2025, 4, 10)));
    // Rounding comes only at the end. A daily rate cut to 3.33 first would give 9.99 for the three
    // days.
    EXPECT_EQ(monthForecast(third, on(2025, 5, 28), calendar, 1).estimatedVariableExpenses, dec("10.00"));
}

TEST(MonthForecast, ProjectedBalance)
{
    // The balance is actual income less expenses, plus the same for upcoming movements, less the
    // estimate: 800 − 300 − 145.11 = 354.89. The days and the basis play no part.
    const MonthForecast f {
        PeriodTotals {dec("2000"), dec("1200")}, PeriodTotals {dec("0"), dec("300")}, dec("145.11"), 15, 3};
    EXPECT_EQ(f.projectedBalance(), dec("354.89"));
    const MonthForecast negative {
        PeriodTotals {dec("100"), dec("150")}, PeriodTotals {dec("20"), dec("0")}, dec("0.01"), 1, 1};
    // A shortfall is shown as it is, not raised to zero: −50 + 20 − 0.01.
    EXPECT_EQ(negative.projectedBalance(), dec("-30.01"));
}

} // namespace
} // namespace orvanta
