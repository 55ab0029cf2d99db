#pragma once
// How the current calendar month is likely to end: what has happened up to the end of today, what
// the recurring rules will still post, and an estimate of the variable expenses of the days left,
// taken from the average daily variable spending of the previous months.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/period_reports.h"

namespace orvanta {

struct MonthForecast {
    PeriodTotals actual; // from the first day of the month to the end of today
    PeriodTotals upcomingRecurring; // recurring occurrences from tomorrow to the month's end
    Decimal estimatedVariableExpenses; // cents, halves away from zero
    int daysRemaining = 0; // days of the month after today
    int basisMonths = 0; // previous months that fed the estimate; 0: taken from this month so far

    // ((actual income − actual expenses) + upcoming income) − upcoming expenses − estimate, exact.
    Decimal projectedBalance() const;
    bool operator==(const MonthForecast&) const = default;
};

// Expenses that are neither transfers nor posted by a recurring rule, dated in the interval.
Decimal variableExpenses(const Ledger& ledger, const DateInterval& interval);

// A basis below 1 is read as 1; previous months without any movement are passed over.
MonthForecast monthForecast(const Ledger& ledger, Instant now, const Calendar& calendar, int basisMonths);

} // namespace orvanta
