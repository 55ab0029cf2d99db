#pragma once
// Merging the rows of an imported bank statement into the book: rows the book already holds are
// skipped, rows that break the movement rules are refused, a row mirroring a movement of another
// account can turn that movement into a transfer, and the rest are appended. Nothing is thrown; every
// row lands in exactly one count.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/transaction.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace orvanta {

struct ImportResult {
    std::size_t transfers = 0; // rows that turned a movement of the book into a transfer
    std::size_t added = 0;
    std::size_t duplicates = 0; // the book already held a movement with the same duplicate key
    std::size_t invalid = 0; // an id already in the book, or a row the movement rules refuse

    std::size_t total() const { return transfers + added + duplicates + invalid; }
    bool operator==(const ImportResult&) const = default;
};

// Two movements with equal keys are the same statement line: same day in the merge's calendar,
// kind, amount by value (12.5 == 12.50), note lower-cased without a locale (not trimmed) and account.
struct DuplicateKey {
    int year = 0;
    int month = 0;
    int day = 0;
    TransactionKind kind = TransactionKind::expense;
    Decimal amount;
    std::string note;
    std::string account;

    static DuplicateKey of(const Transaction& transaction, const Calendar& calendar);
    bool operator==(const DuplicateKey&) const = default;
    std::size_t hash() const;
};

// Lower case of every letter without a locale (the ASCII letters bytewise).
std::string lowercasedWithoutLocale(std::string_view s);

// Merges `rows` in order. With `pairTransfers`, a row of the other kind, in another account, with the
// same amount and dated at most three days from a movement that is not yet a transfer turns the first
// such movement (lowest position) into a transfer from the expense's account to the income's, and is
// not added itself.
ImportResult importTransactions(
    Ledger& ledger, std::span<const Transaction> rows, const Calendar& calendar, bool pairTransfers);

} // namespace orvanta

template <> struct std::hash<orvanta::DuplicateKey> {
    std::size_t operator()(const orvanta::DuplicateKey& key) const noexcept { return key.hash(); }
};
