#pragma once
// A list that copies in near-constant time: the elements live in shared, chunked blocks, a copy shares
// every block, and a change clones only the blocks it touches (copy on write). The book's movements
// live in one, because the application copies the whole book for every change the user makes.
//
// Reading: begin()/end() iterate in order; hot loops use forEachChunk(), which hands out contiguous
// spans. Writing: push_back, insert, replace, modify, modifyEach, erase, updateWhere, eraseIf. A block that only
// this list owns is changed in place, so building a list by repeated push_back copies no blocks.
//
// With a KeyOf functor (Key operator()(const T&), Key hashable), each block also keeps the keys of its
// elements in a compact column with a small Bloom filter over them, so findKey() looks inside only the
// few blocks whose filter admits the key, and there scans the keys, not whole elements. That is why
// elements are changed through modify()/modifyEach()/updateWhere() with a callback and never through a bare
// reference: the key column is refreshed after each change.
//
// With a Summary type, each block also keeps a summary of its elements (figures that readers add up
// block by block instead of reading every element). The summary is kept eagerly: add(const T&) when
// an element is inserted, rebuild(span) after any other change to the block, a plain copy when a
// shared block is cloned. Blocks are shared between threads, so a summary never changes lazily.

#include "core/bulk_memory.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvanta {

struct NoListKey { };
struct NoListSummary { };

template <typename T, std::size_t ChunkCapacity = 512, typename KeyOf = NoListKey, typename Summary = NoListSummary>
class PersistentList {
    static_assert(ChunkCapacity >= 4);
    static constexpr bool hasKeys = !std::is_same_v<KeyOf, NoListKey>;
    static constexpr bool hasSummary = !std::is_same_v<Summary, NoListSummary>;
    struct NoColumn { };
    template <typename K> struct KeyType {
        using type = std::decay_t<std::invoke_result_t<K, const T&>>;
    };
    template <typename K>
    requires std::is_same_v<K, NoListKey>
    struct KeyType<K> {
        using type = NoColumn;
    };

public:
    using Key = typename KeyType<KeyOf>::type;

private:
    // 4096 bits and two probes: with a full block of 512 keys about one block in twenty is a false hit.
    static constexpr std::size_t filterWords = 64;
    using Filter = std::array<std::uint64_t, filterWords>;

    // Blocks built while a whole book is loaded come from huge pages (bulk_memory.h).
    template <typename E> using Column = std::vector<E, bulkmemory::Allocator<E>>;
    struct Chunk {
        Column<T> items;
        std::conditional_t<hasKeys, Column<Key>, NoColumn> keys;
        // May hold bits of keys no longer present (never misses a present one); rebuilt on clones.
        std::conditional_t<hasKeys, Filter, NoColumn> filter {};
        [[no_unique_address]] Summary summary {};

        static std::pair<std::size_t, std::size_t> probes(const Key& key)
        {
            std::uint64_t h = static_cast<std::uint64_t>(std::hash<Key> {}(key));
            h ^= h >> 33;
            h *= 0xff51afd7ed558ccdULL;
            h ^= h >> 33;
            return {static_cast<std::size_t>(h & (filterWords * 64 - 1)),
                static_cast<std::size_t>((h >> 32) & (filterWords * 64 - 1))};
        }
        void note(const Key& key)
        {
            const auto [a, b] = probes(key);
            filter[a / 64] |= std::uint64_t {1} << (a % 64);
            filter[b / 64] |= std::uint64_t {1} << (b % 64);
        }
        bool mayHold(const Key& key) const
        {
            const auto [a, b] = probes(key);
            return (filter[a / 64] >> (a % 64) & 1) != 0 && (filter[b / 64] >> (b % 64) & 1) != 0;
        }
        void rebuildFilter()
        {
            if constexpr (hasKeys) {
                filter.fill(0);
                for (const Key& key : keys) {
                    note(key);
                }
            }
        }

        void rebuildSummary()
        {
            if constexpr (hasSummary) {
                summary.rebuild(std::span<const T>(items));
            }
        }

