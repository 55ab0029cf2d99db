// The month figures the movements, budget and charts pages ask for, on a book of 100,000 movements
// over ten years with several accounts, recurring rules and an unemployment period.
#include "bench/support/book_generator.h"
#include "core/accounts.h"
#include "core/budget_status.h"
#include "core/month_forecast.h"
#include "core/period_reports.h"
#include "core/recurring_rule.h"
#include "core/unemployment_period.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvanta;

const Calendar& rome()
{
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

// Mid-month, near the end of the generated book.
Instant now()
{
    return rome().date(2026, 2, 15, 18, 30);
}

RecurringRule makeRule(Instant start, RecurringRule::Frequency frequency, TransactionKind kind, const char* amount,
    const char* category, std::optional<std::string> to = std::nullopt)
{
    RecurringRule rule;
    rule.id = Uuid::random();
    rule.kind = kind;
    rule.amount = *Decimal::parse(amount);
    rule.categoryID = category;
    rule.note = "Ricorrenza";
    rule.frequency = frequency;
    rule.startDate = start;
    rule.transferToAccountID = std::move(to);
    return rule;
}

const Ledger& book()
{
    static const Ledger ledger = [] {
        BookSpec spec;
        spec.years = 10;
        Ledger l(generateBook(spec));
        const Calendar& c = rome();
        const Instant start = c.date(2016, 3, 1, 12);
        using F = RecurringRule::Frequency;
        using K = TransactionKind;
        const std::string savings = l.accounts.back().id;
        for (RecurringRule rule : {
                 makeRule(c.addingDays(start, 26), F::monthly, K::income, "2150", "stipendio"),
                 makeRule(start, F::monthly, K::expense, "850", "casa"),
                 makeRule(c.addingDays(start, 14), F::monthly, K::expense, "12.99", "abbonamenti"),
                 makeRule(c.addingDays(start, 4), F::weekly, K::expense, "25", "spesa"),
                 makeRule(c.addingDays(start, 40), F::yearly, K::expense, "480", "trasporti"),
                 makeRule(c.addingDays(start, 27), F::monthly, K::expense, "300", "giroconto", savings),
             }) {
            // Handled up to a month ago, so the forecast projects and a posting run has work.
            rule.lastGenerated = c.addingMonths(now(), -1);
            l.recurringRules.push_back(rule);
        }
        l.unemploymentPeriods.push_back(
            UnemploymentPeriod {Uuid::random(), c.date(2019, 4, 1, 12), c.date(2019, 9, 30, 12), "Contratto scaduto"});
        return l;
    }();
    return ledger;
}

void BM_PeriodTotalsMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = rome().monthInterval(now());
    for (auto _ : state) {
        benchmark::DoNotOptimize(periodTotals(l, month));
    }
    state.counters["movements"] = static_cast<double>(l.transactions.size());
}
BENCHMARK(BM_PeriodTotalsMonth)->Unit(benchmark::kMicrosecond);

void BM_CategoryTotalsMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = rome().monthInterval(now());
    for (auto _ : state) {
        benchmark::DoNotOptimize(categoryTotals(l, month));
    }
}
BENCHMARK(BM_CategoryTotalsMonth)->Unit(benchmark::kMicrosecond);

void BM_CategorySlicesMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = rome().monthInterval(now());
    for (auto _ : state) {
        const auto totals = categoryTotals(l, month);
        benchmark::DoNotOptimize(categorySlices(totals, 6));
    }
}
BENCHMARK(BM_CategorySlicesMonth)->Unit(benchmark::kMicrosecond);

void BM_BudgetStatusesMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = rome().monthInterval(now());
    for (auto _ : state) {
        benchmark::DoNotOptimize(budgetStatuses(l, month));
    }
}
BENCHMARK(BM_BudgetStatusesMonth)->Unit(benchmark::kMicrosecond);

void BM_TransactionsOfMonth(benchmark::State& state)
{
    const Ledger& l = book();
    const DateInterval month = rome().monthInterval(now());
    for (auto _ : state) {
        benchmark::DoNotOptimize(transactions(l, month));
    }
}
BENCHMARK(BM_TransactionsOfMonth)->Unit(benchmark::kMicrosecond);

void BM_MonthForecast(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(monthForecast(l, now(), rome(), 3));
    }
}
BENCHMARK(BM_MonthForecast)->Unit(benchmark::kMicrosecond);

void BM_AccountBalancesAll(benchmark::State& state)
{
    const Ledger& l = book();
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
        benchmark::DoNotOptimize(balance(l, Account::mainID, now()));
    }
}
BENCHMARK(BM_BalanceOfOneAccount)->Unit(benchmark::kMicrosecond);

void BM_MonthlyTotalsTwelve(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(monthlyTotals(l, 12, now(), rome()));
    }
}
BENCHMARK(BM_MonthlyTotalsTwelve)->Unit(benchmark::kMicrosecond);

void BM_ApplyDueRecurringRules(benchmark::State& state)
{
    const Ledger& l = book();
    std::size_t posted = 0;
    for (auto _ : state) {
        Ledger copy = l; // the application posts on a copy
        posted = applyDueRecurringRules(copy, now(), rome());
        benchmark::DoNotOptimize(copy);
    }
    state.counters["posted"] = static_cast<double>(posted);
}
BENCHMARK(BM_ApplyDueRecurringRules)->Unit(benchmark::kMicrosecond);

void BM_NextOccurrenceOfEveryRule(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        for (const auto& rule : l.recurringRules) {
            benchmark::DoNotOptimize(rule.nextOccurrence(now(), rome()));
        }
    }
}
BENCHMARK(BM_NextOccurrenceOfEveryRule)->Unit(benchmark::kMicrosecond);

void BM_FilteredToAccount(benchmark::State& state)
{
    const Ledger& l = book();
    const std::string card = l.accounts[1].id;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filtered(l, card));
    }
}
BENCHMARK(BM_FilteredToAccount)->Unit(benchmark::kMicrosecond);

} // namespace
