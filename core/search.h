#pragma once
// The search over the book's movements, and the ledger operations on saved searches. The filter and
// saved-search records with their JSON forms live in core/saved_search.h.

#include "core/calendar.h"
#include "core/core_error.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/saved_search.h"
#include "core/transaction.h"
#include "core/transaction_category.h"

#include <compare>
#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct TransactionFilter::Query {
    std::string text; // trimmed of spaces and tabs, as typed
    std::optional<Decimal> amount; // the amount the text spells, if any
    std::set<std::string, std::less<>> categoryIDs; // categories whose name contains the text
    std::optional<std::string> asciiNeedle; // the text lower-cased, when it is pure ASCII
    std::string foldedText; // the text folded, for notes that are not pure ASCII
    bool foldedTextIsAscii = false;

    Query() = default;
    Query(std::string_view text, std::span<const TransactionCategory> categories);

    // Whether the note contains the text ignoring case and diacritics; ASCII notes with an ASCII text
    // are compared bytewise, with the same answers as the folding search.
    bool noteContains(std::string_view note) const;
};

enum class SearchErrorCode { emptyName };
std::string describeSearchError(SearchErrorCode code, const std::string& detail);

class SearchError : public CodedError<SearchErrorCode, &describeSearchError> {
public:
    using Code = SearchErrorCode;
    using CodedError::CodedError;
    bool operator==(const SearchError& other) const { return code() == other.code(); }
};

// Movements found in a book, read like a vector of movements without copying them: the addresses of
// the book's own movements, with the book's movement list held alongside. That list shares its blocks
// and a changed book clones the blocks it touches, so the addresses stay valid and the movements
// unchanged for as long as this value lives.
class FoundTransactions {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Transaction;
        using difference_type = std::ptrdiff_t;
        using pointer = const Transaction*;
        using reference = const Transaction&;

        Iterator() = default;
        explicit Iterator(const Transaction* const* at)
            : at_(at)
        { }
        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        reference operator[](difference_type n) const { return *at_[n]; }
        Iterator& operator++()
        {
            ++at_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(at_++); }
        Iterator& operator--()
        {
            --at_;
            return *this;
        }
        Iterator operator--(int) { return Iterator(at_--); }
        Iterator& operator+=(difference_type n)
        {
            at_ += n;
            return *this;
        }
        Iterator& operator-=(difference_type n)
        {
            at_ -= n;
            return *this;
        }
        friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
        friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
        friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(Iterator a, Iterator b) { return a.at_ - b.at_; }
        friend bool operator==(Iterator a, Iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(Iterator a, Iterator b) { return a.at_ <=> b.at_; }

    private:
        const Transaction* const* at_ = nullptr;
    };
    using value_type = Transaction;
    using size_type = std::size_t;
    using const_iterator = Iterator;

    // What the found movements add up to, summed during the search while each movement is at hand:
    // incomes, and everything else (expenses and transfers) as expenses.
    struct Totals {
        Decimal income;
        Decimal expenses;
    };

    // The movements whose texts decide how wide a list of them is drawn: the first of each category,
    // the largest amount, the largest with a currency of its own, the longest note (each the first
    // of its equals in the list's order). Picked where the search runs, often a worker thread: it
    // reads every movement found, which the window's thread would otherwise do.
    struct Widest {
        std::vector<const Transaction*> categories;
        const Transaction* amount = nullptr;
        const Transaction* foreignAmount = nullptr;
        const Transaction* note = nullptr;
    };

    FoundTransactions() = default;
    FoundTransactions(TransactionList source, std::vector<const Transaction*> found, Totals totals);

    std::size_t size() const { return found_.size(); }
    bool empty() const { return found_.empty(); }
    const Transaction& operator[](std::size_t index) const { return *found_[index]; }
    const Transaction& front() const { return *found_.front(); }
    Iterator begin() const { return Iterator(found_.data()); }
    Iterator end() const { return Iterator(found_.data() + found_.size()); }

    std::vector<Transaction> copies() const { return {begin(), end()}; }
    const Totals& totals() const { return totals_; }
    const Widest& widest() const { return widest_; }

private:
    TransactionList source_;
    std::vector<const Transaction*> found_;
    Totals totals_;
    Widest widest_;
};

// The movements matching the filter, newest first (equal dates keep their book order).
FoundTransactions findTransactions(
    const Ledger& ledger, const TransactionFilter& filter, Instant now, const Calendar& calendar);
// The same, for a search a newer one may make moot: `stop` is looked at every few thousand movements,
// and a stopped search answers nothing.
std::optional<FoundTransactions> findTransactions(const Ledger& ledger, const TransactionFilter& filter,
    Instant now, const Calendar& calendar, std::stop_token stop);
// The same movements, copied.
std::vector<Transaction> search(
    const Ledger& ledger, const TransactionFilter& filter, Instant now, const Calendar& calendar);

// Stores the search with its name trimmed: replaces the first one with its id in place, or appends.
// Throws SearchError::emptyName when the trimmed name is empty.
void saveSearch(Ledger& ledger, SavedSearch search);
// Removes every saved search with that id; nothing when there is none.
void deleteSavedSearch(Ledger& ledger, Uuid id);

} // namespace orvanta
