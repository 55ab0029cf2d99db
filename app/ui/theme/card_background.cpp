#include "app/ui/theme/card_background.h"

#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/theme_manager.h"

#include <QPainter>
#include <algorithm>

namespace orvanta::ui {

namespace {

void fillPath(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
    painter.restore();
}

} // namespace

QPainterPath roundedRectPath(const QRectF& rect, qreal cornerRadius)
{
    QPainterPath path;
    const qreal r = std::clamp(cornerRadius, 0.0, std::max(0.0, std::min(rect.width(), rect.height()) / 2));
    path.addRoundedRect(rect, r, r);
    return path;
}

// Filled as the ring between the edge and the edge inset by the line width: the raster engine fills a
// path several times faster than it strokes one, and every card repaints on each page or month switch.
void strokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color, qreal lineWidth)
{
    const qreal outerRadius = std::clamp(cornerRadius, 0.0, std::max(0.0, std::min(rect.width(), rect.height()) / 2));
    QPainterPath ring = roundedRectPath(rect, outerRadius);
    const QRectF inner = rect.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
    if (inner.width() > 0 && inner.height() > 0)
        ring.addPath(roundedRectPath(inner, std::max(0.0, outerRadius - lineWidth)));
    ring.setFillRule(Qt::OddEvenFill);
    fillPath(painter, ring, color);
}

void paintCardBackground(
    QPainter& painter, const QRectF& rect, qreal cornerRadius, const ThemePalette& palette, Appearance appearance)
{
    const QColor background = palette.cardBackground.resolve(appearance);
    fillPath(painter, roundedRectPath(rect, cornerRadius), background);
    // The edge lies on the card: as an opaque colour it is the same, and Qt's raster engine blends a
    // translucent one over many rows through its thread pool while the main thread waits.
    QColor edge = palette.separator.resolve(appearance);
    if (background.alpha() == 255)
        edge = flattened(edge, background);
    strokeInside(painter, rect, cornerRadius, edge, 1.0);
}

void paintTintedPanel(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& tint, qreal fillOpacity,
    qreal edgeOpacity, const QColor& backdrop)
{
    const QColor fill = flattened(withOpacity(tint, fillOpacity), backdrop);
    fillPath(painter, roundedRectPath(rect, cornerRadius), fill);
    strokeInside(painter, rect, cornerRadius, flattened(withOpacity(tint, edgeOpacity), fill), 1);
}

void paintCardBackground(QPainter& painter, const QRectF& rect, qreal cornerRadius)
{
    paintCardBackground(painter, rect, cornerRadius, themePalette(), currentAppearance());
}

} // namespace orvanta::ui
