#include "app/ui/widgets/prominent_button.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/theme_manager.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace orvanta::ui {

namespace {

constexpr qreal faceRadius = 6;
constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 5;

} // namespace

ProminentButton::ProminentButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{ }

QColor ProminentButton::faceColor() const
{
    const QColor accent = themePalette().accent.color();
    if (!isEnabled())
        return withOpacity(accent, 0.4);
    return isDown() ? accent.darker(120) : accent;
}

QSize ProminentButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(text()) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

// Painted here rather than by the style, which lightens a button's colour into a pale gradient that
// white text does not read on.
void ProminentButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(faceColor());
    painter.drawPath(roundedRectPath(face, faceRadius));
    if (hasFocus())
        strokeInside(
            painter, QRectF(rect()), faceRadius + 1, withOpacity(palette().color(QPalette::WindowText), 0.5), 1.5);
    painter.setPen(isEnabled() ? QColor(Qt::white) : withOpacity(Qt::white, 0.7));
    painter.setFont(font());
    painter.drawText(face, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

} // namespace orvanta::ui
