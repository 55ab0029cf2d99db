// Loading and saving the generated book: the ledger file is read whole when a book opens and
// written whole after every change. Saves skip fsync here so the figures measure our own work, not
// the disk. "heapMB" is the heap the loaded book holds.
#include "bench/support/book_generator.h"
#include "core/ledger_file.h"
#include "core/ledger_store.h"
#include "core/stored_json.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <sys/resource.h>

namespace {

using namespace orvanta;

const LedgerData& book(std::size_t movements)
{
    static std::map<std::size_t, std::unique_ptr<LedgerData>> books;
    auto& slot = books[movements];
    if (!slot) {
        BookSpec spec;
        spec.movements = movements;
        slot = std::make_unique<LedgerData>(generateBook(spec));
    }
    return *slot;
}

class Folder {
public:
    Folder()
    {
        path_ = std::filesystem::temp_directory_path() / ("orvanta-bench-" + std::to_string(std::random_device {}()));
        std::filesystem::create_directories(path_);
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path file() const { return path_ / "movimenti.json"; }

private:
    std::filesystem::path path_;
};

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void BM_Save(benchmark::State& state)
{
    const LedgerData& data = book(static_cast<std::size_t>(state.range(0)));
    Folder folder;
    const LedgerStore store(folder.file(), fileio::Durability::unsynced);
    for (auto _ : state)
        store.save(data);
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(folder.file())) / 1e6;
}

void BM_Load(benchmark::State& state)
{
    const LedgerData& data = book(static_cast<std::size_t>(state.range(0)));
    Folder folder;
    const LedgerStore store(folder.file(), fileio::Durability::unsynced);
    store.save(data);
    double heap = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        LedgerData loaded = store.load();
        heap = static_cast<double>(heapInUse() - before) / 1e6;
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["heapMB"] = heap;
}

void BM_Encode(benchmark::State& state)
{
    const LedgerData& data = book(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ledgerfile::encode(data));
}

void BM_Decode(benchmark::State& state)
{
    const std::string text = ledgerfile::encode(book(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ledgerfile::decode(text));
}

// A durable save, for comparison with the unsynced figure (depends on the disk).
void BM_SaveSynced(benchmark::State& state)
{
    const LedgerData& data = book(static_cast<std::size_t>(state.range(0)));
    Folder folder;
    const LedgerStore store(folder.file());
    for (auto _ : state)
        store.save(data);
}

BENCHMARK(BM_Save)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSynced)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
namespace {
void BM_ParseOnly(benchmark::State& state)
{
    const std::string text = ledgerfile::encode(book(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(orvanta::storedjson::parse(text));
}
void BM_DumpOnly(benchmark::State& state)
{
    const std::string text = ledgerfile::encode(book(static_cast<std::size_t>(state.range(0))));
    auto doc = orvanta::storedjson::parse(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(orvanta::storedjson::dump(doc));
}
void BM_EncodeRecordsOnly(benchmark::State& state)
{
    const auto& data = book(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        for (const auto& t : data.transactions)
            benchmark::DoNotOptimize(t.encode());
}
BENCHMARK(BM_ParseOnly)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpOnly)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRecordsOnly)->Arg(100'000)->Unit(benchmark::kMillisecond);
} // namespace

namespace {
// The same work with the allocator keeping freed memory, so repeated runs do not pay for the
// kernel handing out fresh pages (very slow on some virtual machines).
void keepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}
void BM_DecodeWarm(benchmark::State& state)
{
    keepFreedMemory();
    const std::string text = ledgerfile::encode(book(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ledgerfile::decode(text));
}
void BM_EncodeWarm(benchmark::State& state)
{
    keepFreedMemory();
    const auto& data = book(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ledgerfile::encode(data));
}
BENCHMARK(BM_DecodeWarm)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeWarm)->Arg(100'000)->Unit(benchmark::kMillisecond);
} // namespace
