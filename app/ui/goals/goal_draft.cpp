/*
 * Builds the two starting states of an editable goal, one from nothing and one from a stored goal,
 * with the caller supplying the current time and the calendar.
 */
#include "app/ui/goals/goal_draft.h"

#include "app/ui/format/screen_format.h"

namespace orvanta::ui {

namespace {

constexpr int monthsAhead = 6;

} // namespace

GoalDraft GoalDraft::fresh(Instant now, const Calendar& calendar)
{
    GoalDraft draft;
    draft.id = Uuid::random();
    draft.deadline = calendar.addingMonths(now, monthsAhead);
    draft.createdAt = now;
    return draft;
}

GoalDraft GoalDraft::of(const SavingsGoal& goal, Instant now, const Calendar& calendar)
{
    GoalDraft draft;
    draft.id = goal.id;
    draft.isNew = false;
    draft.name = goal.name;
    draft.symbol = goal.symbol;
    draft.targetText = fmt::plainAmountText(goal.target).toStdString();
    draft.hasDeadline = goal.deadline.has_value();
    // A goal without a deadline still gets a day six months from now, so the day field has a value
    // when the toggle is switched on.
    draft.deadline = goal.deadline.value_or(calendar.addingMonths(now, monthsAhead));
    draft.createdAt = goal.createdAt;
    return draft;
}

} // namespace orvanta::ui
