/*
 * Checks how CSV records become movements, one at a time through convertRow and as whole
 * statements through importRows. The tests share a Rome calendar, the default categories and
 * options that put date, amount, description and category in columns 0 to 3. A converted record
 * ends with a transaction or with a problem text, and both outcomes are checked. The end-to-end
 * tests run the whole path: decode the bytes, parse the records, let suggestOptions choose the
 * columns, then import with those options.
 */
#include "core/core_texts.h"
#include "core/statement_row.h"
#include "core/text.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace orvanta;
using Mode = CSVImportOptions::AmountMode;
using Kind = TransactionKind;

namespace {

// Read on first use, so a test that needs no zone never loads the zone tables.
const Calendar& rome()
{
    // Needs the Europe/Rome zone to be found, because the lookup's result is dereferenced here.
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

std::string fixture(const std::string& name)
{
    // Binary mode hands the decoder the file's bytes unchanged, line breaks included. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(std::string(ORVANTA_SOURCE_DIR) + "/tests/fixtures/csv/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<TransactionCategory>& categories()
{
    return TransactionCategory::defaults();
}

// One amount column, whose sign decides between income and expense. Fields not set here keep their
// defaults, and the tests rely on that for the amount mode and the fallback categories.
CSVImportOptions signedOptions()
{
    CSVImportOptions options;
    options.hasHeader = false;
    options.dateColumn = 0;
    options.amountColumn = 1;
    options.descriptionColumn = 2;
    options.categoryColumn = 3;
    return options;
}

// Either column may be left empty, as in a statement that lists only expenses. Column 2 is still
// the description, so with expense in column 2 one cell serves both; those cases check only kind
// and amount.
CSVImportOptions separateOptions(std::optional<int> income, std::optional<int> expense)
{
    CSVImportOptions options = signedOptions();
    options.amountMode = Mode::separate;
    options.amountColumn.reset();
    options.incomeColumn = income;
    options.expenseColumn = expense;
    return options;
}

// The text must be a readable decimal, as the result is dereferenced unchecked.
Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

} // namespace

TEST(CSVRows, LineNumbersCountTheHeader)
{
    CSVImportOptions options = signedOptions();
    const std::vector<CSVRecord> one {{"15/01/2024", "-1"}};
    options.hasHeader = true;
    // The only record is taken as the header, so no rows are left. The next line checks that a
    // header expected in an empty list is no error either.
    EXPECT_TRUE(CSVImporter::importRows(one, options, categories(), rome()).empty());
    EXPECT_TRUE(CSVImporter::importRows({}, options, categories(), rome()).empty());
    options.hasHeader = false;
    const auto rows = CSVImporter::importRows(one, options, categories(), rome());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].line, 1);
    options.hasHeader = true;
    const auto withHeader
        = CSVImporter::importRows({{"h"}, {"x"}, {"15/01/2024", "-1"}}, options, categories(), rome());
    // The unreadable record {"x"} still gets its row, so the line numbers run on without a gap: 2,
    // then 3.
    ASSERT_EQ(withHeader.size(), 2u);
    EXPECT_EQ(withHeader[0].line, 2);
    EXPECT_EQ(withHeader[1].line, 3);
}

