/*
 * Writes movements as CSV text, oldest first, and decodes the bytes of a CSV file into a
 * CSVDocument. exportText first prepares what the rows share (separators, category names by id,
 * translated words), then sorts pointers and builds the lines in one string through
 * CSV::appendLine. The words follow the core's text language while the separators follow the
 * locale passed in, so the two can differ.
 */
#include "core/csv_export.h"

#include "core/core_texts.h"
#include "core/csv_reader.h"
#include "core/formatting.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

namespace orvanta {

namespace {

// The signed amount with exactly two decimals (halves away from zero), "-" and "." as in POSIX,
// then the decimal separator put in place of the point.
void appendAmount(std::string& out, const Decimal& value, std::string_view decimalSeparator)
{
    // With a decimal comma, "12.5" has one decimal and is padded to "12,50", while "7" has no
    // point and becomes "7,00".
    const std::string digits = value.rounded(2, Decimal::RoundingMode::plain).toString();
    const auto point = digits.find('.');
    out.append(digits, 0, point);
    out.append(decimalSeparator);
    if (point == std::string::npos) {
        out.append(2, '0');
    } else {
        out.append(digits, point + 1, std::string::npos);
        if (digits.size() - point == 2)
            out.push_back('0');
    }
}

} // namespace

namespace CSVExport {

std::string exportText(const std::vector<const Transaction*>& transactions,
    const std::vector<TransactionCategory>& categories, std::string_view locale, const Calendar& calendar)
{
    const std::string localeSeparator = format::decimalSeparator(locale);
    const std::string_view decimalSeparator = localeSeparator.empty() ? std::string_view(".") : localeSeparator;
    // A decimal comma would clash with commas between fields, so semicolons part them instead.
    const char32_t separator = decimalSeparator == "," ? U';' : U',';

    std::unordered_map<std::string_view, std::string_view> names;
    names.reserve(categories.size() * 2);
    // Names and ids are views into categories. With a repeated id the first name wins.
    for (const auto& category : categories)
        names.emplace(category.id, category.name);

    const std::string header[5]
        = {coreText("Data"), coreText("Tipo"), coreText("Categoria"), coreText("Importo"), coreText("Nota")};
    const std::string incomeWord = coreText("Entrata");
    const std::string expenseWord = coreText("Uscita");

    // Sorts a copy, leaving the caller's order alone; movements with equal dates keep the order
    // they came in.
    std::vector<const Transaction*> sorted = transactions;
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const Transaction* a, const Transaction* b) { return a->date < b->date; });

    std::string out;
    out.reserve(64 + sorted.size() * 64);
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of accented
    // letters.
    out += "\xEF\xBB\xBF";
    const std::array<std::string_view, 5> headerFields {header[0], header[1], header[2], header[3], header[4]};
    CSV::appendLine(out, headerFields, separator);
    out += "\r\n";

    // Movements in date order share days; the last day's text is kept with its interval.
    DateInterval cachedDay {};
    bool haveDay = false;
    char dayText[32] = {};
    std::string amount;
    for (const Transaction* transaction : sorted) {
        if (!haveDay || !cachedDay.contains(transaction->date)) {
            const auto parts = calendar.components(transaction->date);
            std::snprintf(dayText, sizeof dayText, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
            cachedDay = calendar.dayInterval(transaction->date);
            haveDay = true;
        }
        const bool isIncome = transaction->kind == TransactionKind::income;
        const auto name = names.find(transaction->categoryID);
        amount.clear();
        // An expense stored as 12.5 comes out as -12.50.
        appendAmount(amount, isIncome ? transaction->amount : -transaction->amount, decimalSeparator);
        const std::array<std::string_view, 5> fields {dayText, isIncome ? incomeWord : expenseWord,
            name != names.end() ? name->second : std::string_view(transaction->categoryID), amount, transaction->note};
        CSV::appendLine(out, fields, separator);
        out += "\r\n";
    }
    return out;
}

} // namespace CSVExport

CSVDocument CSVDocument::fromBytes(std::string_view bytes)
{
    // Bytes that cannot be decoded give a document with empty text, not an error.
    return CSVDocument {CSV::decodeText(bytes).value_or(std::string())};
}

} // namespace orvanta
