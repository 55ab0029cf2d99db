#pragma once
// Figures of a stretch of time: income and expense totals, expenses per category with their shares,
// the slices of the category pie, the monthly series and the movements of an interval.
//
// Periods are half-open (start <= date < end); a movement with a destination account is a transfer
// and never counts as income or expense. Sums are exact; shares and changes are decimal quotients
// turned into doubles only at the end. Interval bounds are computed once and compared as instants,
// so the scans never ask the calendar anything per movement.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/transaction.h"
#include "core/transaction_category.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orvanta {

struct PeriodTotals {
    Decimal income;
    Decimal expenses;

    Decimal net() const { return income - expenses; }
    bool operator==(const PeriodTotals&) const = default;
};

// The expenses of one category in a period; identified by the category's id.
struct CategoryTotal {
    TransactionCategory category;
    Decimal total;
    double share = 0; // total ÷ all expenses of the period

    const std::string& id() const { return category.id; }
    bool operator==(const CategoryTotal&) const = default;
};

// One slice of the category pie: a category, or the remaining categories folded together.
struct CategorySlice {
    struct Others {
        long long count = 0; // how many categories the slice folds
        bool operator==(const Others&) const = default;
    };
    using Content = std::variant<TransactionCategory, Others>;

    static constexpr std::string_view othersID = "altre";

    Content content;
    Decimal total;
    double share = 0;

    bool isOthers() const { return std::holds_alternative<Others>(content); }
    // The category's id, or "altre".
    std::string id() const;
    // The category's name, or "Altre %lld categorie" in the current language.
    std::string label() const;
    bool operator==(const CategorySlice&) const = default;
};

// Income and expenses of one calendar month; `month` is midnight at the start of its first day.
struct MonthTotals {
    Instant month {};
    Decimal income;
    Decimal expenses;

    Decimal net() const { return income - expenses; }
    bool operator==(const MonthTotals&) const = default;
};

// (current − previous) ÷ |previous|; nothing when previous is zero.
std::optional<double> relativeChange(const Decimal& previous, const Decimal& current);

// Every movement dated in the interval, transfers included, latest first (equal dates keep book order).
std::vector<Transaction> transactions(const Ledger& ledger, const DateInterval& interval);

PeriodTotals periodTotals(const Ledger& ledger, const DateInterval& interval);

// Expenses per category, largest total first, equal totals by name (code points after NFC). Ids that
// name no category are left out but still count in the shares' denominator. Empty without expenses.
std::vector<CategoryTotal> categoryTotals(const Ledger& ledger, const DateInterval& interval);

// Keeps the given order; beyond `maxSlices` (at least 1) the tail is folded into one others slice.
std::vector<CategorySlice> categorySlices(std::span<const CategoryTotal> totals, std::size_t maxSlices);

namespace PieHitTest {
// The slice under `angle` (radians, any value) when the slices follow each other from angle 0,
// each covering its share of the sum of shares; nothing without shares or with a sum <= 0.
std::optional<std::size_t> sliceIndex(double angle, std::span<const double> shares);
} // namespace PieHitTest

// The `months` calendar months ending with the month of `endingAt`, oldest first.
std::vector<MonthTotals> monthlyTotals(const Ledger& ledger, int months, Instant endingAt, const Calendar& calendar);

} // namespace orvanta
