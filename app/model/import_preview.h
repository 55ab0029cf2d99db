#pragma once
// What the import sheet shows of a statement before anything reaches the book: its records converted
// with the chosen options, the movements exactly as the merge would receive them, and the records
// that could not become one. Pure functions over values, so a worker thread can run them over a copy
// of the book while the window stays responsive.

#include "core/calendar.h"
#include "core/csv_reader.h"
#include "core/ledger.h"
#include "core/statement_import.h"
#include "core/statement_row.h"
#include "core/transaction.h"

#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

namespace orvanta {

struct ImportPreview {
    // Every convertible record's movement, in record order, prepared for the book.
    std::vector<Transaction> movements;
    // The first listedProblems records that gave no movement, in record order.
    std::vector<CSVImportRow> problems;
    // All of them, listed or not.
    std::size_t problemCount = 0;

    static constexpr std::size_t listedProblems = 20;
    bool operator==(const ImportPreview&) const = default;
};

// The movements with the book's categorisation rules applied and the account set: the chosen one in a
// book of two accounts or more, else the main account. Same count and order.
std::vector<Transaction> preparedImportMovements(
    const Ledger& book, std::vector<Transaction> movements, const std::string& accountID);

// The whole preview of the records. A stopped token ends the work early with a partial answer, which
// the caller then drops.
ImportPreview makeImportPreview(const CSVRecords& rows, const CSVImportOptions& options, const Ledger& book,
    const std::string& accountID, const Calendar& calendar, std::stop_token stop = {});

} // namespace orvanta
