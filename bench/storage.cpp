// Loading and saving the generated book (100,000 movements unless --movements says otherwise): the
// ledger file is read whole when a book opens and written whole after every change. Saves skip fsync
// here so the figures measure our own work, not the disk ("SaveSynced" shows a durable save).
// Counters: "heapMB", the memory the loaded book holds (the heap and the blocks carved for it);
// "faults", the page faults of one run (fresh memory from the kernel, slow on some virtual machines).
// The "Warm" runs keep freed memory in the allocator, which takes the kernel's share out.
// "BM_LoadLayout" loads the same book written as other programs and text editors write JSON, each run
// right after a load of our own layout: "timesOwn" and "peakTimesOwn" are its time and its peak
// resident memory ("peakMB") in times those of our own layout.
#include "bench/main/bench_book.h"
#include "bench/main/process_memory.h"
#include "bench/support/book_generator.h"
#include "bench/support/json_layouts.h"
#include "core/bulk_memory.h"
#include "core/ledger_file.h"
#include "core/ledger_store.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <random>
#include <sys/resource.h>

namespace {

using namespace orvanta;

const LedgerData& book()
{
    static const LedgerData data = bench::generatedBookData();
    return data;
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

long pageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Runs `work` once per iteration and reports the page faults of the last run.
template <typename Work> void measure(benchmark::State& state, Work&& work)
{
    long faults = 0;
    for (auto _ : state) {
        const long before = pageFaults();
        work();
        faults = pageFaults() - before;
    }
    state.counters["faults"] = static_cast<double>(faults);
}

void keepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

void BM_Save(benchmark::State& state)
{
    const LedgerData& data = book();
    Folder folder;
    const LedgerStore store(folder.file(), fileio::Durability::unsynced);
    measure(state, [&] { store.save(data); });
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(folder.file())) / 1e6;
}

void BM_Load(benchmark::State& state)
{
    const LedgerData& data = book();
    Folder folder;
    const LedgerStore store(folder.file(), fileio::Durability::unsynced);
    store.save(data);
    double heap = 0;
    measure(state, [&] {
        const std::size_t before = mallinfo2().uordblks + bulkmemory::carvedBytes();
        LedgerData loaded = store.load();
        heap = static_cast<double>(mallinfo2().uordblks + bulkmemory::carvedBytes() - before) / 1e6;
        benchmark::DoNotOptimize(loaded);
    });
    state.counters["heapMB"] = heap;
}

// The layouts BM_LoadLayout reads, by its argument.
struct NamedLayout {
    const char* name;
    JsonLayout layout;
};
const NamedLayout& layoutAt(std::size_t index)
{
    static const NamedLayout layouts[] = {
        // indent, line end, colon, before a comma, keys reversed, ASCII only
        {"ours", {"  ", "\n", ": ", "", false, false}},
        {"minified", {"", "", ":", "", false, false}},
        {"spaced separators", {"    ", "\n", " : ", " ", false, false}},
        {"CRLF and tabs", {"\t", "\r\n", ": ", "", false, false}},
        {"keys in reverse order", {"  ", "\n", ": ", "", true, false}},
        {"minified, non-ASCII escaped", {"", "", ":", "", false, true}},
    };
    return layouts[index];
}

struct Measured {
    double seconds;
    double peakMB;
};

Measured timedLoad(const LedgerStore& store)
{
    malloc_trim(0); // what earlier runs freed is not counted as this one's
    bench::resetPeak();
    const double before = bench::statusMB("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    {
        LedgerData loaded = store.load();
        benchmark::DoNotOptimize(loaded);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, bench::statusMB("VmHWM") - before};
}

void BM_LoadLayout(benchmark::State& state)
{
    const NamedLayout& layout = layoutAt(static_cast<std::size_t>(state.range(0)));
    Folder folder;
    const std::filesystem::path ownFile = folder.file();
    const std::filesystem::path otherFile = ownFile.parent_path() / "altro.json";
    const std::string text = ledgerfile::encode(book());
    std::ofstream(ownFile, std::ios::binary) << text;
    std::ofstream(otherFile, std::ios::binary) << inLayout(text, layout.layout);
    const LedgerStore own(ownFile, fileio::Durability::unsynced);
    const LedgerStore other(otherFile, fileio::Durability::unsynced);
    double ownSeconds = 0;
    double otherSeconds = 0;
    double ownPeak = 0;
    double otherPeak = 0;
    for (auto _ : state) {
        const Measured ours = timedLoad(own);
        const Measured theirs = timedLoad(other);
        state.SetIterationTime(theirs.seconds);
        ownSeconds += ours.seconds;
        otherSeconds += theirs.seconds;
        ownPeak = std::max(ownPeak, ours.peakMB);
        otherPeak = std::max(otherPeak, theirs.peakMB);
    }
    state.SetLabel(layout.name);
    state.counters["timesOwn"] = otherSeconds / ownSeconds;
    state.counters["peakMB"] = otherPeak;
    state.counters["peakTimesOwn"] = otherPeak / ownPeak;
    state.counters["fileMB"] = static_cast<double>(std::filesystem::file_size(otherFile)) / 1e6;
}

void BM_Encode(benchmark::State& state)
{
    const LedgerData& data = book();
    measure(state, [&] { benchmark::DoNotOptimize(ledgerfile::encode(data)); });
}

void BM_Decode(benchmark::State& state)
{
    const std::string text = ledgerfile::encode(book());
    measure(state, [&] { benchmark::DoNotOptimize(ledgerfile::decode(std::string_view(text))); });
}

// The complete decoder that the fast path falls back to, for comparison.
void BM_DecodeWithDom(benchmark::State& state)
{
    const std::string text = ledgerfile::encode(book());
    measure(state, [&] { benchmark::DoNotOptimize(ledgerfile::decodeWithDom(text)); });
}

void BM_SaveSynced(benchmark::State& state)
{
    const LedgerData& data = book();
    Folder folder;
    const LedgerStore store(folder.file());
    measure(state, [&] { store.save(data); });
}

void BM_SaveWarm(benchmark::State& state)
{
    keepFreedMemory();
    BM_Save(state);
}

void BM_LoadWarm(benchmark::State& state)
{
    keepFreedMemory();
    BM_Load(state);
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLayout)->DenseRange(0, 5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeWithDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSynced)->Unit(benchmark::kMillisecond);
// Last: they change the allocator's settings for the rest of the run.
BENCHMARK(BM_SaveWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWarm)->Unit(benchmark::kMillisecond);

} // namespace
