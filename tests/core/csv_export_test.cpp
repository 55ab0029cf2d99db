/*
 * Checks the CSV export, either as exact text or by reading it back with the CSV parser. The
 * locale picks the separator and decimal mark while the text language picks the headings and
 * kinds, so a test can vary one without the other. Movements come from one helper that is given
 * amounts without a sign; the exported sign follows from the kind.
 */
#include "core/core_texts.h"
#include "core/csv_export.h"
#include "core/csv_reader.h"

#include <gtest/gtest.h>

using namespace orvanta;

namespace {

// Read on first use, so a test that needs no zone never loads the zone tables.
const Calendar& rome()
{
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}
const std::string bom = "\xEF\xBB\xBF";

Transaction movement(
    TransactionKind kind, const char* amount, int year, int month, int day, std::string category, std::string note)
{
    Transaction t;
    t.id = Uuid::random();
    t.kind = kind;
    // The amount must be a text that Decimal::parse accepts, since the result is read without a
    // check.
    t.amount = *Decimal::parse(amount);
    t.date = rome().date(year, month, day, 12);
    t.categoryID = std::move(category);
    t.note = std::move(note);
    return t;
}

const std::vector<TransactionCategory>& categories()
{
    return TransactionCategory::defaults();
}

} // namespace

TEST(CSVExport, ItalianLocaleUsesSemicolons)
{
    const std::vector<Transaction> list {movement(TransactionKind::expense, "1234.5", 2024, 3, 5, "casa", "affitto")};
    EXPECT_EQ(CSVExport::exportText(list, categories(), "it_IT", rome()),
        bom + "Data;Tipo;Categoria;Importo;Nota\r\n2024-03-05;Uscita;Casa;-1234,50;affitto\r\n");
}

TEST(CSVExport, PointLocaleUsesCommasAndQuotesTheRest)
{
    const std::vector<Transaction> list {
        movement(TransactionKind::expense, "1234.5", 2024, 3, 5, "casa", "affitto, marzo"),
        movement(TransactionKind::income, "12", 2024, 3, 6, "stipendio", "say \"hi\"\nbye"),
    };
    EXPECT_EQ(CSVExport::exportText(list, categories(), "en_US", rome()),
        bom
            + "Data,Tipo,Categoria,Importo,Nota\r\n"
              "2024-03-05,Uscita,Casa,-1234.50,\"affitto, marzo\"\r\n"
              "2024-03-06,Entrata,Stipendio,12.00,\"say \"\"hi\"\"\nbye\"\r\n");
}

TEST(CSVExport, EnglishTextsFollowTheLanguage)
{
    setTextLanguage("en");
    const std::vector<Transaction> list {movement(TransactionKind::income, "1", 2024, 3, 5, "stipendio", "")};
    // No categories are given, so the id "stipendio" is written in place of a name. The language
    // is reset before the check because it would otherwise carry over to later tests.
    const auto text = CSVExport::exportText(list, {}, "en_US", rome());
    setTextLanguage("");
    EXPECT_EQ(text, bom + "Date,Type,Category,Amount,Note\r\n2024-03-05,Income,stipendio,1.00,\r\n");
}

TEST(CSVExport, StableDateOrderRoundingAndUnknownCategories)
{
    const std::vector<Transaction> list {
        movement(TransactionKind::expense, "1", 2024, 5, 2, "svago", "b"),
        movement(TransactionKind::expense, "2.005", 2024, 5, 1, "custom-gone", "a"),
        movement(TransactionKind::expense, "3.004", 2024, 5, 2, "giroconto", "c"),
        movement(TransactionKind::income, "0.5", 2024, 5, 2, "altre-entrate", "d;e"),
    };
    // The movement of 1 May comes first and the three of 2 May keep their input order. 2.005
    // becomes 2.01, where rounding halves to even would give 2.00. Ids without a category are
    // written as they are.
    const auto records = CSV::parseRecords(CSVExport::exportText(list, categories(), "it_IT", rome()));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[1], (CSVRecord {"2024-05-01", "Uscita", "custom-gone", "-2,01", "a"}));
    EXPECT_EQ(records[2][4], "b");
    EXPECT_EQ(records[3], (CSVRecord {"2024-05-02", "Uscita", "giroconto", "-3,00", "c"}));
    EXPECT_EQ(records[4], (CSVRecord {"2024-05-02", "Entrata", "Altre entrate", "0,50", "d;e"}));
}

TEST(CSVExport, FirstCategoryWithAnIdNamesIt)
{
    const std::vector<TransactionCategory> list {
        {"x", "Primo", "star", TransactionKind::expense}, {"x", "Secondo", "star", TransactionKind::expense}};
    const std::vector<Transaction> movements {movement(TransactionKind::expense, "1", 2024, 1, 1, "x", "")};
    // The separators on both sides pin the whole field, not just a part of it.
    EXPECT_NE(CSVExport::exportText(movements, list, "it_IT", rome()).find(";Primo;"), std::string::npos);
}

TEST(CSVExport, NoMovementsGiveTheHeaderOnly)
{
    EXPECT_EQ(CSVExport::exportText(std::vector<Transaction> {}, categories(), "it_IT", rome()),
        bom + "Data;Tipo;Categoria;Importo;Nota\r\n");
}

TEST(CSVExport, NotesReadBackUnchanged)
{
    // Both locales' separators, a lone quote, CRLF, U+2028 and outer spaces are where a field
    // could be split or trimmed on the way back.
    const std::vector<std::string> notes {
        "a;b", "a,b", "\"", "x\r\ny", "line\xE2\x80\xA8sep", "  spaced  ", "Caff\xC3\xA8"};
    std::vector<Transaction> list;
    for (const auto& note : notes)
        list.push_back(movement(TransactionKind::expense, "1", 2024, 1, 1, "casa", note));
    for (const char* locale : {"it_IT", "en_US"}) {
        const auto records = CSV::parseRecords(CSVExport::exportText(list, categories(), locale, rome()));
        ASSERT_EQ(records.size(), notes.size() + 1);
        // Record 0 holds the headings, so note i is in record i + 1; the shared date leaves the
        // movements in list order.
        for (std::size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ(records[i + 1][4], notes[i]) << locale;
    }
}

TEST(CSVDocument, BytesAndReading)
{
    const std::vector<Transaction> list {movement(TransactionKind::expense, "1", 2024, 1, 1, "casa", "Caff\xC3\xA8")};
    const CSVDocument document {CSVExport::exportText(list, categories(), "it_IT", rome())};
    EXPECT_TRUE(document.bytes().starts_with(bom));
    EXPECT_EQ(CSVDocument::fromBytes(document.bytes()), document);
    // A lone E8 byte is not valid UTF-8, so it is read as a single-byte "è" and stored as UTF-8.
    // The bytes 81 and 8D have no character in Windows-1252 either, and the text comes out empty.
    EXPECT_EQ(CSVDocument::fromBytes("Caff\xE8;1").text, "Caff\xC3\xA8;1");
    EXPECT_EQ(CSVDocument::fromBytes("\x81\x8D").text, "");
}