        void reserve(std::size_t n)
        {
            items.reserve(n);
            if constexpr (hasKeys) {
                keys.reserve(n);
            }
        }
        void refreshKey(std::size_t i)
        {
            if constexpr (hasKeys) {
                keys[i] = KeyOf {}(items[i]);
                note(keys[i]);
            }
        }
        void insertAt(std::size_t i, T&& value)
        {
            if constexpr (hasKeys) {
                const auto key = keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i), KeyOf {}(value));
                note(*key);
            }
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), std::move(value));
            if constexpr (hasSummary) {
                summary.add(std::as_const(items[i]));
            }
        }
        void eraseAt(std::size_t i)
        {
            if constexpr (hasKeys) {
                keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
            }
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            rebuildSummary();
        }
        // Moves [from, end) to the end of `other`.
        void moveTailTo(std::size_t from, Chunk& other)
        {
            other.items.insert(other.items.end(),
                std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(from)),
                std::make_move_iterator(items.end()));
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(from), items.end());
            if constexpr (hasKeys) {
                other.keys.insert(other.keys.end(), keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end());
                keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end());
                other.rebuildFilter();
            }
            rebuildSummary();
            other.rebuildSummary();
        }
        void append(const Chunk& other)
        {
            const bool wasEmpty = items.empty();
            items.insert(items.end(), other.items.begin(), other.items.end());
            if constexpr (hasSummary) {
                if (wasEmpty) {
                    summary = other.summary;
                } else {
                    rebuildSummary();
                }
            }
            if constexpr (hasKeys) {
                keys.insert(keys.end(), other.keys.begin(), other.keys.end());
                for (std::size_t w = 0; w < filterWords; ++w) {
                    filter[w] |= other.filter[w];
                }
            }
        }
    };

    // An owning handle to a block whose count of owners lives in the block itself. Lists on other
    // threads drop their copies concurrently: an owner's last writes to the block happen before its
    // release (acq_rel decrement), and the sole-owner test reads the count with acquire, so a block
    // changed in place never races with a reader that just let it go.
    class ChunkPtr {
    public:
        ChunkPtr() = default;
        static ChunkPtr make() { return ChunkPtr(new Node); }
        ChunkPtr(const ChunkPtr& other) noexcept
            : node_(other.node_)
        {
            if (node_ != nullptr) {
                node_->owners.fetch_add(1, std::memory_order_relaxed);
            }
        }
        ChunkPtr(ChunkPtr&& other) noexcept
            : node_(std::exchange(other.node_, nullptr))
        { }
        ChunkPtr& operator=(const ChunkPtr& other) noexcept
        {
            ChunkPtr(other).swap(*this);
            return *this;
        }
        ChunkPtr& operator=(ChunkPtr&& other) noexcept
        {
            ChunkPtr(std::move(other)).swap(*this);
            return *this;
        }
        ~ChunkPtr()
        {
            if (node_ != nullptr && node_->owners.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                delete node_;
            }
        }
        void swap(ChunkPtr& other) noexcept { std::swap(node_, other.node_); }

        bool soleOwner() const { return node_->owners.load(std::memory_order_acquire) == 1; }
        Chunk& operator*() const { return node_->chunk; }
        Chunk* operator->() const { return &node_->chunk; }
        bool operator==(const ChunkPtr& other) const { return node_ == other.node_; }

    private:
        struct Node {
            std::atomic<std::size_t> owners {1};
            Chunk chunk;
        };
        explicit ChunkPtr(Node* node)
            : node_(node)
        { }
        Node* node_ = nullptr;
    };

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using const_reference = const T&;
    static constexpr size_type chunkCapacity = ChunkCapacity;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return *cur_; }
        pointer operator->() const { return cur_; }
        const_iterator& operator++()
        {
            if (++cur_ == chunkEnd_) {
                ++chunk_;
                if (chunk_ == lastChunk_) {
                    cur_ = chunkEnd_ = nullptr;
                } else {
                    cur_ = (*chunk_)->items.data();
                    chunkEnd_ = cur_ + (*chunk_)->items.size();
                }
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            auto copy = *this;
            ++*this;
            return copy;
        }
        bool operator==(const const_iterator& other) const { return cur_ == other.cur_; }

    private:
        friend class PersistentList;
        const_iterator(const ChunkPtr* chunk, const ChunkPtr* lastChunk)
            : chunk_(chunk)
            , lastChunk_(lastChunk)
        {
            if (chunk_ != lastChunk_) {
                cur_ = (*chunk_)->items.data();
                chunkEnd_ = cur_ + (*chunk_)->items.size();
            }
        }
        const ChunkPtr* chunk_ = nullptr;
        const ChunkPtr* lastChunk_ = nullptr;
        const T* cur_ = nullptr;
        const T* chunkEnd_ = nullptr;
    };
    using iterator = const_iterator;

    PersistentList() = default;
    PersistentList(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    explicit PersistentList(const std::vector<T>& items) { assign(items.begin(), items.end()); }
    template <std::input_iterator It> PersistentList(It first, It last) { assign(first, last); }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const_iterator begin() const { return const_iterator(chunks_.data(), chunks_.data() + chunks_.size()); }
    const_iterator end() const { return const_iterator(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    const T& operator[](size_type index) const
    {
        auto [c, offset] = locate(index);
        return chunks_[c]->items[offset];
    }
    const T& at(size_type index) const
    {
        if (index >= size_) {
            throw std::out_of_range("PersistentList::at");
        }
        return (*this)[index];
    }
    const T& front() const { return chunks_.front()->items.front(); }
    const T& back() const { return chunks_.back()->items.back(); }

    // Contiguous runs of elements, in order: the fast way to scan every element.
    size_type chunkCount() const { return chunks_.size(); }
    std::span<const T> chunk(size_type c) const { return std::span<const T>(chunks_[c]->items); }
    template <typename F> void forEachChunk(F&& f) const
    {
        for (const auto& c : chunks_) {
            f(std::span<const T>(c->items));
        }
    }
    // The same runs with the summary of each: f(span, const Summary&).
    template <typename F> void forEachChunkWithSummary(F&& f) const requires hasSummary
    {
        for (const auto& c : chunks_) {
            f(std::span<const T>(c->items), std::as_const(c->summary));
        }
    }

    // Index of the first element whose key equals `key`.
    std::optional<size_type> findKey(const Key& key) const requires hasKeys
    {
        size_type base = 0;
        for (const auto& c : chunks_) {
            if (c->mayHold(key)) {
                const auto it = std::find(c->keys.begin(), c->keys.end(), key);
                if (it != c->keys.end()) {
                    return base + static_cast<size_type>(it - c->keys.begin());
                }
            }
            base += c->items.size();
        }
        return std::nullopt;
    }

    std::vector<T> toVector() const
    {
        std::vector<T> out;
        out.reserve(size_);
        for (const auto& c : chunks_) {
            out.insert(out.end(), c->items.begin(), c->items.end());
        }
        return out;
    }

    void clear()
    {
        chunks_.clear();
        ends_.clear();
        size_ = 0;
        expectedSize_ = 0;
    }

    // Readies the list for `n` more push_backs: the block they end in gets only the room it needs, so
    // a list built in parts and joined with append() keeps no empty room at the parts' ends.
    void reserveAppends(size_type n) { expectedSize_ = size_ + n; }

    void push_back(T value)
    {
        if (chunks_.empty() || chunks_.back()->items.size() >= ChunkCapacity) {
            auto chunk = ChunkPtr::make();
            chunk->reserve(expectedSize_ > size_ ? std::min(ChunkCapacity, expectedSize_ - size_) : ChunkCapacity);
            chunks_.push_back(std::move(chunk));
            ends_.push_back(size_);
        }
        Chunk& last = writable(chunks_.size() - 1);
        last.insertAt(last.items.size(), std::move(value));
        ++ends_.back();
        ++size_;
    }
    template <typename... Args> void emplace_back(Args&&... args) { push_back(T(std::forward<Args>(args)...)); }

    // Appends every element of `other` by taking over its blocks, so no element is copied (a list
    // built in parts, one per thread). This list's last block may stay partly filled.
    void append(PersistentList&& other)
    {
        if (other.empty()) {
            return;
        }
        if (empty()) {
            *this = std::move(other);
            other.clear();
            return;
        }
        chunks_.reserve(chunks_.size() + other.chunks_.size());
        ends_.reserve(ends_.size() + other.ends_.size());
        for (std::size_t c = 0; c < other.chunks_.size(); ++c) {
            chunks_.push_back(std::move(other.chunks_[c]));
            ends_.push_back(size_ + other.ends_[c]);
        }
        size_ += other.size_;
        other.clear();
    }

    // Inserts before `index` (index == size() appends).
    void insert(size_type index, T value)
    {
        if (index >= size_) {
            push_back(std::move(value));
            return;
        }
        auto [c, offset] = locate(index);
        Chunk& chunk = writable(c);
        chunk.insertAt(offset, std::move(value));
        ++size_;
        if (chunk.items.size() > ChunkCapacity) {
            split(c);
        } else {
            refreshEnds(c);
        }
    }

    void replace(size_type index, T value)
    {
        modify(index, [&](T& element) { element = std::move(value); });
    }

    // Calls fn(element&) on one element, cloning its block first when another list shares it.
    template <typename Fn> void modify(size_type index, Fn&& fn)
    {
        auto [c, offset] = locate(index);
        Chunk& chunk = writable(c);
        fn(chunk.items[offset]);
        chunk.refreshKey(offset);
        chunk.rebuildSummary();
    }

    // Calls fn(index, element&) on the elements at `indices`, ascending and each once; a block is cloned
    // and its summary rebuilt once, however many of its elements change.
    template <typename Fn> void modifyEach(std::span<const size_type> indices, Fn&& fn)
    {
        assert(std::is_sorted(indices.begin(), indices.end()));
        std::size_t k = 0;
        while (k < indices.size()) {
            const auto [c, offset] = locate(indices[k]);
            const size_type start = indices[k] - offset;
            Chunk& chunk = writable(c);
            for (; k < indices.size() && indices[k] < ends_[c]; ++k) {
                const size_type i = indices[k] - start;
                fn(indices[k], chunk.items[i]);
                chunk.refreshKey(i);
            }
            chunk.rebuildSummary();
        }
    }

    void erase(size_type index)
    {
        auto [c, offset] = locate(index);
        Chunk& chunk = writable(c);
        chunk.eraseAt(offset);
        --size_;
        if (chunk.items.empty()) {
            chunks_.erase(chunks_.begin() + static_cast<difference_type>(c));
            ends_.erase(ends_.begin() + static_cast<difference_type>(c));
            refreshEnds(c);
        } else {
            mergeIfSmall(c);
        }
    }

    // Calls fn(element&) on every element for which pred(const element&) holds; only the blocks that
    // hold such elements are cloned. Returns how many were passed to fn.
    template <typename Pred, typename Fn> size_type updateWhere(Pred&& pred, Fn&& fn)
    {
        size_type count = 0;
        for (size_type c = 0; c < chunks_.size(); ++c) {
            const auto& reading = chunks_[c]->items;
            const auto first = std::find_if(reading.begin(), reading.end(), [&](const T& t) { return pred(t); });
            if (first == reading.end()) {
                continue;
            }
            size_type i = static_cast<size_type>(first - reading.begin());
            Chunk& chunk = writable(c); // may be a clone: index through it from here on
            for (; i < chunk.items.size(); ++i) {
                if (pred(std::as_const(chunk.items[i]))) {
                    fn(chunk.items[i]);
                    chunk.refreshKey(i);
                    ++count;
                }
            }
            chunk.rebuildSummary();
        }
        return count;
    }

    // Removes every element for which pred holds; returns how many were removed.
    template <typename Pred> size_type eraseIf(Pred&& pred)
    {
        size_type removed = 0;
        std::vector<size_type> survivors;
        for (size_type c = 0; c < chunks_.size(); ++c) {
            const auto& reading = chunks_[c]->items;
            const auto first = std::find_if(reading.begin(), reading.end(), [&](const T& t) { return pred(t); });
            if (first == reading.end()) {
                continue;
            }
            if (!chunks_[c].soleOwner()) {
                // A shared block is rebuilt from its survivors alone: cloning it whole, then erasing, copied
                // every element of a block about to be emptied.
                const Chunk& shared = *chunks_[c];
                const auto firstErased = static_cast<size_type>(first - reading.begin());
                survivors.clear();
                for (size_type i = 0; i < shared.items.size(); ++i) {
                    if (i < firstErased || (i > firstErased && !pred(shared.items[i]))) {
                        survivors.push_back(i);
                    }
                }
                auto rebuilt = ChunkPtr::make();
                rebuilt->reserve(survivors.empty() ? 0 : survivors.size() + 1);
                for (const size_type i : survivors) {
                    rebuilt->items.push_back(shared.items[i]);
                    if constexpr (hasKeys) {
                        rebuilt->keys.push_back(shared.keys[i]);
                    }
                }
                rebuilt->rebuildFilter();
                rebuilt->rebuildSummary();
                removed += shared.items.size() - survivors.size();
                chunks_[c] = std::move(rebuilt);
                continue;
            }
            Chunk& chunk = *chunks_[c];
            size_type kept = 0;
            for (size_type i = 0; i < chunk.items.size(); ++i) {
                if (pred(std::as_const(chunk.items[i]))) {
                    continue;
                }
                if (kept != i) {
                    chunk.items[kept] = std::move(chunk.items[i]);
                    if constexpr (hasKeys) {
                        chunk.keys[kept] = chunk.keys[i];
                    }
                }
                ++kept;
            }
            removed += chunk.items.size() - kept;
            chunk.items.erase(chunk.items.begin() + static_cast<difference_type>(kept), chunk.items.end());
            if constexpr (hasKeys) {
                chunk.keys.erase(chunk.keys.begin() + static_cast<difference_type>(kept), chunk.keys.end());
                chunk.rebuildFilter();
            }
            chunk.rebuildSummary();
        }
        if (removed > 0) {
            std::erase_if(chunks_, [](const ChunkPtr& c) { return c->items.empty(); });
            ends_.resize(chunks_.size());
            size_ -= removed;
            refreshEnds(0);
        }
        return removed;
    }

    // Element by element in order; blocks shared by both lists at the same place are skipped whole.
    bool operator==(const PersistentList& other) const
    {
        if (size_ != other.size_) {
            return false;
        }
        size_type ca = 0, oa = 0, cb = 0, ob = 0;
        while (ca < chunks_.size()) {
            const Chunk& a = *chunks_[ca];
            const Chunk& b = *other.chunks_[cb];
            if (oa == 0 && ob == 0 && &a == &b) {
                ++ca;
                ++cb;
                continue;
            }
            const size_type n = std::min(a.items.size() - oa, b.items.size() - ob);
            for (size_type k = 0; k < n; ++k) {
                if (!(a.items[oa + k] == b.items[ob + k])) {
                    return false;
                }
            }
            oa += n;
            ob += n;
            if (oa == a.items.size()) {
                ++ca;
                oa = 0;
            }
            if (ob == b.items.size()) {
                ++cb;
                ob = 0;
            }
        }
        return true;
    }

    // True when both lists share every block: a copy that nobody changed.
    bool sharesStorageWith(const PersistentList& other) const { return chunks_ == other.chunks_; }

private:
    template <typename It> void assign(It first, It last)
    {
        for (; first != last; ++first) {
            push_back(*first);
        }
    }

    std::pair<size_type, size_type> locate(size_type index) const
    {
        assert(index < size_);
        const auto it = std::upper_bound(ends_.begin(), ends_.end(), index);
        const auto c = static_cast<size_type>(it - ends_.begin());
        const size_type start = c == 0 ? 0 : ends_[c - 1];
        return {c, index - start};
    }

    // The block c, cloned first unless this list is its only owner.
    Chunk& writable(size_type c)
    {
        ChunkPtr& slot = chunks_[c];
        if (!slot.soleOwner()) {
            auto copy = ChunkPtr::make();
            copy->reserve(slot->items.size() + 1); // room for the usual next step, an append
            copy->append(*slot);
            copy->rebuildFilter(); // a clone starts without the stale bits
            slot = std::move(copy);
        }
        return *slot;
    }

    void refreshEnds(size_type from)
    {
        size_type running = from == 0 ? 0 : ends_[from - 1];
        for (size_type c = from; c < chunks_.size(); ++c) {
            running += chunks_[c]->items.size();
            ends_[c] = running;
        }
    }

    void split(size_type c)
    {
        Chunk& chunk = *chunks_[c]; // already writable
        auto tail = ChunkPtr::make();
        tail->reserve(ChunkCapacity);
        chunk.moveTailTo(chunk.items.size() / 2, *tail);
        chunks_.insert(chunks_.begin() + static_cast<difference_type>(c + 1), std::move(tail));
        ends_.insert(ends_.begin() + static_cast<difference_type>(c + 1), 0);
        refreshEnds(c);
    }

    // Keeps many deletions from leaving a long run of tiny blocks.
    void mergeIfSmall(size_type c)
    {
        if (c + 1 < chunks_.size() && chunks_[c]->items.size() < ChunkCapacity / 4
            && chunks_[c]->items.size() + chunks_[c + 1]->items.size() <= ChunkCapacity) {
            const ChunkPtr next = chunks_[c + 1];
            writable(c).append(*next);
            chunks_.erase(chunks_.begin() + static_cast<difference_type>(c + 1));
            ends_.erase(ends_.begin() + static_cast<difference_type>(c + 1));
        }
        refreshEnds(c);
    }

    std::vector<ChunkPtr> chunks_;
    std::vector<size_type> ends_; // ends_[c]: index one past the last element of block c
    size_type size_ = 0;
    size_type expectedSize_ = 0; // see reserveAppends
};

} // namespace orvanta
