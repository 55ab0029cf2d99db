/*
 * Checks the translation between instants and the wall-clock fields of a time zone, in both
 * directions, and the steps, intervals and differences built on it. Tables of cases pair inputs
 * with expected results, many of them written in UTC through utc() so that they don't depend on
 * the zone rules under test. Europe/Rome is the main zone, and its clock changes give days of 23
 * and 25 hours. Two closing sweeps cover long stretches of time, one against the date library and
 * one for rules that must hold together. The test of Calendar::current() changes the process-wide
 * TZ variable and then restores it.
 */
#include "core/calendar.h"

#include <cstdlib>
#include <date/tz.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orvanta {
namespace {

// Computes the instant with chrono arithmetic alone, without Calendar. Month and day must form a
// real date, because out-of-range ones are not carried here as Calendar::date() carries them;
// hours, minutes and seconds are simply added.
Instant utc(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    using namespace std::chrono;
    return sys_days {year {y} / month {static_cast<unsigned>(m)} / day {static_cast<unsigned>(d)}} + hours {h}
    + minutes {mi} + seconds {s};
}

// Gives comparisons a readable form when they fail. It relies on the UTC calendar's components(),
// so an error there would also show up in tests that compare texts. A four-digit year takes 20
// characters plus the terminator, well within the buffer.
std::string text(Instant t)
{
    const auto c = Calendar::utc().components(t);
    char buffer[40];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02dZ", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buffer;
}

Calendar rome()
{
    return *Calendar::named("Europe/Rome");
}

TEST(Calendar, NamedZonesAndEquality)
{
    EXPECT_EQ(rome().zoneName(), "Europe/Rome");
    EXPECT_EQ(Calendar().zoneName(), "UTC");
    EXPECT_EQ(Calendar::named("UTC"), Calendar::utc());
    EXPECT_EQ(rome(), *Calendar::named("Europe/Rome"));
    EXPECT_FALSE(rome() == Calendar::utc());
    // The last path ends in a valid zone name and still gives no calendar: a name has to match as
    // a whole.
    for (const char* bad : {"", "Nowhere/Atlantis", "../../etc/passwd", "/usr/share/zoneinfo/Europe/Rome"})
        EXPECT_FALSE(Calendar::named(bad).has_value()) << bad;
}

TEST(Calendar, CurrentFollowsTzThenFallsBack)
{
    const char* saved = std::getenv("TZ");
    // The value is copied because setenv() below may invalidate the pointer that getenv()
    // returned.
    const std::string restore = saved ? saved : "";
    struct Case {
        const char* tz;
        const char* zone; // nullptr: whatever the machine says, but a valid calendar
    };
    for (const Case& c : std::vector<Case> {
             {"Europe/Rome", "Europe/Rome"},
             {":America/New_York", "America/New_York"},
             {"", "UTC"},
             {"Not/AZone", nullptr},
         }) {
        // Each round expects the new value to take effect, so current() must read TZ again on
        // every call instead of remembering its first answer.
        setenv("TZ", c.tz, 1);
        const Calendar calendar = Calendar::current();
        if (c.zone) {
            EXPECT_EQ(calendar.zoneName(), c.zone) << c.tz;
        } else {
            EXPECT_FALSE(calendar.zoneName().empty());
        }
    }
    // An unset TZ and an empty one differ, since empty means UTC in the table above. The variable
    // is therefore removed when it was absent, so that later tests in this process see the
    // original environment.
    if (saved)
        setenv("TZ", restore.c_str(), 1);
    else
        unsetenv("TZ");
}

TEST(Calendar, ComponentsAroundClockChanges)
{
    struct Case {
        Calendar calendar;
        Instant t;
        // The fields are year, month, day, hour, minute, second and weekday, with weekdays counted
        // from Sunday = 1 to Saturday = 7. 29 March 2026 is a Sunday, hence the final 1.
        DateComponents expected;
    };
    // The dates before 1970 are negative counts from the epoch, where division must round down.
    // One second before the epoch is day -1 at 23:59:59; rounding towards zero would put it on 1
    // January 1970.
    const std::vector<Case> cases {
        // Spring forward in Rome: 02:00 CET becomes 03:00 CEST.
        {rome(), utc(2026, 3, 29, 0, 59, 59), {2026, 3, 29, 1, 59, 59, 1}},
        {rome(), utc(2026, 3, 29, 1, 0, 0), {2026, 3, 29, 3, 0, 0, 1}},
        // Fall back: 03:00 CEST becomes 02:00 CET, so 02:30 happens twice.
        {rome(), utc(2026, 10, 25, 0, 30), {2026, 10, 25, 2, 30, 0, 1}},
        {rome(), utc(2026, 10, 25, 1, 30), {2026, 10, 25, 2, 30, 0, 1}},
        {rome(), utc(2026, 3, 14, 23, 30), {2026, 3, 15, 0, 30, 0, 1}},
        {rome(), utc(2026, 12, 31, 23, 0), {2027, 1, 1, 0, 0, 0, 6}},
        {Calendar::utc(), utc(2026, 3, 14, 11), {2026, 3, 14, 11, 0, 0, 7}},
        {Calendar::utc(), utc(2024, 2, 29, 23, 59, 59), {2024, 2, 29, 23, 59, 59, 5}},
        {Calendar::utc(), utc(1969, 12, 31, 23, 59, 59), {1969, 12, 31, 23, 59, 59, 4}},
        {Calendar::utc(), utc(1900, 1, 1), {1900, 1, 1, 0, 0, 0, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.calendar.components(c.t), c.expected) << c.calendar.zoneName() << " " << text(c.t);
}

TEST(Calendar, DateResolvesSkippedForwardAndRepeatedEarlierAndNormalises)
{
    struct Case {
        Calendar calendar;
        int y, m, d, h, mi, s;
        Instant expected;
    };
    // Carrying works in both directions. Month 1 is January 2026, month 0 is December 2025, and
    // eleven further back, month -11, is January 2025. Day 30 of February 2024 is one past the
    // 29th, so it becomes 1 March, and 3661 seconds become 1 hour, 1 minute and 1 second.
    const std::vector<Case> cases {
        {rome(), 2026, 3, 14, 12, 0, 0, utc(2026, 3, 14, 11)},
        {rome(), 2026, 7, 14, 12, 0, 0, utc(2026, 7, 14, 10)},
        // 02:30 does not exist on 29 March: moved forward by the hour of the gap, to 03:30 CEST.
        {rome(), 2026, 3, 29, 2, 30, 0, utc(2026, 3, 29, 1, 30)},
        {rome(), 2026, 3, 29, 2, 0, 0, utc(2026, 3, 29, 1, 0)},
        {rome(), 2026, 3, 29, 3, 0, 0, utc(2026, 3, 29, 1, 0)},
        // 02:30 happens twice on 25 October: the earlier one (CEST).
        {rome(), 2026, 10, 25, 2, 30, 0, utc(2026, 10, 25, 0, 30)},
        {rome(), 2026, 10, 25, 3, 0, 0, utc(2026, 10, 25, 2, 0)},
        // Out-of-range fields carry.
        {Calendar::utc(), 2026, 13, 1, 0, 0, 0, utc(2027, 1, 1)},
        {Calendar::utc(), 2026, 0, 15, 0, 0, 0, utc(2025, 12, 15)},
        {Calendar::utc(), 2026, -11, 1, 0, 0, 0, utc(2025, 1, 1)},
        {Calendar::utc(), 2024, 2, 30, 0, 0, 0, utc(2024, 3, 1)},
        {Calendar::utc(), 2026, 3, 0, 0, 0, 0, utc(2026, 2, 28)},
        {Calendar::utc(), 2026, 3, 14, 24, 0, 0, utc(2026, 3, 15)},
        {Calendar::utc(), 2026, 3, 14, 0, -1, 0, utc(2026, 3, 13, 23, 59)},
        {Calendar::utc(), 2026, 3, 14, 0, 0, 3661, utc(2026, 3, 14, 1, 1, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.calendar.date(c.y, c.m, c.d, c.h, c.mi, c.s)), text(c.expected))
            << c.calendar.zoneName() << " " << c.y << "-" << c.m << "-" << c.d << " " << c.h << ":" << c.mi;
    }
}

TEST(Calendar, DaysNoonAndIntervals)
{
    struct Case {
        Calendar calendar;
        Instant t;
        Instant start, noon, nextDay;
    };
    const std::vector<Case> cases {
        // A day of 23 hours and one of 25.
        {rome(), utc(2026, 3, 29, 10), utc(2026, 3, 28, 23), utc(2026, 3, 29, 10), utc(2026, 3, 29, 22)},
        {rome(), utc(2026, 10, 25, 10), utc(2026, 10, 24, 22), utc(2026, 10, 25, 11), utc(2026, 10, 25, 23)},
        // 23:30 local: noon of the same day, not of the next.
        {rome(), utc(2026, 3, 14, 22, 30), utc(2026, 3, 13, 23), utc(2026, 3, 14, 11), utc(2026, 3, 14, 23)},
        {rome(), utc(2026, 3, 13, 23), utc(2026, 3, 13, 23), utc(2026, 3, 14, 11), utc(2026, 3, 14, 23)},
        {Calendar::utc(), utc(2026, 3, 14, 23, 59, 59), utc(2026, 3, 14), utc(2026, 3, 14, 12), utc(2026, 3, 15)},
        {Calendar::utc(), utc(1969, 12, 31, 5), utc(1969, 12, 31), utc(1969, 12, 31, 12), utc(1970, 1, 1)},
        // São Paulo moved its clocks from 00:00 to 01:00 on 4 November 2018: the day starts at 01:00.
        {*Calendar::named("America/Sao_Paulo"), utc(2018, 11, 4, 15), utc(2018, 11, 4, 3), utc(2018, 11, 4, 14),
            utc(2018, 11, 5, 2)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(c.calendar.startOfDay(c.t)), text(c.start)) << text(c.t);
        // Noon can't be found by adding 12 hours to the start. On 25 October the day starts at
        // 22:00 UTC the evening before, and 12 hours later it is only 11:00 in Rome; noon comes
        // after 13 hours, at 11:00 UTC.
        EXPECT_EQ(text(c.calendar.noonOfDay(c.t)), text(c.noon)) << text(c.t);
        EXPECT_EQ(text(noonOfDay(c.t, c.calendar)), text(c.noon)) << text(c.t);
        EXPECT_EQ(c.calendar.dayInterval(c.t), (DateInterval {c.start, c.nextDay})) << text(c.t);
        EXPECT_TRUE(c.calendar.isDateInSameDay(c.t, c.start));
    }
}

TEST(Calendar, MonthAndYearIntervals)
{
    struct Case {
        Calendar calendar;
        Instant t;
        DateInterval month;
        int days;
    };
    const std::vector<Case> cases {
        {rome(), utc(2026, 3, 15, 12), {utc(2026, 2, 28, 23), utc(2026, 3, 31, 22)}, 31},
        {rome(), utc(2026, 10, 31, 22, 59), {utc(2026, 9, 30, 22), utc(2026, 10, 31, 23)}, 31},
        // 1 March 00:30 local is still the evening of 28 February in UTC.
        {rome(), utc(2026, 2, 28, 23, 30), {utc(2026, 2, 28, 23), utc(2026, 3, 31, 22)}, 31},
        {rome(), utc(2024, 2, 10), {utc(2024, 1, 31, 23), utc(2024, 2, 29, 23)}, 29},
        {Calendar::utc(), utc(2026, 12, 31, 23, 59, 59), {utc(2026, 12, 1), utc(2027, 1, 1)}, 31},
        {Calendar::utc(), utc(2026, 2, 1), {utc(2026, 2, 1), utc(2026, 3, 1)}, 28},
    };
    for (const auto& c : cases) {
        const auto month = c.calendar.monthInterval(c.t);
        EXPECT_EQ(text(month.start), text(c.month.start)) << text(c.t);
        EXPECT_EQ(text(month.end), text(c.month.end)) << text(c.t);
        EXPECT_TRUE(month.contains(c.t));
        EXPECT_FALSE(month.contains(month.end));
        // Counts calendar days, not elapsed time. March 2026 in Rome lasts 743 hours, one short of
        // 31 times 24, so dividing its length by 24 hours and rounding down would give 30.
        EXPECT_EQ(c.calendar.daysInMonth(c.t), c.days);
    }
    EXPECT_EQ(rome().yearInterval(utc(2026, 6, 1)), (DateInterval {utc(2025, 12, 31, 23), utc(2026, 12, 31, 23)}));
    EXPECT_EQ(Calendar::utc().yearInterval(utc(2024, 12, 31, 23)), (DateInterval {utc(2024, 1, 1), utc(2025, 1, 1)}));
}

TEST(Calendar, AddingKeepsWallTimeAndClampsToMonthEnd)
{
    const Calendar r = rome();
    const auto local = [&](int y, int m, int d, int h = 12, int mi = 0) { return r.date(y, m, d, h, mi); };
    struct Case {
        const char* what;
        Instant result, expected;
    };
    // A month step clamps once, from the original day: 31 January plus 2 months is 31 March,
    // whereas two single steps would pass through 28 February and end on 28 March. The zero step
    // matters because 01:30 UTC on 25 October is the second 02:30 in Rome; rebuilding it from its
    // fields would pick the earlier one, 00:30 UTC.
    const std::vector<Case> cases {
        {"31 Jan + 1 month", r.addingMonths(local(2026, 1, 31), 1), local(2026, 2, 28)},
        {"31 Jan + 1 month, leap year", r.addingMonths(local(2024, 1, 31), 1), local(2024, 2, 29)},
        {"31 Jan + 2 months", r.addingMonths(local(2026, 1, 31), 2), local(2026, 3, 31)},
        {"31 Jan + 3 months", r.addingMonths(local(2026, 1, 31), 3), local(2026, 4, 30)},
        {"31 Mar - 1 month", r.addingMonths(local(2026, 3, 31), -1), local(2026, 2, 28)},
        {"15 Nov + 3 months", r.addingMonths(local(2026, 11, 15), 3), local(2027, 2, 15)},
        {"15 Jan - 13 months", r.addingMonths(local(2026, 1, 15), -13), local(2024, 12, 15)},
        {"29 Feb + 1 year", r.addingYears(local(2024, 2, 29), 1), local(2025, 2, 28)},
        {"29 Feb + 4 years", r.addingYears(local(2024, 2, 29), 4), local(2028, 2, 29)},
        {"29 Feb + 12 months", r.addingMonths(local(2024, 2, 29), 12), local(2025, 2, 28)},
        {"noon in winter + 1 month is noon in summer", r.addingMonths(local(2026, 3, 15), 1), local(2026, 4, 15)},
        {"noon + 1 day across spring forward", r.addingDays(local(2026, 3, 28), 1), local(2026, 3, 29)},
        {"noon + 1 day across fall back", r.addingDays(local(2026, 10, 24), 1), local(2026, 10, 25)},
        {"noon - 2 days", r.addingDays(local(2026, 3, 1), -2), local(2026, 2, 27)},
        {"noon + 1 week across spring forward", r.addingWeeks(local(2026, 3, 25), 1), local(2026, 4, 1)},
        {"02:30 + 1 day into the gap", r.addingDays(local(2026, 3, 28, 2, 30), 1), utc(2026, 3, 29, 1, 30)},
        {"zero steps keep the instant", r.addingDays(utc(2026, 10, 25, 1, 30), 0), utc(2026, 10, 25, 1, 30)},
        {"seconds", r.addingSeconds(utc(2026, 3, 29, 0, 30), 3600), utc(2026, 3, 29, 1, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.result), text(c.expected)) << c.what;
    // A day across a clock change is 23 or 25 hours long.
    EXPECT_EQ(r.addingDays(local(2026, 3, 28), 1) - local(2026, 3, 28), std::chrono::hours(23));
    EXPECT_EQ(r.addingDays(local(2026, 10, 24), 1) - local(2026, 10, 24), std::chrono::hours(25));
}

TEST(Calendar, DifferencesCountCalendarNumbers)
{
    const Calendar r = rome();
    struct Case {
        Instant from, to;
        // Three different counts: days counts changes of local date, months counts completed
        // months, and monthNumbers compares only year and month. From 15 January 12:00 to 15
        // February 11:59 that gives 31, 0 and 1, as the month is one minute short.
        int days, months, monthNumbers;
    };
    // monthsBetween() does not undo addingMonths(): 31 January plus one month clamps to 28
    // February, yet between those dates no full month has passed. Backwards, an incomplete month
    // also counts as 0, not -1, as from 15 February to 16 January.
    const std::vector<Case> cases {
        // 23 and 25 hours are still one day.
        {r.date(2026, 3, 28, 12), r.date(2026, 3, 29, 12), 1, 0, 0},
        {r.date(2026, 10, 24, 23, 30), r.date(2026, 10, 25, 23, 30), 1, 0, 0},
        {r.date(2026, 3, 28, 23, 30), r.date(2026, 3, 29, 0, 30), 1, 0, 0},
        {r.date(2026, 3, 29, 0, 30), r.date(2026, 3, 28, 23, 30), -1, 0, 0},
        {r.date(2026, 1, 31, 12), r.date(2026, 2, 28, 12), 28, 0, 1},
        {r.date(2026, 1, 31, 12), r.date(2026, 3, 31, 12), 59, 2, 2},
        {r.date(2026, 1, 15, 12), r.date(2026, 2, 15, 12), 31, 1, 1},
        {r.date(2026, 1, 15, 12), r.date(2026, 2, 15, 11, 59), 31, 0, 1},
        {r.date(2026, 2, 15, 12), r.date(2026, 1, 15, 12), -31, -1, -1},
        {r.date(2026, 2, 15, 12), r.date(2026, 1, 16, 12), -30, 0, -1},
        {r.date(2025, 12, 1), r.date(2026, 12, 1), 365, 12, 12},
        {r.date(2025, 11, 30), r.date(2026, 2, 1), 63, 2, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.daysBetween(c.from, c.to), c.days) << text(c.from) << " → " << text(c.to);
        EXPECT_EQ(r.monthsBetween(c.from, c.to), c.months) << text(c.from) << " → " << text(c.to);
        EXPECT_EQ(r.monthNumberDifference(c.from, c.to), c.monthNumbers) << text(c.from) << " → " << text(c.to);
    }
    // The same two instants are on one day in Rome and on two in UTC.
    EXPECT_EQ(r.daysBetween(utc(2026, 3, 14, 22, 30), utc(2026, 3, 15, 0, 30)), 1);
    EXPECT_EQ(Calendar::utc().daysBetween(utc(2026, 3, 14, 22, 30), utc(2026, 3, 14, 23, 30)), 0);
    EXPECT_EQ(r.daysBetween(utc(2026, 3, 14, 22, 30), utc(2026, 3, 14, 23, 30)), 1);
}

TEST(Calendar, NextDayOfMonth)
{
    const Calendar r = rome();
    struct Case {
        const char* what;
        Instant from;
        int day, hour, minute;
        Instant expected;
    };
    // The result is the first match at or after the starting instant, so an exact hit returns that
    // instant itself. The day is clamped to the month's length before the comparison. In the
    // spring gap this differs from date(): 02:30 on 29 March gives 03:00 CEST here, while date()
    // shifts it to 03:30.
    const std::vector<Case> cases {
        {"later this month", r.date(2026, 3, 10, 12), 27, 9, 0, r.date(2026, 3, 27, 9)},
        {"past this month's hour", r.date(2026, 3, 27, 10), 27, 9, 0, r.date(2026, 4, 27, 9)},
        {"exactly at the hour", r.date(2026, 3, 27, 9), 27, 9, 0, r.date(2026, 3, 27, 9)},
        {"from the month start", r.date(2026, 2, 1), 1, 0, 0, r.date(2026, 2, 1)},
        {"clamped to 30 April", r.date(2026, 4, 1), 31, 9, 0, r.date(2026, 4, 30, 9)},
        {"clamped to 28 February", r.date(2026, 2, 1), 30, 9, 30, r.date(2026, 2, 28, 9, 30)},
        {"into the next year", r.date(2026, 12, 28), 27, 9, 0, r.date(2027, 1, 27, 9)},
        // 02:00 and 02:30 do not exist on 29 March 2026: the first existing time, 03:00 CEST.
        {"hour in the spring gap", r.date(2026, 3, 1), 29, 2, 0, utc(2026, 3, 29, 1)},
        {"half hour in the spring gap", r.date(2026, 3, 1), 29, 2, 30, utc(2026, 3, 29, 1)},
        {"hour repeated in autumn", r.date(2026, 10, 1), 25, 2, 0, utc(2026, 10, 25, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(r.nextDayOfMonth(c.from, c.day, c.hour, c.minute)), text(c.expected)) << c.what;
}

TEST(Calendar, ZoneRulesContinuePastTheTablesOfTheZoneFiles)
{
    const Calendar r = rome();
    // Last Sundays of March and October, far past 2037.
    EXPECT_EQ(r.components(utc(2050, 3, 27, 0, 59)).hour, 1);
    EXPECT_EQ(r.components(utc(2050, 3, 27, 1, 0)).hour, 3);
    EXPECT_EQ(r.components(utc(2050, 10, 30, 0, 59)).hour, 2);
    // The hour is 2 on both sides of the change; minute 0 below shows that the clock went back
    // from 02:59 to 02:00.
    EXPECT_EQ(r.components(utc(2050, 10, 30, 1, 0)).hour, 2);
    EXPECT_EQ(r.components(utc(2050, 10, 30, 1, 0)).minute, 0);
    EXPECT_EQ(text(r.noonOfDay(utc(2066, 7, 1))), text(utc(2066, 7, 1, 10)));
    EXPECT_EQ(text(r.noonOfDay(utc(2066, 1, 1))), text(utc(2066, 1, 1, 11)));
    // Southern hemisphere, where summer time spans the new year.
    const Calendar sydney = *Calendar::named("Australia/Sydney");
    // Midnight UTC reads directly as the offset: 11 hours in January's summer time, 10 in July.
    EXPECT_EQ(sydney.components(utc(2060, 1, 15)).hour, 11);
    EXPECT_EQ(sydney.components(utc(2060, 7, 15)).hour, 10);
}

// Every offset the table gives agrees with the zone library, every few days from 1850 (before the indexed years) to
// 2037.
TEST(Calendar, AgreesWithTheZoneLibrary)
{
    // Lord Howe moves its clocks by half an hour and Kolkata's offset is 5:30, so offsets in whole
    // hours would not pass.
    for (const char* name : {"Europe/Rome", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata"}) {
        const Calendar calendar = *Calendar::named(name);
        const auto* zone = date::locate_zone(name);
        int failures = 0;
        // A step of 4999 minutes is 3 days, 11 hours and 19 minutes. It shares no factor with the
        // 1440 minutes of a day, so the samples drift through every time of day. Each zone stops
        // after five failures to keep the output short.
        for (Instant t = utc(1850, 1, 1); t < utc(2037, 1, 1) && failures < 5; t += std::chrono::minutes(4999)) {
            const auto local = zone->to_local(t);
            const auto day = date::floor<date::days>(local);
            const date::year_month_day ymd {day};
            const date::hh_mm_ss hms {local - day};
            const auto c = calendar.components(t);
            // c_encoding() counts from Sunday = 0, while DateComponents starts at 1, hence the
            // added one.
            const DateComponents expected {static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                static_cast<int>(unsigned(ymd.day())), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()),
                static_cast<int>(date::weekday {day}.c_encoding()) + 1};
            if (c != expected) {
                ++failures;
                ADD_FAILURE() << name << " " << text(t);
            }
        }
    }
}

// Start of day, noon and the day's end hold together on every day of a long stretch.
TEST(Calendar, DayInvariantsOverManyYears)
{
    const Calendar r = rome();
    int failures = 0;
    // No step can jump over a day, because even the shortest local day here lasts 23 hours and so
    // holds at least one sample.
    for (Instant t = utc(1960, 1, 1, 7, 13); t < utc(2100, 1, 1) && failures < 5; t += std::chrono::hours(23)) {
        const auto day = r.dayInterval(t);
        const auto start = r.components(day.start);
        const auto here = r.components(t);
        // The end must already be on another date, while one second before it must still lead back
        // to the same start. Together these pin the boundary from both sides, so an end that is
        // too early or too late fails.
        const bool ok = day.contains(t) && start.day == here.day && start.month == here.month
            && r.components(day.end).day != here.day && r.components(r.noonOfDay(t)).day == here.day
            && r.daysBetween(day.start, day.end) == 1 && r.startOfDay(day.end - std::chrono::seconds(1)) == day.start;
        if (!ok) {
            ++failures;
            ADD_FAILURE() << text(t);
        }
    }
}

} // namespace
} // namespace orvanta
