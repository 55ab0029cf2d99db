#pragma once
// Deterministic books of any size for benchmarks and tests: several accounts, built-in and custom
// categories, budgets, transfers, shared expenses, and notes that read like bank statement lines,
// with monthly charges (salary, rent, subscriptions, bills) among the day-to-day spending.
// The same shape always gives the same book.

#include "core/calendar.h"
#include "core/ledger.h"

#include <cstddef>
#include <cstdint>

namespace orvanta {

struct BookShape {
    std::size_t movements = 100'000;
    int years = 5;
    std::uint64_t seed = 2026;
    // The book ends the day before this instant; days are noon in `zone`.
    Instant end = std::chrono::sys_days(std::chrono::year(2026) / 3 / 1) + std::chrono::hours(12);
    std::string zone = "Europe/Rome";
};

// Movements in date order (as a book filled day by day would be); every movement passes the book's
// rules.
LedgerData generateBook(const BookShape& shape);

// A small, fast pseudo-random source (SplitMix64), for generators that extend the book.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed)
        : state_(seed)
    { }
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, bound).
    std::uint64_t below(std::uint64_t bound) { return bound == 0 ? 0 : next() % bound; }
    // Uniform in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low + 1)));
    }
    bool chance(double probability) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < probability; }
    // A version-4 UUID made from the stream.
    Uuid uuid();

private:
    std::uint64_t state_;
};

} // namespace orvanta
