/*
 * Checks two sides of reading a statement from CSV: guessing what the columns mean and reading
 * single cells. suggestOptions takes parsed records and decides whether the first is a heading,
 * which column holds what, and the order of day, month and year. parseDate and parseSignedAmount
 * turn a cell into a value or refuse it. The guessed order matters to parseDate because 03/04/2024
 * alone does not tell the day from the month.
 */
#include "core/statement_import.h"

#include <gtest/gtest.h>

using namespace orvanta;
using Order = CSVImportOptions::DateOrder;
using Mode = CSVImportOptions::AmountMode;
using Records = std::vector<CSVRecord>;

namespace {

// Read on first use, so a test that needs no zone never loads the zone tables.
const Calendar& rome()
{
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

Records records(std::string_view text)
{
    return CSV::parseRecords(text);
}

} // namespace

TEST(CSVImportOptions, DefaultsAndRawValues)
{
    const CSVImportOptions options;
    EXPECT_TRUE(options.hasHeader);
    EXPECT_EQ(options.dateColumn, std::nullopt);
    EXPECT_EQ(options.dateOrder, Order::dayMonthYear);
    EXPECT_EQ(options.amountMode, Mode::signed_);
    EXPECT_EQ(options.expenseCategoryID, "altre-uscite");
    EXPECT_EQ(options.incomeCategoryID, "altre-entrate");
    for (const auto order : CSVImportOptions::allDateOrders)
        EXPECT_EQ(CSVImportOptions::dateOrderFromRaw(CSVImportOptions::rawValue(order)), order);
    // The raw name has no underscore, and matching is exact: "Signed" with a capital is refused.
    EXPECT_EQ(CSVImportOptions::rawValue(Mode::signed_), "signed");
    EXPECT_EQ(CSVImportOptions::amountModeFromRaw("separate"), Mode::separate);
    EXPECT_EQ(CSVImportOptions::amountModeFromRaw("Signed"), std::nullopt);
    EXPECT_EQ(CSVImportOptions::dateOrderFromRaw("dmy"), std::nullopt);
}

TEST(CSVImportDate, ReadsEveryFormAndRefusesImpossibleDays)
{
    struct Case {
        const char* cell;
        Order order;
        int year, month, day; // 0: no date
    };
    // A two-digit year counts from 2000, so 99 gives 2099, and years from 1900 to 2200 are
    // accepted, both ends included. Exactly three integers must remain once other pieces are
    // skipped: "15/x/01/2024" keeps 15, 1 and 2024, while the overlong year leaves just two and
    // gives no date.
    const Case cases[] = {
        {"1/2/24", Order::dayMonthYear, 2024, 2, 1},
        {"15.01.2024 14:30", Order::dayMonthYear, 2024, 1, 15},
        {"2024-01-15T14:30:00", Order::yearMonthDay, 2024, 1, 15},
        {"\t 01/13/2024 \xC2\xA0", Order::monthDayYear, 2024, 1, 13},
        {"+5/+6/99", Order::dayMonthYear, 2099, 6, 5},
        {"29/02/2024", Order::dayMonthYear, 2024, 2, 29},
        {"1/1/1900", Order::dayMonthYear, 1900, 1, 1},
        {"31/12/2200", Order::dayMonthYear, 2200, 12, 31},
        {"15/x/01/2024", Order::dayMonthYear, 2024, 1, 15}, // a piece that is no integer is skipped
        {"31/04/2024", Order::dayMonthYear, 0, 0, 0},
        {"29/02/2023", Order::dayMonthYear, 0, 0, 0},
        {"15/01/1899", Order::dayMonthYear, 0, 0, 0},
        {"15/01/2201", Order::dayMonthYear, 0, 0, 0},
        {"00/01/2024", Order::dayMonthYear, 0, 0, 0},
        {"15/13/2024", Order::dayMonthYear, 0, 0, 0},
        {"15/01/2024/3", Order::dayMonthYear, 0, 0, 0},
        {"15/01", Order::dayMonthYear, 0, 0, 0},
        {"15/01/99999999999999999999", Order::dayMonthYear, 0, 0, 0}, // too many digits: no integer
        {"", Order::dayMonthYear, 0, 0, 0},
        {"Data", Order::dayMonthYear, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto date = CSVImporter::parseDate(c.cell, c.order, rome());
        if (c.year == 0) {
            EXPECT_EQ(date, std::nullopt) << c.cell;
            continue;
        }
        // ASSERT ends the test here when there is no date, so the next line can read the value.
        ASSERT_TRUE(date) << c.cell;
        EXPECT_EQ(*date, rome().date(c.year, c.month, c.day, 12)) << c.cell;
    }
}

TEST(CSVImportDate, ShapesAndOrderVote)
{
    EXPECT_TRUE(CSVImporter::looksLikeDate(" 15/01/2024 10:00"));
    EXPECT_FALSE(CSVImporter::looksLikeDate("2024-01-15T10:00:00")); // "T" splits only when reading
    EXPECT_FALSE(CSVImporter::looksLikeDate("15/01/2024/1"));
    EXPECT_FALSE(CSVImporter::looksLikeDate("15/gen/2024"));
    // "-" also separates dates such as 2024-01-15, so a negative amount must not pass for one.
    EXPECT_FALSE(CSVImporter::looksLikeDate("-2,50"));
    // The parts come back in written order, not sorted into day, month and year. A piece such as
    // "gen" is skipped here, though looksLikeDate refuses a cell that holds one.
    EXPECT_EQ(CSVImporter::dateParts("15/gen/01/2024"), (std::array<long long, 3> {15, 1, 2024}));
    EXPECT_EQ(CSVImporter::dateParts("\t15/01/2024"), std::nullopt); // no trimming here

    EXPECT_EQ(CSVImporter::guessDateOrder({}), Order::dayMonthYear);
    EXPECT_EQ(CSVImporter::guessDateOrder({"03/04/2024", "05/06/2024"}), Order::dayMonthYear);
    // 13 cannot be a month, so the second place must hold the day. In the next check a year in
    // first place outweighs that sign, and in the last one cells without a full date have no say.
    EXPECT_EQ(CSVImporter::guessDateOrder({"03/04/2024", "04/13/2024"}), Order::monthDayYear);
    EXPECT_EQ(CSVImporter::guessDateOrder({"04/13/2024", "2024/04/03"}), Order::yearMonthDay);
    EXPECT_EQ(CSVImporter::guessDateOrder({"x", "2024"}), Order::dayMonthYear);
}

TEST(CSVImportAmount, SignedForms)
{
    // nullptr means the text must be refused. Parentheses make the value negative even around a
    // plus, so (+12,50) gives -12.5, but a minus at both ends is refused. The last separator is
    // the decimal mark: 1.850,00 is 1850 and 1,234.56 is 1234.56. Some literals are split after a
    // hex escape because the digits that follow would be read as part of it.
    const std::pair<const char*, const char*> cases[] = {
        {"-12,50", "-12.5"},
        {"12,50-", "-12.5"},
        {"(12,50)", "-12.5"},
        {"\xE2\x88\x92"
         "12,50",
            "-12.5"},
        {"12,50\xE2\x88\x92", "-12.5"},
        {"\xE2\x82\xAC -12,50", "-12.5"},
        {"+12,50", "12.5"},
        {"(+12,50)", "-12.5"},
        {"1\xC2\xA0"
         "234,56",
            "1234.56"},
        {" 1.850,00 \n", "1850"},
        {"1,234.56", "1234.56"},
        {"-0,00", "0"},
        {"12,50+", nullptr}, // a trailing "+" is no sign
        {"-12,50-", nullptr},
        {"", nullptr},
        {" \t", nullptr},
        {"()", nullptr},
        {"abc", nullptr},
        {"123456789012345678901234567890123456789012345678901234567890", nullptr},
    };
    for (const auto& [text, expected] : cases) {
        const auto value = parseSignedAmount(text);
        if (expected == nullptr) {
            EXPECT_EQ(value, std::nullopt) << text;
            continue;
        }
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(*value, *Decimal::parse(expected)) << text;
        // For the "-0,00" row: zero must not keep a minus sign, which the comparison alone might
        // not show.
        EXPECT_FALSE(value->isZero() && value->isNegative()) << text;
    }
}

TEST(CSVImportGuess, HeaderKeywords)
{
    struct Case {
        const char* text;
        std::optional<int> date, amount, income, expense, description, category;
        Mode mode;
    };
    // Columns count from 0. "Data valuta" is passed over when another date column exists but taken
    // when it is the only one. An amount column decides for the signed mode even when income and
    // expense columns are found too. Case, accents and outer spaces do not matter, so "  DÀTA " is
    // a date heading.
    const Case cases[] = {
        {"Data operazione;Data valuta;Descrizione;Importo", 0, 3, {}, {}, 2, {}, Mode::signed_},
        {"Data valuta;Descrizione;Importo", 0, 2, {}, {}, 1, {}, Mode::signed_}, // every candidate excluded
        {"Data;Entrate;Uscite;Causale", 0, {}, 1, 2, 3, {}, Mode::separate},
        {"Data;Entrate;Uscite;Causale;Importo", 0, 4, 1, 2, 3, {}, Mode::signed_},
        {"  DÀTA ;ÉNTRATE;Addebiti;Catégoria", 0, {}, 1, 2, {}, 3, Mode::separate},
        {"Descrizione;Importo", {}, 1, {}, {}, 0, {}, Mode::signed_}, // a header with no date at all
        {"Date,Details,Credit,Debit,Category", 0, {}, 2, 3, 1, 4, Mode::separate},
    };
    for (const auto& c : cases) {
        // The added record has three cells, fewer than some of the headings, and that must not
        // disturb the guess.
        const auto options = CSVImporter::suggestOptions(records(std::string(c.text) + "\n01/02/2024;x;1"), rome());
        EXPECT_TRUE(options.hasHeader) << c.text;
        EXPECT_EQ(options.dateColumn, c.date) << c.text;
        EXPECT_EQ(options.amountColumn, c.amount) << c.text;
        EXPECT_EQ(options.incomeColumn, c.income) << c.text;
        EXPECT_EQ(options.expenseColumn, c.expense) << c.text;
        EXPECT_EQ(options.descriptionColumn, c.description) << c.text;
        EXPECT_EQ(options.categoryColumn, c.category) << c.text;
        EXPECT_EQ(options.amountMode, c.mode) << c.text;
        EXPECT_EQ(options.expenseCategoryID, "altre-uscite");
    }
}

TEST(CSVImportGuess, FirstRecordAsData)
{
    // Without headings the date and amount are found by the shape of their cells, and no
    // description is guessed: "Pane" stays unassigned.
    auto options = CSVImporter::suggestOptions(records("15/01/2024;Pane;-2,50"), rome());
    EXPECT_FALSE(options.hasHeader);
    EXPECT_EQ(options.dateColumn, 0);
    EXPECT_EQ(options.amountColumn, 2);
    EXPECT_EQ(options.descriptionColumn, std::nullopt);
    EXPECT_EQ(options.amountMode, Mode::signed_);

    options = CSVImporter::suggestOptions(records("15/01/2024;-2,50;1.200,00"), rome());
    EXPECT_EQ(options.amountColumn, 2); // the rightmost amount

    options = CSVImporter::suggestOptions(records("x;15/01/2024;7"), rome());
    EXPECT_EQ(options.dateColumn, 1);
    EXPECT_EQ(options.amountColumn, 2);

    // A description with "date" in it passes for a header whose date cell does not read.
    options = CSVImporter::suggestOptions(records("15/01/2024;Update abbonamento;-9,99"), rome());
    EXPECT_TRUE(options.hasHeader);
    EXPECT_EQ(options.dateColumn, 1);
}

TEST(CSVImportGuess, DateOrderFromAtMostFiftyRecords)
{
    std::string text = "Data;Importo\n";
    for (int i = 0; i < 50; ++i)
        text += "03/04/2024;1\n";
    // The 51st data record would settle the order as month first, but it lies past the limit and
    // the default stands. The next check shows the same record deciding when it comes first.
    EXPECT_EQ(CSVImporter::suggestOptions(records(text + "04/13/2024;1\n"), rome()).dateOrder, Order::dayMonthYear);
    EXPECT_EQ(
        CSVImporter::suggestOptions(records("Data;Importo\n04/13/2024;1\n"), rome()).dateOrder, Order::monthDayYear);
    // Without a header the first record votes too; short records are skipped.
    EXPECT_EQ(CSVImporter::suggestOptions(records("x;2024/04/03\n13/14/15\n"), rome()).dateOrder, Order::yearMonthDay);
    // Had 13/14/15 voted, its 14 in second place would have pointed to month first.
    EXPECT_EQ(CSVImporter::suggestOptions(records("x;03/04/2024\n13/14/15\n"), rome()).dateOrder, Order::dayMonthYear);
}

TEST(CSVImportGuess, NothingOrOddInput)
{
    EXPECT_EQ(CSVImporter::suggestOptions({}, rome()), CSVImportOptions());
    // A thousand columns and a 5 MB cell are looked at once, without trouble.
    std::string wide;
    for (int i = 0; i < 1000; ++i)
        wide.append(i ? ";" : "").append(i == 500 ? "Importo" : "c").append(std::to_string(i));
    // The cell reads "Importo500", so the keyword is found inside a longer text.
    EXPECT_EQ(CSVImporter::suggestOptions(records(wide), rome()).amountColumn, 500);
    // The record is built directly, without the parser. The date in its first cell makes it data,
    // not a heading.
    const auto big = CSVImporter::suggestOptions({{"15/01/2024", std::string(5 * 1024 * 1024, '9')}}, rome());
    EXPECT_FALSE(big.hasHeader);
    EXPECT_EQ(big.amountColumn, std::nullopt); // 5 MB of digits is too many for an amount
}
