#pragma once
// The whole book as one value. The application copies it, applies one throwing operation to the copy
// and keeps the copy only when nothing was thrown; every operation validates before it changes
// anything. Copies are cheap: the movements live in a copy-on-write list.
//
// The fifteen collections are public members (inherited from LedgerData) so operations of other
// families live in their own files as free functions over `Ledger&` / `const Ledger&`
// (custom_categories.h is one). Scan movements with `ledger.transactions.forEachChunk(...)` or a
// range-for; change them through `transactions.modify(i, fn)`, `replace(i, t)`, `updateWhere(pred, fn)` or
// `eraseIf(pred)`.

#include "core/account.h"
#include "core/asset.h"
#include "core/category_rule.h"
#include "core/core_error.h"
#include "core/decimal.h"
#include "core/loan.h"
#include "core/persistent_list.h"
#include "core/recurring_rule.h"
#include "core/saved_search.h"
#include "core/savings_goal.h"
#include "core/shared_expense.h"
#include "core/transaction.h"
#include "core/transaction_category.h"
#include "core/unemployment_period.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

// Movements keep their ids in a compact column, so the duplicate test of every add is quick.
struct TransactionIdKey {
    Uuid operator()(const Transaction& t) const { return t.id; }
};
// What a block of movements adds to the balances: the span of its dates and each account's net change
// (applyTransaction's rule, ids in the order the block first names them, an id kept even when its net
// is 0), so balances at an instant past a whole block read these figures, not its movements.
// Maintained by the list on every change (accounts.cpp).
struct TransactionBlockTotals {
    Instant earliest = Instant::max();
    Instant latest = Instant::min();
    // By account id; the movements' own interned ids, so that a block's totals are kept without
    // building a text per account and compared by pointer.
    std::vector<std::pair<InternedText, Decimal>> net;
    // False when a sum could not be formed (an exponent out of range): readers then scan the block.
    bool usable = true;

    void add(const Transaction& t) noexcept;
    void rebuild(std::span<const Transaction> block) noexcept;
};
using TransactionList = PersistentList<Transaction, 256, TransactionIdKey, TransactionBlockTotals>;
// Category id -> monthly budget; ordered, so equality ignores the order in which entries were set.
using BudgetMap = std::map<std::string, Decimal, std::less<>>;
using TextSet = std::set<std::string, std::less<>>;

// The book's content as storage reads and writes it: the fifteen collections, no rules applied.
struct LedgerData {
    TransactionList transactions;
    std::vector<TransactionCategory> customCategories;
    BudgetMap budgets;
    std::vector<Account> accounts;
    std::vector<RecurringRule> recurringRules;
    std::vector<CategoryRule> categoryRules;
    std::vector<UnemploymentPeriod> unemploymentPeriods;
    std::vector<SavedSearch> savedSearches;
    std::vector<SavingsGoal> savingsGoals;
    std::vector<Loan> loans;
    std::vector<Asset> assets;
    TextSet ignoredSubscriptions;
    TextSet dismissedAlerts;
    std::vector<Person> people;
    std::vector<SharedEntry> sharedEntries;

    // Field by field in order, stopping at the first difference.
    bool operator==(const LedgerData&) const = default;
};

enum class LedgerErrorCode {
    unknownCategory, // detail: the category id
    amountNotPositive,
    categoryKindMismatch,
    duplicateID,
    notFound,
    budgetOnlyForExpenses,
};
std::string describeLedgerError(LedgerErrorCode code, const std::string& detail);

class LedgerError : public CodedError<LedgerErrorCode, &describeLedgerError> {
public:
    using Code = LedgerErrorCode;
    using CodedError::CodedError;
    static LedgerError unknownCategory(std::string id) { return LedgerError(Code::unknownCategory, std::move(id)); }
    bool operator==(const LedgerError& other) const { return code() == other.code() && detail() == other.detail(); }
};

class Ledger : public LedgerData {
public:
    // The empty book: only the main account.
    Ledger();
    explicit Ledger(LedgerData data);
    Ledger(TransactionList transactions, std::vector<TransactionCategory> customCategories, BudgetMap budgets,
        std::vector<Account> accounts, std::vector<RecurringRule> recurringRules,
        std::vector<CategoryRule> categoryRules, std::vector<UnemploymentPeriod> unemploymentPeriods,
        std::vector<SavedSearch> savedSearches, std::vector<SavingsGoal> savingsGoals, std::vector<Loan> loans,
        std::vector<Asset> assets, TextSet ignoredSubscriptions, TextSet dismissedAlerts, std::vector<Person> people,
        std::vector<SharedEntry> sharedEntries);

    // The fifteen collections, unchanged (cheap: movements are shared).
    LedgerData snapshot() const { return static_cast<const LedgerData&>(*this); }

    bool operator==(const Ledger&) const = default;

    // Restores the main account (inserted first when missing; an existing one stays where it is) and
    // sorts unemployment periods newest first (stable). Both constructors run it.
    void normalise();

    // Lookups; none throws.
    // "giroconto" is always the transfer pseudo-category; otherwise built-in, then custom categories.
    std::optional<TransactionCategory> category(std::string_view id) const;
    // Built-in categories in their fixed order, then the custom ones.
    std::vector<TransactionCategory> allCategories() const;
    std::vector<TransactionCategory> categories(TransactionKind kind) const;
    std::optional<Transaction> transaction(const Uuid& id) const;
    // Position of the first movement with that id in `transactions`.
    std::optional<std::size_t> transactionIndex(const Uuid& id) const;
    std::optional<Account> account(std::string_view id) const;
    bool hasAccount(std::string_view id) const;
    std::size_t transactionCount(std::string_view categoryID) const;

    // Movement rules; each throws LedgerError, KestrinError or SharedError before changing anything.
    // The checks run in a fixed order and only the first failure is reported.
    void validate(const Transaction& transaction) const;
    // Validates, refuses an id already in the book, appends.
    void addTransaction(Transaction transaction);
    // Validates, then replaces the first movement with the same id in place.
    void updateTransaction(Transaction transaction);
    // Removes the first movement with that id and returns it; nothing (and no error) when absent.
    std::optional<Transaction> deleteTransaction(const Uuid& id);
};

} // namespace orvanta
