#pragma once
// The salary reminder setting, kept in the user defaults as JSON (not in the book).

#include <nlohmann/json_fwd.hpp>

namespace orvanta {

using Json = nlohmann::json;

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

} // namespace orvanta
