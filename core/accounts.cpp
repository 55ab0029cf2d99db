#include "core/accounts.h"

#include "core/recurring_rule.h"
#include "core/text.h"
#include "core/transaction_category.h"
#include "core/uuid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace orvanta {

namespace {

// The account id lies on another cache line than the fields read first; asking for it a few movements
// ahead hides the wait for memory that otherwise dominates a scan of every movement.
inline void prefetchAccountID(std::span<const Transaction> chunk, std::size_t i)
{
    constexpr std::size_t distance = 8;
    if (i + distance < chunk.size()) {
        __builtin_prefetch(chunk[i + distance].accountID.data());
    }
}

// What one movement does to the balances, through `entry(id)`, the balance of an id: income and
// expense move their account by the signed amount; a transfer adds to its destination and takes from
// its source, so a transfer from an account to itself adds once.
template <typename Entry> void applyTo(const Transaction& t, Entry&& entry)
{
    if (!t.transferToAccountID) {
        entry(t.accountID) += t.signedAmount();
        return;
    }
    entry(*t.transferToAccountID) += t.amount;
    if (t.accountID != *t.transferToAccountID) {
        entry(t.accountID) -= t.amount;
    }
}

// Balances under construction: a book has a handful of accounts, so a flat list keyed by views
// into the ledger beats a map in the per-movement loop and allocates nothing per movement.
class FlatBalances {
public:
    void open(std::string_view id, const Decimal& amount)
    {
        if (find(id) == entries_.size()) {
            entries_.emplace_back(id, amount);
        }
    }
    Decimal& operator[](std::string_view id)
    {
        std::size_t i = find(id);
        if (i == entries_.size()) {
            entries_.emplace_back(id, Decimal());
        }
        last_ = i;
        return entries_[i].second;
    }
    void apply(const Transaction& t)
    {
        applyTo(t, [this](std::string_view id) -> Decimal& { return (*this)[id]; });
    }
    BalanceDictionary dictionary() const
    {
        BalanceDictionary result;
        for (const auto& [id, amount] : entries_) {
            result.emplace(std::string(id), amount);
        }
        return result;
    }

private:
    std::size_t find(std::string_view id) const
    {
        if (last_ < entries_.size() && sameAccountID(entries_[last_].first, id)) {
            return last_;
        }
        std::size_t i = 0;
        while (i < entries_.size() && !sameAccountID(entries_[i].first, id)) {
            ++i;
        }
        return i;
    }
    std::vector<std::pair<std::string_view, Decimal>> entries_;
    std::size_t last_ = 0;
};

std::string checkedName(const Ledger& ledger, std::string_view name, std::string_view exceptID)
{
    std::string trimmed = text::trimmed(name);
    if (trimmed.empty()) {
        throw KestrinError(KestrinError::Code::emptyName);
    }
    if (text::graphemeCount(trimmed) > maxAccountNameLength) {
        throw KestrinError(KestrinError::Code::nameTooLong);
    }
    for (const Account& other : ledger.accounts) {
        if (other.id != exceptID && text::equalsFolded(other.name, trimmed)) {
            throw KestrinError(KestrinError::Code::duplicateAccount);
        }
    }
    return trimmed;
}

// The deleted account's side becomes the main account; a transfer left running from an account to
// itself becomes an expense in the catch-all category.
template <typename Record> void moveToMain(Record& r, std::string_view deletedID)
{
    if (r.accountID == deletedID) {
        r.accountID = Account::mainID;
    }
    if (r.transferToAccountID && *r.transferToAccountID == deletedID) {
        r.transferToAccountID = std::string(Account::mainID);
    }
    if (r.transferToAccountID && *r.transferToAccountID == r.accountID) {
        r.transferToAccountID.reset();
        r.categoryID = TransactionCategory::otherExpenseID;
    }
}

Decimal& netOf(std::vector<std::pair<InternedText, Decimal>>& net, InternedText id)
{
    for (auto& [key, amount] : net) {
        if (key == id) {
            return amount;
        }
    }
    return net.emplace_back(id, Decimal()).second;
}

bool touches(const Transaction& t, std::string_view id)
{
    return t.accountID == id || (t.transferToAccountID && *t.transferToAccountID == id);
}

// What the movements dated at or before `at` add: a block wholly on or before it through its totals,
// a block that straddles it movement by movement; a block wholly after it is skipped, not even the
// ids it names counting.
template <typename OnTotals, typename OnMovement>
void forEachUpTo(const Ledger& ledger, Instant at, OnTotals onTotals, OnMovement onMovement)
{
    ledger.transactions.forEachChunkWithSummary(
        [&](std::span<const Transaction> chunk, const TransactionBlockTotals& totals) {
            if (totals.earliest > at) {
                return;
            }
            if (totals.usable && totals.latest <= at) {
                onTotals(totals);
                return;
            }
            for (std::size_t i = 0; i < chunk.size(); ++i) {
                prefetchAccountID(chunk, i);
                if (chunk[i].date <= at) {
                    onMovement(chunk[i]);
                }
            }
        });
}

} // namespace

