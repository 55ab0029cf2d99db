/*
 * Builds a push button with a tinted symbol as its icon, and makes the icon again when the tint
 * changes.
 */
#include "app/ui/movements/quick_add_button.h"

#include "app/ui/icons/symbol_icons.h"

namespace orvanta::ui {

QuickAddButton::QuickAddButton(const QString& title, const QString& symbol, const QColor& tint, QWidget* parent)
    : QPushButton(title, parent)
    , symbol_(symbol)
    , tint_(tint)
{
    setAccessibleName(title);
    setAutoDefault(false);
    setIcon(icons::symbolIcon(symbol_, tint_));
}

void QuickAddButton::setTint(const QColor& tint)
{
    // An equal tint returns early, so repeated calls don't build the icon again.
    if (tint_ == tint)
        return;
    tint_ = tint;
    setIcon(icons::symbolIcon(symbol_, tint_));
}

} // namespace orvanta::ui
