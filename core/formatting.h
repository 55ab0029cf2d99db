#pragma once
// Locale formatting shared by the core's messages and the screens (ICU). The locale is the
// process's current one unless a caller passes another ("it_IT", "en_US", …).

#include "core/calendar.h"
#include "core/decimal.h"

#include <string>
#include <string_view>

namespace orvanta::format {

// The formatting locale: set once at start-up (the application's language) and by tests.
void setLocale(std::string localeName);
std::string currentLocale();

// "€ 1.234,50" / "€1,234.50": the locale's currency format for EUR.
std::string euro(const Decimal& amount, std::string_view locale = {});
// Fraction 0.256 -> "26%" (the locale's percent format, no fraction digits unless asked).
std::string percent(double fraction, int fractionDigits = 0, std::string_view locale = {});
// Abbreviated date without time ("14 mar 2026"), in the calendar's zone.
std::string dateAbbreviated(Instant t, const Calendar& calendar, std::string_view locale = {});
// Long date without time ("14 marzo 2026").
std::string dateLong(Instant t, const Calendar& calendar, std::string_view locale = {});
// An ICU skeleton ("MMMMy", "dMMM", …) in the locale, for the screens' other date forms.
std::string dateWithSkeleton(Instant t, const Calendar& calendar, std::string_view skeleton, std::string_view locale = {});
// Plain number with the locale's separators and the given fraction digits.
std::string number(const Decimal& value, int minFractionDigits, int maxFractionDigits, std::string_view locale = {});
// The locale's decimal separator ("," for it_IT).
std::string decimalSeparator(std::string_view locale = {});

} // namespace orvanta::format
