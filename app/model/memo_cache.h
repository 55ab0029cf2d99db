#pragma once
// The memo cache of the model's derived figures: one typed slot per figure, holding the newest key and
// value. A key is a tuple of a few cheap values (the book's revision first, then the figure's inputs),
// so a warm read costs one comparison and never walks the book.

#include "core/calendar.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace orvanta {

template <typename Key, typename Value> class MemoSlot {
public:
    using KeyType = Key;
    using ValueType = Value;

    // The stored value when it was computed for an equal key.
    const Value* find(const Key& key) const { return key_ && *key_ == key ? &*value_ : nullptr; }
    // The same, for a value that grows as it is read (a table of lookups).
    Value* find(const Key& key) { return key_ && *key_ == key ? &*value_ : nullptr; }
    // Replaces the entry; the returned reference stays valid until the next store.
    Value& store(Key key, Value value)
    {
        key_ = std::move(key);
        value_ = std::move(value);
        return *value_;
    }

private:
    std::optional<Key> key_;
    std::optional<Value> value_;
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
