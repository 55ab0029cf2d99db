/*
 * Builds amounts, instants, transactions and accounts for tests from short literals. expense fills
 * in a whole transaction, and income and transfer call it and then change what differs, so a new
 * default set there reaches all three. Amounts go through dec as text, while dates arrive as ready
 * instants, usually from day.
 */
#pragma once
// Small builders shared by the rules, import, search, subscription and alert suites.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/transaction.h"

#include <string>

namespace orvanta::testing_support {

// text must be a number that Decimal::parse accepts, because the result is dereferenced without a
// check.
inline Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

inline const Calendar& rome()
{
    // Looked up once, on the first call, and kept until the program ends, so the returned
    // reference stays valid.
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    return calendar;
}

// Noon of a day in Rome, as the book stores days.
inline Instant day(int year, int month, int dayOfMonth, int hour = 12, int minute = 0, int second = 0)
{
    return rome().date(year, month, dayOfMonth, hour, minute, second);
}

inline Transaction expense(const char* amount, Instant date, std::string note,
    std::string categoryID = "altre-uscite", std::string accountID = "principale")
{
    Transaction t;
    t.id = Uuid::random();
    t.kind = TransactionKind::expense;
    t.amount = dec(amount);
    t.date = date;
    t.categoryID = std::move(categoryID);
    t.note = std::move(note);
    t.accountID = std::move(accountID);
    return t;
}

inline Transaction income(const char* amount, Instant date, std::string note,
    std::string categoryID = "altre-entrate", std::string accountID = "principale")
{
    Transaction t = expense(amount, date, std::move(note), std::move(categoryID), std::move(accountID));
    t.kind = TransactionKind::income;
    return t;
}

inline Transaction transfer(const char* amount, Instant date, std::string note, std::string from, std::string to)
{
    // The kind stays expense; the category giroconto and the destination set below are what mark a
    // transfer.
    Transaction t = expense(amount, date, std::move(note), "giroconto", std::move(from));
    t.transferToAccountID = std::move(to);
    return t;
}

inline Account account(std::string id, std::string name)
{
    Account a;
    a.id = std::move(id);
    a.name = std::move(name);
    a.symbol = "creditcard";
    return a;
}

} // namespace orvanta::testing_support
