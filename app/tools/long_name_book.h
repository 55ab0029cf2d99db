#pragma once
// The sample book with very long names, so shots show how screens hold them: every movement's
// description becomes a statement description of 110 characters (distinct descriptions stay distinct,
// equal ones equal, so subscriptions are still found, with names of that length), and the book gains
// records of every kind named with 60 to 300 characters: accounts (some movements move there), custom
// categories (in use), savings goals with contributions, people with shares and shared entries, loans,
// assets with valuations, saved searches, a categorisation rule and a recurring movement. Some names
// hold "&", quotes and angle brackets, as book texts may.

#include "core/calendar.h"
#include "core/ledger.h"

#include <string>

namespace orvanta::tools {

// `length` characters (user-perceived, all Latin-1 here) of words starting with `start`, cut at a word
// boundary and padded with a final word to the exact length.
std::string longText(const std::string& start, std::size_t length);

// The long-name variant of `sample` (the sample book as generated for `now`).
Ledger withLongNames(Ledger sample, const Calendar& calendar, Instant now);

} // namespace orvanta::tools
