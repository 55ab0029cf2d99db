/*
 * Estimates how the current calendar month will close from three figures: movements booked up to
 * the end of today, occurrences the recurring rules still have to post, and a daily average of
 * variable spending stretched over the days left. One scan of the ledger fills both the month so
 * far and the earlier months that feed the average. Expenses posted by a rule stay out of that
 * average, because the projection of the rules already accounts for them.
 */
#include "core/month_forecast.h"

#include "core/recurring_rule.h"
#include "core/transaction_blocks.h"

#include <algorithm>
#include <span>
#include <vector>

namespace orvanta {

namespace {

bool isVariableExpense(const Transaction& t)
{
    return t.kind == TransactionKind::expense && !t.isTransfer() && !t.recurringRuleID;
}

struct BasisMonth {
    DateInterval interval;
    int days = 0;
    bool hasMovement = false;
    Decimal variable;
};

} // namespace

// No account balance enters, so this is the month's net result: income 2000, expenses 1200,
// upcoming expenses 300 and an estimate of 200 give 300.
Decimal MonthForecast::projectedBalance() const
{
    return (actual.income - actual.expenses) + upcomingRecurring.income - upcomingRecurring.expenses
        - estimatedVariableExpenses;
}

Decimal variableExpenses(const Ledger& ledger, const DateInterval& interval)
{
    Decimal sum;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (interval.contains(t.date) && isVariableExpense(t)) {
                sum += t.amount;
            }
        }
    });
    return sum;
}

MonthForecast monthForecast(const Ledger& ledger, Instant now, const Calendar& calendar, int basisMonths)
{
    MonthForecast forecast;
    const DateInterval month = calendar.monthInterval(now);
    const Instant tomorrow = calendar.addingDays(calendar.startOfDay(now), 1);
    const DateInterval soFar {month.start, std::max(tomorrow, month.start)};

    // Every interval is fixed before the scan; one pass then serves the month so far and every basis
    // month (the first movement of a month is enough to make it count).
    const int wanted = std::max(basisMonths, 1);
    std::vector<BasisMonth> basis;
    basis.reserve(static_cast<std::size_t>(wanted));
    for (int k = 1; k <= wanted; ++k) {
        // Counting back from the first of the month keeps the step exact; from a 31st the day
        // would have to be clamped in shorter months.
        const Instant d = calendar.addingMonths(month.start, -k);
        basis.push_back(BasisMonth {calendar.monthInterval(d), calendar.daysInMonth(d), false, Decimal()});
    }
    Instant basisStart = month.start;
    Instant basisEnd = month.start;
    for (const BasisMonth& b : basis) {
        basisStart = std::min(basisStart, b.interval.start);
        basisEnd = std::max(basisEnd, b.interval.end);
    }

    Decimal variableSoFar;
    const DateInterval scanned {std::min(basisStart, soFar.start), std::max(basisEnd, soFar.end)};
    forEachBlockMeeting(ledger.transactions, scanned, [&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (soFar.contains(t.date)) {
                if (t.isTransfer()) {
                    continue;
                }
                if (t.kind == TransactionKind::income) {
                    forecast.actual.income += t.amount;
                } else {
                    forecast.actual.expenses += t.amount;
                    if (!t.recurringRuleID) {
                        variableSoFar += t.amount;
                    }
                }
            } else if (t.date >= basisStart && t.date < basisEnd) {
                for (BasisMonth& b : basis) {
                    if (b.interval.contains(t.date)) {
                        // Any movement marks the month, even income or a transfer. A month without
                        // variable expenses then still adds its days and lowers the daily average.
                        b.hasMovement = true;
                        if (isVariableExpense(t)) {
                            b.variable += t.amount;
                        }
                    }
                }
            }
        }
    });

    constexpr auto second = std::chrono::seconds(1);
    // Both bounds sit one second before a midnight, so on the last day of the month, when tomorrow
    // is the month's end, they coincide.
    for (const Transaction& t :
        projectedRecurringTransactions(ledger, tomorrow - second, month.end - second, calendar)) {
        if (t.isTransfer()) {
            continue;
        }
        if (t.kind == TransactionKind::income) {
            forecast.upcomingRecurring.income += t.amount;
        } else {
            forecast.upcomingRecurring.expenses += t.amount;
        }
    }

    Decimal variable;
    int days = 0;
    int counted = 0;
    for (const BasisMonth& b : basis) {
        if (b.hasMovement) {
            variable += b.variable;
            days += b.days;
            ++counted;
        }
    }
    // With no usable earlier month the average comes from this one, today included: on the 10th
    // the divisor is 10.
    if (counted == 0) {
        variable = variableSoFar;
        days = calendar.daysBetween(month.start, tomorrow);
    }
    forecast.daysRemaining = std::max(0, calendar.daysBetween(tomorrow, month.end));
    forecast.basisMonths = counted;
    // The test on days also prevents a division by zero. Variable expenses of 620 over 62 days
    // with 20 days left give 620 / 62 * 20 = 200, rounded once at the end.
    if (days >= 1 && forecast.daysRemaining > 0) {
        forecast.estimatedVariableExpenses
            = (variable / Decimal(days) * Decimal(forecast.daysRemaining)).rounded(2, Decimal::RoundingMode::plain);
    } else {
        forecast.estimatedVariableExpenses = Decimal::fromParts(0, -2);
    }
    return forecast;
}

} // namespace orvanta
