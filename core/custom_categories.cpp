/*
 * Adds, renames and deletes the user's own categories in a Ledger, sets budgets and counts what
 * uses a category. Names pass through checkedName and existing custom categories are looked up
 * with findCustom; both report a broken rule by throwing, and they run before the ledger is
 * touched. Deleting also redirects the movements and recurring rules that refer to the category,
 * so that none keeps the removed id.
 */
#include "core/custom_categories.h"

#include "core/core_texts.h"
#include "core/text.h"

#include <algorithm>

namespace orvanta {

// The detail text is not used, as each code has a fixed message. The empty string is reached only
// by a value outside the enumeration.
std::string describeCategoryError(CategoryErrorCode code, const std::string&)
{
    switch (code) {
    case CategoryErrorCode::emptyName:
        return coreText("Scrivi un nome per la categoria.");
    case CategoryErrorCode::nameTooLong:
        return coreText("Il nome della categoria è troppo lungo (massimo 40 caratteri).");
    case CategoryErrorCode::duplicateName:
        return coreText("Esiste già una categoria con questo nome.");
    case CategoryErrorCode::notCustom:
        return coreText("Le categorie predefinite non si possono modificare.");
    }
    return {};
}

namespace {

// The trimmed name, or the first rule it breaks. `exceptID` is left out of the duplicate test.
std::string checkedName(const Ledger& ledger, std::string_view name, TransactionKind kind, std::string_view exceptID)
{
    std::string trimmed = text::trimmed(name);
    if (trimmed.empty()) {
        throw CategoryError(CategoryError::Code::emptyName);
    }
    if (text::graphemeCount(trimmed) > maxCategoryNameLength) {
        throw CategoryError(CategoryError::Code::nameTooLong);
    }
    for (const auto& c : ledger.categories(kind)) {
        if (!exceptID.empty() && c.id == exceptID) {
            continue;
        }
        if (text::equalsFolded(c.name, trimmed)) {
            throw CategoryError(CategoryError::Code::duplicateName);
        }
    }
    return trimmed;
}

// An id that does not exist at all gives notCustom, just like that of a predefined category. The
// iterator stays valid only until customCategories gains or loses an element.
std::vector<TransactionCategory>::iterator findCustom(Ledger& ledger, std::string_view id)
{
    auto it = std::find_if(ledger.customCategories.begin(), ledger.customCategories.end(),
        [&](const TransactionCategory& c) { return c.id == id; });
    if (it == ledger.customCategories.end()) {
        throw CategoryError(CategoryError::Code::notCustom);
    }
    return it;
}

} // namespace

TransactionCategory addCustomCategory(Ledger& ledger, std::string_view name, std::string symbol, TransactionKind kind)
{
    std::string trimmed = checkedName(ledger, name, kind, {});
    TransactionCategory made {TransactionCategory::makeCustomID(), std::move(trimmed), std::move(symbol), kind};
    ledger.customCategories.push_back(made);
    return made;
}

void updateCustomCategory(Ledger& ledger, std::string_view id, std::string_view name, std::string symbol)
{
    auto it = findCustom(ledger, id);
    // Passing the category's own id lets it keep its name, or change only its symbol, without
    // counting as its own duplicate.
    std::string trimmed = checkedName(ledger, name, it->kind, it->id);
    it->name = std::move(trimmed);
    it->symbol = std::move(symbol);
}

std::size_t deleteCustomCategory(Ledger& ledger, std::string_view id)
{
    auto it = findCustom(ledger, id);
    // Copied because both the loops and the budget removal need the id, and `id` may be a view
    // into the element erased at the end.
    const std::string removedID = it->id;
    const std::string otherID(TransactionCategory::otherID(it->kind));
    const std::size_t moved
        = ledger.transactions.updateWhere([&](const Transaction& t) { return t.categoryID == removedID; },
            [&](Transaction& t) { t.categoryID = otherID; });
    // Rules left on a dead id would fail every later occurrence; they follow their movements.
    for (RecurringRule& rule : ledger.recurringRules) {
        // Changed rules are not included in the returned count, which covers movements alone.
        if (rule.categoryID == removedID) {
            rule.categoryID = otherID;
        }
    }
    // The budget is discarded, not added to that of the catch-all category. The category itself
    // goes last, since `it` must stay valid until then.
    ledger.budgets.erase(removedID);
    ledger.customCategories.erase(it);
    return moved;
}

// The category is checked before the amount, so even removing a budget throws for an unknown id or
// a category that is not for expenses.
void setBudget(Ledger& ledger, std::optional<Decimal> amount, std::string_view categoryID)
{
    const auto found = ledger.category(categoryID);
    if (!found) {
        throw LedgerError::unknownCategory(std::string(categoryID));
    }
    if (found->kind != TransactionKind::expense) {
        throw LedgerError(LedgerError::Code::budgetOnlyForExpenses);
    }
    if (amount && *amount > Decimal(0)) {
        ledger.budgets.insert_or_assign(std::string(categoryID), *amount);
    } else if (auto it = ledger.budgets.find(categoryID); it != ledger.budgets.end()) {
        // Reached with no amount, zero or a negative one; a category without a budget is left as
        // it is.
        ledger.budgets.erase(it);
    }
}

std::unordered_map<std::string, std::size_t> transactionCountsByCategory(const Ledger& ledger)
{
    std::unordered_map<std::string, std::size_t> counts;
    ledger.transactions.forEachChunk([&](const auto& chunk) {
        for (const Transaction& t : chunk) {
            // The first movement of a category creates its entry at zero before the increment.
            ++counts[t.categoryID];
        }
    });
    return counts;
}

// Scans every rule on each call, and an id that no rule uses gives 0.
std::size_t recurringRuleCount(const Ledger& ledger, std::string_view categoryID)
{
    return static_cast<std::size_t>(std::count_if(ledger.recurringRules.begin(), ledger.recurringRules.end(),
        [&](const RecurringRule& rule) { return rule.categoryID == categoryID; }));
}

} // namespace orvanta
