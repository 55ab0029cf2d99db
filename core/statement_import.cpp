/*
 * Turns the text cells of a bank statement into dates and signed amounts, and guesses from the
 * records which column holds what. A guess starts from the first record: its folded cells are
 * matched against keyword lists, then its dates decide whether it is a header or already data.
 * Columns come from the keywords in the one case and from the shapes of the cells in the other,
 * and the chosen date column is then sampled for the order of day, month and year. The date
 * readers share one splitter and one integer reader but differ in strictness, so a cell can give
 * three date parts and still not look like a date. The functions keep no state between calls; the
 * text helpers walk UTF-8 by hand and treat broken bytes as ordinary characters.
 */
#include "core/statement_import.h"

#include "core/amount_parser.h"
#include "core/text.h"

#include <algorithm>
#include <limits>
#include <unicode/uchar.h>

namespace orvanta {

namespace {

// ASCII digits with an optional leading "+"; nullopt for anything else or a value beyond 64 bits.
std::optional<long long> parseInteger(std::string_view piece)
{
    // A lone "+" leaves nothing behind and is refused by the empty check below. A minus never
    // arrives from the date splitter, which cuts at "-".
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    if (piece.empty())
        return std::nullopt;
    long long value = 0;
    for (const char ch : piece) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        const int digit = ch - '0';
        // Tested before multiplying, because signed overflow is undefined: value * 10 + digit fits
        // exactly when value is at most (max - digit) / 10, rounded down.
        if (value > (std::numeric_limits<long long>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool isDateSeparator(char ch)
{
    return ch == '/' || ch == '-' || ch == '.';
}

// The first non-empty piece of `s` split at the given characters (empty when there is none).
template <typename IsSplit> std::string_view firstPiece(std::string_view s, IsSplit isSplit)
{
    // Leading split characters are skipped first, so " 05/03/2026 10:15" cut at spaces gives
    // "05/03/2026". The result is a view into `s` and lives no longer than its text.
    std::size_t start = 0;
    while (start < s.size() && isSplit(s[start]))
        ++start;
    std::size_t end = start;
    while (end < s.size() && !isSplit(s[end]))
        ++end;
    return s.substr(start, end - start);
}

// Calls `each` with every non-empty piece of `s` split at "/", "-" and "."; stops when it returns false.
template <typename Each> void forEachDatePiece(std::string_view s, Each each)
{
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isDateSeparator(s[i]))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !isDateSeparator(s[i]))
            ++i;
        // Runs of separators give no empty piece: "05//03" yields "05" and "03". The length test
        // also covers a separator at the very end, where the scan stops with nothing collected.
        if (i > start && !each(s.substr(start, i - start)))
            return;
    }
}

// The integers among the pieces of a date text; nullopt unless exactly three.
std::optional<std::array<long long, 3>> threeIntegers(std::string_view piece)
{
    std::array<long long, 3> parts {};
    int count = 0;
    forEachDatePiece(piece, [&](std::string_view p) {
        // Pieces that are not integers are passed over rather than refused, so "12/abc/03/2026"
        // still gives 12, 3 and 2026.
        if (const auto value = parseInteger(p)) {
            // A fourth integer must be caught before the write below, which would otherwise run
            // past the array. Setting the count to 4 makes the final check fail, and returning
            // false ends the walk.
            if (count == 3) {
                count = 4;
                return false;
            }
            parts[count++] = *value;
        }
        return true;
    });
    if (count != 3)
        return std::nullopt;
    return parts;
}

// Keywords are matched as substrings of folded headers, so they have to be written in folded form
// themselves. A date header that also contains an exclusion word gives way to one that does not.
const std::vector<std::string_view> dateKeywords {"data", "date"};
const std::vector<std::string_view> dateExclusions {"valuta", "value"};
const std::vector<std::string_view> amountKeywords {"importo", "amount", "ammontare", "valore"};
const std::vector<std::string_view> incomeKeywords {"entrate", "accrediti", "avere", "income", "credit"};
const std::vector<std::string_view> expenseKeywords {"uscite", "addebiti", "dare", "expense", "debit"};
const std::vector<std::string_view> descriptionKeywords {
    "descrizione", "causale", "description", "dettagli", "details", "memo", "nota", "note"};
const std::vector<std::string_view> categoryKeywords {"categoria", "category"};

// Counts records after the header, not readable dates: records too short for the date column use
// up part of the sample.
constexpr std::size_t dateOrderSample = 50;

struct CodePoint {
    char32_t value;
    std::size_t length;
};

// Decodes one code point; an invalid byte reads as U+FFFD of length 1.
CodePoint codePointAt(std::string_view s, std::size_t i)
{
    // Needs i < s.size(). The returned length is at least 1, so loops that advance by it always
    // finish.
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, consumes one byte,
    // and decoding resumes at the next.
    if (length == 0 || i + length > s.size())
        return {0xFFFD, 1};
    // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or
    // four bytes. For E2 82 AC this starts at 2, becomes 0x82 and ends as 0x20AC, the euro sign.
    char32_t c = b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return {0xFFFD, 1};
        c = (c << 6) | (b & 0x3F);
    }
    return {c, length};
}

bool isSpaceOrTab(char32_t c)
{
    // Takes in the no-break space U+00A0 but not line breaks, which is narrower than isWhiteSpace
    // below.
    return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}
bool isWhiteSpace(char32_t c)
{
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}
bool isAsciiWhiteSpace(unsigned char b)
{
    // Below 0x80 this is the same set as Unicode White_Space, so the ASCII shortcuts in the
    // callers agree with isWhiteSpace.
    return b == ' ' || (b >= 0x09 && b <= 0x0D);
}

} // namespace

