#include "app/ui/theme/card_background.h"

#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/theme_manager.h"

#include <QImage>
#include <QPainter>
#include <QRgba64>
#include <algorithm>
#include <cmath>
#include <vector>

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

qreal clampedRadius(const QRectF& rect, qreal cornerRadius)
{
    return std::clamp(cornerRadius, 0.0, std::max(0.0, std::min(rect.width(), rect.height()) / 2));
}

void paintPanelAsPaths(
    QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& fill, const QColor& edge)
{
    fillPath(painter, roundedRectPath(rect, cornerRadius), fill);
    strokeInside(painter, rect, cornerRadius, edge, 1.0);
}

// A panel of `side` pixels, whose four corners are the corners of any larger panel of the same radius
// and colours: antialiasing only ever depends on the shape inside a pixel.
struct CornerTile {
    qreal radius;
    QRgba64 fill;
    QRgba64 edge;
    QImage image;
};

const QImage& cornerTile(qreal radius, const QColor& fill, const QColor& edge, int side)
{
    static std::vector<CornerTile> tiles;
    const QRgba64 fillKey = fill.rgba64();
    const QRgba64 edgeKey = edge.rgba64();
    for (const CornerTile& tile : tiles)
        if (tile.radius == radius && tile.fill == fillKey && tile.edge == edgeKey)
            return tile.image;
    // A theme switch brings new colours; the few of the old ones are let go.
    if (tiles.size() >= 16)
        tiles.erase(tiles.begin());
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintPanelAsPaths(painter, QRectF(0, 0, side, side), radius, fill, edge);
    }
    tiles.push_back({radius, fillKey, edgeKey, std::move(image)});
    return tiles.back().image;
}

bool isWhole(qreal value)
{
    return value == std::floor(value);
}

// Cards and banners cover most of every page and repaint on each page or month switch. Rasterising
// their antialiased outline walks every row of the card, so where the panel lies on whole device pixels
// only its corners are drawn from a tile made once; the rest are rectangles filled as the outline
// would fill them.
void paintPanel(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& fill, const QColor& edge)
{
    const qreal radius = clampedRadius(rect, cornerRadius);
    const int corner = static_cast<int>(std::ceil(radius));
    const QTransform& toDevice = painter.deviceTransform();
    const bool onWholePixels = toDevice.type() <= QTransform::TxTranslate && isWhole(toDevice.dx())
        && isWhole(toDevice.dy()) && isWhole(rect.x()) && isWhole(rect.y()) && isWhole(rect.width())
        && isWhole(rect.height());
    const QRect whole = rect.toRect();
    if (!onWholePixels || painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || whole.width() < 2 * corner + 2 || whole.height() < 2 * corner + 2) {
        paintPanelAsPaths(painter, rect, radius, fill, edge);
        return;
    }
    const int side = 2 * corner + 2;
    const QImage& tile = cornerTile(radius, fill, edge, side);
    const int left = whole.left();
    const int top = whole.top();
    const int right = whole.left() + whole.width() - corner;
    const int bottom = whole.top() + whole.height() - corner;
    painter.drawImage(QPoint(left, top), tile, QRect(0, 0, corner, corner));
    painter.drawImage(QPoint(right, top), tile, QRect(side - corner, 0, corner, corner));
    painter.drawImage(QPoint(left, bottom), tile, QRect(0, side - corner, corner, corner));
    painter.drawImage(QPoint(right, bottom), tile, QRect(side - corner, side - corner, corner, corner));
    const int innerWidth = whole.width() - 2 * corner;
    const int innerHeight = whole.height() - 2 * corner;
    // The fill, as a cross between the corners…
    painter.fillRect(QRect(left + corner, top, innerWidth, whole.height()), fill);
    painter.fillRect(QRect(left, top + corner, corner, innerHeight), fill);
    painter.fillRect(QRect(right, top + corner, corner, innerHeight), fill);
    // …then the one-pixel edge over it, between the corners.
    painter.fillRect(QRect(left + corner, top, innerWidth, 1), edge);
    painter.fillRect(QRect(left + corner, whole.bottom(), innerWidth, 1), edge);
    painter.fillRect(QRect(left, top + corner, 1, innerHeight), edge);
    painter.fillRect(QRect(whole.right(), top + corner, 1, innerHeight), edge);
}

} // namespace

QPainterPath roundedRectPath(const QRectF& rect, qreal cornerRadius)
{
    QPainterPath path;
    const qreal r = clampedRadius(rect, cornerRadius);
    path.addRoundedRect(rect, r, r);
    return path;
}

// Filled as the ring between the edge and the edge inset by the line width: the raster engine fills a
// path several times faster than it strokes one, and every card repaints on each page or month switch.
void strokeInside(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& color, qreal lineWidth)
{
    const qreal outerRadius = clampedRadius(rect, cornerRadius);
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
    // The edge lies on the card: as an opaque colour it is the same, and Qt's raster engine blends a
    // translucent one over many rows through its thread pool while the main thread waits.
    QColor edge = palette.separator.resolve(appearance);
    if (background.alpha() == 255)
        edge = flattened(edge, background);
    paintPanel(painter, rect, cornerRadius, background, edge);
}

void paintTintedPanel(QPainter& painter, const QRectF& rect, qreal cornerRadius, const QColor& tint, qreal fillOpacity,
    qreal edgeOpacity, const QColor& backdrop)
{
    const QColor fill = flattened(withOpacity(tint, fillOpacity), backdrop);
    paintPanel(painter, rect, cornerRadius, fill, flattened(withOpacity(tint, edgeOpacity), fill));
}

void paintCardBackground(QPainter& painter, const QRectF& rect, qreal cornerRadius)
{
    paintCardBackground(painter, rect, cornerRadius, themePalette(), currentAppearance());
}

} // namespace orvanta::ui
