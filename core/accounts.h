#pragma once
// Balances of the book's accounts, the book seen from one account, and the rules for adding,
// changing and deleting accounts. The record and its errors are in account.h.

#include "core/account.h"
#include "core/decimal.h"
#include "core/ledger.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

// Account id -> balance.
using BalanceDictionary = std::map<std::string, Decimal, std::less<>>;

// Longest account name, in user-perceived characters.
inline constexpr std::size_t maxAccountNameLength = 40;

// Account ids are short, and the long ones ("conto-" + UUID) share their first six bytes: an inline
// test of the length and the last eight bytes settles almost every comparison without a library call.
inline bool sameAccountID(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    if (n < 8) {
        return a == b;
    }
    // Eight bytes at a time, the last word first (it tells UUID-based ids apart); the last word may
    // overlap the one before it.
    const auto word = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    if (word(a.data() + n - 8) != word(b.data() + n - 8)) {
        return false;
    }
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        if (word(a.data() + i) != word(b.data() + i)) {
            return false;
        }
    }
    return true;
}

// From (id, opening balance) pairs in order; the first pair of a repeated id wins.
BalanceDictionary makeBalanceDictionary(const std::vector<std::pair<std::string, Decimal>>& openings);
// Adds one movement: an ordinary one changes its account by its signed amount; a transfer raises its
// destination, then lowers its source when the two differ. Ids not yet present start at 0.
void applyTransaction(const Transaction& transaction, BalanceDictionary& balances);

// Every account's opening balance plus the movements dated at or before `at`; ids that movements name
// without a matching account appear too.
BalanceDictionary accountBalances(const Ledger& ledger, Instant at);
// One account's balance at `at`; an id no account has starts from 0.
Decimal balance(const Ledger& ledger, std::string_view accountID, Instant at);

// The book with only the movements of an account (its own and transfers into it), in book order;
// with no id, the book unchanged.
Ledger filtered(const Ledger& ledger, std::optional<std::string_view> accountID);

// Appends an account with a new "conto-" id and the trimmed name, and returns it. Throws
// KestrinError: emptyName, nameTooLong, duplicateAccount (names compared ignoring case and accents).
Account addAccount(Ledger& ledger, std::string_view name, std::string symbol, Decimal openingBalance);
// Replaces name (trimmed), symbol, opening balance and threshold of the account with that id.
// Throws KestrinError: unknownAccount, emptyName, nameTooLong, duplicateAccount.
void updateAccount(Ledger& ledger, const Account& account);
// Moves the account's movements and rules to the main account (a transfer that would then run from
// the main account to itself becomes an expense in "altre-uscite") and removes the account.
// Returns how many movements changed. Throws KestrinError: mainAccount, unknownAccount.
std::size_t deleteAccount(Ledger& ledger, std::string_view id);
// Movements whose account or destination is the id (each counted once).
std::size_t transactionCountForAccount(const Ledger& ledger, std::string_view accountID);

} // namespace orvanta