// Only the first problem met is reported: the date comes before the amount, and a column not
// chosen comes before an unreadable cell.
TEST(CSVRows, ProblemsInTheirOrder)
{
    struct Case {
        CSVImportOptions options;
        CSVRecord record;
        std::string problem; // empty: a movement
        // Kind and amount count only for movements, so the problem cases leave them at these
        // defaults.
        Kind kind = Kind::expense;
        const char* amount = "0";
    };
    CSVImportOptions noDate = signedOptions();
    noDate.dateColumn.reset();
    CSVImportOptions noAmount = signedOptions();
    noAmount.amountColumn.reset();
    CSVImportOptions farDate = signedOptions();
    // No record here has eight cells. A column beyond the record reads as an empty cell, which is
    // why the message quotes nothing.
    farDate.dateColumn = 7;
    // Sixty digits are more than a Decimal holds, so the amount must be refused and quoted in
    // full, not cut.
    const std::string sixty(60, '9');
    // In signed mode "-12,50" is an expense of 12.5. In separate mode the column gives the kind
    // and the sign is dropped, so "-30,00" under expenses is an expense of 30. Income wins when
    // both cells hold an amount: 10,00 and 30,00 give an income of 10. An unreadable cell counts
    // as absent there, so "n/d" with 30 is an expense of 30, and two unreadable cells give the
    // missing amount problem.
    const Case cases[] = {
        {noDate, {"15/01/2024", "x"}, "Scegli la colonna della data."},
        {farDate, {"15/01/2024", "1"}, "Data non leggibile: «»."},
        {signedOptions(), {" 31/04/2024", "x"}, "Data non leggibile: « 31/04/2024»."}, // date reported before amount
        {noAmount, {"15/01/2024", "1"}, "Scegli la colonna dell'importo."},
        {signedOptions(), {"15/01/2024", "12,5 EUR"}, "Importo non leggibile: «12,5 EUR»."},
        {signedOptions(), {"15/01/2024", "%@ %lld"}, "Importo non leggibile: «%@ %lld»."},
        {signedOptions(), {"15/01/2024", sixty}, "Importo non leggibile: «" + sixty + "»."},
        {signedOptions(), {"15/01/2024"}, "Importo non leggibile: «»."},
        {separateOptions({}, {}), {"15/01/2024", "1"}, "Scegli le colonne di entrate e uscite."},
        {signedOptions(), {"15/01/2024", "0,00"}, "Importo assente o uguale a zero."},
        {separateOptions({}, 1), {"15/01/2024", ""}, "Importo assente o uguale a zero."},
        {separateOptions(1, 4), {"15/01/2024", "abc", "", "", "x"}, "Importo assente o uguale a zero."},
        {signedOptions(), {"15/01/2024", "-12,50"}, "", Kind::expense, "12.5"},
        {signedOptions(), {"15/01/2024", "12,50"}, "", Kind::income, "12.5"},
        {separateOptions({}, 1), {"15/01/2024", "30,00"}, "", Kind::expense, "30"},
        {separateOptions(1, 2), {"15/01/2024", "0,00", "30,00"}, "", Kind::expense, "30"},
        {separateOptions(1, 2), {"15/01/2024", "10,00", "30,00"}, "", Kind::income, "10"},
        {separateOptions(1, 2), {"15/01/2024", "", "-30,00"}, "", Kind::expense, "30"},
        {separateOptions(1, 2), {"15/01/2024", "-10", ""}, "", Kind::income, "10"},
        {separateOptions(1, 2), {"15/01/2024", "n/d", "30"}, "", Kind::expense, "30"},
    };
    for (const auto& c : cases) {
        const auto row = CSVImporter::convertRow(c.record, 4, c.options, categories(), rome());
        // The line number is passed through as given, for problems and movements alike.
        EXPECT_EQ(row.line, 4);
        if (!c.problem.empty()) {
            EXPECT_EQ(row.problem, c.problem);
            EXPECT_FALSE(row.transaction);
            continue;
        }
        // Stops the test before the dereferences below, and prints the problem that came instead.
        ASSERT_TRUE(row.transaction) << row.problem.value_or("");
        EXPECT_FALSE(row.problem);
        EXPECT_EQ(row.transaction->kind, c.kind) << c.record[1];
        EXPECT_EQ(row.transaction->amount, dec(c.amount)) << c.record[1];
    }
}

// The rows of a whole statement are kept compactly: each one reads back as its record converted on
// its own would (its movement keeping one id however often it is read), whatever came before it.
TEST(CSVRows, ImportedRowsReadBackAsEachRecordConvertedAlone)
{
    // Good and bad records alternate, so a row that picked up something from its neighbour would
    // show. The long note, the unknown category and the record with a date alone cover the cut,
    // the fallback and the missing cell.
    const CSVRecords records {
        {"Data", "Importo", "Descrizione", "Categoria"},
        {"15/01/2024", "-12,50", "  PAGAMENTO \t POS\nBAR ", "ristoranti e BAR"},
        {"31/04/2024", "-1", "data sbagliata"},
        {"16/01/2024", "12,5 EUR", "importo sbagliato"},
        {"16/01/2024", "0,00", "zero"},
        {"16/01/2024", "2.150,00", "STIPENDIO", "Stipendio"},
        {"17/01/2024", "-3", std::string(250, 'n'), "sconosciuta"},
        {"17/01/2024"},
        {"18/01/2024", "-4", "caffè", "SPESA ALIMENTARE "},
    };
    CSVImportOptions options = signedOptions();
    options.hasHeader = true;
    const CSVImportRows rows = CSVImporter::importRows(records, options, categories(), rome());
    ASSERT_EQ(rows.size(), records.size() - 1);
    std::vector<Transaction> movements;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i comes from record i + 1, since the header gives no row, and its line is i + 2,
        // since lines start at 1.
        CSVImportRow alone
            = CSVImporter::convertRow(records[i + 1], static_cast<int>(i + 2), options, categories(), rome());
        const CSVImportRow row = rows[i];
        if (alone.transaction) {
            ASSERT_TRUE(row.transaction) << i;
            // Each conversion makes a new id, so the stored one is taken over first; all other
            // fields must then match by themselves.
            alone.transaction->id = row.transaction->id;
            movements.push_back(*row.transaction);
        }
        EXPECT_EQ(row, alone) << i;
        // Reading the same row twice must give the same id too, not a fresh one per read.
        EXPECT_EQ(rows[i], row) << "read again: " << i;
    }
    // The amounts -12,50, 2.150,00, -3 and -4 become movements; the other four rows are problems.
    EXPECT_EQ(movements.size(), 4u);
    EXPECT_EQ(rows.transactions(), movements);
    EXPECT_EQ(movements[0].note, "PAGAMENTO POS BAR");
    EXPECT_EQ(movements[0].categoryID, "ristoranti");
    EXPECT_EQ(movements[1].categoryID, "stipendio");
    // "sconosciuta" names no category, so the movement takes the fallback for expenses from the
    // options.
    EXPECT_EQ(movements[2].categoryID, options.expenseCategoryID);
    EXPECT_EQ(movements[3].categoryID, "spesa");
    EXPECT_EQ(rows[1].problem, "Data non leggibile: «31/04/2024».");
    // Row 6 is the record with only a date: its absent amount cell reads as empty.
    EXPECT_EQ(rows[6].problem, "Importo non leggibile: «».");
}

