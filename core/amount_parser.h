#pragma once
// The three meetings of amounts and text: typed or imported amounts (AmountParser), the JSON string
// form of stored decimals (DecimalText) and the core's one rounding of money (roundedToCents).

#include "core/decimal.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace orvanta {

namespace AmountParser {
// Italian or English notation, with or without "€"; no sign. Never throws, never uses a locale.
std::optional<Decimal> parse(std::string_view text);
std::optional<Decimal> parseDecimal(std::string_view text);
// An interest rate in percent: white space and "€" dropped as above, then digits with at most one ","
// or ".", always the decimal point ("3,125" is 3.125); an empty text is 0. No grouping, sign or "%".
std::optional<Decimal> parseRate(std::string_view text);
} // namespace AmountParser

// Plain decimal held by records; only its JSON form is a string ("1234.5").
namespace DecimalText {
nlohmann::json encode(const Decimal& value);
// Must be a JSON string; the number at its start is read (POSIX). Throws JsonDecodingError:
// typeMismatch for a non-string, dataCorrupted "Importo non valido: <text>" when no number can be
// read. The key is left empty for the caller to name.
Decimal decode(const nlohmann::json& value);
} // namespace DecimalText

// Two fraction digits, halves away from zero.
Decimal roundedToCents(const Decimal& value);

} // namespace orvanta
