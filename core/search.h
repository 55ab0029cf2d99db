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

#include <optional>
#include <set>
#include <span>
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

// The movements matching the filter, newest first (equal dates keep their book order).
std::vector<Transaction> search(
    const Ledger& ledger, const TransactionFilter& filter, Instant now, const Calendar& calendar);

// Stores the search with its name trimmed: replaces the first one with its id in place, or appends.
// Throws SearchError::emptyName when the trimmed name is empty.
void saveSearch(Ledger& ledger, SavedSearch search);
// Removes every saved search with that id; nothing when there is none.
void deleteSavedSearch(Ledger& ledger, Uuid id);

} // namespace orvanta
