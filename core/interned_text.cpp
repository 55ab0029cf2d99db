#include "core/interned_text.h"

#include <array>
#include <mutex>
#include <unordered_map>

namespace orvanta {

const InternedText::Entry* InternedText::intern(std::string_view text)
{
    // A loader interns two or three ids per movement, nearly always ones it met a moment ago: each
    // thread remembers the entries it has used, so a repeated id costs a hash and a compare, no lock.
    // Direct-mapped by hash; a slot holds only entries already published under the table's lock.
    constexpr std::size_t slots = 256;
    static thread_local std::array<const Entry*, slots> recent {};

    const std::size_t hash = std::hash<std::string_view> {}(text);
    const Entry*& slot = recent[hash % slots];
    if (slot != nullptr && slot->hash == hash && std::string_view(slot->text) == text)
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
        const Entry* entry = new Entry {std::string(text), hash};
        found = shared->entries.emplace(std::string_view(entry->text), entry).first;
    }
    slot = found->second;
    return slot;
}

} // namespace orvanta
