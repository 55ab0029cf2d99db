// Bank statements in and CSV out on a generated book (100,000 movements unless --movements says
// otherwise): reading a statement of that size (decoding, records, the guess, every row converted) and
// exporting the whole book.
#include "bench/main/bench_book.h"
#include "bench/support/book_generator.h"
#include "core/csv_export.h"
#include "core/csv_reader.h"
#include "core/ledger.h"
#include "core/statement_import.h"
#include "core/statement_row.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

using namespace orvanta;

namespace {

// The same zone turns instants into the statement's dates and reads them back, so a movement keeps
// its day.
const Calendar rome = *Calendar::named("Europe/Rome");

const Ledger& book()
{
    return bench::generatedBook();
}

// An Italian bank's statement of the book's movements: value dates, Italian amounts, quoted notes.
std::string statementText()
{
    // Five columns: counted from zero, the category is column 4, the number the import benchmarks
    // set by hand. A change of order here must be followed there.
    std::string text = "Data operazione;Data valuta;Descrizione;Importo;Categoria\r\n";
    const auto categories = book().allCategories();
    for (const Transaction& t : book().transactions) {
        const auto day = rome.components(t.date);
        // dd/mm/yyyy takes 10 characters and the terminator, so 16 bytes are enough for four-digit
        // years.
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", day.day, day.month, day.year);
        // Rounded to cents first, then the decimal point becomes a comma: -12.34 is written as
        // -12,34.
        std::string amount = t.signedAmount().rounded(2, Decimal::RoundingMode::plain).toString();
        for (char& ch : amount)
            if (ch == '.')
                ch = ',';
        // The id is the fallback: a movement whose category is not in the list still gets a filled
        // field.
        std::string category = t.categoryID;
        for (const auto& c : categories)
            if (c.id == t.categoryID)
                category = c.name;
        // Only the note goes through CSV::line, with the semicolon as separator, because it is
        // free text and may contain one. The date is written twice, as operation date and as value
        // date.
        text += std::string(date) + ";" + date + ";" + CSV::line({t.note.str()}, U';') + ";" + amount + ";" + category
            + "\r\n";
    }
    return text;
}

void BM_ImportStatement(benchmark::State& state)
{
    // The statement is written before the loop, so only reading it is timed.
    const std::string bytes = statementText();
    const auto categories = book().allCategories();
    std::size_t converted = 0;
    for (auto _ : state) {
        const auto text = CSV::decodeText(bytes);
        const auto records = CSV::readRecords(*text);
        const auto options = CSVImporter::suggestOptions(records, rome);
        // The guess is const, so it is copied before the category column is fixed. Setting it by
        // hand makes the rows carry categories whatever the guess found.
        auto withCategories = options;
        withCategories.categoryColumn = 4;
        const auto rows = CSVImporter::importRows(records, withCategories, categories, rome);
        converted = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(converted);
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    // Total bytes over all iterations, from which the library derives bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ImportStatement)->Unit(benchmark::kMillisecond);

void BM_ParseRecords(benchmark::State& state)
{
    const std::string bytes = statementText();
    // The text goes straight to the record reader without decodeText, so this isolates one stage
    // of BM_ImportStatement.
    for (auto _ : state)
        benchmark::DoNotOptimize(CSV::readRecords(bytes).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseRecords)->Unit(benchmark::kMillisecond);

void BM_ConvertRows(benchmark::State& state)
{
    // Records and options are prepared once outside the loop: only the conversion of rows is
    // measured, without decoding, splitting or guessing.
    const auto records = CSV::readRecords(statementText());
    const auto categories = book().allCategories();
    auto options = CSVImporter::suggestOptions(records, rome);
    options.categoryColumn = 4;
    for (auto _ : state)
        benchmark::DoNotOptimize(CSVImporter::importRows(records, options, categories, rome));
}
BENCHMARK(BM_ConvertRows)->Unit(benchmark::kMillisecond);

void BM_ExportBook(benchmark::State& state)
{
    const auto categories = book().allCategories();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto text = CSVExport::exportText(book().transactions, categories, "it_IT", rome);
        // Kept outside the loop's scope for the MB counter. The text itself is freed within each
        // iteration, so that time is included.
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["movements"] = static_cast<double>(book().transactions.size());
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_ExportBook)->Unit(benchmark::kMillisecond);

} // namespace
