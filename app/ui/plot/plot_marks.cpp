/*
 * Draws the pieces charts are made of: bars, bands, rules, lines, points, grid lines, annotation
 * boxes and legends. Functions that change the pen, brush, font, hints or clip save the painter
 * first and restore it after, so calls can follow in whatever order the chart needs its layers.
 * Grid and label colours and the label font are asked of the theme at each call, and nothing is
 * kept here between calls.
 */
#include "app/ui/plot/plot_marks.h"

#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace orvanta::ui::plot {

namespace {

// legendSize() and paintLegend() both add up these three, so the measured width holds only while
// the two use them alike.
constexpr double swatchDiameter = 8;
constexpr double swatchGap = 5;
constexpr double itemGap = 14;

} // namespace

QColor gridLineColor()
{
    QColor color = secondaryTextColor();
    // Scales the text colour's own alpha instead of replacing it: 0.6 becomes 0.21, so the lines
    // stay fainter than the labels.
    color.setAlphaF(0.35f * color.alphaF());
    return color;
}

QColor axisLabelColor()
{
    return secondaryTextColor();
}

QFont axisLabelFont()
{
    return textStyleFont(TextStyle::caption2);
}

void fillRoundedBar(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& color)
{
    // A bar may be given with a negative width or height, as when it grows upwards from its
    // baseline: top 100 and height -40 become top 60 and height 40.
    const QRectF bar = rect.normalized();
    if (bar.width() <= 0 || bar.height() <= 0)
        return;
    // Limits the radius to half the shorter side: a bar 20 wide and 3 high with a radius of 4 is
    // drawn with 1.5.
    const double radius = std::min({cornerRadius, bar.width() / 2, bar.height() / 2});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(bar, radius, radius);
    painter.restore();
}

void fillBand(QPainter& painter, const QRectF& plot, double left, double width, const QColor& color)
{
    painter.fillRect(QRectF(left, plot.top(), width, plot.height()), color);
}

void drawRule(QPainter& painter, const QRectF& plot, double x, const QColor& color, double width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The flat cap ends the rule exactly at the plot's edges; QPen's default square cap would
    // carry it half its width further.
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.restore();
}

void drawLine(QPainter& painter, const std::vector<QPointF>& points, const QColor& color, double width)
{
    // A single point makes no line; drawPoint() can show it.
    if (points.size() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    painter.restore();
}

void drawPoint(QPainter& painter, const QPointF& centre, double radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
}

void drawGridLine(QPainter& painter, const QPointF& from, const QPointF& to)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(gridLineColor(), gridLineWidth));
    const QTransform world = painter.worldTransform();
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1;
    // The bands below need a vertical line and a transform that only moves or scales it, without
    // flipping. They also need a whole pixel ratio, since at 1.5 a band of 21 rows would end in
    // the middle of a device pixel. Other lines are drawn in one go.
    if (from.x() != to.x() || world.type() > QTransform::TxScale || world.m22() <= 0 || ratio != std::floor(ratio)) {
        painter.drawLine(from, to);
        painter.restore();
        return;
    }
    // Qt's raster engine blends a line crossing more than a few dozen rows on its thread pool, and
    // handing the rows out costs more than blending them. A vertical line is drawn whole once per band of
    // rows, clipped to that band: each pixel is covered as by the line drawn at once.
    // Each band draws the part of the line reaching a little past it, so that only the line's own ends
    // are capped inside a band.
    const int rows = std::max(1, static_cast<int>(32 / ratio));
    const double lineTop = std::min(from.y(), to.y());
    const double lineBottom = std::max(from.y(), to.y());
    // Two rows more at either end leave room for the cap and the blended edge. Unscaled at ratio
    // 1, a line from 10 to 90 gets bands starting at 8, 40 and 72, with pieces 10 to 44, 36 to 76
    // and 68 to 90.
    const double top = world.map(QPointF(from.x(), lineTop)).y() - 2;
    const double bottom = world.map(QPointF(from.x(), lineBottom)).y() + 2;
    const auto toLine = [&world](double y) { return (y - world.dy()) / world.m22(); };
    for (int row = static_cast<int>(std::floor(top)); row < bottom; row += rows) {
        painter.save();
        // The clip is set without the world transform because bands are counted in untransformed
        // rows. It intersects the caller's clip, and the save and restore around each band stop
        // the bands' clips from intersecting each other down to nothing.
        painter.setWorldTransform(QTransform());
        painter.setClipRect(QRect(-(1 << 24), row, 1 << 25, rows), Qt::IntersectClip);
        painter.setWorldTransform(world);
        const double pieceTop = std::max(lineTop, toLine(row - 4));
        const double pieceBottom = std::min(lineBottom, toLine(row + rows + 4));
        painter.drawLine(QPointF(from.x(), pieceTop), QPointF(from.x(), pieceBottom));
        painter.restore();
    }
    painter.restore();
}

QRectF clampedInside(const QRectF& rect, const QRectF& bounds)
{
    // Moves the box without resizing it. Left and top are corrected last, so they win when the box
    // is too large: 50 wide in bounds from 0 to 40, it starts at 0 and sticks out on the right.
    QRectF moved = rect;
    if (moved.right() > bounds.right())
        moved.moveRight(bounds.right());
    if (moved.bottom() > bounds.bottom())
        moved.moveBottom(bounds.bottom());
    if (moved.left() < bounds.left())
        moved.moveLeft(bounds.left());
    if (moved.top() < bounds.top())
        moved.moveTop(bounds.top());
    return moved;
}

QRectF annotationAbove(const QSizeF& size, const QPointF& anchor, const QRectF& bounds)
{
    // The anchor is the middle of the bottom edge. Close to the top of the bounds the box slides
    // down over it: 20 high with the anchor at 12 and the top at 0, it covers 0 to 20.
    const QRectF placed(anchor.x() - size.width() / 2, anchor.y() - size.height(), size.width(), size.height());
    return clampedInside(placed, bounds);
}

QSizeF legendSize(const std::vector<LegendItem>& items, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double width = 0;
    // The gap goes only between items: labels 30 and 20 wide give 43 + 14 + 33 = 90.
    for (const LegendItem& item : items)
        width += (width > 0 ? itemGap : 0) + swatchDiameter + swatchGap + metrics.horizontalAdvance(item.label);
    return {width, items.empty() ? 0.0 : metrics.height()};
}

void paintLegend(QPainter& painter, const QPointF& topLeft, const std::vector<LegendItem>& items, const QFont& font,
    const QColor& textColor)
{
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    double x = topLeft.x();
    const double middle = topLeft.y() + metrics.height() / 2;
    for (const LegendItem& item : items) {
        // The pen is switched for each item, off for a swatch without an outline and back on for
        // the text.
        painter.setPen(Qt::NoPen);
        painter.setBrush(item.color);
        painter.drawEllipse(QPointF(x + swatchDiameter / 2, middle), swatchDiameter / 2, swatchDiameter / 2);
        x += swatchDiameter + swatchGap;
        painter.setPen(textColor);
        const double width = metrics.horizontalAdvance(item.label);
        painter.drawText(
            QRectF(x, topLeft.y(), width + 1, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, item.label);
        x += width + itemGap;
    }
    painter.restore();
}

} // namespace orvanta::ui::plot
