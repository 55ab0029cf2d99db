#pragma once
// The texts of a recurring movement's row: how it repeats ("ogni lunedì", "ogni mese, il giorno 31",
// "ogni anno, il 14 marzo"), and the line under its category: the note, how it repeats, the next date
// ("prossimo 14 apr 2026", or "terminata" when none comes within two years) and, in a book of two or
// more accounts, the account's name, joined by " · ". The next date is worked out at each call.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/recurring_rule.h"

#include <QString>

namespace orvanta {
class Ledger;
}

namespace orvanta::ui {

QString recurrenceDescription(RecurringRule::Frequency frequency, Instant startDate, const Calendar& calendar);
QString recurringSubtitle(const RecurringRule& rule, const Ledger& book, Instant now, const Calendar& calendar);
// Income positive, expenses and transfers negative.
Decimal signedRuleAmount(const RecurringRule& rule);

} // namespace orvanta::ui
