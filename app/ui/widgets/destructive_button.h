#pragma once
// A push button whose action destroys something ("Elimina", "Sposta nel Cestino"): its text in the
// system red, made readable (4.5:1) on the button's face in every theme, and kept so when the theme
// changes.

#include <QColor>

class QPalette;
class QPushButton;
class QWidget;

namespace orvanta::ui {

void markDestructive(QPushButton* button);
bool isMarkedDestructive(const QWidget* widget);

// The destructive text colour for a button face of `palette` (its Button colour) in the appearance in
// force.
QColor destructiveTextColor(const QPalette& palette);

} // namespace orvanta::ui
