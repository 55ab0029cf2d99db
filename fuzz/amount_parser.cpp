// Amount text from the outside world: typed amounts and statement cells through the amount parser, and
// any text through the POSIX reading. Neither may crash, and whatever they return must survive its own
// text form and basic arithmetic unchanged.
#include "core/amount_parser.h"

#include "core/decimal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkDecimal(const orvanta::Decimal& d)
{
    using orvanta::Decimal;
    const auto again = Decimal::parse(d.toString());
    check(again.has_value() && *again == d && again->hash() == d.hash());
    check(d - d == Decimal(0));
    check(d + Decimal(0) == d);
    check(orvanta::roundedToCents(d).rounded(2, Decimal::RoundingMode::down) == orvanta::roundedToCents(d));
    check(d.rounded(2, Decimal::RoundingMode::down) <= d && d <= d.rounded(2, Decimal::RoundingMode::up));
    if (!d.isZero())
        check(d / d == Decimal(1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto amount = orvanta::AmountParser::parse(text)) {
        check(!amount->isNegative());
        checkDecimal(*amount);
    }
    if (const auto number = orvanta::Decimal::parse(text))
        checkDecimal(*number);
    return 0;
}
