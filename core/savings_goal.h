#pragma once
// A savings goal with its history of deposits (positive) and withdrawals (negative).

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/uuid.h"

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace orvanta {

using Json = nlohmann::json;

struct SavingsGoal {
    struct Contribution {
        Uuid id;
        Instant date {};
        Decimal amount;
        std::string note;

        bool operator==(const Contribution&) const = default;

        // "id", "date", "amount" required; an "amount" text that is not a number reads as 0.
        // "note" always written, absent reads as "".
        Json encode() const;
        static Contribution decode(const Json& json);
    };

    Uuid id;
    std::string name;
    std::string symbol = "star";
    Decimal target;
    std::optional<Instant> deadline;
    Instant createdAt {};
    std::vector<Contribution> contributions; // ascending by date

    bool operator==(const SavingsGoal&) const = default;

    // "id", "name", "target", "createdAt" required ("target" text that is not a number reads as 0);
    // "symbol" absent reads as "star"; "deadline" only when set; "contributions" absent reads as empty.
    Json encode() const;
    static SavingsGoal decode(const Json& json);
};

} // namespace orvanta

template <> struct std::hash<orvanta::SavingsGoal::Contribution> {
    std::size_t operator()(const orvanta::SavingsGoal::Contribution& contribution) const noexcept;
};
template <> struct std::hash<orvanta::SavingsGoal> {
    std::size_t operator()(const orvanta::SavingsGoal& goal) const noexcept;
};
