// The insight engines on a generated book (100,000 movements unless --movements says otherwise):
// categorisation rules, the statement merge, the search, subscription detection and smart alerts.
#include "bench/main/bench_book.h"
#include "bench/support/book_generator.h"
#include "core/category_rules.h"
#include "core/search.h"
#include "core/smart_alerts.h"
#include "core/statement_merge.h"
#include "core/subscriptions.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

using namespace orvanta;

namespace {

const Ledger& book()
{
    return bench::generatedBook();
}

const Calendar& rome()
{
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

// Fifty rules, most of which fit none of the uncategorised notes, so each such note tries nearly all.
std::vector<CategoryRule> fiftyRules()
{
    const char* words[] = {"esselunga", "coop", "conad", "lidl", "bar centrale", "pizzeria", "deliveroo", "eni", "q8",
        "trenitalia", "telepass", "cinema", "ticketone", "farmacia", "santagostino", "zara", "decathlon", "ikea",
        "leroy", "mcfit", "arcaplanet", "feltrinelli", "netflix", "spotify", "enel", "tim fisso", "a2a", "affitto",
        "autostrade", "carrefour", "pam panorama", "tigotà", "acqua e sapone", "mediaworld", "unieuro", "h&m", "ovs",
        "benzina", "parcheggio", "taxi", "uber", "italo", "ryanair", "booking", "airbnb", "libreria", "edicola",
        "tabacchi", "ottica", "amazon"};
    const char* categories[] = {"spesa", "ristoranti", "trasporti", "svago", "salute", "casa"};
    std::vector<CategoryRule> rules;
    for (std::size_t i = 0; i < std::size(words); ++i) {
        rules.push_back(CategoryRule {Uuid::random(), words[i], categories[i % std::size(categories)]});
    }
    return rules;
}

// A book that shares no block with any other, as one freshly loaded from disk: changing it clones
// nothing. Made outside the timed part.
Ledger unsharedCopy(const Ledger& ledger)
{
    Ledger copy = ledger;
    copy.transactions = TransactionList(ledger.transactions.toVector());
    return copy;
}

// The rules' own work: matching every uncategorised note and writing the changes in place.
void BM_ApplyFiftyRulesToUncategorised(benchmark::State& state)
{
    Ledger base = book();
    base.categoryRules = fiftyRules();
    std::size_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Ledger copy = unsharedCopy(base);
        state.ResumeTiming();
        changed = applyCategoryRulesToUncategorised(copy);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        copy = Ledger();
        state.ResumeTiming();
    }
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_ApplyFiftyRulesToUncategorised)->Unit(benchmark::kMillisecond);

// The same on a copy of the book, as the application runs it: the blocks holding changed movements
// are cloned (here nearly all of them, since uncategorised movements are spread over every year).
// With glibc's default thresholds the clones' memory goes back to the system after each run and is
// faulted in again by the next, which dominates this figure on machines with costly page faults.
void BM_ApplyFiftyRulesOnACopy(benchmark::State& state)
{
    Ledger base = book();
    base.categoryRules = fiftyRules();
    for (auto _ : state) {
        Ledger copy = base;
        benchmark::DoNotOptimize(applyCategoryRulesToUncategorised(copy));
    }
}
BENCHMARK(BM_ApplyFiftyRulesOnACopy)->Unit(benchmark::kMillisecond);

// Ten thousand statement rows: a third repeat lines of the book, a third are new, a third mirror a
// book expense from another account a day later (transfers to pair).
std::vector<Transaction> statementRows()
{
    const Ledger& ledger = book();
    const std::string otherAccount = ledger.accounts[1].id;
    SplitMix64 random(7);
    std::vector<Transaction> rows;
    for (std::size_t i = 0; rows.size() < 10'000; i += 7) {
        Transaction t = ledger.transactions[i % ledger.transactions.size()];
        if (t.isTransfer()) {
            continue;
        }
        t.id = random.uuid();
        switch (rows.size() % 3) {
        case 0:
            break;
        case 1:
            t.note = t.note.str() + " RIF " + std::to_string(i);
            break;
        default:
            t.accountID = t.accountID == otherAccount ? std::string(Account::mainID) : otherAccount;
            t.kind = t.kind == TransactionKind::expense ? TransactionKind::income : TransactionKind::expense;
            t.categoryID = std::string(TransactionCategory::otherID(t.kind));
            t.setShares({});
            t.date = rome().addingDays(t.date, 1);
            break;
        }
        rows.push_back(std::move(t));
    }
    return rows;
}

void BM_MergeTenThousandRows(benchmark::State& state)
{
    const std::vector<Transaction> rows = statementRows();
    ImportResult result;
    for (auto _ : state) {
        state.PauseTiming();
        Ledger copy = unsharedCopy(book());
        state.ResumeTiming();
        result = importTransactions(copy, rows, rome(), true);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        copy = Ledger();
        state.ResumeTiming();
    }
    state.counters["added"] = static_cast<double>(result.added);
    state.counters["duplicates"] = static_cast<double>(result.duplicates);
    state.counters["transfers"] = static_cast<double>(result.transfers);
    state.counters["invalid"] = static_cast<double>(result.invalid);
}
BENCHMARK(BM_MergeTenThousandRows)->Unit(benchmark::kMillisecond);

// The same on a copy of the book: pairing clones the blocks of the movements it turns into transfers.
void BM_MergeTenThousandRowsOnACopy(benchmark::State& state)
{
    const std::vector<Transaction> rows = statementRows();
    for (auto _ : state) {
        Ledger copy = book();
        benchmark::DoNotOptimize(importTransactions(copy, rows, rome(), true));
    }
}
BENCHMARK(BM_MergeTenThousandRowsOnACopy)->Unit(benchmark::kMillisecond);

// The last evening of the generated book, as the application would ask on that day.
Instant lastEvening()
{
    return rome().date(2026, 2, 28, 21);
}

void BM_DetectedSubscriptions(benchmark::State& state)
{
    const Ledger& ledger = book();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto subscriptions = detectedSubscriptions(ledger, lastEvening(), rome());
        found = subscriptions.size();
        benchmark::DoNotOptimize(subscriptions.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_DetectedSubscriptions)->Unit(benchmark::kMillisecond);

// Every kind of alert on the whole book; the generated book is made to raise a few of each.
void BM_SmartAlerts(benchmark::State& state)
{
    const Ledger& ledger = book();
    std::size_t raised = 0;
    for (auto _ : state) {
        const auto alerts = smartAlerts(ledger, lastEvening(), rome(), AlertSettings {});
        raised = alerts.size();
        benchmark::DoNotOptimize(alerts.data());
    }
    state.counters["alerts"] = static_cast<double>(raised);
}
BENCHMARK(BM_SmartAlerts)->Unit(benchmark::kMillisecond);

// A text search over the whole book: an ASCII word (the bytewise path), a word with an accent (every
// note goes through folding) and an amount.
void BM_TextSearch(benchmark::State& state, const char* text)
{
    const Ledger& ledger = book();
    TransactionFilter filter;
    filter.text = text;
    std::size_t found = 0;
    for (auto _ : state) {
        const auto result = search(ledger, filter, lastEvening(), rome());
        found = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(BM_TextSearch, ascii, "netflix")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextSearch, accented, "caffè")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextSearch, amount, "12,99")->Unit(benchmark::kMillisecond);

} // namespace
