/*
 * Builds the reports on a period: the movements themselves, income and expense totals, expenses by
 * category, pie slices and month-by-month totals. Transfers are left out of the sums, since they
 * move money between accounts without it being earned or spent. Category totals come out largest
 * first, an order the slicing step relies on when it folds the tail into one entry. The hit test
 * then maps an angle back to a position in a list of shares.
 */
#include "core/period_reports.h"

#include "core/core_texts.h"
#include "core/text.h"
#include "core/transaction_blocks.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace orvanta {

std::string CategorySlice::id() const
{
    if (const auto* category = std::get_if<TransactionCategory>(&content)) {
        return category->id;
    }
    return std::string(othersID);
}

std::string CategorySlice::label() const
{
    if (const auto* category = std::get_if<TransactionCategory>(&content)) {
        return category->name;
    }
    // The count selects the singular or plural text. Slices built by categorySlices fold at least
    // two categories, so they take the plural.
    return coreTextN("Un'altra categoria", "Altre %lld categorie", std::get<Others>(content).count);
}

std::optional<double> relativeChange(const Decimal& previous, const Decimal& current)
{
    if (previous.isZero()) {
        return std::nullopt;
    }
    // Dividing by the magnitude keeps the sign tied to the direction of the change: from -100 to
    // -50 gives +0.5, where dividing by -100 would give -0.5.
    return ((current - previous) / previous.magnitude()).doubleValue();
}

std::vector<Transaction> transactions(const Ledger& ledger, const DateInterval& interval)
{
    // Sort positions, not movements, and copy each kept movement once.
    struct Hit {
        Instant date;
        // Points into the ledger's own storage, so the ledger must not change until the copies
        // below are made.
        const Transaction* transaction;
    };
    std::vector<Hit> hits;
    forEachBlockMeeting(ledger.transactions, interval, [&](std::span<const Transaction> block) {
        for (const Transaction& t : block) {
            if (interval.contains(t.date)) {
                hits.push_back({t.date, &t});
            }
        }
    });
    // Newest first; the stable sort leaves movements with equal dates in the order the ledger
    // yields them.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.date > b.date; });
    std::vector<Transaction> result;
    result.reserve(hits.size());
    for (const Hit& hit : hits) {
        result.push_back(*hit.transaction);
    }
    return result;
}

PeriodTotals periodTotals(const Ledger& ledger, const DateInterval& interval)
{
    PeriodTotals totals;
    forEachBlockMeeting(ledger.transactions, interval, [&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (!interval.contains(t.date) || t.isTransfer()) {
                continue;
            }
            if (t.kind == TransactionKind::income) {
                totals.income += t.amount;
            } else {
                totals.expenses += t.amount;
            }
        }
    });
    return totals;
}

std::vector<CategoryTotal> categoryTotals(const Ledger& ledger, const DateInterval& interval)
{
    // A book has a few dozen categories: a flat list keyed by the movements' own interned ids,
    // compared by pointer, is faster than a map and allocates only per new category.
    std::vector<std::pair<InternedText, Decimal>> sums;
    // Position of the category matched last, tried first for the next movement. Entries are only
    // appended, so the position stays valid while the list grows. For ids A, A, B the first A is
    // added at 0, the second reuses 0, and B walks to the end and is added at 1.
    std::size_t last = 0;
    forEachBlockMeeting(ledger.transactions, interval, [&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (!interval.contains(t.date) || t.kind != TransactionKind::expense || t.isTransfer()) {
                continue;
            }
            const InternedText id = t.categoryID;
            if (last >= sums.size() || sums[last].first != id) {
                last = 0;
                while (last < sums.size() && sums[last].first != id) {
                    ++last;
                }
                if (last == sums.size()) {
                    sums.emplace_back(id, Decimal());
                }
            }
            sums[last].second += t.amount;
        }
    });

    Decimal total;
    for (const auto& entry : sums) {
        total += entry.second;
    }
    std::vector<CategoryTotal> result;
    // Also keeps the share below from dividing by zero when the interval has no expenses.
    if (total <= Decimal(0)) {
        return result;
    }
    result.reserve(sums.size());
    for (const auto& [id, sum] : sums) {
        // A sum whose category the ledger does not find is left out here but has already counted
        // in the total, so the shares returned can add up to less than 1.
        if (auto category = ledger.category(id)) {
            result.push_back(CategoryTotal {std::move(*category), sum, (sum / total).doubleValue()});
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const CategoryTotal& a, const CategoryTotal& b) {
        if (a.total != b.total) {
            return a.total > b.total;
        }
        return text::namesLess(a.category.name, b.category.name);
    });
    return result;
}

