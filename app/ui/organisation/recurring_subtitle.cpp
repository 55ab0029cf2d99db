/*
 * Builds the texts and the signed amount of a recurring rule for the list's model and its
 * delegate. The functions keep no state: clock, calendar and ledger come in as arguments, so the
 * same input gives the same text.
 */
#include "app/ui/organisation/recurring_subtitle.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "core/ledger.h"

#include <QStringList>

namespace orvanta::ui {

QString recurrenceDescription(RecurringRule::Frequency frequency, Instant startDate, const Calendar& calendar)
{
    switch (frequency) {
    case RecurringRule::Frequency::weekly:
        return appText("ogni %@", {textArg(fmt::weekdayName(startDate, calendar))});
    case RecurringRule::Frequency::monthly:
        // The start's day, whatever the length of later months.
        return appText("ogni mese, il giorno %lld", {static_cast<long long>(calendar.components(startDate).day)});
    case RecurringRule::Frequency::yearly:
        return appText("ogni anno, il %@", {textArg(fmt::dayFullMonth(startDate, calendar))});
    }
    // A value outside the three frequencies gives an empty text.
    return {};
}

QString recurringSubtitle(const RecurringRule& rule, const Ledger& book, Instant now, const Calendar& calendar)
{
    QStringList parts;
    // An empty note is left out altogether, so the line does not start with a separator.
    if (!rule.note.empty())
        parts << QString::fromStdString(rule.note);
    parts << recurrenceDescription(rule.frequency, rule.startDate, calendar);
    if (const std::optional<Instant> next = rule.nextOccurrence(now, calendar))
        parts << appText("prossimo %@", {textArg(fmt::abbreviatedDate(*next, calendar))});
    else
        parts << appText("terminata");
    // With a single account its name would be the same on each row. An account the ledger does not
    // find is left out without a sign.
    if (book.accounts.size() >= 2)
        if (const std::optional<Account> account = book.account(rule.accountID))
            parts << QString::fromStdString(account->name);
    return parts.join(QStringLiteral(" · "));
}

Decimal signedRuleAmount(const RecurringRule& rule)
{
    // The sign comes from the kind alone: 50 stays 50 for income and becomes -50 for an expense or
    // a transfer.
    return rule.kind == TransactionKind::income ? rule.amount : -rule.amount;
}

} // namespace orvanta::ui
