#pragma once
// Small builders shared by the engine suites: books, movements and dates in a chosen zone.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/transaction.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace orvanta {
// Decimals print as their text in failure messages.
inline void PrintTo(const Decimal& value, std::ostream* os)
{
    *os << value.toString();
}
} // namespace orvanta

namespace orvanta::testing_support {

inline Decimal dec(std::string_view text)
{
    return *Decimal::parse(text);
}

inline Calendar zone(std::string_view name)
{
    return *Calendar::named(name);
}

// A local date and time in the calendar's zone.
inline Instant at(const Calendar& calendar, int y, int m, int d, int h = 12, int mi = 0, int s = 0)
{
    return calendar.date(y, m, d, h, mi, s);
}

inline Transaction movement(TransactionKind kind, std::string_view amount, Instant date, std::string categoryID,
    std::string accountID = "principale")
{
    Transaction t;
    t.id = Uuid::random();
    t.kind = kind;
    t.amount = dec(amount);
    t.date = date;
    t.categoryID = std::move(categoryID);
    t.accountID = std::move(accountID);
    return t;
}

inline Transaction expense(
    std::string_view amount, Instant date, std::string categoryID = "spesa", std::string accountID = "principale")
{
    return movement(TransactionKind::expense, amount, date, std::move(categoryID), std::move(accountID));
}

inline Transaction income(std::string_view amount, Instant date, std::string categoryID = "altre-entrate",
    std::string accountID = "principale")
{
    return movement(TransactionKind::income, amount, date, std::move(categoryID), std::move(accountID));
}

inline Transaction transfer(std::string_view amount, Instant date, std::string from, std::string to)
{
    Transaction t = movement(TransactionKind::expense, amount, date, "giroconto", std::move(from));
    t.transferToAccountID = std::move(to);
    return t;
}

// The zones every engine suite runs in.
inline constexpr const char* testZones[] = {"Europe/Rome", "UTC"};

} // namespace orvanta::testing_support
