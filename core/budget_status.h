#pragma once
// How much of each monthly budget a period's expenses have used, and the level that says so.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/transaction_category.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta {

struct BudgetStatus {
    enum class Level : std::uint8_t { onTrack, warning, over };

    TransactionCategory category; // an expense category
    Decimal budget; // as stored in the ledger
    Decimal spent; // the category's expenses in the period, exact

    const std::string& id() const { return category.id; }
    // spent ÷ budget, not clamped; 0 when the budget is not positive.
    double fraction() const;
    // over when spent > budget; warning from 80 % of a positive budget; onTrack otherwise.
    Level level() const;
    Decimal remaining() const { return budget - spent; }

    bool operator==(const BudgetStatus&) const = default;
};

// One status per expense category with a budget entry, in category order (built-in expense
// categories, then custom ones), whether or not anything was spent.
std::vector<BudgetStatus> budgetStatuses(const Ledger& ledger, const DateInterval& interval);

} // namespace orvanta
