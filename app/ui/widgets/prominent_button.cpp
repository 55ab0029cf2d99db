#include "app/ui/widgets/prominent_button.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/control_colors.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace orvanta::ui {

namespace {

constexpr qreal faceRadius = 6;
constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 5;
// Room around the face for the focus ring, one pixel apart from it.
constexpr int ringRoom = 3;

} // namespace

ProminentButton::ProminentButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{ }

QColor ProminentButton::faceColor() const
{
    // The selection colour: the theme's accent, deep enough for white text.
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::Button);
    const QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    return isDown() ? accent.darker(120) : accent;
}

QColor ProminentButton::textColor() const
{
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::ButtonText);
    return palette().color(QPalette::Active, QPalette::HighlightedText);
}

QSize ProminentButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()) + 2 * (horizontalPadding + ringRoom),
        metrics.height() + 2 * (verticalPadding + ringRoom)};
}

// Painted here rather than by the style, which lightens a button's colour into a pale gradient that
// white text does not read on. A disabled button is a plain face with the disabled text, both readable.
void ProminentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faceColor());
    painter.drawPath(roundedRectPath(face, faceRadius));
    // A face that does not stand out 3:1 from the window or a card (white text wants a deep accent, which
    // a dark window is close to) gets the controls' boundary.
    const QColor fill = faceColor();
    const bool standsOut = contrastRatio(fill, palette().color(QPalette::Window)) >= boundaryContrast
        && contrastRatio(fill, palette().color(QPalette::Base)) >= boundaryContrast;
    if (!isEnabled() || !standsOut)
        strokeInside(painter, face, faceRadius, controlBoundaryColor(palette()), 1);
    if (showsFocusRing(this))
        paintFocusRing(painter, QRectF(rect()), faceRadius + ringRoom, palette());
    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(face, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

} // namespace orvanta::ui
