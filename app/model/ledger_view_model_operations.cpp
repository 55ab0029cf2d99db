// The screens' changes of the book other than the editor's: each applies one rule of the core to a copy
// of the book through the change road, and answers a message, nothing or a count. Also quick add and
// saving a search.
//
// Adding a goal contribution or a shared entry is done by its form on a copy of the book, handed back
// through setLedger and save.

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "core/accounts.h"
#include "core/amount_parser.h"
#include "core/asset.h"
#include "core/category_rules.h"
#include "core/custom_categories.h"
#include "core/loan.h"
#include "core/recurring_rule.h"
#include "core/savings_goals.h"
#include "core/search.h"
#include "core/shared_balances.h"
#include "core/smart_alerts.h"
#include "core/subscriptions.h"
#include "core/text.h"

namespace orvanta {

// Turns the screens' requests into functions over a Ledger and hands them to attemptChange(),
// which can answer with a message, or to applyChange() where there is no message to show. Typed
// amounts are checked first, so a bad one returns its message before any change starts. Requests
// that may create a recurring rule come through this method, which posts due movements only after
// the rule has been accepted into the book. Where the screen state points at the item being
// deleted, that state is reset before the change.
std::optional<QString> LedgerViewModel::attemptRecurringChange(const std::function<void(Ledger&)>& rule)
{
    std::optional<QString> message = attemptChange(rule);
    // A rule whose dates already lie in the past posts its movements at once.
    if (!message)
        applyDueRecurring();
    // The posting of due movements has no part in this answer: nothing means that the rule itself
    // was accepted.
    return message;
}

// ---------------------------------------------------------------------------------------------------
// Accounts, recurring movements, categorisation rules

std::optional<QString> LedgerViewModel::deleteAccount(const std::string& id)
{
    // The filter goes first, also when the core then refuses (the main account).
    if (selectedAccountID_ == id)
        setSelectedAccountID(std::nullopt);
    // The orvanta:: prefix is required: inside the class the plain name finds this member and
    // hides the free function of the core. The same goes for the other prefixed calls below.
    return attemptChange([&](Ledger& book) { orvanta::deleteAccount(book, id); });
}

std::optional<QString> LedgerViewModel::saveRecurring(const RecurringRule& rule)
{
    return attemptRecurringChange([&](Ledger& book) { saveRecurringRule(book, rule); });
}

void LedgerViewModel::deleteRecurring(const Uuid& id)
{
    // Removing a rule creates no new due dates, so the plain road is enough and
    // applyDueRecurring() is not called.
    applyChange([&](Ledger& book) { deleteRecurringRule(book, id); });
}

std::optional<QString> LedgerViewModel::saveRule(const CategoryRule& rule)
{
    return attemptChange([&](Ledger& book) { addCategoryRule(book, rule); });
}

void LedgerViewModel::deleteRule(const Uuid& id)
{
    applyChange([&](Ledger& book) { deleteCategoryRule(book, id); });
}

void LedgerViewModel::moveRule(const Uuid& id, long long offset)
{
    // The offset is signed and passed on unchanged, so what happens at either end of the list is
    // decided by moveCategoryRule().
    applyChange([&](Ledger& book) { moveCategoryRule(book, id, offset); });
}

std::size_t LedgerViewModel::applyRules()
{
    // Filled from inside the change through a reference, which relies on applyChange() running the
    // function before it returns. If the function does not run, the answer is zero.
    std::size_t changed = 0;
    applyChange([&](Ledger& book) { changed = applyCategoryRulesToUncategorised(book); });
    return changed;
}

// ---------------------------------------------------------------------------------------------------
// Categories and budgets

std::optional<QString> LedgerViewModel::addCustomCategory(
    const std::string& name, const std::string& symbol, TransactionKind kind)
{
    return attemptChange([&](Ledger& book) { orvanta::addCustomCategory(book, name, symbol, kind); });
}

std::optional<QString> LedgerViewModel::renameCustomCategory(
    const std::string& id, const std::string& name, const std::string& symbol)
{
    // The id selects the category, and only the name and symbol are handed over, so its kind
    // cannot be changed from here.
    return attemptChange([&](Ledger& book) { updateCustomCategory(book, id, name, symbol); });
}

std::optional<QString> LedgerViewModel::deleteCustomCategory(const std::string& id)
{
    return attemptChange([&](Ledger& book) { orvanta::deleteCustomCategory(book, id); });
}

// Three outcomes: blank text removes the budget, a readable amount sets it, and anything else
// returns a message with the book untouched. For example, two spaces trim to nothing and leave the
// amount empty, while "250,00" is parsed and stored.
std::optional<QString> LedgerViewModel::setBudget(const std::string& text, const std::string& categoryID)
{
    // The parameter does not get in the way of the namespace of the same name, because a name
    // before :: is looked up among namespaces and types only.
    const std::string trimmed = text::trimmedSpacesAndTabs(text);
    std::optional<Decimal> amount;
    if (!trimmed.empty()) {
        amount = AmountParser::parse(trimmed);
        // Without this check an unreadable text would leave the amount empty, just as blank text
        // does, and a typing mistake would delete the budget.
        if (!amount)
            return appText("Scrivi un importo, per esempio 250 o 250,00.");
    }
    // No amount removes the budget.
    return attemptChange([&](Ledger& book) { orvanta::setBudget(book, amount, categoryID); });
}

// ---------------------------------------------------------------------------------------------------
// Savings goals

std::optional<QString> LedgerViewModel::saveGoal(const SavingsGoal& goal)
{
    return attemptChange([&](Ledger& book) { saveSavingsGoal(book, goal); });
}

void LedgerViewModel::deleteGoal(const Uuid& id)
{
    applyChange([&](Ledger& book) { deleteSavingsGoal(book, id); });
}

void LedgerViewModel::deleteContribution(const Uuid& id, const Uuid& goalID)
{
    // Both ids have the same type, so the compiler would not notice a swap: the contribution comes
    // first, then its goal.
    applyChange([&](Ledger& book) { orvanta::deleteContribution(book, id, goalID); });
}

// ---------------------------------------------------------------------------------------------------
// Saved searches

std::optional<QString> LedgerViewModel::saveSearch(const SavedSearch& search)
{
    return attemptChange([&](Ledger& book) { orvanta::saveSearch(book, search); });
}

void LedgerViewModel::deleteSavedSearch(const Uuid& id)
{
    // If the deleted search is the one on screen, the sidebar first moves to the general search
    // page; otherwise the selection would name a search that is no longer in the book.
    if (sidebarSelection_ == SidebarItem::savedSearch(id))
        setSidebarSelection(SidebarItem(SidebarItem::Page::search));
    applyChange([&](Ledger& book) { orvanta::deleteSavedSearch(book, id); });
}

// ---------------------------------------------------------------------------------------------------
// Loans and assets

std::optional<QString> LedgerViewModel::saveLoan(const Loan& loan, bool createRecurring)
{
    // Takes the recurring road because the loan may bring a recurring rule with it. Due movements
    // are also posted after a successful save with createRecurring false.
    return attemptRecurringChange([&](Ledger& book) { orvanta::saveLoan(book, loan, createRecurring, calendar_); });
}

void LedgerViewModel::deleteLoan(const Uuid& id)
{
    applyChange([&](Ledger& book) { orvanta::deleteLoan(book, id); });
}

std::optional<QString> LedgerViewModel::saveAsset(const Asset& asset)
{
    return attemptChange([&](Ledger& book) { orvanta::saveAsset(book, asset); });
}

void LedgerViewModel::deleteAsset(const Uuid& id)
{
    applyChange([&](Ledger& book) { orvanta::deleteAsset(book, id); });
}

// Unlike setBudget(), there is no blank case that removes something: a text that does not parse
// returns the message and changes nothing. The date is reduced to its day, so valuations entered
// at 09:15 and at 22:40 carry the same instant.
std::optional<QString> LedgerViewModel::addValuation(const std::string& text, Instant date, const Uuid& assetID)
{
    const std::optional<Decimal> value = AmountParser::parse(text);
    if (!value)
        return appText("Scrivi il valore, per esempio 12.000.");
    // Valuations stand for a day, like movements.
    const Instant noon = calendar_.noonOfDay(date);
    return attemptChange([&](Ledger& book) { orvanta::addValuation(book, *value, assetID, noon); });
}

// ---------------------------------------------------------------------------------------------------
// People and shared expenses

std::optional<QString> LedgerViewModel::addPerson(const std::string& name)
{
    return attemptChange([&](Ledger& book) { orvanta::addPerson(book, name); });
}

void LedgerViewModel::deletePerson(const Uuid& id)
{
    applyChange([&](Ledger& book) { orvanta::deletePerson(book, id); });
}

void LedgerViewModel::deleteSharedEntry(const Uuid& id)
{
    applyChange([&](Ledger& book) { orvanta::deleteSharedEntry(book, id); });
}

// ---------------------------------------------------------------------------------------------------
// Detected subscriptions

std::optional<QString> LedgerViewModel::makeRecurring(const DetectedSubscription& subscription)
{
    // Takes the recurring road so that a new rule starting in the past has its due movements
    // posted straight away.
    return attemptRecurringChange([&](Ledger& book) { createRecurringRule(book, subscription); });
}

void LedgerViewModel::ignoreSubscription(const std::string& key)
{
    // Detected subscriptions are computed from the book, so the choice to ignore one is recorded
    // in the book under its key.
    applyChange([&](Ledger& book) { orvanta::ignoreSubscription(book, key); });
}

void LedgerViewModel::restoreIgnoredSubscriptions()
{
    // Takes no key, so ignored subscriptions cannot be brought back one by one from here.
    applyChange([](Ledger& book) { orvanta::restoreIgnoredSubscriptions(book); });
}

// ---------------------------------------------------------------------------------------------------
// Smart alerts

void LedgerViewModel::dismissAlert(const std::string& id)
{
    // The dismissal is recorded in the book, not in the alert settings, so it takes the same road
    // as any other change.
    applyChange([&](Ledger& book) { orvanta::dismissAlert(book, id); });
}

// ---------------------------------------------------------------------------------------------------
// Quick add

std::optional<QString> LedgerViewModel::quickAdd(
    TransactionKind kind, const std::string& amountText, const std::string& categoryID, const std::string& note)
{
    // The movement goes to the account being viewed, or to the main account when no filter is
    // active.
    const std::string account = effectiveAccountFilter().value_or(std::string(Account::mainID));
    TransactionDraft draft(kind, now_(), categoryID, account);
    // The amount stays as typed until makeTransaction() reads it, so this method does no parsing
    // of its own.
    draft.amountText = amountText;
    draft.note = note;
    const std::optional<Transaction> transaction = draft.makeTransaction(calendar_);
    // A draft that cannot become a movement ends here, before the book is touched, which also
    // makes the dereference below valid.
    if (!transaction)
        return appText("Scrivi un importo maggiore di zero, per esempio 12,50.");
    // One movement per request: the draft's id is new, and the copy gets exactly this one.
    return attemptChange([&](Ledger& book) { book.addTransaction(*transaction); });
}

} // namespace orvanta
