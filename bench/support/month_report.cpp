#include "bench/support/month_report.h"

#include "core/amount_parser.h"

#include <algorithm>
#include <cstdio>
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

} // namespace

std::vector<MonthReport> monthReports(const Ledger& ledger, const Calendar& calendar)
{
    if (ledger.transactions.empty()) {
        return {};
    }
    Instant oldest = Instant::max();
    Instant newest = Instant::min();
    // From the blocks' own bounds: a first pass over every movement would only read their dates.
    ledger.transactions.forEachChunkWithSummary(
        [&](std::span<const Transaction>, const TransactionBlockTotals& totals) {
            oldest = std::min(oldest, totals.earliest);
            newest = std::max(newest, totals.latest);
        });
    // Month starts, oldest first; a movement belongs to the last start at or before its date.
    std::vector<Instant> starts;
    for (Instant start = calendar.monthInterval(oldest).start; start <= newest;
         start = calendar.monthInterval(start).end) {
        starts.push_back(start);
    }

    std::vector<MonthReport> reports(starts.size());
    for (std::size_t m = 0; m < starts.size(); ++m) {
        reports[m].month = starts[m];
    }
    // Ids are interned: keyed by their entry, a lookup hashes and compares no bytes, and the
    // category of the movement before is taken without one.
    std::unordered_map<InternedText, std::size_t> categoryIndex;
    std::vector<InternedText> categoryIDs;
    std::vector<std::vector<Decimal>> spent(starts.size()); // [month][category]
    std::vector<std::vector<bool>> seen(starts.size());
    std::size_t lastIndex = 0;
    const auto indexOf = [&](InternedText id) {
        if (!categoryIDs.empty() && categoryIDs[lastIndex] == id) {
            return lastIndex;
        }
        const auto [found, added] = categoryIndex.try_emplace(id, categoryIDs.size());
        if (added) {
            categoryIDs.push_back(id);
        }
        lastIndex = found->second;
        return lastIndex;
    };
    // A book is mostly kept by date, so a movement is most often in the month of the one before.
    std::size_t month = 0;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> block) {
        for (const Transaction& t : block) {
            if (t.isTransfer()) {
                continue;
            }
            if (t.date < starts[month] || (month + 1 < starts.size() && t.date >= starts[month + 1])) {
                month
                    = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), t.date) - starts.begin())
                    - 1;
            }
            if (t.kind == TransactionKind::income) {
                reports[month].income += t.amount;
                continue;
            }
            reports[month].expenses += t.amount;
            const std::size_t c = indexOf(t.categoryID);
            if (spent[month].size() <= c) {
                spent[month].resize(c + 1);
                seen[month].resize(c + 1);
            }
            spent[month][c] += t.amount;
            seen[month][c] = true;
        }
    });
    for (std::size_t m = 0; m < starts.size(); ++m) {
        for (std::size_t c = 0; c < spent[m].size(); ++c) {
            if (seen[m][c]) {
                reports[m].categories.emplace_back(categoryIDs[c].str(), spent[m][c]);
            }
        }
        std::sort(reports[m].categories.begin(), reports[m].categories.end(),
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
