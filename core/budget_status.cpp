/*
 * Works out how much of each budget a period's expenses have used. budgetStatuses gathers the
 * categories that have a budget, adds up their expenses in one pass over the ledger's
 * transactions, then copies each sum into its status, from which fraction and level are derived.
 * Amounts stay in Decimal until fraction turns the quotient into a double.
 */
#include "core/budget_status.h"

#include "core/transaction_blocks.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

namespace orvanta {

double BudgetStatus::fraction() const
{
    if (budget <= Decimal(0)) {
        return 0;
    }
    return (spent / budget).doubleValue();
}

BudgetStatus::Level BudgetStatus::level() const
{
    // Tested first and without asking for a positive budget: with a budget of 0 and 5 spent the
    // level is over, though fraction gives 0.
    if (spent > budget) {
        return Level::over;
    }
    // spent ÷ budget ≥ 0.8 decided exactly: a quotient a hair below 0.8 must not round up into a
    // warning on its way to a double.
    static const Decimal warningShare = Decimal::fromParts(8, -1);
    // With a budget of 100 the warning starts at exactly 80; 79.99 is still on track.
    if (budget > Decimal(0) && spent >= budget * warningShare) {
        return Level::warning;
    }
    return Level::onTrack;
}

std::vector<BudgetStatus> budgetStatuses(const Ledger& ledger, const DateInterval& interval)
{
    std::vector<BudgetStatus> statuses;
    if (ledger.budgets.empty()) {
        return statuses;
    }
    for (TransactionCategory& category : ledger.categories(TransactionKind::expense)) {
        if (const auto entry = ledger.budgets.find(category.id); entry != ledger.budgets.end()) {
            statuses.push_back(BudgetStatus {std::move(category), entry->second, Decimal()});
        }
    }
    if (statuses.empty()) {
        return statuses;
    }
    // Sums per distinct id (a malformed book may repeat a category id; each status still gets its sum).
    std::vector<std::pair<InternedText, Decimal>> sums;
    for (const BudgetStatus& status : statuses) {
        if (std::none_of(sums.begin(), sums.end(), [&](const auto& s) { return s.first == status.id(); })) {
            sums.emplace_back(InternedText(status.id()), Decimal());
        }
    }
    // Index of the sum that took the previous expense, so a run of one category skips the search.
    // Index 0 exists because statuses is not empty here.
    std::size_t last = 0;
    forEachBlockMeeting(ledger.transactions, interval, [&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (!interval.contains(t.date) || t.kind != TransactionKind::expense || t.isTransfer()) {
                continue;
            }
            const InternedText id = t.categoryID;
            if (sums[last].first != id) {
                std::size_t k = 0;
                while (k < sums.size() && sums[k].first != id) {
                    ++k;
                }
                // The category has no budget; last stays on a valid index.
                if (k == sums.size()) {
                    continue;
                }
                last = k;
            }
            sums[last].second += t.amount;
        }
    });
    for (BudgetStatus& status : statuses) {
        for (const auto& [id, sum] : sums) {
            if (id == status.id()) {
                status.spent = sum;
                break;
            }
        }
    }
    return statuses;
}

} // namespace orvanta
