/*
 * Converts between instants, held as UTC seconds, and the local dates and times of a time zone,
 * and does date arithmetic on the local side. Each zone becomes a table of constant-offset ranges:
 * zoneChanges takes the zone library's changes, continues them to 2400 with the POSIX rule at the
 * end of the zone file, and zoneImpl caches the finished table under a mutex. A Calendar shares
 * such a table. Most of its methods add the offset of an instant to get local seconds, compute
 * with whole days or months, and return through toUtc, which settles local times that a clock
 * change skips or repeats.
 */
#include "core/calendar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <date/tz.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvanta {

namespace {

using Seconds = std::int64_t;
constexpr Seconds secondsPerDay = 86400;
constexpr Seconds minSeconds = std::numeric_limits<Seconds>::min();
constexpr Seconds maxSeconds = std::numeric_limits<Seconds>::max();

// Quotient rounded towards minus infinity, for a non-zero b. floorDiv(-1, 12) is -1 where plain
// division gives 0, so month index -1 falls in the year before.
constexpr Seconds floorDiv(Seconds a, Seconds b)
{
    Seconds q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Day number of a local time: floor division by a positive constant the compiler can strength-reduce.
constexpr Seconds dayOf(Seconds local)
{
    // Second -1 belongs to day -1: (-1 - 86399) / 86400 = -1.
    return (local >= 0 ? local : local - (secondsPerDay - 1)) / secondsPerDay;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1…12), for any year.
constexpr Seconds daysFromCivilWide(Seconds y, Seconds m, Seconds d)
{
    // The year is taken to start in March, which puts the leap day at its very end and keeps the
    // month lengths before it the same in every year.
    y -= m <= 2 ? 1 : 0;
    const Seconds era = floorDiv(y, 400);
    const Seconds yoe = y - era * 400;
    // March counts as month 0 and February as 11; 1 March gives day 0 of the year.
    const Seconds doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const Seconds doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 Gregorian years have 146097 days, and 719468 days separate 1 March of year 0 from
    // 1970-01-01.
    return era * 146097 + doe - 719468;
}

struct Civil {
    Seconds year;
    int month;
    int day;
};

// Inverse of daysFromCivilWide, through the same March-based year and 400-year era.
constexpr Civil civilFromDaysWide(Seconds z)
{
    z += 719468;
    const Seconds era = floorDiv(z, 146097);
    const Seconds doe = z - era * 146097;
    // Takes the leap days out of the day count first, so that dividing by 365 does not run into
    // the next year early.
    const Seconds yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const Seconds doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const Seconds mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so their civil year is one higher.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// The same conversions in unsigned 32-bit arithmetic (Neri and Schneider's Euclidean affine functions),
// about three times faster; exact from year -32000 to beyond 100,000, where the range checks keep them.
constexpr std::uint32_t eraShift = 82;
// Adds 82 eras of 400 years, so that dates before 1970, and before year 0, become non-negative in
// unsigned arithmetic: year -32000 turns into 800.
constexpr std::uint32_t dayShift = 719468 + 146097 * eraShift;
constexpr std::uint32_t yearShift = 400 * eraShift;

constexpr Seconds daysFromCivil(Seconds y, Seconds m, Seconds d)
{
    // Outside these limits the unsigned arithmetic below is not relied on; the wide form takes
    // over.
    if (y < -32000 || y > 100000 || m < 1 || m > 12 || d < 1 || d > 31)
        return daysFromCivilWide(y, m, d);
    const std::uint32_t early = m <= 2 ? 1 : 0; // January and February count as months 13 and 14
    // A negative year wraps in the cast and the shift wraps it back, so the sum is right modulo
    // 2^32.
    const std::uint32_t year = static_cast<std::uint32_t>(y) + yearShift - early;
    const std::uint32_t month = static_cast<std::uint32_t>(m) + (early ? 12 : 0);
    const std::uint32_t century = year / 100;
    const std::uint32_t yearDays = 1461 * year / 4 - century + century / 4;
    // Days from 1 March to the first of the month: March (3) gives 18 / 32 = 0, April (4) gives
    // 997 / 32 = 31.
    const std::uint32_t monthDays = (979 * month - 2919) / 32;
    const std::uint32_t n = yearDays + monthDays + static_cast<std::uint32_t>(d) - 1;
    // For days before 1970 the subtraction wraps; the signed cast turns it back into a negative
    // number.
    return static_cast<std::int32_t>(n - dayShift);
}

constexpr Civil civilFromDays(Seconds z)
{
    if (z < -12000000 || z > 36000000)
        return civilFromDaysWide(z);
    const std::uint32_t n1 = 4 * (static_cast<std::uint32_t>(z) + dayShift) + 3;
    const std::uint32_t century = n1 / 146097;
    const std::uint32_t n2 = 4 * (n1 % 146097 / 4) + 3;
    // One multiplication yields both parts: the high 32 bits are the year within the century, the
    // low 32 bits hold the fraction of the year from which the day is taken.
    const std::uint64_t p2 = std::uint64_t {2939745} * n2;
    const std::uint32_t yearOfCentury = static_cast<std::uint32_t>(p2 >> 32);
    const std::uint32_t dayOfYear = static_cast<std::uint32_t>(p2) / 2939745 / 4; // from 1 March
    // Month in the high 16 bits, day in the low ones. Day 0 gives 197913, which is month 3 and,
    // after the + 1 below, day 1: 1 March.
    const std::uint32_t n3 = 2141 * dayOfYear + 197913;
    const std::uint32_t month = n3 >> 16;
    const std::uint32_t day = (n3 & 0xFFFF) / 2141;
    // Day 306 counted from 1 March is 1 January; months 13 and 14 become 1 and 2 of the next year.
    const std::uint32_t early = dayOfYear >= 306 ? 1 : 0;
    const auto year = static_cast<std::int32_t>(100 * century + yearOfCentury - yearShift + early);
    return {year, static_cast<int>(early ? month - 12 : month), static_cast<int>(day + 1)};
}

// Both forms agree at the edges of the fast range.
static_assert(daysFromCivil(-32000, 1, 1) == daysFromCivilWide(-32000, 1, 1));
static_assert(daysFromCivil(100000, 12, 31) == daysFromCivilWide(100000, 12, 31));
// These days are the limits tested at the top of civilFromDays; whoever moves the limits must move
// them here too.
static_assert(civilFromDays(-12000000).year == civilFromDaysWide(-12000000).year);
static_assert(civilFromDays(36000000).day == civilFromDaysWide(36000000).day);

// 1 = Sunday … 7 = Saturday; 1970-01-01 was a Thursday.
constexpr int weekdayOf(Seconds days)
{
    // 7 × 142'857'143 is 1'000'000'001, a multiple of 7 that makes the sum non-negative without
    // changing the remainder. Day 0 leaves 4, hence 5, Thursday.
    if (days >= -1'000'000'000 && days <= 1'000'000'000)
        return static_cast<int>(static_cast<std::uint32_t>(days + 7 * 142'857'143 + 4) % 7) + 1;
    // The second remainder is for negative days: -5 gives -1, then 6, then 7, a Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

constexpr bool isLeap(Seconds y)
{
    return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

// The month must lie in 1…12, since it indexes the array unchecked; callers carry months into the
// year first.
constexpr int daysIn(Seconds y, int m)
{
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : lengths[m - 1];
}

// Local seconds of a date whose month may lie outside 1…12 (carried into the year) and whose day,
// hour, minute and second may lie outside their ranges (carried as plain seconds).
constexpr Seconds localSeconds(Seconds year, Seconds month, Seconds day, Seconds hour, Seconds minute, Seconds second)
{
    // Months counted from year 0, so that floorDiv carries both ways: month 13 of 2024 is index
    // 24300, January 2025; month 0 is index 24287, December 2023.
    const Seconds monthIndex = year * 12 + (month - 1);
    const Seconds y = floorDiv(monthIndex, 12);
    const Seconds m = monthIndex - y * 12 + 1;
    // The day is added as an offset from the first of the month, so day 0 is the last day of the
    // month before.
    return (daysFromCivil(y, m, 1) + (day - 1)) * secondsPerDay + hour * 3600 + minute * 60 + second;
}

// How a local time that a clock change skips is resolved: moved forward by the length of the gap
// (02:30 becomes 03:30, as date arithmetic does), or to the first instant after the gap (03:00, as
// "the next existing time" of a day does). A repeated local time always takes the earlier instant.
enum class Skipped { shiftByGap, firstAfterGap };

// ---- POSIX TZ rules (the footer of a TZif file), to extend the table past the file's last transition.

struct PosixRule {
    // The three ways a rule names its day: 1…365 without ever counting 29 February, 0…365 counting
    // it, or a weekday of a given week of a month.
    enum class Form { julianNoLeap, zeroBased, monthWeekDay } form = Form::monthWeekDay;
    int month = 0, week = 0, weekday = 0, day = 0;
    // 02:00, which holds when the rule names no time.
    Seconds time = 7200;

    // Local seconds (in the offset in force before the change) of the rule's change in `year`.
    Seconds localInstant(Seconds year) const
    {
        Seconds days = 0;
        switch (form) {
        case Form::julianNoLeap:
            // Day 60 is 1 March in this form, so in a leap year it and the days after it move on
            // by one.
            days = daysFromCivil(year, 1, 1) + day - 1 + (isLeap(year) && day >= 60 ? 1 : 0);
            break;
        case Form::zeroBased:
            days = daysFromCivil(year, 1, 1) + day;
            break;
        case Form::monthWeekDay: {
            const Seconds first = daysFromCivil(year, month, 1);
            const Seconds wd = ((first + 4) % 7 + 7) % 7; // 1970-01-01 was a Thursday
            // First such weekday of the month, then whole weeks on. Week 5 stands for the last one
            // and may overshoot: for the fifth Sunday of October 2025 this gives 33, which the
            // loop brings back to 26.
            Seconds dom = 1 + ((weekday - wd) % 7 + 7) % 7 + (week - 1) * 7;
            while (dom > daysIn(year, month))
                dom -= 7;
            days = first + dom - 1;
            break;
        }
        }
        // The time may be negative or longer than a day, which moves the change into a
        // neighbouring day.
        return days * secondsPerDay + time;
    }
};

// The start rule is written in standard time and the end rule in daylight time; zoneChanges
// subtracts the matching offset from each.
struct PosixZone {
    Seconds stdOffset = 0; // east of UTC
    bool hasDst = false;
    Seconds dstOffset = 0;
    PosixRule start, end;
};

// Reads a rule such as CET-1CEST,M3.5.0,M10.5.0/3 from left to right. Here standard time is 3600 s
// east of UTC, daylight time defaults to 7200, and the changes come at 02:00 and 03:00 local time.
// The helpers move pos_ forward and do not restore it on failure, so a failed piece ends the
// parse.
class PosixParser {
public:
    explicit PosixParser(std::string_view text)
        : s_(text)
    { }

    std::optional<PosixZone> parse()
    {
        PosixZone zone;
        if (!name())
            return std::nullopt;
        auto off = offset(24);
        if (!off)
            return std::nullopt;
        // The text counts hours west of UTC, the table counts seconds east: CET-1 gives +3600.
        zone.stdOffset = -*off;
        if (atEnd())
            return zone;
        if (!name())
            return std::nullopt;
        zone.hasDst = true;
        // Daylight time is one hour ahead unless the text gives its own offset.
        zone.dstOffset = zone.stdOffset + 3600;
        if (!atEnd() && peek() != ',') {
            auto dst = offset(24);
            if (!dst)
                return std::nullopt;
            zone.dstOffset = -*dst;
        }
        if (atEnd()) {
            // POSIX default: the United States rules.
            zone.start = PosixRule {PosixRule::Form::monthWeekDay, 3, 2, 0, 0, 7200};
            zone.end = PosixRule {PosixRule::Form::monthWeekDay, 11, 1, 0, 0, 7200};
            return zone;
        }
        // Each test consumes its piece of the text, so the order is the grammar. Leftover
        // characters make the whole rule invalid.
        if (!eat(',') || !rule(zone.start) || !eat(',') || !rule(zone.end) || !atEnd())
            return std::nullopt;
        return zone;
    }

private:
    bool atEnd() const { return pos_ >= s_.size(); }
    // The null character at the end matches none of the characters looked for, so callers need no
    // separate end test.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }
    bool eat(char c)
    {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }
    bool name()
    {
        // A name in angle brackets is skipped whatever it contains; a bare one needs at least
        // three letters.
        if (eat('<')) {
            const auto close = s_.find('>', pos_);
            if (close == std::string_view::npos)
                return false;
            pos_ = close + 1;
            return true;
        }
        const auto begin = pos_;
        while (!atEnd() && ((peek() >= 'A' && peek() <= 'Z') || (peek() >= 'a' && peek() <= 'z')))
            ++pos_;
        return pos_ - begin >= 3;
    }
    std::optional<Seconds> number(int maxValue)
    {
        if (atEnd() || peek() < '0' || peek() > '9')
            return std::nullopt;
        Seconds value = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            value = value * 10 + (peek() - '0');
            // Checked after each digit, so a long run of digits is refused before the value can
            // overflow.
            if (value > maxValue)
                return std::nullopt;
            ++pos_;
        }
        return value;
    }
    // [+|-]hh[:mm[:ss]], west of UTC for zone offsets.
    std::optional<Seconds> offset(int maxHours)
    {
        Seconds sign = 1;
        if (eat('-'))
            sign = -1;
        else
            eat('+');
        auto h = number(maxHours);
        if (!h)
            return std::nullopt;
        Seconds total = *h * 3600;
        if (eat(':')) {
            auto m = number(59);
            if (!m)
                return std::nullopt;
            total += *m * 60;
            if (eat(':')) {
                auto sec = number(59);
                if (!sec)
                    return std::nullopt;
                total += *sec;
            }
        }
        // The sign covers minutes and seconds too: -3:30 is -12600, not -9000.
        return sign * total;
    }
    bool rule(PosixRule& r)
    {
        if (eat('M')) {
            // Each piece is read after the one before it, with its dot. Ranges have an upper check
            // in number; the zero that month and week must not be is refused below.
            auto m = number(12), w = eat('.') ? number(5) : std::nullopt;
            auto d = w && eat('.') ? number(6) : std::nullopt;
            if (!m || !w || !d || *m < 1 || *w < 1)
                return false;
            r.form = PosixRule::Form::monthWeekDay;
            r.month = static_cast<int>(*m);
            r.week = static_cast<int>(*w);
            r.weekday = static_cast<int>(*d);
        } else if (eat('J')) {
            auto n = number(365);
            if (!n || *n < 1)
                return false;
            r.form = PosixRule::Form::julianNoLeap;
            r.day = static_cast<int>(*n);
        } else {
            auto n = number(365);
            if (!n)
                return false;
            r.form = PosixRule::Form::zeroBased;
            r.day = static_cast<int>(*n);
        }
        r.time = 7200;
        if (eat('/')) {
            // Up to 167 hours either way, so a rule can place its change days away from the named
            // day.
            auto t = offset(167);
            if (!t)
                return false;
            r.time = *t;
        }
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

// The last line of a version 2+ TZif file holds the POSIX rule that continues the zone forever.
std::optional<PosixZone> readPosixFooter(const std::string& zoneName)
{
    // Such a name would lead out of the zone folder. Without a footer the zone keeps the library's
    // changes alone.
    if (zoneName.empty() || zoneName.front() == '/' || zoneName.find("..") != std::string::npos)
        return std::nullopt;
    // The folder the zone library reads its system zones from.
    const std::string path = "/usr/share/zoneinfo/" + zoneName;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(in.tellg());
    // The footer is looked for in the last 256 bytes; a shorter file is read whole.
    const std::streamoff tail = std::min<std::streamoff>(size, 256);
    in.seekg(size - tail);
    std::string bytes(static_cast<std::size_t>(tail), '\0');
    if (!in.read(bytes.data(), tail))
        return std::nullopt;
    if (bytes.size() < 2 || bytes.back() != '\n')
        return std::nullopt;
    // Starts before the closing newline to find the one that opens the footer; the text lies
    // between the two.
    const auto open = bytes.rfind('\n', bytes.size() - 2);
    if (open == std::string::npos)
        return std::nullopt;
    const std::string_view footer(bytes.data() + open + 1, bytes.size() - open - 2);
    if (footer.empty())
        return std::nullopt;
    return PosixParser(footer).parse();
}

// No change is recorded from this year on, so the last range's offset holds from there.
constexpr Seconds tableEndYear = 2400;
constexpr Seconds bucketShift = 20; // about 12 days
const Seconds bucketFirst = daysFromCivil(1900, 1, 1) * secondsPerDay;
const Seconds tableEnd = daysFromCivil(tableEndYear, 1, 1) * secondsPerDay;

} // namespace

// One zone, precomputed: the ranges of constant offset from the zone's first known transition to 2400,
// with an index of ~12-day buckets so that finding the offset of an instant is a table read and at most
// a step or two. Immutable once built, so any thread may use it.
struct Calendar::Impl {
    struct Range {
        Seconds begin; // first instant of the range (UTC seconds)
        Seconds safeFrom; // from here on, no local time of the range is also a local time of an earlier one
        Seconds offset; // local = UTC + offset
    };

    std::string name;
    std::vector<Range> ranges; // followed by a sentinel whose begin is maxSeconds
    // The index of the range in force at the start of each bucket; empty for a zone with one
    // range.
    std::vector<std::uint32_t> buckets;
    // Bounds over all ranges, with which toUtc limits its search.
    Seconds minOffset = 0, maxOffset = 0;

    // Merges the changes into ranges, works out safeFrom for each, closes the table with the
    // sentinel and then builds the buckets. The buckets come last because they read the sentinel.
    explicit Impl(std::string zoneName, std::vector<std::pair<Seconds, Seconds>> changes)
        : name(std::move(zoneName))
    {
        // changes: (begin, offset), ascending, the first begin is minSeconds.
        for (const auto& [begin, offset] : changes) {
            // Two changes at one instant: the later entry wins.
            if (!ranges.empty() && ranges.back().begin == begin) {
                ranges.back().offset = offset;
            } else if (ranges.empty() || ranges.back().offset != offset) {
                ranges.push_back({begin, begin, offset});
            }
        }
        // Merging may have left two neighbours with the same offset.
        std::vector<Range> merged;
        for (const auto& r : ranges) {
            if (merged.empty() || merged.back().offset != r.offset)
                merged.push_back(r);
        }
        ranges = std::move(merged);
        minOffset = maxOffset = ranges.front().offset;
        // The furthest local time that an earlier range reaches before it ends.
        Seconds latestLocalEnd = minSeconds;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            auto& r = ranges[i];
            minOffset = std::min(minOffset, r.offset);
            maxOffset = std::max(maxOffset, r.offset);
            if (i > 0) {
                latestLocalEnd = std::max(latestLocalEnd, r.begin + ranges[i - 1].offset);
                // If the offset falls from 7200 to 3600 at instant B, the earlier range ends at
                // local B + 7200, so safeFrom is B + 3600 and the repeated hour is left to the
                // full search. If the offset rises, safeFrom is B itself.
                r.safeFrom = std::max(r.begin, latestLocalEnd - r.offset);
            }
        }
        // Lets every real range read the begin of the next one as its end. Lookups rely on
        // instants below maxSeconds to stop here.
        ranges.push_back({maxSeconds, maxSeconds, ranges.back().offset});
        if (ranges.size() > 2) {
            const auto count = static_cast<std::size_t>(((tableEnd - bucketFirst) >> bucketShift) + 1);
            buckets.resize(count);
            // Bucket starts ascend, so the index moves forward only and one pass fills the table.
            std::size_t i = 0;
            for (std::size_t b = 0; b < count; ++b) {
                const Seconds t = bucketFirst + (static_cast<Seconds>(b) << bucketShift);
                while (ranges[i + 1].begin <= t)
                    ++i;
                buckets[b] = static_cast<std::uint32_t>(i);
            }
        }
    }

    bool isFixed() const { return ranges.size() == 2; }

    std::size_t indexOf(Seconds t) const
    {
        // Must come before the table read, as a fixed zone has no buckets.
        if (isFixed())
            return 0;
        std::size_t i;
        if (t >= bucketFirst && t < tableEnd) {
            i = buckets[static_cast<std::size_t>((t - bucketFirst) >> bucketShift)];
        } else {
            // Binary search for instants outside 1900…2400. The sentinel is left out, and since
            // the first range begins at minSeconds the result is at least 1 before the
            // subtraction.
            auto it = std::upper_bound(
                ranges.begin(), ranges.end() - 1, t, [](Seconds v, const Range& r) { return v < r.begin; });
            i = static_cast<std::size_t>(std::distance(ranges.begin(), it)) - 1;
        }
        // A change inside the bucket comes after the bucket's start, so the index may still have
        // to move on.
        while (ranges[i + 1].begin <= t)
            ++i;
        return i;
    }

    Seconds offsetAt(Seconds t) const { return ranges[indexOf(t)].offset; }

    // The instant of a local time, trying the range `hint` first.
    Seconds toUtc(Seconds local, std::size_t hint, Skipped skipped) const
    {
        const auto& r = ranges[hint];
        const Seconds s = local - r.offset;
        // Below safeFrom the same local time may also occur in an earlier range, whose instant
        // must win. A hint that does not fit costs the full search but cannot give a different
        // result.
        if (s >= r.safeFrom && s < ranges[hint + 1].begin)
            return s;
        return toUtc(local, skipped);
    }

    Seconds toUtc(Seconds local, Skipped skipped) const
    {
        if (isFixed())
            return local - ranges[0].offset;
        // Every candidate instant lies between local − maxOffset and local − minOffset.
        const std::size_t lo = indexOf(local - maxOffset);
        const std::size_t hi = indexOf(local - minOffset);
        for (std::size_t j = lo; j <= hi; ++j) {
            const Seconds s = local - ranges[j].offset;
            if (s >= ranges[j].begin && s < ranges[j + 1].begin)
                return s; // ascending j gives ascending instants: the first is the earlier one
        }
        // Skipped: find the change whose gap holds the local time.
        for (std::size_t j = lo + 1; j <= hi; ++j) {
            const Seconds before = ranges[j - 1].offset;
            // In a gap the old offset gives an instant at or past the change and the new one an
            // instant before it. With +1 h turning to +2 h at 01:00 UTC, local 02:30 gives 01:30
            // and 00:30 UTC; the result is 01:30 UTC (shown as 03:30) or 01:00 UTC (03:00).
            if (local - before >= ranges[j].begin && local - ranges[j].offset < ranges[j].begin)
                return skipped == Skipped::shiftByGap ? local - before : ranges[j].begin;
        }
        return local - ranges[lo].offset;
    }
};

namespace {

// Returns pairs of first instant and offset in ascending order, as the Impl constructor needs
// them. Neighbours may share an offset, which the constructor merges.
std::vector<std::pair<Seconds, Seconds>> zoneChanges(const date::time_zone& zone)
{
    using namespace std::chrono;
    std::vector<std::pair<Seconds, Seconds>> changes;
    auto info = zone.get_info(date::sys_seconds {seconds {daysFromCivil(1000, 1, 1) * secondsPerDay}});
    // The offset found in the year 1000 is taken to hold for all time before the first change.
    changes.emplace_back(minSeconds, info.offset.count());
    Seconds lastBegin = minSeconds;
    while (true) {
        const Seconds end = info.end.time_since_epoch().count();
        // The second test ends the loop when the library reports no later change, so it cannot run
        // forever.
        if (end >= tableEnd || end <= lastBegin)
            break;
        info = zone.get_info(info.end);
        lastBegin = end;
        changes.emplace_back(end, info.offset.count());
    }
    // The zone files list changes only up to 2037; the rule in their footer continues the zone.
    const auto posix = readPosixFooter(zone.name());
    if (posix && posix->hasDst) {
        // Starts in the year of the last known change, because the rule may still have a later
        // change in that same year.
        const Seconds firstYear
            = lastBegin == minSeconds ? 1970 : civilFromDays(floorDiv(lastBegin, secondsPerDay)).year;
        std::vector<std::pair<Seconds, Seconds>> extra;
        for (Seconds year = firstYear; year <= tableEndYear; ++year) {
            // With the CET rule, 02:00 standard time less 3600 and 03:00 daylight time less 7200
            // both give 01:00 UTC.
            extra.emplace_back(posix->start.localInstant(year) - posix->stdOffset, posix->dstOffset);
            extra.emplace_back(posix->end.localInstant(year) - posix->dstOffset, posix->stdOffset);
        }
        // Where daylight time spans the new year, as in the southern hemisphere, the end comes
        // before the start within a year.
        std::stable_sort(extra.begin(), extra.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& change : extra) {
            // The library's own changes take precedence; the rule adds what lies after them.
            if (change.first > lastBegin && change.first < tableEnd)
                changes.push_back(change);
        }
    }
    return changes;
}

std::shared_ptr<const Calendar::Impl> utcImpl()
{
    static const auto impl
        = std::make_shared<const Calendar::Impl>("UTC", std::vector<std::pair<Seconds, Seconds>> {{minSeconds, 0}});
    return impl;
}

// Returns the shared table of a zone, or null for a name the library does not know. The lock is
// held while a table is built, so one zone is never built twice, and other lookups wait meanwhile.
// Tables stay cached until the program ends; unknown names are looked up again each time.
std::shared_ptr<const Calendar::Impl> zoneImpl(std::string_view zoneName)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const Calendar::Impl>> zones;
    std::string key(zoneName);
    std::lock_guard lock(mutex);
    if (auto it = zones.find(key); it != zones.end())
        return it->second;
    const date::time_zone* zone = nullptr;
    try {
        zone = date::locate_zone(key);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!zone)
        return nullptr;
    auto impl = std::make_shared<const Calendar::Impl>(key, zoneChanges(*zone));
    zones.emplace(key, impl);
    return impl;
}

Seconds secs(Instant t)
{
    return t.time_since_epoch().count();
}
Instant instant(Seconds s)
{
    return Instant {std::chrono::seconds {s}};
}

} // namespace

Calendar::Calendar()
    : impl_(utcImpl())
{ }

Calendar::Calendar(std::shared_ptr<const Impl> impl)
    : impl_(std::move(impl))
{ }

Calendar Calendar::utc()
{
    return Calendar();
}

std::optional<Calendar> Calendar::named(std::string_view zoneName)
{
    // Answered without the zone database, so UTC does not depend on it.
    if (zoneName == "UTC")
        return Calendar();
    if (zoneName.empty())
        return std::nullopt;
    auto impl = zoneImpl(zoneName);
    if (!impl)
        return std::nullopt;
    return Calendar(std::move(impl));
}

Calendar Calendar::current()
{
    // TZ comes first, then the system's zone, then UTC.
    if (const char* tz = std::getenv("TZ")) {
        std::string_view name(tz);
        if (!name.empty() && name.front() == ':')
            name.remove_prefix(1);
        if (name.empty())
            return Calendar(); // an empty TZ means UTC
        constexpr std::string_view zoneDir = "/usr/share/zoneinfo/";
        // The path form is cut to a zone name: :/usr/share/zoneinfo/Europe/Rome becomes
        // Europe/Rome.
        if (name.substr(0, zoneDir.size()) == zoneDir)
            name.remove_prefix(zoneDir.size());
        // A value that names no known zone is passed over in favour of the system's zone.
        if (auto calendar = named(name))
            return *calendar;
    }
    try {
        if (const auto* zone = date::current_zone()) {
            if (auto calendar = named(zone->name()))
                return *calendar;
        }
    } catch (const std::exception&) { }
    return Calendar();
}

const std::string& Calendar::zoneName() const
{
    return impl_->name;
}

bool Calendar::operator==(const Calendar& other) const
{
    // The pointer test is a shortcut. Names are compared as they were asked for, so two names of
    // the same zone count as different.
    return impl_ == other.impl_ || impl_->name == other.impl_->name;
}

DateComponents Calendar::components(Instant t) const
{
    const Seconds local = secs(t) + impl_->offsetAt(secs(t));
    const Seconds days = dayOf(local);
    // Between 0 and 86399 even before 1970, because dayOf rounds down: in UTC, second -1 is day -1
    // and 86399, that is 23:59:59.
    const auto inDay = static_cast<std::uint32_t>(local - days * secondsPerDay);
    const Civil c = civilFromDays(days);
    DateComponents result;
    result.year = static_cast<int>(c.year);
    result.month = c.month;
    result.day = c.day;
    result.hour = static_cast<int>(inDay / 3600);
    result.minute = static_cast<int>(inDay % 3600 / 60);
    result.second = static_cast<int>(inDay % 60);
    result.weekday = weekdayOf(days);
    return result;
}

Instant Calendar::date(int year, int month, int day, int hour, int minute, int second) const
{
    // Fields outside their ranges carry over, so month 13 is January of the next year.
    return instant(impl_->toUtc(localSeconds(year, month, day, hour, minute, second), Skipped::shiftByGap));
}

Instant Calendar::startOfDay(Instant t) const
{
    const auto i = impl_->indexOf(secs(t));
    const Seconds local = secs(t) + impl_->ranges[i].offset;
    const Seconds midnight = dayOf(local) * secondsPerDay;
    // Where a clock change skips midnight, the day starts at the first instant that exists. The
    // range of t serves as hint, since midnight mostly lies in it.
    return instant(impl_->toUtc(midnight, i, Skipped::firstAfterGap));
}

Instant Calendar::noonOfDay(Instant t) const
{
    const auto i = impl_->indexOf(secs(t));
    const Seconds local = secs(t) + impl_->ranges[i].offset;
    // Local noon is set directly; midnight plus 12 hours would be off by the shift on a day whose
    // clock changes in the morning.
    const Seconds noon = dayOf(local) * secondsPerDay + 12 * 3600;
    return instant(impl_->toUtc(noon, i, Skipped::firstAfterGap));
}

DateInterval Calendar::dayInterval(Instant t) const
{
    const auto i = impl_->indexOf(secs(t));
    const Seconds local = secs(t) + impl_->ranges[i].offset;
    const Seconds midnight = dayOf(local) * secondsPerDay;
    // Both ends are local midnights, so a day with a clock change lasts 23 or 25 hours, for
    // instance, and each interval ends where the next day's begins.
    return {instant(impl_->toUtc(midnight, i, Skipped::firstAfterGap)),
        instant(impl_->toUtc(midnight + secondsPerDay, i, Skipped::firstAfterGap))};
}

DateInterval Calendar::monthInterval(Instant t) const
{
    const auto i = impl_->indexOf(secs(t));
    const Seconds local = secs(t) + impl_->ranges[i].offset;
    const Seconds days = dayOf(local);
    const Civil c = civilFromDays(days);
    // Steps back to day 1 in whole local days; the next month begins daysIn days later, with no
    // second date conversion.
    const Seconds first = (days - (c.day - 1)) * secondsPerDay;
    const Seconds next = first + daysIn(c.year, c.month) * secondsPerDay;
    return {instant(impl_->toUtc(first, i, Skipped::firstAfterGap)),
        instant(impl_->toUtc(next, i, Skipped::firstAfterGap))};
}

DateInterval Calendar::yearInterval(Instant t) const
{
    const auto i = impl_->indexOf(secs(t));
    const Seconds local = secs(t) + impl_->ranges[i].offset;
    const Civil c = civilFromDays(dayOf(local));
    // Searches without a hint, as the ends of a year can lie in other ranges than t.
    return {instant(impl_->toUtc(localSeconds(c.year, 1, 1, 0, 0, 0), Skipped::firstAfterGap)),
        instant(impl_->toUtc(localSeconds(c.year + 1, 1, 1, 0, 0, 0), Skipped::firstAfterGap))};
}

int Calendar::daysInMonth(Instant t) const
{
    const Seconds local = secs(t) + impl_->offsetAt(secs(t));
    const Civil c = civilFromDays(dayOf(local));
    return daysIn(c.year, c.month);
}

Instant Calendar::addingDays(Instant t, int days) const
{
    // More than a shortcut: in a repeated hour the way through local time would give the earlier
    // instant, so adding 0 days could move t back.
    if (days == 0)
        return t;
    const auto i = impl_->indexOf(secs(t));
    const Seconds local = secs(t) + impl_->ranges[i].offset;
    // Whole days are added in local time, so the clock time stays the same across a clock change.
    return instant(impl_->toUtc(local + static_cast<Seconds>(days) * secondsPerDay, i, Skipped::shiftByGap));
}

Instant Calendar::addingWeeks(Instant t, int weeks) const
{
    if (weeks == 0)
        return t;
    const auto i = impl_->indexOf(secs(t));
    const Seconds local = secs(t) + impl_->ranges[i].offset;
    return instant(impl_->toUtc(local + static_cast<Seconds>(weeks) * 7 * secondsPerDay, i, Skipped::shiftByGap));
}

// Shared by addingMonths and addingYears. It keeps the local time of day and cuts the day to the
// length of the target month: 31 January plus 1 month is 29 February in 2024. Steps therefore do
// not add up: 1 month twice gives 29 March, 2 months at once give 31 March.
static Instant addMonths(const Calendar::Impl& impl, Instant t, Seconds months)
{
    if (months == 0)
        return t;
    const auto i = impl.indexOf(secs(t));
    const Seconds local = secs(t) + impl.ranges[i].offset;
    const Seconds days = dayOf(local);
    const Seconds inDay = local - days * secondsPerDay;
    const Civil c = civilFromDays(days);
    const Seconds monthIndex = c.year * 12 + (c.month - 1) + months;
    const Seconds y = floorDiv(monthIndex, 12);
    const int m = static_cast<int>(monthIndex - y * 12 + 1);
    const int d = std::min(c.day, daysIn(y, m));
    return instant(impl.toUtc(daysFromCivil(y, m, d) * secondsPerDay + inDay, i, Skipped::shiftByGap));
}

Instant Calendar::addingMonths(Instant t, int months) const
{
    return addMonths(*impl_, t, months);
}

Instant Calendar::addingYears(Instant t, int years) const
{
    // Widened before multiplying, so a large count of years does not overflow int.
    return addMonths(*impl_, t, static_cast<Seconds>(years) * 12);
}

int Calendar::daysBetween(Instant from, Instant to) const
{
    const Seconds a = dayOf(secs(from) + impl_->offsetAt(secs(from)));
    const Seconds b = dayOf(secs(to) + impl_->offsetAt(secs(to)));
    // Counts local midnights crossed, not spans of 24 hours: 23:59 to 00:01 is 1. Negative when to
    // lies on an earlier day.
    return static_cast<int>(b - a);
}

int Calendar::monthsBetween(Instant from, Instant to) const
{
    const DateComponents a = components(from);
    const DateComponents b = components(to);
    int months = (b.year * 12 + b.month) - (a.year * 12 + a.month);
    // Position within the month: day, then time of day.
    const auto position = [](const DateComponents& c) {
        return ((static_cast<Seconds>(c.day) * 24 + c.hour) * 60 + c.minute) * 60 + c.second;
    };
    // An unfinished month does not count, in either direction: 31 January to 28 February is 0,
    // although addingMonths takes the one to the other.
    if (months > 0 && position(b) < position(a))
        --months;
    else if (months < 0 && position(b) > position(a))
        ++months;
    return months;
}

int Calendar::monthNumberDifference(Instant from, Instant to) const
{
    const DateComponents a = components(from);
    const DateComponents b = components(to);
    // Compares the calendar months alone: 31 January to 1 February is 1, where monthsBetween gives
    // 0.
    return (b.year * 12 + b.month) - (a.year * 12 + a.month);
}

Instant Calendar::nextDayOfMonth(Instant from, int day, int hour, int minute) const
{
    const DateComponents c = components(from);
    for (int k = 0;; ++k) {
        const Seconds monthIndex = static_cast<Seconds>(c.year) * 12 + (c.month - 1) + k;
        const Seconds y = floorDiv(monthIndex, 12);
        const int m = static_cast<int>(monthIndex - y * 12 + 1);
        // A day the month lacks becomes its last one (31 gives 30 in April), and a day below 1
        // becomes 1.
        const int d = std::clamp(day, 1, daysIn(y, m));
        const Seconds local = daysFromCivil(y, m, d) * secondsPerDay + static_cast<Seconds>(hour) * 3600
            + static_cast<Seconds>(minute) * 60;
        const Instant candidate = instant(impl_->toUtc(local, Skipped::firstAfterGap));
        // A candidate equal to from is accepted. From 20 April, day 5 fails in April and gives 5
        // May. The bound on k ends the loop whatever the arguments.
        if (candidate >= from || k >= 2)
            return candidate;
    }
}

} // namespace orvanta
