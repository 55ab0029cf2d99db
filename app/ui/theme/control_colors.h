#pragma once
// The colours that let a control be seen and the keyboard focus be found, in every theme, custom
// palettes included: each is derived from the palette in force and made to reach its contrast against
// both surfaces controls sit on (the window colour and the card colour, which is the palette's Base).
// - The boundary of a control (a check box's square, a radio's circle, a field's or a button's frame)
//   reaches 3:1.
// - The focus ring, the theme's accent where it can, reaches 3:1; it is two pixels wide, inside the
//   control's edge, and shown while the window shows keyboard focus.

#include <QColor>
#include <QPalette>
#include <QRectF>

class QPainter;
class QWidget;

namespace orvanta::ui {

inline constexpr qreal focusRingWidth = 2;

QColor controlBoundaryColor(const QPalette& palette);
QColor focusRingColor(const QPalette& palette);

// The faces of a push button or a combo box, plain colours drawn by the application's style: the
// palette's Button colour of `group`, a shade further from the window's lightness while the pointer is
// over it, and further still while it is pressed or checked. Texts are made readable on all three.
enum class ButtonFace { normal, hovered, pressed };
QColor buttonFaceColor(const QPalette& palette, QPalette::ColorGroup group, ButtonFace face);
// `color` made to reach 4.5:1 on every face a button of `group` can show (a disabled button shows only
// its normal face).
QColor readableOnButtonFaces(const QColor& color, const QPalette& palette, QPalette::ColorGroup group);

// Whether `widget` should show a focus ring now: it has the focus and its window shows keyboard focus
// (moved by Tab, a shortcut or the program, not by a click).
bool showsFocusRing(const QWidget* widget);
// Strokes the ring inside `rect` with the corner radius of the control's face. Where the ring lies on a
// colour other than the window or a card (a filled face, a selected row), pass it as `under`: the ring
// then reaches 3:1 against it as well.
void paintFocusRing(
    QPainter& painter, const QRectF& rect, qreal cornerRadius, const QPalette& palette, const QColor& under = {});

} // namespace orvanta::ui
