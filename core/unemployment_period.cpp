/*
 * Keeps the ledger's list of periods out of work and answers questions about it, along with
 * lookups of salaries among the movements. Day tests go through the calendar's start of day, and
 * coveredSpan turns a period's inclusive last day into an exclusive end, on which the overlap test
 * rests. saveUnemploymentPeriod enforces the rules between periods: it normalises, checks, and
 * only then changes the list, so a refused period leaves the ledger as it was.
 */
#include "core/unemployment_period.h"

#include "core/core_texts.h"
#include "core/hash_combine.h"
#include "core/json_support.h"
#include "core/ledger.h"
#include "core/text.h"
#include "core/transaction_blocks.h"

#include <algorithm>
#include <span>

namespace orvanta {

namespace {
std::size_t hashInstant(Instant t)
{
    return std::hash<long long> {}(t.time_since_epoch().count());
}
} // namespace

Json UnemploymentPeriod::encode() const
{
    Json json {{"id", id.toString()}, {"start", encodeDate(start)}, {"note", note}};
    if (end)
        json["end"] = encodeDate(*end);
    return json;
}

UnemploymentPeriod UnemploymentPeriod::decode(const Json& json)
{
    // Fields are taken as stored; the noon, trimming and overlap rules are applied by
    // saveUnemploymentPeriod, not here.
    UnemploymentPeriod period;
    period.id = json::requiredUuid(json, "id");
    period.start = json::requiredDate(json, "start");
    period.end = json::optionalDate(json, "end");
    period.note = json::requiredString(json, "note");
    return period;
}

bool UnemploymentPeriod::contains(Instant date, const Calendar& calendar) const
{
    const Instant day = calendar.startOfDay(date);
    if (day < calendar.startOfDay(start)) {
        return false;
    }
    return !end || day <= calendar.startOfDay(*end);
}

DateInterval UnemploymentPeriod::coveredSpan(const Calendar& calendar) const
{
    const Instant first = calendar.startOfDay(start);
    if (!end) {
        return {first, Instant::max()};
    }
    // The last day counts in full, so the span ends where the next day starts: 3 to 5 March gives
    // 3 March 00:00 up to, but not including, 6 March 00:00.
    return {first, calendar.addingDays(calendar.startOfDay(*end), 1)};
}

bool UnemploymentPeriod::overlaps(const DateInterval& interval, const Calendar& calendar) const
{
    const DateInterval span = coveredSpan(calendar);
    // Both comparisons are strict because both ends are exclusive: a span ending at 6 March 00:00
    // does not overlap one that starts at that instant.
    return span.start < interval.end && span.end > interval.start;
}

std::string describeEmploymentError(EmploymentErrorCode code, const std::string&)
{
    // There is no default label, so a compiler can warn when a new code has no text; the empty
    // string below is reached only by a value outside the enum.
    switch (code) {
    case EmploymentErrorCode::alreadyUnemployed:
        return coreText("C'è già un periodo di disoccupazione in corso.");
    case EmploymentErrorCode::endBeforeStart:
        return coreText("La fine del periodo deve venire dopo l'inizio.");
    case EmploymentErrorCode::overlapping:
        return coreText("Il periodo si sovrappone a un altro periodo di disoccupazione.");
    }
    return {};
}

std::optional<UnemploymentPeriod> openUnemploymentPeriod(const Ledger& ledger)
{
    for (const auto& period : ledger.unemploymentPeriods) {
        if (!period.end) {
            return period;
        }
    }
    return std::nullopt;
}

bool isUnemployed(const Ledger& ledger, Instant date, const Calendar& calendar)
{
    return std::any_of(ledger.unemploymentPeriods.begin(), ledger.unemploymentPeriods.end(),
        [&](const UnemploymentPeriod& period) { return period.contains(date, calendar); });
}

void saveUnemploymentPeriod(Ledger& ledger, UnemploymentPeriod period, const Calendar& calendar)
{
    // Both days move to noon before they are compared, so an end on the same day as the start is
    // equal to it and passes as a one-day period, even if its time of day was earlier.
    period.start = calendar.noonOfDay(period.start);
    if (period.end) {
        period.end = calendar.noonOfDay(*period.end);
    }
    period.note = text::trimmed(period.note);
    if (period.end && *period.end < period.start) {
        throw EmploymentError(EmploymentError::Code::endBeforeStart);
    }
    auto& periods = ledger.unemploymentPeriods;
    // Two open periods also overlap, since both run to the end of time. Checking this first
    // reports the more specific error. Skipping the period's own id lets an open period be saved
    // again.
    if (!period.end) {
        for (const auto& other : periods) {
            if (other.id != period.id && !other.end) {
                throw EmploymentError(EmploymentError::Code::alreadyUnemployed);
            }
        }
    }
    const DateInterval span = period.coveredSpan(calendar);
    for (const auto& other : periods) {
        if (other.id != period.id && other.overlaps(span, calendar)) {
            throw EmploymentError(EmploymentError::Code::overlapping);
        }
    }
    // All checks have passed by now, so this is the first change to the ledger.
    const auto stored
        = std::find_if(periods.begin(), periods.end(), [&](const UnemploymentPeriod& p) { return p.id == period.id; });
    if (stored != periods.end()) {
        *stored = std::move(period);
    } else {
        periods.push_back(std::move(period));
    }
    // Needed after a replacement as well as an append, because an edited start can move the period
    // to another place in the list.
    std::stable_sort(periods.begin(), periods.end(),
        [](const UnemploymentPeriod& a, const UnemploymentPeriod& b) { return a.start > b.start; });
}

void deleteUnemploymentPeriod(Ledger& ledger, const Uuid& id)
{
    std::erase_if(ledger.unemploymentPeriods, [&](const UnemploymentPeriod& p) { return p.id == id; });
}

bool hasSalary(const Ledger& ledger, Instant inMonthOf, const Calendar& calendar)
{
    const DateInterval month = calendar.monthInterval(inMonthOf);
    bool found = false;
    forEachBlockMeeting(ledger.transactions, month, [&](std::span<const Transaction> chunk) {
        // A block is chosen by its earliest and latest dates, so it can still hold movements
        // outside the month, and each date is tested again. Once a salary is found, later blocks
        // are still visited but not searched.
        found = found || std::any_of(chunk.begin(), chunk.end(), [&](const Transaction& t) {
            return month.contains(t.date) && isSalary(t);
        });
    });
    return found;
}

std::optional<Transaction> lastSalary(const Ledger& ledger)
{
    const Transaction* latest = nullptr;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            // The strict comparison keeps the first of several salaries on the same date. The
            // pointer is used after the callback returns, so the chunks must be views of the
            // list's own storage, not temporary buffers.
            if ((!latest || t.date > latest->date) && isSalary(t)) {
                latest = &t;
            }
        }
    });
    if (!latest) {
        return std::nullopt;
    }
    return *latest;
}

} // namespace orvanta

std::size_t std::hash<orvanta::UnemploymentPeriod>::operator()(const orvanta::UnemploymentPeriod& period) const noexcept
{
    std::size_t seed = std::hash<orvanta::Uuid> {}(period.id);
    orvanta::hashCombine(seed, orvanta::hashInstant(period.start));
    // Whether there is an end is mixed in on its own, so an open period and a closed one feed
    // different values even before the end date is added.
    orvanta::hashCombine(seed, period.end ? 1 : 0);
    if (period.end)
        orvanta::hashCombine(seed, orvanta::hashInstant(*period.end));
    orvanta::hashCombine(seed, std::hash<std::string> {}(period.note));
    return seed;
}
