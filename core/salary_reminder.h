#pragma once
// The salary reminder setting, kept in the user defaults as JSON (not in the book).

#include "core/calendar.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace orvanta {

using Json = nlohmann::json;

class Ledger;

struct SalaryReminder {
    bool isEnabled = false;
    int day = 27; // 1…28, so that every month has it
    int hour = 9; // 0…23; minute and second are always 0

    // The application's starting reminder: off, day 27 at 9.
    SalaryReminder() = default;
    // Clamps day into 1…28 and hour into 0…23. Assigning a field or decoding takes the value unchanged.
    SalaryReminder(bool isEnabled, int day, int hour);

    bool operator==(const SalaryReminder&) const = default;

    // {"isEnabled", "day", "hour"}: all written, all required.
    Json encode() const;
    static SalaryReminder decode(const Json& json);
};

// From the reminder's day to the end of the month, while the month's salary is missing and the day
// is not out of work. The hour plays no part.
bool isSalaryReminderDue(const Ledger& ledger, const SalaryReminder& reminder, Instant now, const Calendar& calendar);
// The first reminder instant after `now` in this month or the next twelve, skipping this month once
// its salary is recorded and any day out of work; none while off or while out of work with no end.
// An hour that a clock change skips moves to the next existing time; a repeated one takes the first.
std::optional<Instant> nextSalaryReminderDate(
    const Ledger& ledger, const SalaryReminder& reminder, Instant now, const Calendar& calendar);

} // namespace orvanta
