#pragma once
// How the columns of a bank statement are read, the guess of it from the records, and the two cell
// readers everything relies on (dates and signed amounts).

#include "core/calendar.h"
#include "core/csv_reader.h"
#include "core/decimal.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct CSVImportOptions {
    enum class DateOrder { dayMonthYear, yearMonthDay, monthDayYear };
    enum class AmountMode { signed_, separate };

    static constexpr std::array<DateOrder, 3> allDateOrders {
        DateOrder::dayMonthYear, DateOrder::yearMonthDay, DateOrder::monthDayYear};
    static constexpr std::array<AmountMode, 2> allAmountModes {AmountMode::signed_, AmountMode::separate};

    // Raw values "dayMonthYear", "yearMonthDay", "monthDayYear"; "signed", "separate".
    static std::string_view rawValue(DateOrder order);
    static std::string_view rawValue(AmountMode mode);
    static std::optional<DateOrder> dateOrderFromRaw(std::string_view rawValue);
    static std::optional<AmountMode> amountModeFromRaw(std::string_view rawValue);

    // Column numbers count from 0 and index the fields of a record.
    bool hasHeader = true;
    std::optional<int> dateColumn;
    DateOrder dateOrder = DateOrder::dayMonthYear;
    AmountMode amountMode = AmountMode::signed_;
    std::optional<int> amountColumn;
    std::optional<int> incomeColumn;
    std::optional<int> expenseColumn;
    std::optional<int> descriptionColumn;
    std::optional<int> categoryColumn;
    std::string expenseCategoryID = "altre-uscite";
    std::string incomeCategoryID = "altre-entrate";

    bool operator==(const CSVImportOptions&) const = default;
};

// Signed amount text: "-12,50", "12,50-", "(12,50)", "−12,50", "€ -12,50", "+12,50", "1 234,56"; white
// space and "€" anywhere are ignored. nullopt when it is no amount. Zero stays zero.
std::optional<Decimal> parseSignedAmount(std::string_view text);

namespace CSVImporter {

// The cell's day at 12:00 in the calendar, or nullopt. A time after a space or a "T" is ignored;
// two-digit years are 20xx; years 1900…2200 only; impossible days (30 February) are refused.
std::optional<Instant> parseDate(std::string_view cell, CSVImportOptions::DateOrder order, const Calendar& calendar);

// Options guessed from the records (header included): columns from the header's keywords, or from
// the first record's shapes when it is data, and the date order from at most 50 records.
CSVImportOptions suggestOptions(const CSVRecords& rows, const Calendar& calendar);

// The leftmost folded header containing a keyword, preferring one without any exclusion word.
std::optional<int> findColumn(const std::vector<std::string>& foldedHeaders,
    const std::vector<std::string_view>& keywords, const std::vector<std::string_view>& excluding = {});
bool looksLikeDate(std::string_view cell);
std::optional<std::array<long long, 3>> dateParts(std::string_view cell);
CSVImportOptions::DateOrder guessDateOrder(const std::vector<std::string_view>& cells);

} // namespace CSVImporter

// Cell text helpers shared by the guess and the row conversion.
namespace statementText {
// Spaces (general category Zs) and tabs removed at both ends.
std::string_view trimmedSpacesAndTabs(std::string_view s);
// Every Unicode white space character and every "€" removed.
std::string withoutWhiteSpaceAndEuro(std::string_view s);
// Split at Unicode white space, empty pieces dropped, joined with single spaces.
std::string collapsedWhiteSpace(std::string_view s);
} // namespace statementText

} // namespace orvanta
