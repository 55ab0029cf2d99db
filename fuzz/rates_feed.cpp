// Feed bytes through the streaming parser, whole and in two pieces, then a lookup in what it read.
#include "core/exchange_rates.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orvanta;
    static const Calendar calendar = *Calendar::named("Europe/Rome");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ExchangeRates rates {ECBParser::parse(bytes)};
    ECBParser pieces;
    pieces.feed(bytes.substr(0, size / 2));
    pieces.feed(bytes.substr(size / 2));
    if (pieces.finish() != rates.days)
        __builtin_trap();
    for (const auto& [day, currencies] : rates.days)
        for (const auto& [code, rate] : currencies)
            ExchangeRates::convert(Decimal(100), rate);
    rates.rate("USD", calendar.date(2024, 1, 15, 12), calendar);
    return 0;
}
