// List models over a generated book (100,000 movements unless --movements says otherwise): the shown
// month handed from the model's memo to a list model and its first row read, as a page does when it
// opens; and the keyed-rows update of a list of every movement after a save that changed one of them.
#include "app/ui/widgets/keyed_rows.h"
#include "bench/main/bench_book.h"
#include "bench/main/bench_model.h"
#include "core/transaction.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

using namespace orvanta;

class MovementsModel : public ui::KeyedRows<Transaction> {
public:
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const SharedText& note = row(index.row()).note;
        return QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size()));
    }
};

void BM_MonthSnapshotToModel(benchmark::State& state)
{
    LedgerViewModel& m = bench::benchModel();
    m.monthTransactionsSnapshot();
    for (auto _ : state) {
        MovementsModel rows;
        rows.setRows(m.monthTransactionsSnapshot());
        benchmark::DoNotOptimize(rows.data(rows.index(0, 0), Qt::DisplayRole));
    }
    state.counters["monthMovements"] = static_cast<double>(m.monthTransactionsSnapshot()->size());
}
BENCHMARK(BM_MonthSnapshotToModel)->Unit(benchmark::kMicrosecond);

// Two snapshots of every movement that differ in the note of the middle one; each iteration hands the
// model the other.
void BM_KeyedRowsOneChanged(benchmark::State& state)
{
    const auto& book = bench::generatedBook().transactions;
    const auto before = std::make_shared<const std::vector<Transaction>>(book.begin(), book.end());
    std::vector<Transaction> changed = *before;
    changed[changed.size() / 2].note = changed[changed.size() / 2].note.str() + " (modificata)";
    const auto after = std::make_shared<const std::vector<Transaction>>(std::move(changed));
    MovementsModel rows;
    rows.setRows(before);
    bool toAfter = true;
    for (auto _ : state) {
        rows.setRows(toAfter ? after : before);
        toAfter = !toAfter;
    }
    state.counters["rows"] = static_cast<double>(before->size());
}
BENCHMARK(BM_KeyedRowsOneChanged)->Unit(benchmark::kMillisecond);

} // namespace
