#pragma once
// Every month of a book with its income, expenses and expenses per category: what the whole-book
// report driver prints, in a plain layout that other ledger tools' output can be compared with.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {

struct MonthReport {
    Instant month {}; // local midnight at the start of the month
    Decimal income;
    Decimal expenses;
    // Category id and expense total, by id (bytewise); only categories with expenses in the month.
    std::vector<std::pair<std::string, Decimal>> categories;
    bool operator==(const MonthReport&) const = default;
};

// Each calendar month from the oldest movement's to the newest's, empty months included; transfers
// count neither as income nor as expense. One pass over the book, no calendar work per movement.
std::vector<MonthReport> monthReports(const Ledger& ledger, const Calendar& calendar);

// One line per month, "2026-02 income 2150.00 expenses 1834.27", then one line per category,
// "  spesa 412.30"; amounts rounded to cents, always with two fraction digits.
void writeMonthReports(std::ostream& out, const std::vector<MonthReport>& reports, const Calendar& calendar);

} // namespace orvanta
