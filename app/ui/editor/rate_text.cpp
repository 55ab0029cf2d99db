#include "app/ui/editor/rate_text.h"

#include "core/amount_parser.h"

#include <algorithm>
#include <string>

namespace orvanta::ui {

std::optional<Decimal> readRateText(std::string_view text)
{
    if (std::optional<Decimal> amount = AmountParser::parse(text))
        return amount;
    const std::size_t separator = text.find_last_of(",.");
    if (separator == std::string_view::npos)
        return std::nullopt;
    // The four digits may be followed by white space the parser would have dropped.
    std::string_view fraction = text.substr(separator + 1);
    while (!fraction.empty() && (fraction.back() == ' ' || fraction.back() == '\t'))
        fraction.remove_suffix(1);
    if (fraction.size() != 4
        || !std::all_of(fraction.begin(), fraction.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // The integer part is read as an amount of its own (grouping allowed), the fraction added exactly.
    const std::string_view integerText = text.substr(0, separator);
    // Only grouping may stand before it: a separator there must be followed by three digits.
    const std::size_t grouping = integerText.find_last_of(",.");
    if (grouping != std::string_view::npos && integerText.size() - grouping - 1 != 3)
        return std::nullopt;
    std::optional<Decimal> integer = integerText.find_first_not_of(" \t") == std::string_view::npos
        ? std::optional<Decimal>(Decimal(0))
        : AmountParser::parse(integerText);
    if (!integer)
        return std::nullopt;
    const std::optional<Decimal> digits = Decimal::parse(std::string(fraction));
    if (!digits)
        return std::nullopt;
    return *integer + *digits * Decimal::fromParts(1, -4);
}

std::optional<Decimal> impliedRate(const Decimal& foreignAmount, const Decimal& euroAmount)
{
    if (euroAmount.signum() <= 0)
        return std::nullopt;
    return (foreignAmount / euroAmount).rounded(4, Decimal::RoundingMode::bankers);
}

} // namespace orvanta::ui
