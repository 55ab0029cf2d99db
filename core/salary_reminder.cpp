/*
 * Answers whether the user should be reminded now of a missing salary, and when the next reminder
 * falls. Both answers combine the setting with the ledger's salary and unemployment records and
 * change neither. The first looks at the current moment; the second tries one candidate per month
 * and returns the first that passes.
 */
#include "core/salary_reminder.h"

#include "core/json_support.h"
#include "core/ledger.h"
#include "core/unemployment_period.h"

#include <algorithm>
#include <limits>

namespace orvanta {

namespace {
// The range is tested before the cast, so 3000000000 is reported as corrupt data instead of
// becoming another number.
int requiredInt(const Json& json, std::string_view key)
{
    const long long value = json::requiredInteger(json, key);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw JsonDecodingError(JsonDecodingError::Kind::dataCorrupted, std::string(key),
            "Number " + std::to_string(value) + " does not fit.");
    return static_cast<int>(value);
}
} // namespace

SalaryReminder::SalaryReminder(bool isEnabled, int day, int hour)
    : isEnabled(isEnabled)
    , day(std::clamp(day, 1, 28))
    , hour(std::clamp(hour, 0, 23))
{ }

Json SalaryReminder::encode() const
{
    return Json {{"isEnabled", isEnabled}, {"day", day}, {"hour", hour}};
}

SalaryReminder SalaryReminder::decode(const Json& json)
{
    SalaryReminder reminder;
    reminder.isEnabled = json::requiredBool(json, "isEnabled");
    reminder.day = requiredInt(json, "day");
    reminder.hour = requiredInt(json, "hour");
    return reminder;
}

bool isSalaryReminderDue(const Ledger& ledger, const SalaryReminder& reminder, Instant now, const Calendar& calendar)
{
    if (!reminder.isEnabled || calendar.components(now).day < reminder.day)
        return false;
    if (hasSalary(ledger, now, calendar))
        return false;
    return !isUnemployed(ledger, now, calendar);
}

std::optional<Instant> nextSalaryReminderDate(
    const Ledger& ledger, const SalaryReminder& reminder, Instant now, const Calendar& calendar)
{
    if (!reminder.isEnabled || openUnemploymentPeriod(ledger))
        return std::nullopt;
    // Fields set directly or read from the defaults are not clamped: a day the month lacks takes
    // its last day, and the hour stays within the day, so a candidate never falls before its month.
    const int hour = std::clamp(reminder.hour, 0, 23);
    const Instant monthStart = calendar.monthInterval(now).start;
    for (int k = 0; k <= 12; ++k) {
        // With day 27 and hour 9, on 28 March the candidate for k = 0 is already past, so k = 1
        // gives 27 April at 9.
        const Instant candidate = calendar.nextDayOfMonth(calendar.addingMonths(monthStart, k), reminder.day, hour, 0);
        if (candidate <= now)
            continue;
        // Only the current month is checked for a recorded salary; later months are judged by
        // unemployment alone.
        if (k == 0 && hasSalary(ledger, now, calendar))
            continue;
        if (isUnemployed(ledger, candidate, calendar))
            continue;
        return candidate;
    }
    return std::nullopt;
}

} // namespace orvanta
