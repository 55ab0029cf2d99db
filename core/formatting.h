#pragma once
// Locale formatting shared by the core's messages and the screens (ICU). The locale is the
// process's current one unless a caller passes another ("it_IT", "en_US", …). Money goes to ICU as
// exact decimal text; numbers round half to even, as the platform's formatters do.

#include "core/calendar.h"
#include "core/decimal.h"

#include <string>
#include <string_view>

namespace orvanta::format {

// The formatting locale: set once at start-up (the application's language) and by tests. Until one is
// set: the text language's ("it" → it_IT, "en" → en_US), else the environment's (LC_ALL, LC_MONETARY,
// LANG), else the language the core's texts resolved to.
void setLocale(std::string localeName);
std::string currentLocale();

// "1.234,50 €" (it_IT, U+00A0 before €) / "€1,234.50" (en_US): the locale's currency format for EUR,
// two fraction digits; negatives as the locale writes them ("-1.234,50 €", "-€1,234.50").
std::string euro(const Decimal& amount, std::string_view locale = {});
// "50,00 US$" / "$50.00": the locale's currency format for any ISO 4217 code, with that currency's own
// fraction digits. A code ICU does not take (not three ASCII letters) gives the number and the code.
std::string currency(const Decimal& amount, std::string_view code, std::string_view locale = {});
// Fraction 0.256 -> "26%" (the locale's percent format, no fraction digits unless asked).
std::string percent(double fraction, int fractionDigits = 0, std::string_view locale = {});
// Abbreviated date without time ("14 mar 2026", "Mar 14, 2026"), in the calendar's zone.
std::string dateAbbreviated(Instant t, const Calendar& calendar, std::string_view locale = {});
// Long date without time ("14 marzo 2026", "March 14, 2026").
std::string dateLong(Instant t, const Calendar& calendar, std::string_view locale = {});
// An ICU skeleton ("MMMMy", "dMMM", …) in the locale, for the screens' other date forms.
std::string dateWithSkeleton(
    Instant t, const Calendar& calendar, std::string_view skeleton, std::string_view locale = {});
// Number with the locale's decimal and grouping separators and the given fraction digits ("1.234,5").
std::string number(const Decimal& value, int minFractionDigits, int maxFractionDigits, std::string_view locale = {});
// The same without grouping ("1234,50"): text that reads back through AmountParser.
std::string plainNumber(
    const Decimal& value, int minFractionDigits, int maxFractionDigits, std::string_view locale = {});
// The locale's decimal separator ("," for it_IT).
std::string decimalSeparator(std::string_view locale = {});

} // namespace orvanta::format
