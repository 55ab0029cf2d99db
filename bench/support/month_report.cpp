#include "bench/support/month_report.h"

#include "core/amount_parser.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <span>
#include <string_view>
#include <unordered_map>

namespace orvanta {

namespace {

std::string centsText(const Decimal& value)
{
    std::string text = roundedToCents(value).toString();
    const auto point = text.find('.');
    if (point == std::string::npos) {
        text += ".00";
    } else {
        text.append(2 - (text.size() - point - 1), '0');
    }
    return text;
}

// The sums of one run of blocks: per month, income, expenses and expenses per category (by the
// run's own category numbers).
struct PartSums {
    std::vector<Decimal> income;
    std::vector<Decimal> expenses;
    std::vector<InternedText> categoryIDs;
    std::vector<std::vector<Decimal>> spent; // [month][category]
    std::vector<std::vector<bool>> seen;
};

PartSums sumsOf(
    const TransactionList& movements, std::size_t firstBlock, std::size_t endBlock, const std::vector<Instant>& starts)
{
    PartSums sums;
    sums.income.resize(starts.size());
    sums.expenses.resize(starts.size());
    sums.spent.resize(starts.size());
    sums.seen.resize(starts.size());
    // Ids are interned: keyed by their entry, a lookup hashes and compares no bytes, and the
    // category of the movement before is taken without one.
    std::unordered_map<InternedText, std::size_t> categoryIndex;
    std::size_t lastIndex = 0;
    const auto indexOf = [&](InternedText id) {
        if (!sums.categoryIDs.empty() && sums.categoryIDs[lastIndex] == id) {
            return lastIndex;
        }
        const auto [found, added] = categoryIndex.try_emplace(id, sums.categoryIDs.size());
        if (added) {
            sums.categoryIDs.push_back(id);
        }
        lastIndex = found->second;
        return lastIndex;
    };
    // A book is mostly kept by date, so a movement is most often in the month of the one before.
    std::size_t month = 0;
    for (std::size_t b = firstBlock; b < endBlock; ++b) {
        for (const Transaction& t : movements.chunk(b)) {
            if (t.isTransfer()) {
                continue;
            }
            if (t.date < starts[month] || (month + 1 < starts.size() && t.date >= starts[month + 1])) {
                month
                    = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), t.date) - starts.begin())
                    - 1;
            }
            if (t.kind == TransactionKind::income) {
                sums.income[month] += t.amount;
                continue;
            }
            sums.expenses[month] += t.amount;
            const std::size_t c = indexOf(t.categoryID);
            if (sums.spent[month].size() <= c) {
                sums.spent[month].resize(c + 1);
                sums.seen[month].resize(c + 1);
            }
            sums.spent[month][c] += t.amount;
            sums.seen[month][c] = true;
        }
    }
    return sums;
}

// Each thread sums a run of at least this many blocks: a thousand movements already take longer than
// starting the thread.
constexpr std::size_t blocksPerThread = 4;
constexpr std::size_t maxThreads = 4;

} // namespace

std::vector<MonthReport> monthReports(const Ledger& ledger, const Calendar& calendar)
{
    const TransactionList& movements = ledger.transactions;
    if (movements.empty()) {
        return {};
    }
    Instant oldest = Instant::max();
    Instant newest = Instant::min();
    // From the blocks' own bounds: a first pass over every movement would only read their dates.
    movements.forEachChunkWithSummary([&](std::span<const Transaction>, const TransactionBlockTotals& totals) {
        oldest = std::min(oldest, totals.earliest);
        newest = std::max(newest, totals.latest);
    });
    // Month starts, oldest first; a movement belongs to the last start at or before its date.
    std::vector<Instant> starts;
    for (Instant start = calendar.monthInterval(oldest).start; start <= newest;
         start = calendar.monthInterval(start).end) {
        starts.push_back(start);
    }

    // The blocks in runs, one per thread, each summed on its own and added up in order. Amounts are
    // exact decimals, so the totals are those of one pass in order (short of sums beyond 38 digits).
    const std::size_t blocks = movements.chunkCount();
    const std::size_t runs = std::clamp<std::size_t>(blocks / blocksPerThread, 1, maxThreads);
    std::vector<PartSums> parts(runs);
    std::vector<std::future<PartSums>> pending;
    for (std::size_t r = 1; r < runs; ++r) {
        pending.push_back(std::async(std::launch::async, [&movements, &starts, r, runs, blocks] {
            return sumsOf(movements, blocks * r / runs, blocks * (r + 1) / runs, starts);
        }));
    }
    parts[0] = sumsOf(movements, 0, blocks / runs, starts);
    for (std::size_t r = 1; r < runs; ++r) {
        parts[r] = pending[r - 1].get();
    }

    // Each run's category numbers in one numbering for the whole book.
    std::unordered_map<InternedText, std::size_t> categoryIndex;
    std::vector<InternedText> categoryIDs;
    std::vector<std::vector<std::size_t>> numbers(runs);
    for (std::size_t r = 0; r < runs; ++r) {
        for (InternedText id : parts[r].categoryIDs) {
            const auto [found, added] = categoryIndex.try_emplace(id, categoryIDs.size());
            if (added) {
                categoryIDs.push_back(id);
            }
            numbers[r].push_back(found->second);
        }
    }
    std::vector<MonthReport> reports(starts.size());
    std::vector<Decimal> spent;
    std::vector<bool> seen;
    for (std::size_t m = 0; m < starts.size(); ++m) {
        MonthReport& report = reports[m];
        report.month = starts[m];
        spent.assign(categoryIDs.size(), Decimal());
        seen.assign(categoryIDs.size(), false);
        for (std::size_t r = 0; r < runs; ++r) {
            const PartSums& part = parts[r];
            report.income += part.income[m];
            report.expenses += part.expenses[m];
            for (std::size_t c = 0; c < part.spent[m].size(); ++c) {
                if (part.seen[m][c]) {
                    spent[numbers[r][c]] += part.spent[m][c];
                    seen[numbers[r][c]] = true;
                }
            }
        }
        for (std::size_t c = 0; c < categoryIDs.size(); ++c) {
            if (seen[c]) {
                report.categories.emplace_back(categoryIDs[c].str(), spent[c]);
            }
        }
        std::sort(report.categories.begin(), report.categories.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return reports;
}

void writeMonthReports(std::ostream& out, const std::vector<MonthReport>& reports, const Calendar& calendar)
{
    for (const MonthReport& report : reports) {
        const DateComponents day = calendar.components(report.month);
        char month[16];
        std::snprintf(month, sizeof month, "%04d-%02d", day.year, day.month);
        out << month << " income " << centsText(report.income) << " expenses " << centsText(report.expenses) << '\n';
        for (const auto& [id, total] : report.categories) {
            out << "  " << id << ' ' << centsText(total) << '\n';
        }
    }
}

} // namespace orvanta
