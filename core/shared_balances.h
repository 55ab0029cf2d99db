#pragma once
// What each person the user shares expenses with owes: the history of lines behind it, the balance,
// the equal split of an expense, and the operations on people and shared entries.
// Sign: positive is what the person owes the user, negative what the user owes the person.

#include "core/decimal.h"
#include "core/ledger.h"
#include "core/shared_expense.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// One line of a person's history: a movement they share or an entry with them. Never stored.
struct SharedHistoryItem {
    Uuid id; // of the movement or the entry
    Instant date {};
    std::string description;
    Decimal effect; // positive raises what the person owes

    SharedHistoryItem(Uuid id, Instant date, std::string description, Decimal effect);
    // The line of one entry: the note, or the kind's own text when the note is empty.
    explicit SharedHistoryItem(const SharedEntry& entry);

    bool operator==(const SharedHistoryItem&) const = default;
    std::size_t hash() const;
};

// Movement lines (the first share naming the person, in book order), then entry lines, newest first;
// equal dates keep that order.
std::vector<SharedHistoryItem> sharedHistory(const Ledger& ledger, const Uuid& personID);
// The exact sum of the history's effects.
Decimal sharedBalance(const Ledger& ledger, const Uuid& personID);
// The balance of every person of `ledger.people`, in that order, in one pass over the book.
std::vector<Decimal> sharedBalances(const Ledger& ledger);

// The total split among the people and the user: each person gets total ÷ (count + 1) rounded down
// to the cent; the cents left over stay with the user. No people: no shares.
std::vector<PersonShare> equalShares(const Decimal& total, std::span<const Uuid> personIDs);

// Appends a person with the trimmed name; refuses an empty name and one already used (ignoring case
// and diacritics).
Person addPerson(Ledger& ledger, std::string_view name);
// Removes the person, their entries and their shares (the movements stay); never fails.
void deletePerson(Ledger& ledger, const Uuid& id);
// Refuses an amount not above 0, then an unknown person; appends the entry as given.
void addSharedEntry(Ledger& ledger, SharedEntry entry);
// Removes every entry with that id; never fails.
void deleteSharedEntry(Ledger& ledger, const Uuid& id);

} // namespace orvanta

template <> struct std::hash<orvanta::SharedHistoryItem> {
    std::size_t operator()(const orvanta::SharedHistoryItem& item) const noexcept { return item.hash(); }
};
