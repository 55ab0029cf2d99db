#pragma once
// The borderless icon-only buttons of the wealth page's rows: the label is the accessible name, the
// tooltip says what the button does.

#include <QString>

class QToolButton;

namespace orvanta::ui {

QToolButton* rowIconButton(const QString& label, const QString& symbol, const QString& toolTip, const char* name);

} // namespace orvanta::ui
