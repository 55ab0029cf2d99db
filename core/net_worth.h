#pragma once
// Net worth of the book: money on the accounts plus the value of the assets minus what the loans
// still owe, at a moment and at the end of each of the last months.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"

#include <vector>

namespace orvanta {

struct NetWorth {
    Decimal accounts; // balances of the book's accounts
    Decimal assets; // values of the assets
    Decimal debts; // remaining balances of the loans, positive

    Decimal net() const { return accounts + assets - debts; }
    bool operator==(const NetWorth&) const = default;
};

struct NetWorthPoint {
    Instant date {};
    NetWorth value;

    bool operator==(const NetWorthPoint&) const = default;
};

// At `now`: movements dated at or before it (each listed account's balance; movements on ids no
// account has are left out), assets valued at or before it, each loan's debt after its last payment
// due by then (the whole principal before the first).
NetWorth currentNetWorth(const Ledger& ledger, Instant now, const Calendar& calendar);

// Oldest first: the last second of each of the `months` − 1 months before the current one, then `now`
// itself; empty for `months` <= 0. One pass over the movements and one plan per loan, whatever the
// number of points. The last point equals currentNetWorth at `now`.
std::vector<NetWorthPoint> netWorthHistory(const Ledger& ledger, int months, Instant now, const Calendar& calendar);

// netWorthHistory in two steps. The first reads every movement and only the accounts: the points
// with their `accounts` figures. The second adds the assets and loans to those points. A caller can
// keep the first across changes that leave the movements and accounts as they were.
std::vector<NetWorthPoint> accountsWorthHistory(
    const Ledger& ledger, int months, Instant now, const Calendar& calendar);
std::vector<NetWorthPoint> withAssetsAndDebts(
    const Ledger& ledger, std::vector<NetWorthPoint> points, const Calendar& calendar);

} // namespace orvanta
