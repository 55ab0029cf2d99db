// The application model on a generated book (100,000 movements unless --movements says otherwise):
// saving a draft as a new movement and then reading every figure the movements page shows, as the
// main thread does after the editor's "Salva"; once with the memo cold (the save invalidated it) and
// once warm (a redraw with nothing changed).
#include "app/model/ledger_view_model.h"
#include "app/model/settings_store.h"
#include "bench/main/bench_book.h"
#include "bench/support/engine_book.h"
#include "core/ledger_store.h"

#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace orvanta;

// One model over a temporary copy of the book, kept for the whole program.
struct Fixture {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<LedgerViewModel> model;

    Fixture()
    {
        const std::filesystem::path root = folder.path().toStdString();
        // The writer runs on its own thread; unsynced so the disk's flush speed does not load the machine.
        LedgerStore ledgerStore(root / "movimenti.json", fileio::Durability::unsynced);
        ledgerStore.save(bench::generatedBookData());
        settings = std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        store = std::make_unique<SettingsStore>(*settings);
        model = std::make_unique<LedgerViewModel>(ledgerStore, AttachmentStore(root / "Allegati"), std::nullopt, *store,
            engineBookCalendar(), [] { return engineBookNow(); });
        model->disk().waitUntilIdle();
    }
};

LedgerViewModel& model()
{
    static Fixture fixture;
    return *fixture.model;
}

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
    LedgerViewModel& m = model();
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
    LedgerViewModel& m = model();
    readMovementsPage(m);
    for (auto _ : state)
        readMovementsPage(m);
    state.counters["monthMovements"] = static_cast<double>(m.monthTransactions().size());
}
BENCHMARK(BM_ReadPageWarm)->Unit(benchmark::kMicrosecond);

// The memoised figures alone, without the per-row lookups.
void BM_ReadFiguresWarm(benchmark::State& state)
{
    LedgerViewModel& m = model();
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
