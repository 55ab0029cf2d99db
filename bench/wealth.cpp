// The wealth page's figures on the generated book of 100,000 movements: the net worth now with its
// twelve-month history (as the page asks for them, together), a loan's plan, and a what-if projection.
#include "bench/main/bench_book.h"
#include "bench/support/engine_book.h"
#include "core/asset.h"
#include "core/loan.h"
#include "core/net_worth.h"
#include "core/scenarios.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvanta;

// The book is built on the first call and shared by the benchmarks below, which get it as const
// and so measure the same data whatever their order. Each calls this before its loop, keeping the
// build out of the figures.
const Ledger& book()
{
    static const Ledger ledger = [] {
        Ledger l(bench::generatedBookData());
        const Calendar& c = engineBookCalendar();
        // 300 months from May 2018 and, below, 60 from September 2024: at the book's present,
        // February 2026, they are 93 and 17 months in, so both are still running.
        l.loans.push_back(Loan {Uuid::random(), "Mutuo", *Decimal::parse("180000"), *Decimal::parse("3.1"), 300,
            c.date(2018, 5, 10, 12), "principale", "casa", std::nullopt});
        l.loans.push_back(Loan {Uuid::random(), "Auto", *Decimal::parse("14500"), *Decimal::parse("6.9"), 60,
            c.date(2024, 9, 1, 12), "principale", "trasporti", std::nullopt});
        // Nine yearly values, from 210000 in 2018 to 210000 + 4000 * 8 = 242000 in January 2026,
        // the last one just before the book's present.
        std::vector<Asset::Valuation> house;
        for (int year = 2018; year <= 2026; ++year) {
            house.push_back({c.date(year, 1, 15, 12), Decimal(210000 + 4000 * (year - 2018))});
        }
        l.assets.push_back(Asset(Uuid::random(), "Casa", "house", std::move(house)));
        l.assets.push_back(Asset(Uuid::random(), "Auto", "car",
            {{c.date(2024, 9, 1, 12), Decimal(16000)}, {c.date(2025, 9, 1, 12), Decimal(13500)}}));
        for (int g = 0; g < 4; ++g) {
            SavingsGoal goal;
            goal.id = Uuid::random();
            goal.name = "Obiettivo " + std::to_string(g);
            goal.target = Decimal(5000 * (g + 1));
            goal.createdAt = c.date(2024, 1 + g, 1, 12);
            for (int m = 0; m < 24; ++m) {
                // The month number runs past 12 and counts on the calendar carrying it into later
                // years: for the last goal it reaches 1 + 3 + 23 = 27, which is March 2026.
                goal.contributions.push_back(SavingsGoal::Contribution {
                    Uuid::random(), c.date(2024, 1 + g + m, 5, 12), Decimal(50 + 10 * g), ""});
            }
            l.savingsGoals.push_back(std::move(goal));
        }
        return l;
    }();
    return ledger;
}

// Both figures in one pass; the two benchmarks after this one time them apart, so their sum can be
// compared with this.
void BM_NetWorthNowAndHistory(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(currentNetWorth(l, engineBookNow(), engineBookCalendar()));
        benchmark::DoNotOptimize(netWorthHistory(l, 12, engineBookNow(), engineBookCalendar()));
    }
    state.counters["movements"] = static_cast<double>(l.transactions.size());
}
BENCHMARK(BM_NetWorthNowAndHistory)->Unit(benchmark::kMillisecond);

void BM_NetWorthNow(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(currentNetWorth(l, engineBookNow(), engineBookCalendar()));
    }
}
BENCHMARK(BM_NetWorthNow)->Unit(benchmark::kMillisecond);

void BM_NetWorthHistory(benchmark::State& state)
{
    const Ledger& l = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(netWorthHistory(l, 12, engineBookNow(), engineBookCalendar()));
    }
}
BENCHMARK(BM_NetWorthHistory)->Unit(benchmark::kMillisecond);

void BM_LoanSchedule(benchmark::State& state)
{
    // The loans above are appended, so the front one is the 300-month loan as long as the
    // generated book brings none of its own. The reference stays good because the book is static
    // and const.
    const Loan& loan = book().loans.front();
    for (auto _ : state) {
        benchmark::DoNotOptimize(loan.schedule(engineBookCalendar()));
    }
}
BENCHMARK(BM_LoanSchedule)->Unit(benchmark::kMicrosecond);

void BM_ScenarioProjection(benchmark::State& state)
{
    const Ledger& l = book();
    // Built once, outside the figure, with three kinds of adjustment together so that a single
    // projection has to apply them all.
    const std::vector<ScenarioAdjustment> adjustments {
        {Uuid::random(), ScenarioAdjustment::Category {"ristoranti", -0.3}},
        {Uuid::random(), ScenarioAdjustment::Category {"spesa", 0.05}},
        {Uuid::random(), ScenarioAdjustment::Income {0.1}},
        {Uuid::random(), ScenarioAdjustment::MonthlyExpense {Decimal(-120)}},
    };
    // Declared outside the loop so the counters can read the last projection. Each pass assigns
    // over the one before, and that replacement is part of the time.
    ScenarioResult result;
    for (auto _ : state) {
        result = scenarioResult(l, adjustments, engineBookNow(), engineBookCalendar(), 3);
        benchmark::DoNotOptimize(result);
    }
    state.counters["basisMonths"] = result.basisMonths;
    state.counters["goals"] = static_cast<double>(result.goals.size());
}
BENCHMARK(BM_ScenarioProjection)->Unit(benchmark::kMillisecond);

} // namespace
