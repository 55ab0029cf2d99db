#pragma once
// Twelve months (or any number) of invented movements for trying the application on an empty book.
// Deterministic: the same seed, calendar and `now` give the same movements in the same order; only
// the ids are fresh random UUIDs.

#include "core/calendar.h"
#include "core/transaction.h"

#include <cstdint>
#include <vector>

namespace orvanta {

struct SampleData {
    SampleData() = delete;

    // The published SplitMix64 generator; the seed is the state, unmixed.
    class SplitMix64 {
    public:
        explicit SplitMix64(std::uint64_t seed)
            : state_(seed)
        { }
        std::uint64_t next();
        // In [0, n) for n >= 1, by Lemire's nearly divisionless method.
        std::uint64_t bounded(std::uint64_t n);
        // In [a, b], a <= b.
        std::int64_t inRange(std::int64_t a, std::int64_t b);
        // In [0, 1): the low 53 bits of one output over 2^53.
        double unit();

    private:
        std::uint64_t state_;
    };

    // Oldest month first and, within a month, in the order of the month's rows; the current month
    // holds only movements whose noon is not later than `now`. months <= 0 gives nothing.
    static std::vector<Transaction> makeSampleTransactions(
        int months, Instant now, const Calendar& calendar, std::uint64_t seed);
};

} // namespace orvanta
