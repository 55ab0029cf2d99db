/*
 * Holds the book's rules: it builds a ledger from its collections, answers lookups and adds,
 * replaces or removes movements. Every constructor ends in normalise(), so lookups and checks can
 * count on a main account being present. An add or update passes the movement through validate(),
 * which relies on category(), hasAccount() and the people list, then finds its position by id, and
 * only then touches the list. A failed check therefore throws with the book unchanged.
 */
#include "core/ledger.h"

#include "core/core_texts.h"

#include <algorithm>

namespace orvanta {

// Only unknownCategory puts `detail` into its text; the other codes ignore it.
std::string describeLedgerError(LedgerErrorCode code, const std::string& detail)
{
    switch (code) {
    case LedgerErrorCode::unknownCategory:
        return coreText("La categoria «%@» non esiste.", {detail});
    case LedgerErrorCode::amountNotPositive:
        return coreText("L'importo deve essere maggiore di zero.");
    case LedgerErrorCode::categoryKindMismatch:
        return coreText("La categoria non corrisponde al tipo di movimento.");
    case LedgerErrorCode::duplicateID:
        return coreText("Questo movimento esiste già.");
    case LedgerErrorCode::notFound:
        return coreText("Il movimento non esiste più.");
    case LedgerErrorCode::budgetOnlyForExpenses:
        return coreText("Il budget si imposta solo sulle categorie di uscita.");
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler can warn
    // when a new code has no text.
    return {};
}

Ledger::Ledger()
{
    normalise();
}

Ledger::Ledger(LedgerData data)
    : LedgerData(std::move(data))
{
    normalise();
}

// The base is filled by position, so the arguments must follow LedgerData's field order. The two
// TextSet arguments share a type: swapping them would still compile.
Ledger::Ledger(TransactionList transactions, std::vector<TransactionCategory> customCategories, BudgetMap budgets,
    std::vector<Account> accounts, std::vector<RecurringRule> recurringRules, std::vector<CategoryRule> categoryRules,
    std::vector<UnemploymentPeriod> unemploymentPeriods, std::vector<SavedSearch> savedSearches,
    std::vector<SavingsGoal> savingsGoals, std::vector<Loan> loans, std::vector<Asset> assets,
    TextSet ignoredSubscriptions, TextSet dismissedAlerts, std::vector<Person> people,
    std::vector<SharedEntry> sharedEntries)
    : LedgerData {std::move(transactions), std::move(customCategories), std::move(budgets), std::move(accounts),
        std::move(recurringRules), std::move(categoryRules), std::move(unemploymentPeriods), std::move(savedSearches),
        std::move(savingsGoals), std::move(loans), std::move(assets), std::move(ignoredSubscriptions),
        std::move(dismissedAlerts), std::move(people), std::move(sharedEntries)}
{
    normalise();
}

void Ledger::normalise()
{
    if (!hasAccount(Account::mainID)) {
        accounts.insert(accounts.begin(), Account::main());
    }
    // Periods with the same start keep their relative order, so normalising again does not
    // reshuffle them.
    std::stable_sort(unemploymentPeriods.begin(), unemploymentPeriods.end(),
        [](const UnemploymentPeriod& a, const UnemploymentPeriod& b) { return a.start > b.start; });
}

std::optional<TransactionCategory> Ledger::category(std::string_view id) const
{
    // Tested before both lists, so no stored category can take over the transfer id. Built-in
    // categories likewise win over a custom one with the same id.
    if (id == TransactionCategory::transferID) {
        return TransactionCategory::transfer();
    }
    for (const auto& c : TransactionCategory::defaults()) {
        if (c.id == id) {
            return c;
        }
    }
    for (const auto& c : customCategories) {
        if (c.id == id) {
            return c;
        }
    }
    return std::nullopt;
}

std::vector<TransactionCategory> Ledger::allCategories() const
{
    std::vector<TransactionCategory> all = TransactionCategory::defaults();
    all.insert(all.end(), customCategories.begin(), customCategories.end());
    return all;
}

std::vector<TransactionCategory> Ledger::categories(TransactionKind kind) const
{
    std::vector<TransactionCategory> result;
    for (const auto& c : TransactionCategory::defaults()) {
        if (c.kind == kind) {
            result.push_back(c);
        }
    }
    for (const auto& c : customCategories) {
        if (c.kind == kind) {
            result.push_back(c);
        }
    }
    return result;
}

// The position holds only until the list changes: an erase shifts the movements after it.
std::optional<std::size_t> Ledger::transactionIndex(const Uuid& id) const
{
    return transactions.findKey(id);
}

std::optional<Transaction> Ledger::transaction(const Uuid& id) const
{
    if (const auto index = transactionIndex(id)) {
        return transactions[*index];
    }
    return std::nullopt;
}

// Returns a copy, so editing it does not change the book.
std::optional<Account> Ledger::account(std::string_view id) const
{
    for (const auto& a : accounts) {
        if (a.id == id) {
            return a;
        }
    }
    return std::nullopt;
}

bool Ledger::hasAccount(std::string_view id) const
{
    return std::any_of(accounts.begin(), accounts.end(), [&](const Account& a) { return a.id == id; });
}

std::size_t Ledger::transactionCount(std::string_view categoryID) const
{
    std::size_t count = 0;
    transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const auto& t : chunk) {
            count += t.categoryID == categoryID ? 1 : 0;
        }
    });
    return count;
}

