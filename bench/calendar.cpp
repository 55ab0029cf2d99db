// Day bucketing is on the hot path of every report: the engines take the start of day, the
// components or the month of each of a book's movements.
#include "core/calendar.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

using orvanta::Calendar;
using orvanta::Instant;

// 100,000 instants spread over twelve years, both clock changes included.
const std::vector<Instant>& instants()
{
    // The list is built by the lambda on the first call and then shared by every benchmark that
    // reads it. All callers ask for it before their timed loop, so its cost stays out of the
    // figures.
    static const std::vector<Instant> list = [] {
        // The fixed seed repeats the same instants from run to run, so two runs can be compared.
        std::mt19937_64 random(42);
        const auto first = Instant {std::chrono::seconds {1'577'836'800}}; // 2020-01-01
        // Leap days are not counted: 12 × 365 = 4,380 days after 2020-01-01 ends at 2031-12-29,
        // three days short of twelve full years.
        std::uniform_int_distribution<long long> offset(0, 12LL * 365 * 86400);
        std::vector<Instant> result(100'000);
        for (auto& t : result)
            t = first + std::chrono::seconds {offset(random)};
        return result;
    }();
    return list;
}

Calendar calendarFor(const benchmark::State& state)
{
    // Argument 0 is UTC, which has no clock changes; any other value is Europe/Rome, which the
    // machine's zone data must know because the result is dereferenced directly.
    return state.range(0) == 0 ? Calendar::utc() : *Calendar::named("Europe/Rome");
}

// The callable is a template parameter, not a std::function, so no indirect call is added to
// operations this short.
template <typename Call> void run(benchmark::State& state, Call call)
{
    const Calendar calendar = calendarFor(state);
    const auto& list = instants();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(call(calendar, list[i]));
        // One iteration is one call, on the next instant of the list. The instants are in random
        // order, so neighbouring calls rarely fall on the same day.
        if (++i == list.size())
            i = 0;
    }
    state.SetLabel(calendar.zoneName());
}

void BM_StartOfDay(benchmark::State& state)
{
    run(state, [](const Calendar& c, Instant t) { return c.startOfDay(t); });
}
void BM_NoonOfDay(benchmark::State& state)
{
    run(state, [](const Calendar& c, Instant t) { return c.noonOfDay(t); });
}
void BM_Components(benchmark::State& state)
{
    run(state, [](const Calendar& c, Instant t) { return c.components(t); });
}
void BM_MonthInterval(benchmark::State& state)
{
    run(state, [](const Calendar& c, Instant t) { return c.monthInterval(t); });
}
void BM_DaysBetween(benchmark::State& state)
{
    // 1,000 hours are 41 days and 16 hours, longer than any month, so the two instants lie in
    // different months.
    run(state, [](const Calendar& c, Instant t) { return c.daysBetween(t, t + std::chrono::hours(1000)); });
}
void BM_AddingMonths(benchmark::State& state)
{
    run(state, [](const Calendar& c, Instant t) { return c.addingMonths(t, 1); });
}
void BM_Date(benchmark::State& state)
{
    run(state, [](const Calendar& c, Instant t) {
        // The instants are all after 1970, so the remainder is 0 to 11 and the month stays within
        // 1 to 12.
        return c.date(2026, 1 + static_cast<int>(t.time_since_epoch().count() % 12), 15, 12);
    });
}

// A whole book bucketed into days at once, as a report does.
void BM_BucketBookIntoDays(benchmark::State& state)
{
    const Calendar calendar = calendarFor(state);
    const auto& list = instants();
    for (auto _ : state) {
        long long sum = 0;
        for (const Instant t : list)
            sum += calendar.startOfDay(t).time_since_epoch().count();
        benchmark::DoNotOptimize(sum);
    }
    // An iteration handles the whole list, so the item count is iterations × 100,000 and the rate
    // reads as instants per second.
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * static_cast<long long>(list.size()));
    state.SetLabel(calendar.zoneName());
}

void BM_NamedZone(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Calendar::named("Europe/Rome"));
}

// Each of these runs twice, in UTC and in Rome; the difference shows what a zone with clock
// changes costs.
BENCHMARK(BM_StartOfDay)->Arg(0)->Arg(1);
BENCHMARK(BM_NoonOfDay)->Arg(0)->Arg(1);
BENCHMARK(BM_Components)->Arg(0)->Arg(1);
BENCHMARK(BM_MonthInterval)->Arg(0)->Arg(1);
BENCHMARK(BM_DaysBetween)->Arg(0)->Arg(1);
BENCHMARK(BM_AddingMonths)->Arg(0)->Arg(1);
BENCHMARK(BM_Date)->Arg(0)->Arg(1);
BENCHMARK(BM_BucketBookIntoDays)->Arg(0)->Arg(1);
// Takes no argument because it never calls calendarFor: the zone's name is fixed in the loop.
BENCHMARK(BM_NamedZone);

} // namespace
