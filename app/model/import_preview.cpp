#include "app/model/import_preview.h"

#include "core/account.h"
#include "core/category_rules.h"

#include <algorithm>
#include <utility>

namespace orvanta {

std::vector<Transaction> preparedImportMovements(
    const Ledger& book, std::vector<Transaction> movements, const std::string& accountID)
{
    const std::string account = book.accounts.size() >= 2 ? accountID : std::string(Account::mainID);
    // The rules are prepared once for the whole list.
    const CategoryRuleMatcher rules(book);
    for (Transaction& movement : movements) {
        movement = rules.applied(std::move(movement));
        movement.accountID = account;
    }
    return movements;
}

namespace {

// Records converted per step: small enough that a stop is heard within a frame, large enough that the
// copy of each slice costs little beside its conversion.
constexpr std::size_t sliceRecords = 2048;

// The records [start, end) as a list of their own.
CSVRecords slice(const CSVRecords& rows, std::size_t start, std::size_t end)
{
    CSVRecords part;
    for (std::size_t i = start; i < end; ++i) {
        for (const std::string_view field : rows[i]) {
            part.appendToField(field);
            part.endField();
        }
        part.endRecord(true);
    }
    return part;
}

} // namespace

ImportPreview makeImportPreview(const CSVRecords& rows, const CSVImportOptions& options, const Ledger& book,
    const std::string& accountID, const Calendar& calendar, std::stop_token stop)
{
    ImportPreview preview;
    const std::vector<TransactionCategory> categories = book.allCategories();
    std::vector<Transaction> movements;
    movements.reserve(rows.size());
    // The first slice keeps the header (the importer skips it); the later ones are data only, and
    // their rows' lines count from where the slice starts.
    for (std::size_t start = 0; start < rows.size(); start += sliceRecords) {
        if (stop.stop_requested())
            return preview;
        const std::size_t end = std::min(rows.size(), start + sliceRecords);
        CSVImportOptions sliceOptions = options;
        sliceOptions.hasHeader = options.hasHeader && start == 0;
        const CSVImportRows converted = CSVImporter::importRows(
            start == 0 && end == rows.size() ? rows : slice(rows, start, end), sliceOptions, categories, calendar);
        for (std::size_t i = 0; i < converted.size(); ++i) {
            CSVImportRow row = converted[i];
            row.line += static_cast<int>(start);
            if (row.transaction) {
                movements.push_back(std::move(*row.transaction));
                continue;
            }
            if (preview.problems.size() < ImportPreview::listedProblems)
                preview.problems.push_back(std::move(row));
            ++preview.problemCount;
        }
    }
    if (stop.stop_requested())
        return preview;
    preview.movements = preparedImportMovements(book, std::move(movements), accountID);
    return preview;
}

} // namespace orvanta
