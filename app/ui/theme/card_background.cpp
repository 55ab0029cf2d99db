#include "app/ui/theme/card_background.h"

#include "app/ui/theme/theme_manager.h"

#include <QPainter>
#include <algorithm>

namespace orvanta::ui {

QPainterPath roundedRectPath(const QRectF& rect, qreal cornerRadius)
{
    QPainterPath path;
    const qreal r = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

void strokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color, qreal lineWidth)
{
    const qreal half = lineWidth / 2;
    QPen pen(color, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRectPath(rect.adjusted(half, half, -half, -half), std::max(0.0, cornerRadius - half)));
    painter.restore();
}

void paintCardBackground(
    QPainter& painter, const QRectF& rect, qreal cornerRadius, const ThemePalette& palette, Appearance appearance)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.cardBackground.resolve(appearance));
    painter.drawPath(roundedRectPath(rect, cornerRadius));
    painter.restore();
    strokeInside(painter, rect, cornerRadius, palette.separator.resolve(appearance), 1.0);
}

void paintCardBackground(QPainter& painter, const QRectF& rect, qreal cornerRadius)
{
    paintCardBackground(painter, rect, cornerRadius, themePalette(), currentAppearance());
}

} // namespace orvanta::ui
