#pragma once
// A calendar is the Gregorian calendar in one time zone. Every day, month and step of the core goes
// through the caller's Calendar; the core never reads the clock or the machine's zone by itself.
// A local time that a clock change skips resolves to the next valid instant; a repeated one to the
// earlier of the two.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// Instants are whole seconds in UTC (the ledger file keeps whole seconds).
using Instant = std::chrono::sys_seconds;

// Half-open: start <= t < end.
struct DateInterval {
    Instant start {};
    Instant end {};
    bool contains(Instant t) const { return start <= t && t < end; }
    std::chrono::seconds duration() const { return end - start; }
    bool operator==(const DateInterval&) const = default;
};

struct DateComponents {
    int year = 0;
    int month = 0; // 1…12
    int day = 0; // 1…31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0; // 1 = Sunday … 7 = Saturday
    bool operator==(const DateComponents&) const = default;
};

class Calendar {
public:
    Calendar(); // UTC
    static Calendar utc();
    // An IANA zone name ("Europe/Rome"); nullopt when the zone is unknown.
    static std::optional<Calendar> named(std::string_view zoneName);
    // The process's zone (TZ, else /etc/localtime), UTC when neither names a zone.
    static Calendar current();

    const std::string& zoneName() const;
    bool operator==(const Calendar& other) const;

    DateComponents components(Instant t) const;
    // The instant of a local date and time; out-of-range fields are normalised (month 13 = next January).
    Instant date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

    Instant startOfDay(Instant t) const;
    // Same day at 12:00:00 (searching forward past a skipped hour).
    Instant noonOfDay(Instant t) const;
    DateInterval dayInterval(Instant t) const;
    DateInterval monthInterval(Instant t) const;
    DateInterval yearInterval(Instant t) const;
    int daysInMonth(Instant t) const;

    // Steps keep the local time of day; months and years clamp to the last day of a shorter month.
    Instant addingDays(Instant t, int days) const;
    Instant addingWeeks(Instant t, int weeks) const;
    Instant addingMonths(Instant t, int months) const;
    Instant addingYears(Instant t, int years) const;
    Instant addingSeconds(Instant t, long long seconds) const { return t + std::chrono::seconds(seconds); }

    // Difference of local day numbers (to − from): a day across a clock change is still one day.
    int daysBetween(Instant from, Instant to) const;
    // Whole months elapsed from `from` to `to` (the platform's month difference: 31 Jan → 28 Feb is 0).
    int monthsBetween(Instant from, Instant to) const;
    // Difference of month numbers ((y2*12+m2) − (y1*12+m1)), ignoring days.
    int monthNumberDifference(Instant from, Instant to) const;

    // The next instant at or after `from` whose local day of month is `day` (clamped to the month's
    // last day) at hour:minute, in this or a later month.
    Instant nextDayOfMonth(Instant from, int day, int hour, int minute) const;

    bool isDateInSameDay(Instant a, Instant b) const { return startOfDay(a) == startOfDay(b); }

    struct Impl;

private:
    explicit Calendar(std::shared_ptr<const Impl> impl);
    std::shared_ptr<const Impl> impl_;
};

// Free form of noonOfDay, as the rest of the core calls it.
inline Instant noonOfDay(Instant t, const Calendar& calendar) { return calendar.noonOfDay(t); }

} // namespace orvanta