// Does not look at whether the id is taken, which lets add and update share it. A movement without
// a destination account is checked as income or expense, one with a destination as a transfer.
void Ledger::validate(const Transaction& t) const
{
    if (t.amount <= Decimal(0)) {
        throw LedgerError(LedgerError::Code::amountNotPositive);
    }
    if (!t.transferToAccountID) {
        // category() resolves the transfer id, so without this test the lookup below would find it
        // and not report the absent destination.
        if (t.categoryID == TransactionCategory::transferID) {
            throw KestrinError(KestrinError::Code::transferWithoutDestination);
        }
        if (!t.shares().empty()) {
            if (t.kind != TransactionKind::expense) {
                throw SharedError(SharedError::Code::sharesOnlyOnExpenses);
            }
            Decimal sum;
            for (const auto& share : t.shares()) {
                // Checked share by share because the sum alone can hide it: for an amount of 30,
                // shares of 50 and -20 add up to exactly 30.
                if (share.amount <= Decimal(0)) {
                    throw SharedError(SharedError::Code::sharesTooLarge);
                }
                sum += share.amount;
            }
            // Shares may cover the whole amount: 10 and 20 of 30 pass, 10 and 21 do not.
            if (sum > t.amount) {
                throw SharedError(SharedError::Code::sharesTooLarge);
            }
            for (const auto& share : t.shares()) {
                const bool known = std::any_of(
                    people.begin(), people.end(), [&](const Person& p) { return p.id == share.personID; });
                if (!known) {
                    throw SharedError(SharedError::Code::unknownPerson);
                }
            }
        }
        const auto found = category(t.categoryID);
        if (!found) {
            throw LedgerError::unknownCategory(t.categoryID);
        }
        if (found->kind != t.kind) {
            throw LedgerError(LedgerError::Code::categoryKindMismatch);
        }
        if (!hasAccount(t.accountID)) {
            throw KestrinError(KestrinError::Code::unknownAccount);
        }
        return;
    }
    if (!hasAccount(t.accountID) || !hasAccount(*t.transferToAccountID)) {
        throw KestrinError(KestrinError::Code::unknownAccount);
    }
    // Runs after both accounts are known to exist, so an unknown id given on both sides is
    // reported as unknownAccount.
    if (t.accountID == *t.transferToAccountID) {
        throw KestrinError(KestrinError::Code::transferToSameAccount);
    }
    // A transfer is stored as one expense movement under the transfer category, with accountID and
    // transferToAccountID naming its two sides.
    if (t.kind != TransactionKind::expense || t.categoryID != TransactionCategory::transferID) {
        throw LedgerError(LedgerError::Code::categoryKindMismatch);
    }
}

void Ledger::addTransaction(Transaction t)
{
    validate(t);
    // Comes after validate(), so an invalid movement with a taken id reports the broken rule, not
    // the duplicate.
    if (transactionIndex(t.id)) {
        throw LedgerError(LedgerError::Code::duplicateID);
    }
    transactions.push_back(std::move(t));
}

void Ledger::updateTransaction(Transaction t)
{
    validate(t);
    const auto index = transactionIndex(t.id);
    if (!index) {
        throw LedgerError(LedgerError::Code::notFound);
    }
    // The whole record is swapped at its old position; nothing of the previous one is merged in.
    transactions.replace(*index, std::move(t));
}

std::optional<Transaction> Ledger::deleteTransaction(const Uuid& id)
{
    const auto index = transactionIndex(id);
    if (!index) {
        return std::nullopt;
    }
    // Copied out first, because the erase takes the element from the list.
    Transaction removed = transactions[*index];
    transactions.erase(*index);
    return removed;
}

} // namespace orvanta
