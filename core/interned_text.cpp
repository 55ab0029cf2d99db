#include "core/interned_text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace orvanta {

namespace {

std::uint64_t load64(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

std::uint32_t load32(const char* p)
{
    std::uint32_t word;
    std::memcpy(&word, p, 4);
    return word;
}

// Up to eight bytes from each end of a text; together with its length, enough to tell apart the ids
// of one book (account ids share their first bytes and differ in their last), and far cheaper than
// hashing a whole 42-byte id.
struct Ends {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
};

Ends endsOf(const char* p, std::size_t n)
{
    if (n >= 8)
        return {load64(p), load64(p + n - 8)};
    if (n >= 4)
        return {load32(p), load32(p + n - 4)};
    if (n > 0) {
        return {static_cast<unsigned char>(p[0]) | std::uint64_t {static_cast<unsigned char>(p[n / 2])} << 8
                | std::uint64_t {static_cast<unsigned char>(p[n - 1])} << 16,
            0};
    }
    return {};
}

// Texts of length n with these ends; inline, as a library call costs more than comparing an id.
bool sameText(const char* p, std::size_t n, Ends ends, const std::string& stored)
{
    if (stored.size() != n)
        return false;
    const char* q = stored.data();
    const Ends storedEnds = endsOf(q, n);
    if (storedEnds.head != ends.head || storedEnds.tail != ends.tail)
        return false;
    // Ends settle texts of up to 16 bytes, and short ones entirely.
    for (std::size_t i = 8; i + 8 < n; i += 8) {
        if (load64(p + i) != load64(q + i))
            return false;
    }
    return true;
}

} // namespace

const InternedText::Entry* InternedText::intern(std::string_view text)
{
    // A loader interns two or three ids per movement, nearly always ones it met a moment ago: each
    // thread remembers the entries it has used, so a repeated id costs a few loads and compares, no
    // lock. Direct-mapped; a slot holds only entries already published under the table's lock.
    constexpr std::size_t slotBits = 8;
    static thread_local std::array<const Entry*, std::size_t {1} << slotBits> recent {};

    const Ends ends = endsOf(text.data(), text.size());
    const std::uint64_t mixed = (ends.head ^ (ends.tail * 0x9E3779B97F4A7C15ULL) ^ text.size()) * 0xBF58476D1CE4E5B9ULL;
    const Entry*& slot = recent[static_cast<std::size_t>(mixed >> (64 - slotBits))];
    if (slot != nullptr && sameText(text.data(), text.size(), ends, slot->text))
        return slot;

    // The process's entries, keyed by views of their own texts. Never destroyed: entries must outlive
    // every InternedText, including those in objects destroyed at exit.
    struct Table {
        std::mutex mutex;
        std::unordered_map<std::string_view, const Entry*> entries;
    };
    static Table* const shared = new Table;

    const std::lock_guard lock(shared->mutex);
    auto found = shared->entries.find(text);
    if (found == shared->entries.end()) {
        const Entry* entry = new Entry {std::string(text), std::hash<std::string_view> {}(text)};
        found = shared->entries.emplace(std::string_view(entry->text), entry).first;
    }
    slot = found->second;
    return slot;
}

} // namespace orvanta
