/*
 * Applies edits to the savings goals held in a ledger and supplies the message for each error they
 * can raise. The edits locate a goal by id through a linear search, then work on it in place.
 * Saving and adding make their checks first and throw; the deletions treat an unknown id as
 * nothing to do.
 */
#include "core/savings_goals.h"

#include "core/core_texts.h"
#include "core/text.h"

#include <algorithm>

namespace orvanta {

namespace {
// Returns the first match, or null. The pointer leads into the ledger's vector, so it must not be
// used after goals are added or removed.
SavingsGoal* findGoal(Ledger& ledger, const Uuid& id)
{
    const auto found = std::find_if(
        ledger.savingsGoals.begin(), ledger.savingsGoals.end(), [&](const SavingsGoal& g) { return g.id == id; });
    return found == ledger.savingsGoals.end() ? nullptr : &*found;
}
} // namespace

std::string describeGoalError(GoalErrorCode code, const std::string&)
{
    switch (code) {
    case GoalErrorCode::emptyName:
        return coreText("Scrivi un nome per l'obiettivo.");
    case GoalErrorCode::targetNotPositive:
        return coreText("La cifra da raggiungere deve essere maggiore di zero.");
    case GoalErrorCode::zeroContribution:
        return coreText("Il versamento non può essere zero.");
    case GoalErrorCode::withdrawalTooLarge:
        return coreText("Non puoi ritirare più di quanto hai messo da parte.");
    case GoalErrorCode::notFound:
        return coreText("L'obiettivo non esiste più.");
    }
    return {};
}

void saveSavingsGoal(Ledger& ledger, SavingsGoal goal)
{
    goal.name = text::trimmed(goal.name);
    if (goal.name.empty())
        throw GoalError(GoalError::Code::emptyName);
    if (goal.target <= Decimal(0))
        throw GoalError(GoalError::Code::targetNotPositive);
    if (SavingsGoal* stored = findGoal(ledger, goal.id)) {
        // The history has to move into the new goal before the assignment, which overwrites the
        // stored one; without this step the caller's list would replace it.
        goal.contributions = std::move(stored->contributions);
        *stored = std::move(goal);
    } else {
        ledger.savingsGoals.push_back(std::move(goal));
    }
}

void deleteSavingsGoal(Ledger& ledger, const Uuid& id)
{
    std::erase_if(ledger.savingsGoals, [&](const SavingsGoal& g) { return g.id == id; });
}

void addContribution(Ledger& ledger, const Decimal& amount, const Uuid& goalID, Instant date, std::string_view note)
{
    SavingsGoal* goal = findGoal(ledger, goalID);
    if (!goal)
        throw GoalError(GoalError::Code::notFound);
    if (amount.isZero())
        throw GoalError(GoalError::Code::zeroContribution);
    // Tests the balance as it would be afterwards: with 100 saved, -100 passes and leaves 0, while
    // -100.01 is refused.
    if ((goal->savedAmount() + amount).isNegative())
        throw GoalError(GoalError::Code::withdrawalTooLarge);
    auto& contributions = goal->contributions;
    contributions.push_back(SavingsGoal::Contribution {Uuid::random(), date, amount, text::trimmed(note)});
    // The new entry starts last, so the stable sort moves a backdated one forward but leaves it
    // behind entries of the same date.
    std::stable_sort(contributions.begin(), contributions.end(),
        [](const SavingsGoal::Contribution& a, const SavingsGoal::Contribution& b) { return a.date < b.date; });
}

void deleteContribution(Ledger& ledger, const Uuid& id, const Uuid& goalID)
{
    if (SavingsGoal* goal = findGoal(ledger, goalID))
        std::erase_if(goal->contributions, [&](const SavingsGoal::Contribution& c) { return c.id == id; });
}

} // namespace orvanta
