// The application model on a generated book (100,000 movements unless --movements says otherwise):
// saving a draft as a new movement and then reading every figure the movements page shows, as the
// main thread does after the editor's "Salva"; once with the memo cold (the save invalidated it) and
// once warm (a redraw with nothing changed).
#include "bench/main/bench_model.h"

#include <benchmark/benchmark.h>

namespace {

using namespace orvanta;

// What the movements page reads on a redraw: the month's rows with their categories and transfer
// captions, the summary and forecast tiles and the budget banner.
void readMovementsPage(LedgerViewModel& m)
{
    const std::vector<Transaction>& month = m.monthTransactions();
    for (const Transaction& t : month) {
        benchmark::DoNotOptimize(m.category(t));
        if (t.isTransfer())
            benchmark::DoNotOptimize(m.accountCaption(t));
    }
    benchmark::DoNotOptimize(month.size());
    benchmark::DoNotOptimize(m.monthTotals());
    benchmark::DoNotOptimize(m.previousMonthTotals());
    benchmark::DoNotOptimize(m.forecast());
    benchmark::DoNotOptimize(m.overBudgetStatuses());
    benchmark::DoNotOptimize(m.monthTitle());
}

void saveDraft(LedgerViewModel& m)
{
    m.newTransaction(TransactionEditorMode::expense);
    TransactionDraft draft = *m.draft();
    draft.amountText = "12,50";
    draft.note = "Caffè al bar";
    m.saveDraft(draft, std::nullopt);
}

void BM_SaveDraftAndReadPageCold(benchmark::State& state)
{
    LedgerViewModel& m = bench::benchModel();
    for (auto _ : state) {
        saveDraft(m);
        readMovementsPage(m);
    }
    state.counters["movements"] = static_cast<double>(m.ledger().transactions.size());
    state.counters["monthMovements"] = static_cast<double>(m.monthTransactions().size());
    m.disk().waitUntilIdle();
}
BENCHMARK(BM_SaveDraftAndReadPageCold)->Unit(benchmark::kMillisecond);

void BM_ReadPageWarm(benchmark::State& state)
{
    LedgerViewModel& m = bench::benchModel();
    readMovementsPage(m);
    for (auto _ : state)
        readMovementsPage(m);
    state.counters["monthMovements"] = static_cast<double>(m.monthTransactions().size());
}
BENCHMARK(BM_ReadPageWarm)->Unit(benchmark::kMicrosecond);

// The memoised figures alone, without the per-row lookups.
void BM_ReadFiguresWarm(benchmark::State& state)
{
    LedgerViewModel& m = bench::benchModel();
    readMovementsPage(m);
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.monthTransactions().size());
        benchmark::DoNotOptimize(m.monthTotals());
        benchmark::DoNotOptimize(m.previousMonthTotals());
        benchmark::DoNotOptimize(m.forecast());
        benchmark::DoNotOptimize(m.overBudgetStatuses());
    }
}
BENCHMARK(BM_ReadFiguresWarm)->Unit(benchmark::kMicrosecond);

} // namespace
