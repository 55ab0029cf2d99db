// Money arithmetic and amount text: parsing typed amounts, the JSON text form, and the operations that
// the totals and reports repeat for every movement of a book.
#include "core/decimal.h"

#include "core/amount_parser.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using orvanta::Decimal;
using orvanta::AmountParser::parse;

// Typed forms that the parser must tell apart: comma or point as decimal mark, grouped thousands,
// surrounding spaces, a euro sign and whole numbers. The length must stay 8, because the loops
// pick entries with & 7.
const std::array<std::string, 8> typedAmounts
    = {"12,50", "1.234,56", "1,234.56", " 99,90 €", "7", "1.234.567,89", "0,05", "250"};
// The same amounts in plain form with a decimal point, except that the third is negative.
const std::array<std::string, 8> plainTexts = {"12.5", "1234.56", "-1234.56", "99.9", "7", "1234567.89", "0.05", "250"};

Decimal amount(const char* text)
{
    // The text must be a valid number, since the result is dereferenced unchecked. It is called
    // only with literals and before the timed loops.
    return *Decimal::parse(text);
}

void BM_AmountParserParse(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division: 7 gives entry 7, 8 gives entry 0 again.
        benchmark::DoNotOptimize(parse(typedAmounts[i++ & 7]));
    }
}
BENCHMARK(BM_AmountParserParse);

void BM_DecimalParse(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Decimal::parse(plainTexts[i++ & 7]));
    }
}
BENCHMARK(BM_DecimalParse);

void BM_DecimalToString(benchmark::State& state)
{
    // Parsed ahead so that the loop times only the way back to text.
    std::array<Decimal, 8> values;
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = *Decimal::parse(plainTexts[k]);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i++ & 7].toString());
    }
}
BENCHMARK(BM_DecimalToString);

// Cents plus cents: the running total of a list of movements.
void BM_DecimalAddSameScale(benchmark::State& state)
{
    // All written with two decimals. One round of four adds 1244.95, and the total keeps growing
    // over the whole run.
    const std::array<Decimal, 4> values = {amount("12.50"), amount("0.99"), amount("1234.56"), amount("-3.10")};
    Decimal total;
    std::size_t i = 0;
    for (auto _ : state) {
        total += values[i++ & 3];
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DecimalAddSameScale);

void BM_DecimalAddMixedScale(benchmark::State& state)
{
    // One, two, no and three decimals, so neighbouring operands differ in scale. One round adds
    // 1244.365.
    const std::array<Decimal, 4> values = {amount("12.5"), amount("0.99"), amount("1234"), amount("-3.125")};
    Decimal total;
    std::size_t i = 0;
    for (auto _ : state) {
        total += values[i++ & 3];
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DecimalAddMixedScale);

void BM_DecimalMultiply(benchmark::State& state)
{
    const std::array<Decimal, 4> values = {amount("12.50"), amount("0.99"), amount("1234.56"), amount("1.0825")};
    // Four decimals lengthen the product: 12.50 × 1.0825 is 13.53125, and 1.0825 × 1.0825 needs
    // eight decimals.
    const Decimal rate = amount("1.0825");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(values[i++ & 3] * rate);
    }
}
BENCHMARK(BM_DecimalMultiply);

void BM_DecimalDivide(benchmark::State& state)
{
    const std::array<Decimal, 4> values = {amount("12.50"), amount("100"), amount("1234.56"), amount("-7")};
    // Several quotients never end, such as 100 / 3, so the division has to stop at its own
    // precision.
    const std::array<Decimal, 4> divisors = {amount("3"), amount("12"), amount("1.0825"), amount("30.4375")};
    std::size_t i = 0;
    for (auto _ : state) {
        // The divisor changes every four steps, so 16 steps cover every pair: step 5 divides 100
        // by 12. The index is used twice here, which is why it is incremented in a statement of
        // its own.
        benchmark::DoNotOptimize(values[i & 3] / divisors[(i >> 2) & 3]);
        ++i;
    }
}
BENCHMARK(BM_DecimalDivide);

void BM_DecimalRoundedToCents(benchmark::State& state)
{
    // 12.345, 0.995 and -3.105 lie exactly halfway between two cents, one of them negative;
    // 1234.5678 is an ordinary case.
    const std::array<Decimal, 4> values = {amount("12.345"), amount("0.995"), amount("1234.5678"), amount("-3.105")};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvanta::roundedToCents(values[i++ & 3]));
    }
}
BENCHMARK(BM_DecimalRoundedToCents);

void BM_DecimalCompareMixedScale(benchmark::State& state)
{
    const std::array<Decimal, 4> values = {amount("12.5"), amount("0.99"), amount("1234"), amount("-3.125")};
    std::size_t i = 0;
    for (auto _ : state) {
        // Each value is compared with its neighbour, the last with the first. The answers
        // alternate: 12.5 < 0.99 is false, 0.99 < 1234 is true.
        benchmark::DoNotOptimize(values[i & 3] < values[(i + 1) & 3]);
        ++i;
    }
}
BENCHMARK(BM_DecimalCompareMixedScale);

} // namespace