namespace statementText {

std::string_view trimmedSpacesAndTabs(std::string_view s)
{
    std::size_t start = 0;
    while (start < s.size()) {
        const auto b = static_cast<unsigned char>(s[start]);
        if (b == ' ' || b == '\t') {
            ++start;
            continue;
        }
        if (b < 0x80)
            break;
        const auto c = codePointAt(s, start);
        if (!isSpaceOrTab(c.value))
            break;
        start += c.length;
    }
    std::size_t end = s.size();
    while (end > start) {
        const auto b = static_cast<unsigned char>(s[end - 1]);
        if (b == ' ' || b == '\t') {
            --end;
            continue;
        }
        if (b < 0x80)
            break;
        // Walks back from the last byte over at most three continuation bytes to find where the
        // last character begins, without crossing into the part already trimmed at the front.
        std::size_t lead = end - 1;
        while (lead > start && (static_cast<unsigned char>(s[lead]) & 0xC0) == 0x80 && end - lead < 4)
            --lead;
        const auto c = codePointAt(s, lead);
        // The decoded character must end exactly at `end`. Otherwise the tail is broken UTF-8 and
        // trimming stops there instead of cutting into it.
        if (lead + c.length != end || !isSpaceOrTab(c.value))
            break;
        end = lead;
    }
    return s.substr(start, end - start);
}

std::string withoutWhiteSpaceAndEuro(std::string_view s)
{
    constexpr std::string_view euro = "\xE2\x82\xAC";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if (!isAsciiWhiteSpace(b))
                out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        const auto c = codePointAt(s, i);
        // Broken bytes decode to U+FFFD, which is not white space, so they are copied through
        // unchanged.
        if (!isWhiteSpace(c.value) && s.substr(i, c.length) != euro)
            out.append(s, i, c.length);
        i += c.length;
    }
    return out;
}

std::string collapsedWhiteSpace(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    bool pendingSpace = false;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t length = 1;
        bool white;
        if (b < 0x80) {
            white = isAsciiWhiteSpace(b);
        } else {
            const auto c = codePointAt(s, i);
            length = c.length;
            white = isWhiteSpace(c.value);
        }
        if (white) {
            // A space is only noted here and written when a further character follows. White space
            // at the start is dropped because `out` is still empty, and at the end because nothing
            // comes after it.
            pendingSpace = !out.empty();
        } else {
            if (pendingSpace)
                out.push_back(' ');
            pendingSpace = false;
            out.append(s, i, length);
        }
        i += length;
    }
    return out;
}

} // namespace statementText

std::string_view CSVImportOptions::rawValue(DateOrder order)
{
    switch (order) {
    case DateOrder::dayMonthYear:
        return "dayMonthYear";
    case DateOrder::yearMonthDay:
        return "yearMonthDay";
    case DateOrder::monthDayYear:
        return "monthDayYear";
    }
    return {};
}

std::string_view CSVImportOptions::rawValue(AmountMode mode)
{
    return mode == AmountMode::separate ? "separate" : "signed";
}

std::optional<CSVImportOptions::DateOrder> CSVImportOptions::dateOrderFromRaw(std::string_view rawValue)
{
    // Searches through rawValue instead of a second table, so both directions share the same
    // texts. The parameter hides the function of that name, hence the qualified call.
    for (const auto order : allDateOrders)
        if (CSVImportOptions::rawValue(order) == rawValue)
            return order;
    return std::nullopt;
}

std::optional<CSVImportOptions::AmountMode> CSVImportOptions::amountModeFromRaw(std::string_view rawValue)
{
    for (const auto mode : allAmountModes)
        if (CSVImportOptions::rawValue(mode) == rawValue)
            return mode;
    return std::nullopt;
}

