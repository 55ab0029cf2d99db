#pragma once
// The editable form of a savings goal: what the goal editor's fields hold, the amount as typed. A new
// goal starts on "star" with a deadline six months ahead; an existing one brings its own values back,
// the target written as the user would type it ("1500", "1234,5").

#include "core/calendar.h"
#include "core/savings_goal.h"
#include "core/uuid.h"

#include <string>

namespace orvanta::ui {

struct GoalDraft {
    Uuid id;
    bool isNew = true;
    std::string name;
    std::string symbol = "star";
    std::string targetText;
    bool hasDeadline = true;
    // Kept while hasDeadline is off, so switching it on again brings the day back.
    Instant deadline {};
    Instant createdAt {};

    static GoalDraft fresh(Instant now, const Calendar& calendar);
    static GoalDraft of(const SavingsGoal& goal, Instant now, const Calendar& calendar);

    bool operator==(const GoalDraft&) const = default;
};

} // namespace orvanta::ui
