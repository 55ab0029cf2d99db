#pragma once
// The card background: a rounded rectangle filled with the palette's cardBackground and bordered by a
// 1-point line in its separator colour drawn wholly inside the shape, so the border never grows the card.

#include "app/ui/theme/theme_palette.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace orvanta::ui {

// The rounded rectangle of cards, badges and banners.
QPainterPath roundedRectPath(const QRectF& rect, qreal cornerRadius);
// Borders the rounded rectangle inside its edge with a line of lineWidth.
void strokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color, qreal lineWidth);

void paintCardBackground(
    QPainter& painter, const QRectF& rect, qreal cornerRadius, const ThemePalette& palette, Appearance appearance);
// With the palette and appearance in force.
void paintCardBackground(QPainter& painter, const QRectF& rect, qreal cornerRadius);

// A banner's rounded panel: `tint` at `fillOpacity` with an edge at `edgeOpacity`, both flattened over
// the opaque `backdrop` it lies on (Qt's raster engine blends a translucent colour over many rows through
// its thread pool while the window waits).
void paintTintedPanel(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& tint,
    qreal fillOpacity, qreal edgeOpacity, const QColor& backdrop);

} // namespace orvanta::ui
