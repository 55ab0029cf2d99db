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
    enum class Status { completed, noDeadline, onTrack, behind, overdue };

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

    // Figures of the goal, computed on demand from its contributions, `now` and the caller's calendar.

    // The exact sum of the contributions.
    Decimal savedAmount() const;
    // target − saved, never below 0.
    Decimal remainingAmount() const;
    bool isCompleted() const { return savedAmount() >= target; }
    // saved ÷ target in 0…1; 0 when the target is not above 0.
    double progress() const;
    // Calendar months from the month of `now` to the deadline's month, at least 1; none without deadline.
    std::optional<int> monthsUntilDeadline(Instant now, const Calendar& calendar) const;
    // What still misses spread over the months left, rounded up to the cent so that paying it every
    // month reaches the target; none when completed or without deadline.
    std::optional<Decimal> monthlyAmountNeeded(Instant now, const Calendar& calendar) const;
    // Saved amount per month from the creation month to the month of `now`, both counted; unrounded.
    Decimal averageMonthlySaving(Instant now, const Calendar& calendar) const;
    Status status(Instant now, const Calendar& calendar) const;
    // Completed: the date of the latest contribution. Otherwise `now` plus the months the average needs
    // for what misses; none when the average is not above 0 or the pace needs more than
    // maxProjectedMonths.
    std::optional<Instant> projectedCompletionDate(Instant now, const Calendar& calendar) const;

    // A hundred years: a slower pace counts as never reaching the target.
    static constexpr int maxProjectedMonths = 1200;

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
