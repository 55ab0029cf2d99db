#pragma once
// The memo cache of the model's derived figures: one typed slot per figure, holding the newest key and
// value. A key is a tuple of a few cheap values (the book's revision first, then the figure's inputs),
// so a warm read costs one comparison and never walks the book.
//
// A value is handed out as a snapshot, a shared pointer to a constant value: a new key replaces the
// slot's pointer, never the value it points to, so a list model can keep the rows it shows without
// copying them while the figure moves on.

#include "core/calendar.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace orvanta {

template <typename T> using Snapshot = std::shared_ptr<const T>;

// With Capacity above 1 the slot also keeps, up to that many, the entries that differ from the newest
// only in the account filter (the key's second element): switching the filter back and forth reads
// them again, while a new revision, month or minute still drops everything else.
template <typename Key, typename Value, std::size_t Capacity = 1> class MemoSlot {
    static_assert(Capacity >= 1);

public:
    using KeyType = Key;
    using ValueType = Value;

    // The stored snapshot when it was computed for an equal key.
    const Snapshot<Value>* find(const Key& key) const
    {
        for (const Entry& entry : entries_)
            if (entry.key == key)
                return &entry.value;
        return nullptr;
    }
    // Stores the entry first; whoever holds a dropped snapshot keeps it unchanged.
    const Snapshot<Value>& store(Key key, Value value)
    {
        return store(std::move(key), std::make_shared<const Value>(std::move(value)));
    }
    // The same, for a value already shared (computed elsewhere and handed in).
    const Snapshot<Value>& store(Key key, Snapshot<Value> value)
    {
        if constexpr (Capacity == 1) {
            entries_.clear();
        } else {
            std::erase_if(entries_, [&](const Entry& entry) {
                return !sameButAccount(entry.key, key, std::make_index_sequence<std::tuple_size_v<Key>>());
            });
            if (entries_.size() >= Capacity)
                entries_.pop_back();
        }
        entries_.insert(entries_.begin(), Entry {std::move(key), std::move(value)});
        return entries_.front().value;
    }

private:
    struct Entry {
        Key key;
        Snapshot<Value> value;
    };

    template <std::size_t... I> static bool sameButAccount(const Key& a, const Key& b, std::index_sequence<I...>)
    {
        return ((I == 1 || std::get<I>(a) == std::get<I>(b)) && ...);
    }

    // Newest first.
    std::vector<Entry> entries_;
};

// A table filled as it is read (lookups asked one at a time), emptied when the key changes. Never
// handed out as a whole, so it grows in place.
template <typename Key, typename Table> class MemoTable {
public:
    Table& forKey(const Key& key)
    {
        if (!key_ || !(*key_ == key)) {
            key_ = key;
            table_ = Table();
        }
        return table_;
    }

private:
    std::optional<Key> key_;
    Table table_;
};

namespace memo {

using Revision = std::int64_t;
// None is a value of its own: every account.
using AccountFilter = std::optional<std::string>;
// The clock's minute, counted from 2001-01-01 00:00:00 UTC and cut toward zero.
using Minute = std::int64_t;

// Keys used by several figures; a figure with other inputs appends them to one of these.
using RevisionKey = std::tuple<Revision>;
using AccountKey = std::tuple<Revision, AccountFilter>;
using MonthKey = std::tuple<Revision, AccountFilter, Instant>;

inline Minute minuteOf(Instant now)
{
    constexpr std::chrono::seconds referenceDate {978'307'200};
    return (now.time_since_epoch() - referenceDate).count() / 60;
}

} // namespace memo

} // namespace orvanta
