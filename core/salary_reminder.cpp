#include "core/salary_reminder.h"

#include "core/json_support.h"

#include <algorithm>
#include <limits>

namespace orvanta {

namespace {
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

} // namespace orvanta