TEST(CSVRows, MovementFields)
{
    // The two records differ only in the time of day. The first is checked field by field, the
    // second shows that ids differ.
    const auto a = CSVImporter::convertRow({"15/01/2024 23:59", "-1", "x"}, 1, signedOptions(), categories(), rome());
    const auto b = CSVImporter::convertRow({"15/01/2024", "-1", "x"}, 1, signedOptions(), categories(), rome());
    ASSERT_TRUE(a.transaction && b.transaction);
    const Transaction& t = *a.transaction;
    // The hour in the cell is dropped: 23:59 becomes noon of the same day in Rome.
    EXPECT_EQ(t.date, rome().date(2024, 1, 15, 12));
    EXPECT_EQ(t.accountID, "principale");
    EXPECT_TRUE(t.attachments().empty());
    EXPECT_TRUE(t.shares().empty());
    EXPECT_FALSE(t.recurringRuleID || t.transferToAccountID || t.currency() || t.originalAmount());
    // The record has three cells, so category column 3 finds nothing and the expense fallback
    // applies.
    EXPECT_EQ(t.categoryID, "altre-uscite");
    EXPECT_NE(t.id, b.transaction->id); // a new id for every movement
}

TEST(CSVRows, NotesAreCollapsedAndCut)
{
    // Expects every description to give a movement, as the transaction is dereferenced at once.
    const auto noteOf = [](const std::string& description) {
        return CSVImporter::convertRow({"1/1/24", "1", description}, 1, signedOptions(), categories(), rome())
            .transaction->note;
    };
    // The bytes C2 A0 are a no-break space. It counts as blank, so the mixed run before "Roma"
    // shrinks to one space and the ends are trimmed.
    EXPECT_EQ(noteOf("  Pagamento \t POS\r\n\xC2\xA0 Roma  "), "Pagamento POS Roma");
    EXPECT_EQ(noteOf(""), "");
    EXPECT_EQ(noteOf(std::string(250, 'a')), std::string(200, 'a'));
    // Characters, not bytes: "é" written as e + combining acute is one character of three bytes.
    std::string accented;
    for (int i = 0; i < 250; ++i)
        accented += "e\xCC\x81";
    const auto note = noteOf(accented);
    EXPECT_EQ(text::graphemeCount(note), 200u);
    // 200 characters of three bytes make 600 bytes. A limit counted in bytes would have kept only
    // 66 whole characters.
    EXPECT_EQ(note.size(), 600u);
    // A 5 MB description costs no more than its length.
    EXPECT_EQ(text::graphemeCount(noteOf(std::string(5 * 1024 * 1024, 'z'))), 200u);
}

TEST(CSVRows, CategoriesMatchByNameAndKind)
{
    // A copy, so that own categories can follow the built-in ones. Their three names are equal
    // once case and accents are ignored; only the kind sets the last apart.
    std::vector<TransactionCategory> list = categories();
    list.push_back({"custom-1", "Caffè", "cup.and.saucer", Kind::expense});
    list.push_back({"custom-2", "CAFFE", "cup.and.saucer", Kind::expense});
    list.push_back({"custom-3", "Caffè", "cup.and.saucer", Kind::income});
    // The sign of the amount picks the kind, and with it the categories that can match the cell.
    const auto categoryOf = [&](const char* amount, const char* cell) {
        return CSVImporter::convertRow({"1/1/24", amount, "", cell}, 1, signedOptions(), list, rome())
            .transaction->categoryID;
    };
    EXPECT_EQ(categoryOf("-5", " \tCÀSA\xC2\xA0"), "casa");
    // "Casa" is an expense category, so the same cell on an income finds no match and takes the
    // income fallback.
    EXPECT_EQ(categoryOf("5", " \tCÀSA\xC2\xA0"), "altre-entrate");
    EXPECT_EQ(categoryOf("-5", "caffe"), "custom-1"); // the first of two equal names
    EXPECT_EQ(categoryOf("5", "caffe"), "custom-3");
    EXPECT_EQ(categoryOf("-5", "Nessuna"), "altre-uscite");
    CSVImportOptions options = signedOptions();
    options.expenseCategoryID = "svago";
    // The cell "Casa" sits in column 3 and is not looked at, so the fallback set just above
    // decides.
    options.categoryColumn = 9; // beyond the record
    EXPECT_EQ(CSVImporter::convertRow({"1/1/24", "-5", "", "Casa"}, 1, options, list, rome()).transaction->categoryID,
        "svago");
}

