#pragma once
// Records of a bank statement turned into movements, each with the one problem that stopped it when
// it could not become one.

#include "core/calendar.h"
#include "core/csv_reader.h"
#include "core/statement_import.h"
#include "core/transaction.h"
#include "core/transaction_category.h"

#include <optional>
#include <string>
#include <vector>

namespace orvanta {

// One converted record: exactly one of transaction and problem is present.
struct CSVImportRow {
    int line = 0; // 1-based position in the records, header included; the row's identity in lists
    std::optional<Transaction> transaction;
    std::optional<std::string> problem; // Italian source text, localised

    bool operator==(const CSVImportRow&) const = default;
};

namespace CSVImporter {

// One row per data record (the header skipped when the options say so), in record order. The
// categories are matched by name in the order given (built-in ones first, then custom ones).
std::vector<CSVImportRow> importRows(const std::vector<CSVRecord>& rows, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar);

CSVImportRow convertRow(const CSVRecord& record, int line, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar);

// Longest note kept, in user-perceived characters.
inline constexpr std::size_t maxNoteLength = 200;

} // namespace CSVImporter

} // namespace orvanta
