#pragma once
// What-if scenarios: the average month of the last full months (income, and expenses per category),
// the same month after a list of changes, the cumulative saving of both over the next twelve months,
// and when each unfinished savings goal would be reached at either pace. Nothing in the book changes;
// the changes live with the caller.

#include "core/calendar.h"
#include "core/decimal.h"
#include "core/ledger.h"
#include "core/savings_goal.h"
#include "core/uuid.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orvanta {

struct ScenarioAdjustment {
    // Percentages are fractions: 0.1 is +10 %, −1 leaves nothing.
    struct Category {
        std::string categoryID;
        double percent = 0; // the category's monthly spending × (1 + percent)
        bool operator==(const Category&) const = default;
    };
    struct Income {
        double percent = 0; // the monthly income × (1 + percent)
        bool operator==(const Income&) const = default;
    };
    struct MonthlyExpense {
        Decimal amount; // added to the monthly expenses; negative: an expense removed
        bool operator==(const MonthlyExpense&) const = default;
    };
    using Change = std::variant<Category, Income, MonthlyExpense>;

    Uuid id; // identity, fixed at creation
    Change change;

    bool operator==(const ScenarioAdjustment&) const = default;
};

struct ScenarioResult {
    struct ProjectionPoint {
        Instant month {}; // the first moment of a coming month
        Decimal baseline; // cumulative saving up to that month
        Decimal scenario;
        bool operator==(const ProjectionPoint&) const = default;
    };
    struct GoalImpact {
        SavingsGoal goal;
        std::optional<Instant> baselineDate; // reached at the goal's current pace
        std::optional<Instant> scenarioDate; // reached with the scenario's extra saving
        bool operator==(const GoalImpact&) const = default;
    };

    Decimal baselineIncome; // average monthly income, in cents
    Decimal baselineExpenses; // sum of the per-category averages, each in cents
    Decimal scenarioIncome;
    Decimal scenarioExpenses;
    int basisMonths = 0; // basis months holding a movement other than a transfer
    std::vector<ProjectionPoint> projection; // up to twelve
    std::vector<GoalImpact> goals; // unfinished goals, in the book's order

    Decimal baselineSaving() const { return baselineIncome - baselineExpenses; }
    Decimal scenarioSaving() const { return scenarioIncome - scenarioExpenses; }
    Decimal monthlyDifference() const { return scenarioSaving() - baselineSaving(); }
    bool operator==(const ScenarioResult&) const = default;
};

// The basis is the `basisMonths` (at least 1) full months before the month of `now`; months with no
// movement other than transfers are left out of the averages. Adjustments apply in list order, each
// product rounded to cents, so changes of one category compound; a change whose percentage is not a
// finite number, or whose result leaves the decimal range, changes nothing. A goal's date is `now`
// plus the months its pace needs, rounded up; a pace needing more than SavingsGoal::maxProjectedMonths
// gives no date. Never fails.
ScenarioResult scenarioResult(const Ledger& ledger, std::span<const ScenarioAdjustment> adjustments, Instant now,
    const Calendar& calendar, int basisMonths);

} // namespace orvanta

template <> struct std::hash<orvanta::ScenarioAdjustment> {
    std::size_t operator()(const orvanta::ScenarioAdjustment& adjustment) const noexcept;
};