std::optional<Decimal> parseSignedAmount(std::string_view text)
{
    std::string working = statementText::withoutWhiteSpaceAndEuro(text);
    std::string_view rest = working;
    if (rest.empty())
        return std::nullopt;
    bool negative = false;
    // Parentheses come off before the sign, and both merely set the flag. "(-12,50)" is therefore
    // negative once, not turned positive again.
    if (rest.size() >= 2 && rest.front() == '(' && rest.back() == ')') {
        rest = rest.substr(1, rest.size() - 2);
        negative = true;
    }
    constexpr std::string_view minusSign = "\xE2\x88\x92"; // U+2212
    if (rest.starts_with('-') || rest.starts_with(minusSign)) {
        // The ASCII hyphen takes one byte and U+2212 three, so the length removed depends on which
        // one matched. One sign at most is taken off; what remains goes to the amount parser as it
        // is.
        rest.remove_prefix(rest.starts_with('-') ? 1 : minusSign.size());
        negative = true;
    } else if (rest.starts_with('+')) {
        rest.remove_prefix(1);
    } else if (rest.ends_with('-')) {
        rest.remove_suffix(1);
        negative = true;
    } else if (rest.ends_with(minusSign)) {
        rest.remove_suffix(minusSign.size());
        negative = true;
    }
    auto value = AmountParser::parseDecimal(rest);
    if (!value)
        return std::nullopt;
    // "-0,00" keeps the plain zero instead of being negated.
    if (negative && !value->isZero())
        *value = -*value;
    return value;
}

namespace CSVImporter {

std::optional<Instant> parseDate(std::string_view cell, CSVImportOptions::DateOrder order, const Calendar& calendar)
{
    const auto trimmed = statementText::trimmedSpacesAndTabs(cell);
    const auto piece = firstPiece(trimmed, [](char ch) { return ch == ' ' || ch == 'T'; });
    const auto parts = threeIntegers(piece);
    if (!parts)
        return std::nullopt;
    long long year = 0, month = 0, day = 0;
    switch (order) {
    case CSVImportOptions::DateOrder::dayMonthYear:
        day = (*parts)[0], month = (*parts)[1], year = (*parts)[2];
        break;
    case CSVImportOptions::DateOrder::yearMonthDay:
        year = (*parts)[0], month = (*parts)[1], day = (*parts)[2];
        break;
    case CSVImportOptions::DateOrder::monthDayYear:
        month = (*parts)[0], day = (*parts)[1], year = (*parts)[2];
        break;
    }
    // Runs before the range check, which would refuse a year such as 26 that is meant to become
    // 2026.
    if (year >= 0 && year <= 99)
        year += 2000;
    // Also ensures that the 64-bit parts fit the int casts below. It rejects wrong orders too:
    // "05/03/2026" read year first has 2026 as its day.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900 || year > 2200)
        return std::nullopt;
    const Instant date = calendar.date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), 12);
    // The range check lets 30 February through. Reading the day back from the calendar refuses a
    // date whose day did not survive the conversion.
    if (calendar.components(date).day != day)
        return std::nullopt;
    return date;
}

bool looksLikeDate(std::string_view cell)
{
    // Stricter than dateParts: one piece that is not an integer is enough to fail. "12.50" has two
    // pieces and "1.234,56" has a non-integer one, so neither counts as a date. Ranges are not
    // checked, so "99/99/99" passes.
    const auto trimmed = statementText::trimmedSpacesAndTabs(cell);
    const auto piece = firstPiece(trimmed, [](char ch) { return ch == ' '; });
    int count = 0;
    bool allIntegers = true;
    forEachDatePiece(piece, [&](std::string_view p) {
        ++count;
        if (!parseInteger(p)) {
            allIntegers = false;
            return false;
        }
        return count <= 3;
    });
    return allIntegers && count == 3;
}

std::optional<std::array<long long, 3>> dateParts(std::string_view cell)
{
    return threeIntegers(firstPiece(cell, [](char ch) { return ch == ' '; }));
}

CSVImportOptions::DateOrder guessDateOrder(const std::vector<std::string_view>& cells)
{
    std::vector<std::array<long long, 3>> kept;
    kept.reserve(cells.size());
    for (const auto cell : cells)
        if (const auto parts = dateParts(cell))
            kept.push_back(*parts);
    if (kept.empty())
        return CSVImportOptions::DateOrder::dayMonthYear;
    // One telling cell settles the order for the whole column. A first part above 31 can be
    // neither day nor month, as in "2026-03-05"; failing that, a second part above 12 must be a
    // day, as in "03/25/2026". Ambiguous cells such as "05/03/2026" fall through to day first.
    if (std::any_of(kept.begin(), kept.end(), [](const auto& p) { return p[0] > 31; }))
        return CSVImportOptions::DateOrder::yearMonthDay;
    if (std::any_of(kept.begin(), kept.end(), [](const auto& p) { return p[1] > 12; }))
        return CSVImportOptions::DateOrder::monthDayYear;
    return CSVImportOptions::DateOrder::dayMonthYear;
}

