/*
 * Builds a flat icon button whose label reaches only assistive technology; it is returned without
 * a parent, for the caller to place.
 */
#include "app/ui/wealth/row_icon_button.h"

#include "app/ui/icons/symbol_icons.h"
#include "app/ui/widgets/plain_text.h"

#include <QToolButton>

namespace orvanta::ui {

QToolButton* rowIconButton(const QString& label, const QString& symbol, const QString& toolTip, const char* name)
{
    auto* button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setIcon(icons::symbolIcon(symbol));
    button->setAutoRaise(true);
    button->setAccessibleName(label);
    // Adds focus by click to the Tab focus a tool button has by default.
    button->setFocusPolicy(Qt::StrongFocus);
    setPlainToolTip(button, toolTip);
    return button;
}

} // namespace orvanta::ui
