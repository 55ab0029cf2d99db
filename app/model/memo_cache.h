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
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace orvanta {

template <typename T> using Snapshot = std::shared_ptr<const T>;

template <typename Key, typename Value> class MemoSlot {
public:
    using KeyType = Key;
    using ValueType = Value;

    // The stored snapshot when it was computed for an equal key.
    const Snapshot<Value>* find(const Key& key) const { return key_ && *key_ == key ? &value_ : nullptr; }
    // Replaces the entry; whoever holds the previous snapshot keeps it unchanged.
    const Snapshot<Value>& store(Key key, Value value)
    {
        key_ = std::move(key);
        value_ = std::make_shared<const Value>(std::move(value));
        return value_;
    }

private:
    std::optional<Key> key_;
    Snapshot<Value> value_;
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
