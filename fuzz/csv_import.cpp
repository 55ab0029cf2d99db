// Statement bytes through the whole import: decoding, records, the guess, conversion of every row,
// and the same records written back as lines.
#include "core/csv_reader.h"
#include "core/statement_import.h"
#include "core/statement_row.h"
#include "core/transaction_category.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orvanta;
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto text = CSV::decodeText(bytes);
    if (!text)
        return 0;
    const auto records = CSV::parseRecords(*text);
    auto options = CSVImporter::suggestOptions(records, calendar);
    const auto& categories = TransactionCategory::defaults();
    for (const auto& row : CSVImporter::importRows(records, options, categories, calendar)) {
        if (row.transaction.has_value() == row.problem.has_value())
            __builtin_trap();
        if (row.transaction && (row.transaction->amount.isZero() || row.transaction->amount.isNegative()))
            __builtin_trap();
    }
    // Every option the screen offers, on the same records.
    options.amountMode = CSVImportOptions::AmountMode::separate;
    options.incomeColumn = 1;
    options.expenseColumn = 2;
    options.categoryColumn = 3;
    options.dateOrder = CSVImportOptions::DateOrder::monthDayYear;
    CSVImporter::importRows(records, options, categories, calendar);
    for (const auto& record : records)
        CSV::line(record, CSV::detectSeparator(*text));
    return 0;
}