void TransactionBlockTotals::add(const Transaction& t) noexcept
{
    earliest = std::min(earliest, t.date);
    latest = std::max(latest, t.date);
    if (!usable) {
        return;
    }
    try {
        applyTo(t, [this](InternedText id) -> Decimal& { return netOf(net, id); });
    } catch (...) {
        usable = false; // the block is read movement by movement, where the error shows as before
    }
}

void TransactionBlockTotals::rebuild(std::span<const Transaction> block) noexcept
{
    earliest = Instant::max();
    latest = Instant::min();
    net.clear();
    usable = true;
    for (const Transaction& t : block) {
        add(t);
    }
}

BalanceDictionary makeBalanceDictionary(const std::vector<std::pair<std::string, Decimal>>& openings)
{
    BalanceDictionary balances;
    for (const auto& [id, amount] : openings) {
        balances.emplace(id, amount); // keeps the first of a repeated id
    }
    return balances;
}

void applyTransaction(const Transaction& t, BalanceDictionary& balances)
{
    applyTo(t, [&](const std::string& id) -> Decimal& {
        auto it = balances.find(id);
        if (it == balances.end()) {
            it = balances.emplace(id, Decimal()).first;
        }
        return it->second;
    });
}

BalanceDictionary accountBalances(const Ledger& ledger, Instant at)
{
    FlatBalances balances;
    for (const Account& account : ledger.accounts) {
        balances.open(account.id, account.openingBalance);
    }
    forEachUpTo(
        ledger, at,
        [&](const TransactionBlockTotals& totals) {
            for (const auto& [id, amount] : totals.net) {
                balances[id] += amount;
            }
        },
        [&](const Transaction& t) { balances.apply(t); });
    return balances.dictionary();
}

Decimal balance(const Ledger& ledger, std::string_view accountID, Instant at)
{
    Decimal sum;
    for (const Account& account : ledger.accounts) {
        if (account.id == accountID) {
            sum = account.openingBalance;
            break;
        }
    }
    // The block totals are the same rule summed per id: incoming first, then the source side.
    forEachUpTo(
        ledger, at,
        [&](const TransactionBlockTotals& totals) {
            for (const auto& [id, amount] : totals.net) {
                if (sameAccountID(id, accountID)) {
                    sum += amount;
                    break;
                }
            }
        },
        [&](const Transaction& t) {
            if (t.transferToAccountID && sameAccountID(*t.transferToAccountID, accountID)) {
                sum += t.amount;
            } else if (sameAccountID(t.accountID, accountID)) {
                sum += t.transferToAccountID ? -t.amount : t.signedAmount();
            }
        });
    return sum;
}

Ledger filtered(const Ledger& ledger, std::optional<std::string_view> accountID)
{
    Ledger copy = ledger;
    if (!accountID) {
        return copy;
    }
    TransactionList kept;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            if (touches(t, *accountID)) {
                kept.push_back(t);
            }
        }
    });
    copy.transactions = std::move(kept);
    return copy;
}

Account addAccount(Ledger& ledger, std::string_view name, std::string symbol, Decimal openingBalance)
{
    std::string id = "conto-" + Uuid::random().toString();
    std::string trimmed = checkedName(ledger, name, {});
    Account made {std::move(id), std::move(trimmed), std::move(symbol), openingBalance, std::nullopt};
    ledger.accounts.push_back(made);
    return made;
}

void updateAccount(Ledger& ledger, const Account& account)
{
    const auto stored = std::find_if(
        ledger.accounts.begin(), ledger.accounts.end(), [&](const Account& a) { return a.id == account.id; });
    if (stored == ledger.accounts.end()) {
        throw KestrinError(KestrinError::Code::unknownAccount);
    }
    std::string trimmed = checkedName(ledger, account.name, account.id);
    stored->name = std::move(trimmed);
    stored->symbol = account.symbol;
    stored->openingBalance = account.openingBalance;
    stored->lowBalanceThreshold = account.lowBalanceThreshold;
}

std::size_t deleteAccount(Ledger& ledger, std::string_view id)
{
    if (id == Account::mainID) {
        throw KestrinError(KestrinError::Code::mainAccount);
    }
    const auto stored
        = std::find_if(ledger.accounts.begin(), ledger.accounts.end(), [&](const Account& a) { return a.id == id; });
    if (stored == ledger.accounts.end()) {
        throw KestrinError(KestrinError::Code::unknownAccount);
    }
    const std::string deletedID = stored->id; // `id` may view the record about to go
    const std::size_t moved = ledger.transactions.updateWhere(
        [&](const Transaction& t) { return touches(t, deletedID); }, [&](Transaction& t) { moveToMain(t, deletedID); });
    for (RecurringRule& rule : ledger.recurringRules) {
        moveToMain(rule, deletedID);
    }
    ledger.accounts.erase(std::find_if(
        ledger.accounts.begin(), ledger.accounts.end(), [&](const Account& a) { return a.id == deletedID; }));
    return moved;
}

std::size_t transactionCountForAccount(const Ledger& ledger, std::string_view accountID)
{
    std::size_t count = 0;
    ledger.transactions.forEachChunk([&](std::span<const Transaction> chunk) {
        for (const Transaction& t : chunk) {
            count += touches(t, accountID) ? 1 : 0;
        }
    });
    return count;
}

} // namespace orvanta
