#include "core/net_worth.h"

#include "core/accounts.h"
#include "core/loan.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace orvanta {

namespace {

// The book's accounts by position, a repeated id resolved to its first occurrence: movements are
// summed per distinct id, and the figure adds one balance per entry of the account list.
class AccountIndex {
public:
    explicit AccountIndex(const std::vector<Account>& accounts)
    {
        entryIndex_.reserve(accounts.size());
        for (const Account& account : accounts) {
            const auto found = std::find(ids_.begin(), ids_.end(), std::string_view(account.id));
            if (found == ids_.end()) {
                ids_.emplace_back(account.id);
                openings_.push_back(account.openingBalance);
                entryIndex_.push_back(ids_.size() - 1);
            } else {
                entryIndex_.push_back(static_cast<std::size_t>(found - ids_.begin()));
            }
        }
    }

    std::size_t size() const { return ids_.size(); }
    const std::vector<Decimal>& openings() const { return openings_; }
    std::span<const std::size_t> entries() const { return entryIndex_; }

    // Position of the id, or size() for an id no account has. Movements of one account tend to
    // follow each other, so the last hit is tried first.
    std::size_t find(std::string_view id)
    {
        if (last_ < ids_.size() && sameAccountID(ids_[last_], id)) {
            return last_;
        }
        for (std::size_t i = 0; i < ids_.size(); ++i) {
            if (sameAccountID(ids_[i], id)) {
                last_ = i;
                return i;
            }
        }
        return ids_.size();
    }

private:
    std::vector<std::string_view> ids_;
    std::vector<Decimal> openings_;
    std::vector<std::size_t> entryIndex_;
    std::size_t last_ = 0;
};

// Adds a movement to one row of balances, as applyTransaction does; ids outside the index are dropped
// since no account of the list reads them.
void apply(const Transaction& t, AccountIndex& index, std::span<Decimal> row)
{
    const std::size_t source = index.find(t.accountID);
    if (!t.transferToAccountID) {
        if (source < row.size()) {
            row[source] += t.signedAmount();
        }
        return;
    }
    const std::size_t destination = index.find(*t.transferToAccountID);
    if (destination < row.size()) {
        row[destination] += t.amount;
    }
    if (source < row.size() && !sameAccountID(t.accountID, *t.transferToAccountID)) {
        row[source] -= t.amount;
    }
}

Decimal assetsValue(const Ledger& ledger, Instant at)
{
    Decimal sum;
    for (const Asset& asset : ledger.assets) {
        sum += asset.value(at);
    }
    return sum;
}

} // namespace

NetWorth currentNetWorth(const Ledger& ledger, Instant now, const Calendar& calendar)
{
    NetWorth worth;
    const BalanceDictionary balances = accountBalances(ledger, now);
    for (const Account& account : ledger.accounts) {
        if (const auto it = balances.find(account.id); it != balances.end()) {
            worth.accounts += it->second;
        }
    }
    worth.assets = assetsValue(ledger, now);
    for (const Loan& loan : ledger.loans) {
        worth.debts += loan.remainingBalance(now, calendar);
    }
    return worth;
}

std::vector<NetWorthPoint> netWorthHistory(const Ledger& ledger, int months, Instant now, const Calendar& calendar)
{
    return withAssetsAndDebts(ledger, accountsWorthHistory(ledger, months, now, calendar), calendar);
}

std::vector<NetWorthPoint> accountsWorthHistory(const Ledger& ledger, int months, Instant now, const Calendar& calendar)
{
    std::vector<NetWorthPoint> points;
    if (months <= 0) {
        return points;
    }
    const Instant currentMonth = calendar.monthInterval(now).start;
    points.reserve(static_cast<std::size_t>(months));
    for (int k = months - 1; k >= 1; --k) {
        const Instant monthStart = calendar.addingMonths(currentMonth, -k);
        points.push_back(NetWorthPoint {calendar.monthInterval(monthStart).end - std::chrono::seconds(1), {}});
    }
    points.push_back(NetWorthPoint {now, {}});

    // Row i holds the movements that first count at point i (row 0 also the opening balances); the
    // rows are then accumulated point by point.
    AccountIndex index(ledger.accounts);
    const std::size_t width = index.size();
    std::vector<Decimal> rows(points.size() * width);
    std::copy(index.openings().begin(), index.openings().end(), rows.begin());
    std::vector<Instant> dates;
    dates.reserve(points.size());
    for (const NetWorthPoint& point : points) {
        dates.push_back(point.date);
    }
    if (width > 0) {
        // Books are mostly in date order: the row of the previous movement is tried first.
        std::size_t row = 0;
        ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
            for (std::size_t i = 0; i < chunk.size(); ++i) {
                // The account id lies on another cache line than the date: ask for it a few movements ahead.
                if (i + 16 < chunk.size()) {
                    __builtin_prefetch(chunk[i + 16].accountID.data());
                }
                const Transaction& t = chunk[i];
                if (t.date > now) {
                    continue;
                }
                if (t.date > dates[row] || (row > 0 && t.date <= dates[row - 1])) {
                    row = static_cast<std::size_t>(
                        std::lower_bound(dates.begin(), dates.end(), t.date) - dates.begin());
                }
                apply(t, index, std::span<Decimal>(rows).subspan(row * width, width));
            }
        });
    }

    std::vector<Decimal> running(width);
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t a = 0; a < width; ++a) {
            running[a] += rows[i * width + a];
        }
        for (const std::size_t a : index.entries()) {
            points[i].value.accounts += running[a];
        }
    }
    return points;
}

std::vector<NetWorthPoint> withAssetsAndDebts(
    const Ledger& ledger, std::vector<NetWorthPoint> points, const Calendar& calendar)
{
    if (points.empty()) {
        return points;
    }
    // Each loan's plan only as far as the latest point: a long loan is mostly ahead of now.
    const Instant latest
        = std::max_element(points.begin(), points.end(), [](const NetWorthPoint& a, const NetWorthPoint& b) {
              return a.date < b.date;
          })->date;
    std::vector<std::vector<Loan::Payment>> plans;
    plans.reserve(ledger.loans.size());
    for (const Loan& loan : ledger.loans) {
        plans.push_back(loan.scheduleThrough(latest, calendar));
    }
    for (NetWorthPoint& point : points) {
        point.value.assets = assetsValue(ledger, point.date);
        point.value.debts = {};
        for (std::size_t l = 0; l < ledger.loans.size(); ++l) {
            point.value.debts += ledger.loans[l].remainingBalance(point.date, plans[l]);
        }
    }
    return points;
}

} // namespace orvanta
