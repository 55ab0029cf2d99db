#pragma once
// The status line of a goal card: the symbol, its tint and the sentence that says whether the present
// pace reaches the goal, worked out from the goal, the moment and the model's calendar each time a card
// is drawn. Tints are the status colours (green, amber, red) or the palette's accent.

#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_palette.h"
#include "core/calendar.h"
#include "core/savings_goal.h"

#include <QColor>
#include <QString>

namespace orvanta::ui {

struct GoalStatusLook {
    QString symbol;
    QColor tint;
    QString text;
};

GoalStatusLook goalStatusLook(
    const SavingsGoal& goal, Instant now, const Calendar& calendar, const ThemePalette& palette, Appearance appearance);

// The bar's colour: green once the target is reached, else the palette's accent.
QColor goalBarColor(const SavingsGoal& goal, const ThemePalette& palette, Appearance appearance);

} // namespace orvanta::ui
