#include "core/bulk_memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANTA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANTA_LEAK_CHECKED 1
#endif
#endif
#ifdef ORVANTA_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace orvanta::bulkmemory {

namespace {

constexpr std::size_t hugePage = std::size_t {2} << 20;
constexpr std::size_t regionBytes = std::size_t {64} << 20;
// Smaller blocks gain nothing from a region and would only keep it alive longer.
constexpr std::size_t smallestCarved = 4 << 10;
constexpr std::size_t headerBytes = 16;

struct Region {
    // The blocks carved from it and not yet released, and the scope while it carves from it.
    std::atomic<std::size_t> owners {1};
    std::size_t bytes = 0; // of the whole mapping, this header included
};
constexpr std::size_t firstBlock = 64;
static_assert(sizeof(Region) <= firstBlock);

// Just before each block: the region it was carved from, or null for operator new.
struct Header {
    Region* region;
    std::size_t bytes;
};
static_assert(sizeof(Header) == headerBytes);

std::atomic<std::size_t> carved {0};

struct Carving {
    int scopes = 0;
    Region* region = nullptr;
    std::size_t used = 0;
    std::array<void (*)() noexcept, 4> finishers {};
};
thread_local Carving carving;

std::size_t roundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// The last regions released whole, kept for the next book to load: their pages are already faulted
// in, so loading again (another book, the same one reopened) does not pay for them twice. A book is
// loaded on up to four threads, each carving from a region of its own.
constexpr std::size_t keptRegions = 4;
std::array<std::atomic<Region*>, keptRegions> spare {};

Region* takeSpare()
{
    for (auto& slot : spare) {
        if (slot.load(std::memory_order_relaxed) != nullptr) {
            if (Region* kept = slot.exchange(nullptr, std::memory_order_acquire))
                return kept;
        }
    }
    return nullptr;
}

// Keeps `region` if a slot is free; otherwise hands it back for unmapping.
Region* keep(Region* region)
{
    for (auto& slot : spare) {
        Region* expected = nullptr;
        if (slot.compare_exchange_strong(expected, region, std::memory_order_acq_rel))
            return nullptr;
    }
    return region;
}

void showToLeakChecker([[maybe_unused]] Region* region, [[maybe_unused]] bool shown)
{
#ifdef ORVANTA_LEAK_CHECKED
    // The leak checker does not look inside mappings of its own accord, and blocks here hold the
    // only pointers to heap memory (the texts of movements).
    if (shown)
        __lsan_register_root_region(region, region->bytes);
    else
        __lsan_unregister_root_region(region, region->bytes);
#endif
}

// A region aligned to whole huge pages, or null when the system gives none.
Region* newRegion(std::size_t atLeast)
{
    if (atLeast <= regionBytes) {
        if (Region* kept = takeSpare()) {
            kept->owners.store(1, std::memory_order_relaxed);
            showToLeakChecker(kept, true);
            return kept;
        }
    }
    const std::size_t bytes = std::max(regionBytes, roundUp(atLeast, hugePage));
    void* mapped
        = ::mmap(nullptr, bytes + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = roundUp(start, hugePage);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (const std::uintptr_t end = start + bytes + hugePage; end > aligned + bytes)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    auto* region = new (reinterpret_cast<void*>(aligned)) Region;
    region->bytes = bytes;
    showToLeakChecker(region, true);
    return region;
}

void release(Region* region) noexcept
{
    if (region->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        showToLeakChecker(region, false);
        if (region->bytes == regionBytes) {
            region = keep(region);
            if (region == nullptr)
                return;
        }
        const std::size_t bytes = region->bytes;
        region->~Region();
        ::munmap(region, bytes);
    }
}

} // namespace

Scope::Scope()
{
    ++carving.scopes;
}

Scope::~Scope()
{
    if (carving.scopes == 1) {
        for (auto& finish : carving.finishers) {
            if (finish != nullptr)
                std::exchange(finish, nullptr)();
        }
    }
    if (--carving.scopes == 0 && carving.region != nullptr) {
        release(carving.region);
        carving.region = nullptr;
    }
}

bool inScope() noexcept
{
    return carving.scopes > 0;
}

void atScopeEnd(void (*finish)() noexcept)
{
    if (carving.scopes == 0)
        std::abort();
    for (auto& slot : carving.finishers) {
        if (slot == finish)
            return;
        if (slot == nullptr) {
            slot = finish;
            return;
        }
    }
    // A handful of users at most; more is a mistake in the program.
    std::abort();
}

void* allocate(std::size_t bytes)
{
    if (carving.scopes > 0 && bytes >= smallestCarved) {
        const std::size_t need = roundUp(headerBytes + bytes, 64);
        if (carving.region == nullptr || carving.used + need > carving.region->bytes) {
            if (carving.region != nullptr)
                release(carving.region);
            carving.region = newRegion(firstBlock + need);
            carving.used = firstBlock;
        }
        if (Region* region = carving.region) {
            auto* header = new (reinterpret_cast<char*>(region) + carving.used) Header {region, need};
            carving.used += need;
            region->owners.fetch_add(1, std::memory_order_relaxed);
            carved.fetch_add(need, std::memory_order_relaxed);
            return reinterpret_cast<char*>(header) + headerBytes;
        }
    }
    auto* header = new (::operator new(headerBytes + bytes)) Header {nullptr, 0};
    return reinterpret_cast<char*>(header) + headerBytes;
}

void deallocate(void* block) noexcept
{
    if (block == nullptr)
        return;
    auto* header = reinterpret_cast<Header*>(static_cast<char*>(block) - headerBytes);
    if (Region* region = header->region) {
        carved.fetch_sub(header->bytes, std::memory_order_relaxed);
#ifdef ORVANTA_LEAK_CHECKED
        // The region stays a root of the leak checker while other blocks live in it (and once reused):
        // pointers left behind in a released block would keep whatever they reached from being reported.
        std::memset(header, 0, header->bytes);
#endif
        release(region);
    } else {
        ::operator delete(header);
    }
}

std::size_t carvedBytes() noexcept
{
    return carved.load(std::memory_order_relaxed);
}

} // namespace orvanta::bulkmemory
