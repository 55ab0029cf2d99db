/*
 * Generates made-up movements month by month from a fixed table, drawing days, amounts and
 * occasional rows from a seeded generator. The same seed and month count repeat the same draws,
 * while the movement ids are random each time. Results run from the oldest month to the current
 * one, in table order within a month rather than by date.
 */
#include "core/sample_book.h"

#include <string>

namespace orvanta {

// Unsigned wrap-around is intended. The constants and shifts define the sequence, so changing one
// changes the sample data every seed gives.
std::uint64_t SampleData::SplitMix64::next()
{
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Takes the high half of a 128-bit product, which scales a draw into 0 to n - 1 without a division
// in the usual case. An n of 0 gives 0.
std::uint64_t SampleData::SplitMix64::bounded(std::uint64_t n)
{
    unsigned __int128 m = static_cast<unsigned __int128>(next()) * n;
    auto low = static_cast<std::uint64_t>(m);
    if (low < n) {
        // Rejecting low halves below t removes the bias towards some results. For n = 6, t is 4,
        // so low values 0 to 3 are drawn again.
        const std::uint64_t t = (0 - n) % n; // (2^64 − n) mod n
        while (low < t) {
            m = static_cast<unsigned __int128>(next()) * n;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

std::int64_t SampleData::SplitMix64::inRange(std::int64_t a, std::int64_t b)
{
    // Both ends are included and a must not exceed b: 1 to 28 becomes 1 + bounded(28). Equal ends
    // still use up a draw.
    return a + static_cast<std::int64_t>(bounded(static_cast<std::uint64_t>(b - a) + 1));
}

double SampleData::SplitMix64::unit()
{
    for (;;) {
        // A double holds 53 bits exactly, so the result is a multiple of 2^-53 from 0 up to just
        // below 1.
        const double value = static_cast<double>(next() & ((std::uint64_t {1} << 53) - 1)) * 0x1.0p-53;
        if (value < 1)
            return value;
    }
}

namespace {

struct Row {
    std::vector<const char*> notes; // one movement per note
    const char* categoryID;
    TransactionKind kind;
    // When not empty, needs at least as many entries as notes, because both are indexed together.
    std::vector<int> days; // fixed days, one per movement; empty when drawn
    std::int64_t minCents;
    std::int64_t maxCents;
    double probability; // 1: always; else only when a unit draw falls below it
};

const std::vector<Row>& monthRows()
{
    using K = TransactionKind;
    // Row order is part of the random sequence: inserting or moving a row changes the later draws
    // for the same seed. Amounts are in cents, so 1599 is 15.99.
    static const std::vector<Row> rows = {
        {{"Stipendio"}, "stipendio", K::income, {27}, 185000, 185000, 1},
        {{"Affitto"}, "casa", K::expense, {1}, 65000, 65000, 1},
        {{"Streaming"}, "abbonamenti", K::expense, {5}, 1599, 1599, 1},
        {{"Musica"}, "abbonamenti", K::expense, {12}, 999, 999, 1},
        {{"Luce"}, "bollette", K::expense, {10}, 5500, 9500, 1},
        {{"Gas"}, "bollette", K::expense, {18}, 2500, 7000, 1},
        {{"Supermercato", "Supermercato", "Supermercato", "Supermercato", "Supermercato"}, "spesa", K::expense,
            {3, 9, 15, 21, 26}, 2500, 9500, 1},
        {{"Carburante"}, "trasporti", K::expense, {7}, 3000, 6000, 1},
        {{"Carburante"}, "trasporti", K::expense, {20}, 3000, 6000, 1},
        {{"Pranzo", "Cena", "Aperitivo"}, "ristoranti", K::expense, {}, 1200, 6000, 1},
        {{"Cinema"}, "svago", K::expense, {}, 1000, 5000, 1},
        {{"Farmacia"}, "salute", K::expense, {}, 1500, 8000, 0.35},
        {{"Abbigliamento"}, "abbigliamento", K::expense, {}, 2000, 12000, 0.4},
        {{"Rimborso"}, "altre-entrate", K::income, {}, 5000, 30000, 0.25},
    };
    return rows;
}

} // namespace

std::vector<Transaction> SampleData::makeSampleTransactions(
    int months, Instant now, const Calendar& calendar, std::uint64_t seed)
{
    std::vector<Transaction> result;
    if (months <= 0)
        return result;
    SplitMix64 random(seed);
    const Instant monthStart = calendar.monthInterval(now).start;
    for (int k = months - 1; k >= 0; --k) {
        const Instant month = calendar.addingMonths(monthStart, -k);
        for (const Row& row : monthRows()) {
            // Rows with probability 1 take no draw here; giving one a lower value shifts every
            // draw after it.
            if (row.probability < 1 && !(random.unit() < row.probability))
                continue;
            for (std::size_t i = 0; i < row.notes.size(); ++i) {
                // Every draw of a movement comes before its date is formed, so `now` never changes
                // the sequence.
                const auto day = row.days.empty() ? random.inRange(1, 28) : row.days[i];
                const std::int64_t cents = random.inRange(row.minCents, row.maxCents);
                const Instant noon = calendar.noonOfDay(calendar.addingDays(month, static_cast<int>(day) - 1));
                // Drops what the current month has not reached yet: on the 10th at 13:00, the
                // movement of the 10th stays and that of the 12th is left out.
                if (noon > now)
                    continue;
                Transaction t;
                t.id = Uuid::random();
                t.kind = row.kind;
                t.amount = Decimal::fromParts(cents, -2);
                t.date = noon;
                t.categoryID = row.categoryID;
                t.note = row.notes[i];
                result.push_back(std::move(t));
            }
        }
    }
    return result;
}

} // namespace orvanta
