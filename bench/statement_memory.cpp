// Memory of a statement import: a generated bank statement just under the import's 100 MB limit is
// read from disk, decoded, split into records, guessed and every row converted, as the model and the
// import sheet do. Counters: "fileMB", the statement's size; "peakMB", the process's peak resident
// memory during the run; "peakTimesFile", how many times the file's size the run added to the
// resident memory it started with.
#include "bench/main/process_memory.h"
#include "core/calendar.h"
#include "core/csv_reader.h"
#include "core/file_io.h"
#include "core/statement_import.h"
#include "core/statement_row.h"
#include "core/transaction_category.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace orvanta;

namespace {

constexpr std::uintmax_t statementBytes = 100ULL * 1024 * 1024 - 4096;

struct Merchant {
    const char* description;
    const char* category;
    int maxCents;
};

constexpr std::array<Merchant, 12> merchants {{
    {"PAGAMENTO POS ESSELUNGA MILANO CARTA N. ****1234", "Spesa", 14000},
    {"PAGAMENTO POS COOP LOMBARDIA BERGAMO", "Spesa", 9000},
    {"PAGAMENTO POS BAR CENTRALE TORINO", "Ristoranti", 1200},
    {"PAGAMENTO CARTA DELIVEROO ITALY", "Ristoranti", 4500},
    {"PAGAMENTO POS ENI STATION ROMA", "Trasporti", 8000},
    {"PAGAMENTO CARTA TRENITALIA", "Trasporti", 9500},
    {"ADDEBITO SDD ENEL ENERGIA", "Bollette", 12000},
    {"ADDEBITO SDD NETFLIX", "Abbonamenti", 1299},
    {"PAGAMENTO POS FARMACIA COMUNALE FIRENZE", "Salute", 4500},
    {"PAGAMENTO CARTA AMAZON EU SARL", "Altre uscite", 12000},
    {"PRELIEVO BANCOMAT BOLOGNA", "Altre uscite", 25000},
    {"BONIFICO DA ACME ITALIA SRL STIPENDIO", "Stipendio", 250000},
}};

// An Italian bank's export: operation and value dates, a description, a signed amount with a decimal
// comma, a category; written in pieces so the generator itself holds little memory.
std::filesystem::path writeStatement()
{
    const std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("orvanta-statement-" + std::to_string(::getpid()) + ".csv");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::mt19937 random(20240305);
    std::string chunk = "Data operazione;Data valuta;Descrizione;Importo;Categoria\r\n";
    std::uintmax_t written = 0;
    for (long day = 0;; ++day) {
        const int year = 2000 + static_cast<int>(day / 336);
        const int month = 1 + static_cast<int>(day / 28 % 12);
        const int dayOfMonth = 1 + static_cast<int>(day % 28);
        for (int n = 0; n < 4; ++n) {
            const Merchant& m = merchants[random() % merchants.size()];
            const int cents = 100 + static_cast<int>(random() % static_cast<unsigned>(m.maxCents));
            const bool income = m.category == std::string_view("Stipendio");
            char line[256];
            const int length = std::snprintf(line, sizeof line, "%02d/%02d/%04d;%02d/%02d/%04d;%s;%s%d,%02d;%s\r\n",
                dayOfMonth, month, year, dayOfMonth, month, year, m.description, income ? "" : "-", cents / 100,
                cents % 100, m.category);
            if (written + chunk.size() + static_cast<std::size_t>(length) > statementBytes) {
                out << chunk;
                return file;
            }
            chunk.append(line, static_cast<std::size_t>(length));
        }
        if (chunk.size() > (1 << 20)) {
            out << chunk;
            written += chunk.size();
            chunk.clear();
        }
    }
}

void BM_ReadGuessConvertStatement(benchmark::State& state)
{
    const std::filesystem::path file = writeStatement();
    const double fileMB = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    const Calendar calendar = *Calendar::named("Europe/Rome");
    const auto& categories = TransactionCategory::defaults();
    double peak = 0;
    double added = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::resetPeak();
        const double start = bench::statusMB("VmRSS");
        state.ResumeTiming();
        {
            const CSVRecords records
                = CSV::readRecords(*CSV::decodeOwnedText(fileio::readChosenFile(file, statementBytes + 4096)));
            const CSVImportOptions options = CSVImporter::suggestOptions(records, calendar);
            const CSVImportRows converted = CSVImporter::importRows(records, options, categories, calendar);
            rows = converted.size();
            benchmark::DoNotOptimize(converted);
            state.PauseTiming();
            peak = bench::statusMB("VmHWM");
            added = peak - start;
            state.ResumeTiming();
        }
    }
    std::filesystem::remove(file);
    state.counters["fileMB"] = fileMB;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["peakMB"] = peak;
    state.counters["peakTimesFile"] = added / fileMB;
}
BENCHMARK(BM_ReadGuessConvertStatement)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
