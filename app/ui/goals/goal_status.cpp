/*
 * Turns a goal's state at a given moment into what its card shows. goalStatusLook prepares the two
 * texts that several sentences share, then lets the goal's own status pick the symbol, tint and
 * sentence. goalBarColor is separate and asks only whether the goal is completed. Nothing is kept
 * between calls, so a result holds only for the moment, palette and appearance passed in.
 */
#include "app/ui/goals/goal_status.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"

namespace orvanta::ui {

GoalStatusLook goalStatusLook(
    const SavingsGoal& goal, Instant now, const Calendar& calendar, const ThemePalette& palette, Appearance appearance)
{
    // Both texts stay empty when the goal has no monthly amount or no deadline. They are worked
    // out before the switch because more than one case inserts them.
    const std::optional<Decimal> monthly = goal.monthlyAmountNeeded(now, calendar);
    const QString monthlyText = monthly ? fmt::euro(*monthly) : QString();
    const QString deadlineText = goal.deadline ? fmt::longDate(*goal.deadline, calendar) : QString();
    const QColor green = namedColor(NamedColor::statusGreen, appearance);
    switch (goal.status(now, calendar)) {
    case SavingsGoal::Status::completed:
        return {QStringLiteral("checkmark.seal.fill"), green, appText("Obiettivo raggiunto!")};
    case SavingsGoal::Status::noDeadline: {
        const QColor accent = palette.accent.resolve(appearance);
        // A projection is optional: without one there is no month to name, so the sentence asks
        // for a first deposit instead.
        if (const std::optional<Instant> projected = goal.projectedCompletionDate(now, calendar))
            return {QStringLiteral("clock"), accent,
                appText("Senza scadenza: al ritmo attuale ci arrivi a %@.",
                    {textArg(fmt::monthYear(*projected, calendar))})};
        return {QStringLiteral("clock"), accent,
            appText("Senza scadenza: fai il primo versamento per vedere quando ci arrivi.")};
    }
    case SavingsGoal::Status::onTrack:
        return {QStringLiteral("checkmark.circle.fill"), green,
            appText("In linea: metti da parte %@ al mese fino al %@.", {textArg(monthlyText), textArg(deadlineText)})};
    case SavingsGoal::Status::behind:
        return {QStringLiteral("exclamationmark.circle.fill"), namedColor(NamedColor::statusAmber, appearance),
            appText("Al ritmo attuale non arrivi in tempo: servono %@ al mese fino al %@.",
                {textArg(monthlyText), textArg(deadlineText)})};
    case SavingsGoal::Status::overdue:
        // remainingAmount is never below zero: an overdue goal never shows a negative sum.
        return {QStringLiteral("exclamationmark.triangle.fill"), namedColor(NamedColor::statusRed, appearance),
            appText("La scadenza del %@ è passata: mancano %@.",
                {textArg(deadlineText), textArg(fmt::euro(goal.remainingAmount()))})};
    }
    // Each case above returns, so this is reached only by a status the switch doesn't list; the
    // result then has empty texts and an invalid colour.
    return {};
}

QColor goalBarColor(const SavingsGoal& goal, const ThemePalette& palette, Appearance appearance)
{
    return goal.isCompleted() ? namedColor(NamedColor::statusGreen, appearance) : palette.accent.resolve(appearance);
}

} // namespace orvanta::ui
