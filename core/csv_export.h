#pragma once
// Movements written as CSV that spreadsheets open directly: a byte-order mark, a header, one line per
// movement in date order, CR LF line ends, amounts with two decimals and the locale's decimal
// separator, and the field separator chosen so that it never collides with that separator.

#include "core/calendar.h"
#include "core/transaction.h"
#include "core/transaction_category.h"

#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orvanta {

namespace CSVExport {

// The complete text (UTF-8, beginning with U+FEFF). The categories name the movements' category ids
// (the first of two with one id wins); the locale gives the decimal separator ("" = the current one).
std::string exportText(const std::vector<const Transaction*>& transactions,
    const std::vector<TransactionCategory>& categories, std::string_view locale, const Calendar& calendar);

// Any range of movements (a vector, the book's list).
template <std::ranges::input_range Range>
requires std::is_same_v<std::ranges::range_value_t<Range>, Transaction> std::string exportText(
    const Range& transactions, const std::vector<TransactionCategory>& categories, std::string_view locale,
    const Calendar& calendar)
{
    std::vector<const Transaction*> pointers;
    if constexpr (std::ranges::sized_range<Range>)
        pointers.reserve(std::ranges::size(transactions));
    for (const Transaction& transaction : transactions)
        pointers.push_back(&transaction);
    return exportText(pointers, categories, locale, calendar);
}

} // namespace CSVExport

// A CSV file as the save and open panels see it: the text, and the bytes written for it.
struct CSVDocument {
    std::string text; // UTF-8

    // Decoded as UTF-8, else code page 1252; empty when neither works. Never fails.
    static CSVDocument fromBytes(std::string_view bytes);
    // The bytes to write: the UTF-8 text as it stands (an exported text already has its byte-order mark).
    const std::string& bytes() const { return text; }
    // File-name extension offered by the panels.
    static constexpr std::string_view fileExtension = "csv";
    static constexpr std::string_view mimeType = "text/csv";

    bool operator==(const CSVDocument&) const = default;
};

} // namespace orvanta
