#pragma once
// A movement that repeats weekly, monthly or yearly from its start date.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/transaction.h"
#include "core/uuid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

using Json = nlohmann::json;

struct RecurringRule {
    enum class Frequency : std::uint8_t { weekly, monthly, yearly };
    static constexpr std::array<Frequency, 3> allFrequencies {Frequency::weekly, Frequency::monthly, Frequency::yearly};

    Uuid id;
    TransactionKind kind = TransactionKind::expense;
    Decimal amount;
    std::string categoryID;
    std::string accountID = "principale"; // the main account
    std::string note;
    std::optional<std::string> transferToAccountID;
    Frequency frequency = Frequency::monthly;
    Instant startDate {};
    std::optional<Instant> endDate; // no occurrence after it
    std::optional<Instant> lastGenerated; // the last occurrence already handled

    bool operator==(const RecurringRule&) const = default;

    // "id", "kind", "amount" (decimal text), "category", "frequency", "startDate" required;
    // "account" (absent: "principale") and "note" (absent: "") always written;
    // "transferTo", "endDate", "lastGenerated" only when set.
    Json encode() const;
    static RecurringRule decode(const Json& json);
};

// "weekly" / "monthly" / "yearly".
std::string_view toText(RecurringRule::Frequency frequency);
// Exact text form only; anything else gives no frequency.
std::optional<RecurringRule::Frequency> parseFrequency(std::string_view text);

} // namespace orvanta

template <> struct std::hash<orvanta::RecurringRule> {
    std::size_t operator()(const orvanta::RecurringRule& rule) const noexcept;
};
