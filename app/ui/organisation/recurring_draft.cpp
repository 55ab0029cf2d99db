/*
 * Turns a recurring rule into editable fields and back. fresh() or of() fills the draft, setMode()
 * keeps kind, category and destination consistent while it is edited, and makeRule() turns the
 * result into a rule. Whether the draft is a transfer is not stored apart: a set
 * transferToAccountID is what makes it one.
 */
#include "app/ui/organisation/recurring_draft.h"

#include "app/ui/format/screen_format.h"
#include "core/amount_parser.h"
#include "core/ledger.h"

#include <algorithm>

namespace orvanta::ui {

namespace {

// An empty id stands for a book with no category of this kind.
std::string firstCategoryID(const Ledger& book, TransactionKind kind)
{
    const std::vector<TransactionCategory> categories = book.categories(kind);
    return categories.empty() ? std::string() : categories.front().id;
}

bool isCategoryOf(const Ledger& book, const std::string& id, TransactionKind kind)
{
    const std::vector<TransactionCategory> categories = book.categories(kind);
    return std::any_of(
        categories.begin(), categories.end(), [&](const TransactionCategory& category) { return category.id == id; });
}

// White space and line breaks off both ends.
std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

} // namespace

RecurringDraft RecurringDraft::fresh(const Ledger& book, Instant now, const Calendar& calendar)
{
    RecurringDraft draft;
    draft.categoryID = firstCategoryID(book, TransactionKind::expense);
    draft.startDate = now;
    draft.endDate = calendar.addingYears(now, 1);
    return draft;
}

RecurringDraft RecurringDraft::of(const RecurringRule& rule, const Calendar& calendar)
{
    RecurringDraft draft;
    draft.id = rule.id;
    draft.isNew = false;
    draft.kind = rule.kind;
    draft.amountText = fmt::amountFieldText(rule.amount);
    draft.categoryID = rule.categoryID;
    draft.accountID = rule.accountID;
    draft.transferToAccountID = rule.transferToAccountID;
    draft.note = rule.note;
    draft.frequency = rule.frequency;
    draft.startDate = rule.startDate;
    draft.hasEnd = rule.endDate.has_value();
    // A rule without an end still gets a date one year after its start, ready for when the end is
    // switched on: a start of 1 March 2024 gives 1 March 2025, with hasEnd false.
    draft.endDate = rule.endDate.value_or(calendar.addingYears(rule.startDate, 1));
    return draft;
}

// The destination is looked at first, because a transfer's kind is expense too.
int RecurringDraft::mode() const
{
    if (transferToAccountID)
        return transferMode;
    return kind == TransactionKind::income ? incomeMode : expenseMode;
}

// Going from expense to transfer leaves categoryID alone, so coming back to expense finds the
// earlier choice, if the book still lists it.
void RecurringDraft::setMode(int mode, const Ledger& book)
{
    const TransactionKind previous = kind;
    if (mode == transferMode) {
        kind = TransactionKind::expense;
        transferToAccountID.reset();
        // Takes the first account that is not the source. If there is none, the destination stays
        // empty and mode() reports an expense.
        for (const Account& account : book.accounts)
            if (account.id != accountID) {
                transferToAccountID = account.id;
                break;
            }
    } else {
        transferToAccountID.reset();
        kind = mode == incomeMode ? TransactionKind::income : TransactionKind::expense;
        // Matters when a transfer becomes an expense: the kind does not change then, so the reset
        // below does not run, and an id the book does not list for expenses is replaced here.
        if (!isCategoryOf(book, categoryID, kind))
            categoryID = firstCategoryID(book, kind);
    }
    if (kind != previous)
        categoryID = firstCategoryID(book, kind);
}

// Checks the amount and nothing else: text that does not parse, zero and negative amounts give no
// rule. Accounts and category pass through as they are.
std::optional<RecurringRule> RecurringDraft::makeRule(const Calendar& calendar) const
{
    const std::optional<Decimal> amount = AmountParser::parse(amountText.toStdString());
    if (!amount || amount->signum() <= 0)
        return std::nullopt;
    RecurringRule rule;
    rule.id = id;
    // A transfer gets the fixed transfer category; the draft's own categoryID is not used for it.
    if (transferToAccountID) {
        rule.kind = TransactionKind::expense;
        rule.categoryID = std::string(TransactionCategory::transferID);
    } else {
        rule.kind = kind;
        rule.categoryID = categoryID;
    }
    rule.amount = *amount;
    rule.accountID = accountID;
    rule.transferToAccountID = transferToAccountID;
    rule.note = trimmed(note);
    rule.frequency = frequency;
    rule.startDate = noonOfDay(startDate, calendar);
    if (hasEnd)
        rule.endDate = noonOfDay(endDate, calendar);
    return rule;
}

} // namespace orvanta::ui
