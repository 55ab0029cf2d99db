#pragma once
// Names from the book in the search page's menus ("Aggiorna «…»", the categories to choose): kept to
// a width a menu can show, elided at the end, with the whole name in the item's tooltip, and written
// so that "&" stays an ampersand instead of marking a shortcut.

#include <QString>

class QAction;
class QMenu;

namespace orvanta::ui {

// The widest a name stands in a menu item.
inline constexpr int menuNameWidth = 320;

// `name` elided to menuNameWidth in the menu's font (not yet escaped).
QString elidedMenuName(const QMenu& menu, const QString& name);
// Sets the item's text to `text` (which may hold an elided name) with "&" escaped, and its tooltip to
// the whole `name` when the name had to be elided; the menu then shows tooltips.
void setMenuItemName(QMenu& menu, QAction& action, const QString& text, const QString& name);

} // namespace orvanta::ui