std::vector<CategorySlice> categorySlices(std::span<const CategoryTotal> totals, std::size_t maxSlices)
{
    std::vector<CategorySlice> slices;
    const std::size_t limit = std::max<std::size_t>(maxSlices, 1);
    // One place is reserved for the merged slice only when the list is too long. With a limit of
    // 6, six totals are all kept, while eight give five slices plus one that merges the other
    // three.
    const std::size_t kept = totals.size() <= limit ? totals.size() : limit - 1;
    slices.reserve(kept + 1);
    for (std::size_t i = 0; i < kept; ++i) {
        slices.push_back(CategorySlice {totals[i].category, totals[i].total, totals[i].share});
    }
    if (kept < totals.size()) {
        CategorySlice others {CategorySlice::Others {static_cast<long long>(totals.size() - kept)}, Decimal(), 0.0};
        for (std::size_t i = kept; i < totals.size(); ++i) {
            others.total += totals[i].total;
            others.share += totals[i].share;
        }
        slices.push_back(std::move(others));
    }
    return slices;
}

std::optional<std::size_t> PieHitTest::sliceIndex(double angle, std::span<const double> shares)
{
    if (shares.empty()) {
        return std::nullopt;
    }
    double sum = 0;
    for (const double share : shares) {
        sum += share;
    }
    if (!(sum > 0)) {
        return std::nullopt;
    }
    constexpr double fullTurn = 6.283185307179586;
    // The first fmod can leave a negative angle, the added turn makes it positive, and the second
    // fmod brings it back below one turn: minus a quarter turn becomes three quarters.
    const double turned = std::fmod(std::fmod(angle, fullTurn) + fullTurn, fullTurn);
    // The angle is scaled to the sum of the shares, so they need not add up to 1. Shares 1, 1, 2
    // at three eighths of a turn start from 1.5, go to 0.5, then to -0.5, which selects index 1.
    double rest = turned / fullTurn * sum;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        rest -= shares[i];
        if (rest < 0) {
            return i;
        }
    }
    // Rounding can leave a tiny remainder after the last subtraction; the angle then belongs to
    // the last slice.
    return shares.size() - 1;
}

std::vector<MonthTotals> monthlyTotals(const Ledger& ledger, int months, Instant endingAt, const Calendar& calendar)
{
    std::vector<MonthTotals> result;
    if (months <= 0) {
        return result;
    }
    const Instant anchor = calendar.monthInterval(endingAt).start;
    std::vector<DateInterval> intervals;
    intervals.reserve(static_cast<std::size_t>(months));
    result.reserve(static_cast<std::size_t>(months));
    // Counting k down puts the oldest month first and keeps both lists index-aligned, as the scan
    // below needs. Months without movements stay in the result with zero totals.
    for (int k = months - 1; k >= 0; --k) {
        const DateInterval month = calendar.monthInterval(calendar.addingMonths(anchor, -k));
        intervals.push_back(month);
        result.push_back(MonthTotals {month.start, Decimal(), Decimal()});
    }

    // One pass for all months: the months follow each other, so a movement's month is found by a
    // binary search over their starts.
    const Instant first = intervals.front().start;
    const Instant end = intervals.back().end;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (t.date < first || t.date >= end || t.isTransfer()) {
                continue;
            }
            // The search finds the first month starting after the date, and the one before it
            // holds the movement: with starts in January, February and March, 10 February finds
            // index 2 and yields 1. The earlier check against the first start guarantees that the
            // subtraction cannot go below zero.
            const auto it = std::upper_bound(intervals.begin(), intervals.end(), t.date,
                [](Instant date, const DateInterval& month) { return date < month.start; });
            const auto index = static_cast<std::size_t>(it - intervals.begin()) - 1;
            if (!intervals[index].contains(t.date)) {
                continue;
            }
            if (t.kind == TransactionKind::income) {
                result[index].income += t.amount;
            } else {
                result[index].expenses += t.amount;
            }
        }
    });
    return result;
}

} // namespace orvanta
