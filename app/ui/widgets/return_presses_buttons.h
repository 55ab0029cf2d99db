#pragma once
// Return and Enter press the focused push or tool button anywhere, as Space does. Qt presses a button on
// Return only in a dialog (its default button, or the focused one there); on a page, a keyboard user who
// Tabs to "Nuovo conto" and presses Return would get nothing. Installed once on the application:
//
//     installReturnPressesButtons();      // after the QApplication exists
//
// Buttons Qt already presses on Return (a dialog's default and auto-default buttons) are left to Qt, so
// none is pressed twice. The key with a modifier stays a shortcut; a held key presses once; check boxes
// and radio buttons keep Return for their dialog.

class QObject;

namespace orvanta::ui {

// The filter, for a test to install on its own and remove again; installReturnPressesButtons owns one.
QObject* makeReturnPressesButtons(QObject* parent = nullptr);

void installReturnPressesButtons();

} // namespace orvanta::ui
