#pragma once
// The book the engine benchmarks share: a generated book over ten years with several accounts, six
// recurring rules (handled up to a month before `engineBookNow()`, so the forecast projects and a
// posting run has work) and a period out of work.

#include "bench/support/book_generator.h"
#include "core/calendar.h"
#include "core/ledger.h"

#include <cstddef>

namespace orvanta {

const Calendar& engineBookCalendar(); // Europe/Rome
Instant engineBookNow(); // mid-February 2026, near the end of the book
Ledger engineBook(std::size_t movements);

} // namespace orvanta
