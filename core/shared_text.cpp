#include "core/shared_text.h"

#include "core/bulk_memory.h"

#include <cstring>
#include <limits>
#include <ostream>
#include <new>
#include <stdexcept>
#include <utility>

namespace orvanta {

namespace {

// With the allocator's own header, a round 64 KiB of a region.
constexpr std::size_t pageBytes = (std::size_t {64} << 10) - 64;
// Longer texts are rare; packed, they would leave the rest of a page unused.
constexpr std::size_t packedAtMost = std::size_t {4} << 10;
// Added to a page's count while a thread packs into it, so that texts dropped meanwhile (on any
// thread) never bring it to zero; the texts packed are counted once, when the thread leaves it.
constexpr std::uint64_t held = std::uint64_t {1} << 62;

struct Page {
    std::atomic<std::uint64_t> live;
};
constexpr std::size_t firstText = sizeof(Page);

struct Packing {
    Page* page = nullptr;
    std::size_t used = 0;
    std::uint64_t packed = 0;
};
thread_local Packing packing;

void leave(Page* page, std::uint64_t packed) noexcept
{
    if (page->live.fetch_sub(held - packed, std::memory_order_acq_rel) == held - packed)
        bulkmemory::deallocate(page);
}

void finishPacking() noexcept
{
    if (packing.page != nullptr)
        leave(packing.page, packing.packed);
    packing = Packing {};
}

// Room for `bytes` (a multiple of 4) in this thread's page, and its offset there.
std::pair<void*, std::uint32_t> pack(std::size_t bytes)
{
    if (packing.page == nullptr || packing.used + bytes > pageBytes) {
        finishPacking();
        bulkmemory::atScopeEnd(&finishPacking);
        packing.page = new (bulkmemory::allocate(pageBytes)) Page {held};
        packing.used = firstText;
    }
    const auto offset = static_cast<std::uint32_t>(packing.used);
    packing.used += bytes;
    ++packing.packed;
    return {reinterpret_cast<char*>(packing.page) + offset, offset};
}

} // namespace

SharedText::Rep* SharedText::make(std::string_view text)
{
    if (text.empty())
        return nullptr;
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("SharedText: text too long");
    const std::size_t bytes = sizeof(Rep) + text.size() + 1;
    void* memory = nullptr;
    std::uint32_t offset = 0;
    if (bytes <= packedAtMost && bulkmemory::inScope()) {
        const auto [at, where] = pack((bytes + alignof(Rep) - 1) / alignof(Rep) * alignof(Rep));
        memory = at;
        offset = where;
    } else {
        memory = ::operator new(bytes);
    }
    auto* rep = new (memory) Rep {{1}, static_cast<std::uint32_t>(text.size()), offset};
    auto* out = reinterpret_cast<char*>(rep + 1);
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return rep;
}

void SharedText::destroy(Rep* rep) noexcept
{
    const std::uint32_t offset = rep->offset;
    rep->~Rep();
    if (offset == 0) {
        ::operator delete(rep);
        return;
    }
    auto* page = reinterpret_cast<Page*>(reinterpret_cast<char*>(rep) - offset);
    if (page->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
        bulkmemory::deallocate(page);
}

std::ostream& operator<<(std::ostream& out, const SharedText& text)
{
    return out << text.view();
}

} // namespace orvanta
