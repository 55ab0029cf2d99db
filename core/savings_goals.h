#pragma once
// Saving, deleting and feeding savings goals: operations on a Ledger, each throwing a GoalError
// before it changes anything.

#include "core/core_error.h"
#include "core/ledger.h"

#include <string>
#include <string_view>

namespace orvanta {

enum class GoalErrorCode { emptyName, targetNotPositive, zeroContribution, withdrawalTooLarge, notFound };
std::string describeGoalError(GoalErrorCode code, const std::string& detail);

class GoalError : public CodedError<GoalErrorCode, &describeGoalError> {
public:
    using Code = GoalErrorCode;
    using CodedError::CodedError;
    bool operator==(const GoalError& other) const { return code() == other.code(); }
};

// Trims the name and refuses an empty one, then a target not above 0. A goal with a stored id takes
// its place but keeps the stored contributions (editing never rewrites the history); a new goal is
// appended with the contributions it carries.
void saveSavingsGoal(Ledger& ledger, SavingsGoal goal);
// Removes every goal with that id; never fails.
void deleteSavingsGoal(Ledger& ledger, const Uuid& id);
// A deposit (positive) or a withdrawal (negative) dated `date` unchanged, with the note trimmed; the
// contributions stay in date order, equal dates in the order added. Refuses an unknown goal, then 0,
// then a withdrawal of more than the saved amount.
void addContribution(Ledger& ledger, const Decimal& amount, const Uuid& goalID, Instant date, std::string_view note);
// Removes every contribution with that id from the first goal with `goalID`; never fails, and does
// not test the saved amount afterwards.
void deleteContribution(Ledger& ledger, const Uuid& id, const Uuid& goalID);

} // namespace orvanta
