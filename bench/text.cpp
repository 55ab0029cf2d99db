// Text helpers on the hot paths: the search over every note, name checks, grapheme cuts.
#include "core/text.h"

#include "core/core_texts.h"
#include "core/formatting.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace orvanta;

namespace {

// Built once before the benchmarks run, so no loop pays for making them. The three differ in what
// folding has to handle: plain ASCII, Latin letters with accents, and Greek, where each letter
// takes more than one byte in UTF-8.
const std::string asciiNote = "Pagamento POS supermercato Esselunga Milano 12/03";
const std::string accentedNote = "Caffè e brioche al bar Città Studi, così così";
const std::string greekNote = "Πληρωμή στο σούπερ μάρκετ της γειτονιάς";

void BM_FoldedAscii(benchmark::State& state)
{
    // DoNotOptimize makes the result count as used; without it the compiler could drop a call
    // whose value goes nowhere.
    for (auto _ : state)
        benchmark::DoNotOptimize(text::folded(asciiNote));
}
BENCHMARK(BM_FoldedAscii);

void BM_FoldedAccented(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text::folded(accentedNote));
}
BENCHMARK(BM_FoldedAccented);

void BM_ContainsFoldedAsciiHit(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text::containsFolded(asciiNote, "milano"));
}
BENCHMARK(BM_ContainsFoldedAsciiHit);

// The word is not in the note, so no early match can cut the search short, unlike the "milano"
// case.
void BM_ContainsFoldedAsciiMiss(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text::containsFolded(asciiNote, "farmacia"));
}
BENCHMARK(BM_ContainsFoldedAsciiMiss);

void BM_ContainsFoldedAccented(benchmark::State& state)
{
    // The needle lacks both the capital and the accent of the note's "Città".
    for (auto _ : state)
        benchmark::DoNotOptimize(text::containsFolded(accentedNote, "citta"));
}
BENCHMARK(BM_ContainsFoldedAccented);

void BM_ContainsFoldedGreek(benchmark::State& state)
{
    // The needle is in capitals with its accent kept, against the lower-case word in the note.
    for (auto _ : state)
        benchmark::DoNotOptimize(text::containsFolded(greekNote, "ΜΆΡΚΕΤ"));
}
BENCHMARK(BM_ContainsFoldedGreek);

void BM_ContainsPrefolded(benchmark::State& state)
{
    // Both sides are folded before the loop, which leaves the bare search in the figure. Set
    // against BM_ContainsFoldedAccented, it shows what folding costs on the same note.
    const std::string haystack = text::folded(accentedNote);
    const std::string needle = text::folded("CITTÀ");
    for (auto _ : state)
        benchmark::DoNotOptimize(text::containsPrefolded(haystack, needle));
}
BENCHMARK(BM_ContainsPrefolded);

void BM_EqualsFoldedAscii(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text::equalsFolded("Supermercato", "SUPERMERCATO"));
}
BENCHMARK(BM_EqualsFoldedAscii);

void BM_CompareNamesAscii(benchmark::State& state)
{
    // The names part at their second letter, so this times an early decision and not a long common
    // prefix.
    for (auto _ : state)
        benchmark::DoNotOptimize(text::compareNames("Alimentari", "Abbigliamento"));
}
BENCHMARK(BM_CompareNamesAscii);

void BM_CompareNamesAccented(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text::compareNames("Città", "Caffè"));
}
BENCHMARK(BM_CompareNamesAccented);

void BM_GraphemeCountAscii(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text::graphemeCount(asciiNote));
}
BENCHMARK(BM_GraphemeCountAscii);

void BM_GraphemeCountAccented(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(text::graphemeCount(accentedNote));
}
BENCHMARK(BM_GraphemeCountAccented);

void BM_Trimmed(benchmark::State& state)
{
    // White space at both ends, a line break included, so there is something to cut on each side.
    const std::string name = "  Spesa settimanale \n";
    for (auto _ : state)
        benchmark::DoNotOptimize(text::trimmed(name));
}
BENCHMARK(BM_Trimmed);

void BM_CoreTextLookup(benchmark::State& state)
{
    // Set before the loop, so the figure holds the lookup alone and not the change of language.
    setTextLanguage("en");
    for (auto _ : state)
        benchmark::DoNotOptimize(coreText("Questo movimento esiste già."));
}
BENCHMARK(BM_CoreTextLookup);

void BM_EuroItalian(benchmark::State& state)
{
    // Parsed outside the loop to time formatting only. The dereference needs the literal to stay a
    // valid decimal.
    const Decimal amount = *Decimal::parse("1234.56");
    for (auto _ : state)
        benchmark::DoNotOptimize(format::euro(amount, "it_IT"));
}
BENCHMARK(BM_EuroItalian);

void BM_DateAbbreviated(benchmark::State& state)
{
    // The calendar is found by name once, outside the figure. Midnight UTC on 14 March 2026 is
    // 01:00 in Rome, so the local date is the same day.
    const auto rome = *Calendar::named("Europe/Rome");
    const Instant t {std::chrono::sys_days {std::chrono::year {2026} / 3 / 14}};
    for (auto _ : state)
        benchmark::DoNotOptimize(format::dateAbbreviated(t, rome, "it_IT"));
}
BENCHMARK(BM_DateAbbreviated);

} // namespace
