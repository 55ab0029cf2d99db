#pragma once
// Formatting for the screens, on the core's one formatter (core/formatting.h) and the formatting
// locale it holds: euro amounts with the sign modes the screens use, percentages, dates, file sizes,
// list joins and the compact numbers of chart axes.

#include "core/calendar.h"
#include "core/decimal.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace orvanta::ui::fmt {

enum class SignDisplay {
    automatic, // a minus sign for negative values, no sign otherwise
    always, // a plus sign for positive values and zero
    exceptZero, // a plus sign for positive values, no sign for zero
};

// "1.234,50 €": the locale's currency format for EUR, two fraction digits (rounded half to even).
QString euro(const Decimal& amount, SignDisplay sign = SignDisplay::automatic);
// "1.235 €": the locale's currency format for EUR without fraction digits (rounded half to even), for
// the axes of whole euros; empty for a value that is not a number.
QString wholeEuro(double amount);
// An amount in another currency, in the locale's currency format for that code (the platform's sign:
// a minus only for negative amounts).
QString currency(const Decimal& amount, const QString& code);
// Fraction 0.256 → "26%".
QString percent(double fraction, SignDisplay sign = SignDisplay::automatic, int fractionDigits = 0);

// An amount as written into a text field: exactly 2 fraction digits, no grouping ("1234,50").
QString amountFieldText(const Decimal& amount);
// An amount put back into a text field for editing: 0 to 2 fraction digits, no grouping, the locale's
// separator ("250", "250,5", "1234,56"); rounded to cents, halves away from zero.
QString plainAmountText(const Decimal& amount);
// An exchange rate as written into a text field: exactly 4 fraction digits, no grouping ("1,0876").
QString rateFieldText(const Decimal& rate);

// "14 mar" — day and abbreviated month.
QString dayMonth(Instant t, const Calendar& calendar);
// "14 mar 2026" — the abbreviated date without time.
QString abbreviatedDate(Instant t, const Calendar& calendar);
// "14 marzo 2026".
QString longDate(Instant t, const Calendar& calendar);
// "14 marzo 2026 alle ore 10:30" — the long date with the short time.
QString longDateShortTime(Instant t, const Calendar& calendar);
// "14 marzo 2026, 10:30" / "March 14, 2026 at 10:30 AM" — day, full month, year, hour (with the
// locale's day period where it uses one) and minute.
QString dayFullMonthYearTime(Instant t, const Calendar& calendar);
// "lunedì" — the full weekday name.
QString weekdayName(Instant t, const Calendar& calendar);
// "14 marzo" — day and full month.
QString dayFullMonth(Instant t, const Calendar& calendar);
// "mar" — the abbreviated month alone (chart axes).
QString abbreviatedMonth(Instant t, const Calendar& calendar);
// "mar 2026".
QString abbreviatedMonthYear(Instant t, const Calendar& calendar);
// "marzo 2026".
QString monthYear(Instant t, const Calendar& calendar);

// The formatting locale as a QLocale (it_IT, en_US, …), for Qt's own editors: month names and
// separators of the application's language, whatever the process's C or system locale is.
QLocale formattingLocale();
// The abbreviated date of the formatting locale ("d MMM yyyy", "MMM d, yyyy") as a Qt display format,
// with the year in full: date fields show days as the rows beside them do.
QString abbreviatedDateFieldFormat();

// A file size in decimal units: "Zero byte", "532 byte", "12 kB", "1,2 MB", "3,45 GB".
QString fileSize(qint64 bytes);

// "a, b e c" / "a, b, and c": the locale's list of the conjunction type.
QString listJoin(const QStringList& items);

// The locale's short compact notation ("1,5 Mln", "1.5K"); empty for a value that is not a number.
QString compactNumber(double value);
// A chart axis label: the compact number followed by " €"; empty for a value that is not a number.
QString compactEuroAxisLabel(double value);

} // namespace orvanta::ui::fmt
