#pragma once
// The toolbar's buttons that open a menu, as assistive tools meet them: the menu's entries are the
// button's children, so a reader reaches them (and can choose one) without the menu on screen; Qt keeps
// an open popup menu out of the window's tree, and a button that only opens its menu offers no action
// that opens it. Pressing such a button opens its menu; a button with a body of its own (new movement)
// keeps that body as its press.

class QToolButton;

namespace orvanta::ui {

// Call before anything asks for the button's accessible interface (Qt keeps the first one it made).
void exposeMenuToAssistiveTools(QToolButton* button);

} // namespace orvanta::ui
