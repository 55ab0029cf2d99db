/*
 * A checkable button that draws itself from the palette, without the style. The button state kept
 * by QAbstractButton picks the face: filled when checked, a faint tint when pressed or hovered,
 * nothing otherwise, which lets the parent's background show through. Hover events do no more than
 * ask for a repaint.
 */
#include "app/ui/widgets/segment_button.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"

#include <QEvent>
#include <QPainter>

namespace orvanta::ui {

namespace {

constexpr int horizontalPadding = 12;
constexpr int verticalPadding = 4;
constexpr qreal faceRadius = 5;

} // namespace

SegmentButton::SegmentButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCheckable(true);
    // Exclusive among siblings of the same parent, so checking one unchecks the other.
    setAutoExclusive(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize SegmentButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // A text 40 pixels wide on a 16 pixel line gives 40 + 24 = 64 by 16 + 8 = 24.
    return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

QSize SegmentButton::minimumSizeHint() const
{
    return sizeHint();
}

bool SegmentButton::event(QEvent* event)
{
    // Hover changes only the face.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return QAbstractButton::event(event);
}

void SegmentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect());
    // Active is used even in a window that is not active, so the colours hold when the window
    // loses focus.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    QColor ink = palette().color(group, QPalette::ButtonText);
    if (isChecked()) {
        // The selection colours: the accent deep enough for white text, or their disabled pair.
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(group, QPalette::Highlight));
        painter.drawPath(roundedRectPath(face, faceRadius));
        ink = palette().color(group, QPalette::HighlightedText);
    } else if (isDown() || (underMouse() && isEnabled())) {
        painter.setPen(Qt::NoPen);
        // A press shows twice as strong as a hover; a checked segment shows neither, as its branch
        // comes first.
        painter.setBrush(withOpacity(palette().color(QPalette::ButtonText), isDown() ? 0.16 : 0.08));
        painter.drawPath(roundedRectPath(face, faceRadius));
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace orvanta::ui