TEST(CSVRows, ItalianStatementEndToEnd)
{
    const auto text = CSV::decodeText(fixture("italian_cp1252.csv"));
    ASSERT_TRUE(text);
    const auto records = CSV::parseRecords(*text);
    // The columns are worked out from the records alone. Of the two date columns in this
    // statement, the first is chosen.
    const auto options = CSVImporter::suggestOptions(records, rome());
    EXPECT_TRUE(options.hasHeader);
    EXPECT_EQ(options.dateColumn, 0);
    EXPECT_EQ(options.amountColumn, 3);
    EXPECT_EQ(options.descriptionColumn, 2);
    const auto rows = CSVImporter::importRows(records, options, categories(), rome());
    ASSERT_EQ(rows.size(), 4u);
    struct Expected {
        int line;
        Kind kind;
        const char* amount;
        int day, month;
        const char* note;
    };
    // Values written out by hand from the fixture. The third amount stands there as "€ -78,40", so
    // a leading currency sign is accepted, while the trailing "EUR" in the problem table is not.
    const Expected expected[] = {
        {2, Kind::expense, "2.5", 2, 1, "Pagamento POS Caff\xC3\xA8 Roma"},
        {3, Kind::income, "1850", 5, 1, "Bonifico; stipendio gennaio"},
        {4, Kind::expense, "78.4", 13, 1, "Addebito SDD utenze"},
        {5, Kind::expense, "1.5", 31, 1, "Commissioni"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(rows[i].transaction) << rows[i].problem.value_or("");
        EXPECT_EQ(rows[i].line, expected[i].line);
        EXPECT_EQ(rows[i].transaction->kind, expected[i].kind);
        EXPECT_EQ(rows[i].transaction->amount, dec(expected[i].amount));
        EXPECT_EQ(rows[i].transaction->date, rome().date(2024, expected[i].month, expected[i].day, 12));
        EXPECT_EQ(rows[i].transaction->note, expected[i].note);
    }
}

TEST(CSVRows, SeparateColumnsStatementEndToEnd)
{
    const auto records = CSV::parseRecords(*CSV::decodeText(fixture("separate_columns.csv")));
    const auto options = CSVImporter::suggestOptions(records, rome());
    // Both the two amount columns and the month-first dates must be recognised without help.
    EXPECT_EQ(options.amountMode, Mode::separate);
    EXPECT_EQ(options.dateOrder, CSVImportOptions::DateOrder::monthDayYear);
    const auto rows = CSVImporter::importRows(records, options, categories(), rome());
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(rows[0].transaction && rows[1].transaction);
    EXPECT_EQ(rows[0].transaction->kind, Kind::income);
    EXPECT_EQ(rows[0].transaction->amount, dec("2100"));
    EXPECT_EQ(rows[0].transaction->categoryID, "stipendio");
    EXPECT_EQ(rows[0].transaction->date, rome().date(2024, 1, 13, 12));
    EXPECT_EQ(rows[1].transaction->kind, Kind::expense);
    EXPECT_EQ(rows[1].transaction->amount, dec("45.1"));
    EXPECT_EQ(rows[1].transaction->categoryID, "bollette");
    // A row with neither amount is kept as a problem, so it still counts among the three.
    EXPECT_EQ(rows[2].problem, "Importo assente o uguale a zero.");
}

TEST(CSVRows, ProblemTextsFollowTheLanguage)
{
    // The language is shared state that outlasts the call, and the other tests compare Italian
    // texts.
    setTextLanguage("en");
    CSVImportOptions options = signedOptions();
    const auto date = CSVImporter::convertRow({"x", "1"}, 1, options, categories(), rome());
    options.dateColumn.reset();
    const auto column = CSVImporter::convertRow({"x", "1"}, 1, options, categories(), rome());
    // Put back before the checks. The two problem texts were built during the conversions, so they
    // stay in English.
    setTextLanguage("");
    EXPECT_EQ(date.problem, "Unreadable date: “x”.");
    EXPECT_EQ(column.problem, "Choose the date column.");
}
