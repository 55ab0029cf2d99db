#pragma once
// The editable form of a recurring movement: a new one or the rule being edited, its amount as text.
// A transfer is an expense with a destination account. The "Tipo" choice is read and written through
// mode(): 0 expense, 1 income, 2 transfer; a change of kind resets the category to the first category
// of the new kind. makeRule() builds the rule the editor hands to the model, or nothing when the amount
// is not an amount above zero.

#include "core/calendar.h"
#include "core/recurring_rule.h"
#include "core/uuid.h"

#include <QString>
#include <optional>
#include <string>

namespace orvanta {
class Ledger;
}

namespace orvanta::ui {

struct RecurringDraft {
    enum Mode { expenseMode = 0, incomeMode = 1, transferMode = 2 };

    Uuid id = Uuid::random();
    bool isNew = true;
    TransactionKind kind = TransactionKind::expense;
    QString amountText;
    std::string categoryID;
    std::string accountID = "principale";
    std::optional<std::string> transferToAccountID;
    std::string note;
    RecurringRule::Frequency frequency = RecurringRule::Frequency::monthly;
    Instant startDate {};
    bool hasEnd = false;
    Instant endDate {}; // kept, but not used while hasEnd is false

    // A monthly expense in the book's first expense category on the main account, from now; its end,
    // if switched on, a year later.
    static RecurringDraft fresh(const Ledger& book, Instant now, const Calendar& calendar);
    // The rule as it stands; the amount with exactly two fraction digits.
    static RecurringDraft of(const RecurringRule& rule, const Calendar& calendar);

    int mode() const;
    void setMode(int mode, const Ledger& book);

    std::optional<RecurringRule> makeRule(const Calendar& calendar) const;
};

} // namespace orvanta::ui
