#pragma once
// The question asked before a change that cannot be undone: a window-modal message box over the
// asking window with the destructive action and "Annulla", which is the default, so Return and Escape
// both leave the book as it is. Every text is shown as plain text (names from the book stand in it).

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace orvanta::ui {

struct Confirmation {
    QString title; // "Eliminare «Spesa»?"
    QString message; // the consequences; may be empty
    QString destructiveText; // "Elimina", "Sposta nel Cestino", …
    // objectName of the box, so a test or the screen finds it among the window's children.
    QString objectName = QStringLiteral("confirmation");
};

// Opens the box with open() and returns at once. `onConfirm` runs only when the destructive button is
// pressed; `onClosed` runs after every way of closing it (either button, Escape, the window manager),
// after `onConfirm`. The box deletes itself once closed.
QMessageBox* openConfirmation(QWidget* parent, const Confirmation& confirmation, std::function<void()> onConfirm,
    std::function<void()> onClosed = {});

} // namespace orvanta::ui
