// The shared-expense page on a book of 100,000 movements with twenty people, and the sample book.
#include "bench/main/bench_book.h"
#include "bench/support/book_generator.h"
#include "core/sample_book.h"
#include "core/shared_balances.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvanta;

const Calendar& rome()
{
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

// The generated book with twenty people: its shared expenses spread over all of them, and every
// fiftieth expense split between two more.
const Ledger& book()
{
    static const Ledger ledger = [] {
        Ledger l(bench::generatedBookData());
        SplitMix64 random(20);
        while (l.people.size() < 20) {
            l.people.push_back(Person {random.uuid(), "Persona " + std::to_string(l.people.size() + 1)});
        }
        std::size_t n = 0;
        l.transactions.updateWhere([](const Transaction&) { return true; },
            [&](Transaction& t) {
                ++n;
                const auto person = [&](std::size_t k) { return l.people[(n + k) % l.people.size()].id; };
                if (!t.shares().empty()) {
                    t.editExtras([&](TransactionExtras& e) { e.shares[0].personID = person(0); });
                } else if (t.kind == TransactionKind::expense && !t.isTransfer() && n % 50 == 0) {
                    const Decimal third = (t.amount / Decimal(3)).rounded(2, Decimal::RoundingMode::down);
                    if (third > Decimal(0)) {
                        t.setShares({{person(1), third}, {person(2), third}});
                    }
                }
            });
        for (std::size_t i = 0; i < l.sharedEntries.size(); ++i) {
            l.sharedEntries[i].personID = l.people[i % l.people.size()].id;
        }
        return l;
    }();
    return ledger;
}

// What the page lists: every person's balance, in one pass over the book.
void BM_SharedBalancesOfTwentyPeople(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sharedBalances(l));
    }
    std::size_t shared = 0;
    for (const auto& t : l.transactions) {
        shared += t.shares().empty() ? 0 : 1;
    }
    state.counters["people"] = static_cast<double>(l.people.size());
    state.counters["shared"] = static_cast<double>(shared);
}
BENCHMARK(BM_SharedBalancesOfTwentyPeople)->Unit(benchmark::kMillisecond);

// The same figures asked person by person.
void BM_SharedBalanceEachPerson(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        for (const Person& p : l.people) {
            benchmark::DoNotOptimize(sharedBalance(l, p.id));
        }
    }
}
BENCHMARK(BM_SharedBalanceEachPerson)->Unit(benchmark::kMillisecond);

// One person's history, as the detail of the page shows it.
void BM_SharedHistoryOfOnePerson(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sharedHistory(l, l.people[0].id));
    }
}
BENCHMARK(BM_SharedHistoryOfOnePerson)->Unit(benchmark::kMillisecond);

void BM_SampleBookTwelveMonths(benchmark::State& state)
{
    const Instant now = rome().date(2026, 3, 15, 18);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SampleData::makeSampleTransactions(12, now, rome(), 2026));
    }
}
BENCHMARK(BM_SampleBookTwelveMonths)->Unit(benchmark::kMicrosecond);

} // namespace
