#pragma once
// Scans over the movements of a period: a block whose span of dates misses the period is passed over
// whole, so reading a month of a book kept in date order (as every loaded book is) costs a few blocks,
// not the whole book. The order of the movements handed on is the book's.

#include "core/calendar.h"
#include "core/ledger.h"

#include <span>
#include <utility>

namespace orvanta {

// f(span of movements) for every block that may hold a date in [interval.start, interval.end).
template <typename F> void forEachBlockMeeting(const TransactionList& movements, const DateInterval& interval, F&& f)
{
    movements.forEachChunkWithSummary([&](std::span<const Transaction> block, const TransactionBlockTotals& totals) {
        if (totals.latest < interval.start || totals.earliest >= interval.end) {
            return;
        }
        f(block);
    });
}

} // namespace orvanta
