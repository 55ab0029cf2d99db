#pragma once
// Exchange rates as the editor reads and writes them: units of the foreign currency for one euro.

#include "core/decimal.h"

#include <optional>
#include <string_view>

namespace orvanta::ui {

// An amount as AmountParser reads it, and also a text whose last "," or "." is followed by exactly four
// digits (the form the editor writes): 1,0876 and 1.0876 are 1.0876. None for anything else.
std::optional<Decimal> readRateText(std::string_view text);

// The rate a stored movement implies: foreign ÷ euro, to four fraction digits (halves to even); none
// when the euro amount is not above zero.
std::optional<Decimal> impliedRate(const Decimal& foreignAmount, const Decimal& euroAmount);

} // namespace orvanta::ui
