#pragma once
// Records of a bank statement turned into movements, each with the one problem that stopped it when
// it could not become one.

#include "core/calendar.h"
#include "core/csv_reader.h"
#include "core/index_iterator.h"
#include "core/statement_import.h"
#include "core/transaction.h"
#include "core/transaction_category.h"

#include <array>
#include <cstdint>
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

// The rows of one conversion, kept compactly: a statement of a million records would otherwise hold
// a million full movements, several times the file's size. Each row is made whole when it is read;
// its movement keeps the id it was given at the conversion.
class CSVImportRows {
public:
    using iterator = IndexIterator<CSVImportRows, CSVImportRow>;

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    CSVImportRow operator[](std::size_t row) const;
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }
    // The movements of the rows that have one, in row order.
    std::vector<Transaction> transactions() const;

    bool operator==(const CSVImportRows&) const = default;

    // The six problems, in the order of the checks; two carry the cell that did not read.
    enum class Problem : std::uint8_t { none, noDateColumn, badDate, noAmountColumn, badAmount, noColumns, zero };

private:
    friend class CSVImportRowsBuilder;
    struct Row {
        Decimal amount;
        Instant date {};
        Uuid id;
        std::uint32_t line = 0;
        std::uint32_t textStart = 0; // the note, or a problem's cell, in texts_
        std::uint32_t textLength = 0;
        std::uint32_t category = 0; // in categoryIDs_
        TransactionKind kind = TransactionKind::expense;
        Problem problem = Problem::none;

        bool operator==(const Row&) const = default;
    };

    std::vector<Row> rows_;
    std::string texts_;
    std::vector<std::string> categoryIDs_;
    std::array<std::string, 7> problemTexts_; // localised when converted, by Problem
};

namespace CSVImporter {

// One row per data record (the header skipped when the options say so), in record order. The
// categories are matched by name in the order given (built-in ones first, then custom ones).
CSVImportRows importRows(const CSVRecords& rows, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar);

CSVImportRow convertRow(CSVFields record, int line, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar);
CSVImportRow convertRow(const CSVRecord& record, int line, const CSVImportOptions& options,
    const std::vector<TransactionCategory>& categories, const Calendar& calendar);

// Longest note kept, in user-perceived characters.
inline constexpr std::size_t maxNoteLength = 200;

} // namespace CSVImporter

} // namespace orvanta
