// The month figures the movements, budget and charts pages ask for, on a generated book (100,000
// movements unless --movements says otherwise) over ten years with several accounts, recurring rules
// and an unemployment period.
#include "bench/main/bench_size.h"
#include "bench/support/engine_book.h"
#include "core/accounts.h"
#include "core/budget_status.h"
#include "core/month_forecast.h"
#include "core/period_reports.h"
#include "core/recurring_rule.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvanta;

const Ledger& book()
{
    // Built at the first call rather than at program start, so the size is asked for only once a
    // benchmark runs. All benchmarks share this one book and must leave it unchanged; each calls
    // book() before its loop, so generation is not timed.
    static const Ledger ledger = engineBook(bench::movements());
    return ledger;
}

void BM_PeriodTotalsMonth(benchmark::State& state)
{
    const Ledger& l = book();
    // The month is worked out once before the loop, so the figure holds the totals alone and no
    // calendar work. The other benchmarks that take a month do the same.
    const DateInterval month = engineBookCalendar().monthInterval(engineBookNow());
    for (auto _ : state) {
        benchmark::DoNotOptimize(periodTotals(l, month));
    }
    state.counters["movements"] = static_cast<double>(l.transactions.size());
}
BENCHMARK(BM_PeriodTotalsMonth)->Unit(benchmark::kMicrosecond);

void BM_CategoryTotalsMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = engineBookCalendar().monthInterval(engineBookNow());
    for (auto _ : state) {
        benchmark::DoNotOptimize(categoryTotals(l, month));
    }
}
BENCHMARK(BM_CategoryTotalsMonth)->Unit(benchmark::kMicrosecond);

void BM_CategorySlicesMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = engineBookCalendar().monthInterval(engineBookNow());
    for (auto _ : state) {
        // The slices are made from the category totals, which are computed again in each
        // iteration. The time therefore includes all of BM_CategoryTotalsMonth; subtract that
        // result to see what the slicing adds.
        const auto totals = categoryTotals(l, month);
        benchmark::DoNotOptimize(categorySlices(totals, 6));
    }
}
BENCHMARK(BM_CategorySlicesMonth)->Unit(benchmark::kMicrosecond);

void BM_BudgetStatusesMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = engineBookCalendar().monthInterval(engineBookNow());
    for (auto _ : state) {
        benchmark::DoNotOptimize(budgetStatuses(l, month));
    }
}
BENCHMARK(BM_BudgetStatusesMonth)->Unit(benchmark::kMicrosecond);

void BM_TransactionsOfMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = engineBookCalendar().monthInterval(engineBookNow());
    for (auto _ : state) {
        benchmark::DoNotOptimize(transactions(l, month));
    }
}
BENCHMARK(BM_TransactionsOfMonth)->Unit(benchmark::kMicrosecond);

void BM_MonthForecast(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        // Gets the moment and the calendar instead of a ready month, so whatever calendar work the
        // forecast needs is part of its time.
        benchmark::DoNotOptimize(monthForecast(l, engineBookNow(), engineBookCalendar(), 3));
    }
}
BENCHMARK(BM_MonthForecast)->Unit(benchmark::kMicrosecond);

void BM_AccountBalancesAll(benchmark::State& state)
{
    const Ledger& l = book();
    // The latest instant there is, so the end date leaves out no movement of the book, not even
    // future ones.
    const Instant end = Instant::max();
    for (auto _ : state) {
        benchmark::DoNotOptimize(accountBalances(l, end));
    }
}
BENCHMARK(BM_AccountBalancesAll)->Unit(benchmark::kMicrosecond);

void BM_BalanceOfOneAccount(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        // Stops at the book's present moment, unlike BM_AccountBalancesAll, so the two differ in
        // their end date as well as in the number of accounts.
        benchmark::DoNotOptimize(balance(l, Account::mainID, engineBookNow()));
    }
}
BENCHMARK(BM_BalanceOfOneAccount)->Unit(benchmark::kMicrosecond);

void BM_MonthlyTotalsTwelve(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(monthlyTotals(l, 12, engineBookNow(), engineBookCalendar()));
    }
}
BENCHMARK(BM_MonthlyTotalsTwelve)->Unit(benchmark::kMicrosecond);

void BM_ApplyDueRecurringRules(benchmark::State& state)
{
    const Ledger& l = book();
    std::size_t posted = 0;
    for (auto _ : state) {
        // The rules post into the ledger they are given, so each iteration needs a fresh copy; a
        // reused one would already hold the postings of the round before. Copying and freeing the
        // whole book is part of the measured time, which grows with the number of movements.
        Ledger copy = l; // the application posts on a copy
        posted = applyDueRecurringRules(copy, engineBookNow(), engineBookCalendar());
        benchmark::DoNotOptimize(copy);
    }
    // The count from the last iteration; every round starts from the same book and moment. A value
    // of 0 would mean that the benchmark measured no posting at all.
    state.counters["posted"] = static_cast<double>(posted);
}
BENCHMARK(BM_ApplyDueRecurringRules)->Unit(benchmark::kMicrosecond);

void BM_NextOccurrenceOfEveryRule(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        // One iteration goes through all the rules, so the time is for the whole list, not for a
        // single rule.
        for (const auto& rule : l.recurringRules) {
            benchmark::DoNotOptimize(rule.nextOccurrence(engineBookNow(), engineBookCalendar()));
        }
    }
}
BENCHMARK(BM_NextOccurrenceOfEveryRule)->Unit(benchmark::kMicrosecond);

void BM_FilteredToAccount(benchmark::State& state)
{
    const Ledger& l = book();
    // The second account, so the generated book must have at least two. The id is copied before
    // the loop and its cost is not timed.
    const std::string card = l.accounts[1].id;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filtered(l, card));
    }
}
BENCHMARK(BM_FilteredToAccount)->Unit(benchmark::kMicrosecond);

} // namespace