std::optional<int> findColumn(const std::vector<std::string>& foldedHeaders,
    const std::vector<std::string_view>& keywords, const std::vector<std::string_view>& excluding)
{
    std::optional<int> firstCandidate;
    for (std::size_t column = 0; column < foldedHeaders.size(); ++column) {
        const auto& header = foldedHeaders[column];
        const auto contains = [&](std::string_view word) { return header.find(word) != std::string::npos; };
        if (!std::any_of(keywords.begin(), keywords.end(), contains))
            continue;
        // Remembered in case each matching header has an exclusion word. With "data valuta" and
        // "data" the second is chosen; with "data valuta" alone, that one is.
        if (!firstCandidate)
            firstCandidate = static_cast<int>(column);
        if (std::none_of(excluding.begin(), excluding.end(), contains))
            return static_cast<int>(column);
    }
    return firstCandidate;
}

CSVImportOptions suggestOptions(const CSVRecords& rows, const Calendar& calendar)
{
    CSVImportOptions options;
    if (rows.empty())
        return options;
    const CSVFields first = rows.front();
    std::vector<std::string> folded;
    folded.reserve(first.size());
    for (const std::string_view cell : first)
        folded.emplace_back(statementText::trimmedSpacesAndTabs(text::folded(cell)));

    const auto keywordDateColumn = findColumn(folded, dateKeywords, dateExclusions);
    // Without a date keyword this test is passed outright and the shapes of the cells decide
    // alone. With one, the cell must itself read as a date for the record to be data, so a title
    // such as "Data" marks a header even beside a cell that looks like a date.
    const bool dateCellReads = !keywordDateColumn
        || parseDate(first[*keywordDateColumn], CSVImportOptions::DateOrder::dayMonthYear, calendar)
        || parseDate(first[*keywordDateColumn], CSVImportOptions::DateOrder::yearMonthDay, calendar);
    const bool someCellLooksLikeDate
        = std::any_of(first.begin(), first.end(), [](std::string_view cell) { return looksLikeDate(cell); });
    options.hasHeader = !(dateCellReads && someCellLooksLikeDate);

    if (options.hasHeader) {
        options.dateColumn = keywordDateColumn;
        options.amountColumn = findColumn(folded, amountKeywords);
        options.incomeColumn = findColumn(folded, incomeKeywords);
        options.expenseColumn = findColumn(folded, expenseKeywords);
        options.descriptionColumn = findColumn(folded, descriptionKeywords);
        options.categoryColumn = findColumn(folded, categoryKeywords);
        // A single amount column takes precedence: separate mode needs both the income and the
        // expense column and no amount column.
        const bool separate = options.incomeColumn && options.expenseColumn && !options.amountColumn;
        options.amountMode = separate ? CSVImportOptions::AmountMode::separate : CSVImportOptions::AmountMode::signed_;
    } else {
        for (std::size_t column = 0; column < first.size(); ++column) {
            if (looksLikeDate(first[column])) {
                options.dateColumn = static_cast<int>(column);
                break;
            }
        }
        // Searches from the right, so the last amount wins over numbers further left. The
        // condition tests before it decrements, which lets the unsigned index reach 0 and handles
        // an empty record.
        for (std::size_t column = first.size(); column-- > 0;) {
            // Cells shaped like dates are excluded even if the amount parser would accept them.
            if (parseSignedAmount(first[column]) && !looksLikeDate(first[column])) {
                options.amountColumn = static_cast<int>(column);
                break;
            }
        }
        options.amountMode = CSVImportOptions::AmountMode::signed_;
    }

    if (options.dateColumn) {
        const auto column = static_cast<std::size_t>(*options.dateColumn);
        std::vector<std::string_view> cells;
        const std::size_t start = options.hasHeader ? 1 : 0;
        // The header is left out of the sample, and records too short to have the column are
        // skipped.
        for (std::size_t r = start; r < rows.size() && r < start + dateOrderSample; ++r)
            if (column < rows[r].size())
                cells.emplace_back(rows[r][column]);
        options.dateOrder = guessDateOrder(cells);
    }
    return options;
}

} // namespace CSVImporter

} // namespace orvanta
