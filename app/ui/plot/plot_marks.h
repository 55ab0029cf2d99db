#pragma once
// The marks of the chart module, drawn with QPainter in device-independent pixels: rounded bars, bands
// across the plot, rules, lines with points, grid lines, legends and annotations that stay inside the
// chart. Colours come from the caller (the theme's named colours); the module picks none of its own but
// the neutral ones of grid lines and axis labels.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace orvanta::ui::plot {

// Grid lines are 0.5 points wide.
inline constexpr double gridLineWidth = 0.5;

// The neutral colours and font of axes, from the theme in force.
QColor gridLineColor();
QColor axisLabelColor();
QFont axisLabelFont();

// A bar with its corners rounded (the radius shrinks to fit a thin bar); nothing for an empty rect.
void fillRoundedBar(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& color);
// A band over the whole height of the plot between two horizontal positions.
void fillBand(QPainter& painter, const QRectF& plot, double left, double width, const QColor& color);
// A vertical rule over the whole height of the plot.
void drawRule(QPainter& painter, const QRectF& plot, double x, const QColor& color, double width = 1);
// A line through the points, in order, with round joins.
void drawLine(QPainter& painter, const std::vector<QPointF>& points, const QColor& color, double width = 2);
// A filled circle mark.
void drawPoint(QPainter& painter, const QPointF& centre, double radius, const QColor& color);
// A grid line, 0.5 points wide, in the grid colour.
void drawGridLine(QPainter& painter, const QPointF& from, const QPointF& to);

// A rectangle moved by the least amount that brings it inside the bounds (its top-left corner wins
// when it is larger than they are).
QRectF clampedInside(const QRectF& rect, const QRectF& bounds);
// An annotation of `size` centred above `anchor` with no spacing, then clamped inside the bounds.
QRectF annotationAbove(const QSizeF& size, const QPointF& anchor, const QRectF& bounds);

struct LegendItem {
    QString label;
    QColor color;
};
// A legend on one line: a round swatch and the label per item. Its size in the font.
QSizeF legendSize(const std::vector<LegendItem>& items, const QFont& font);
void paintLegend(QPainter& painter, const QPointF& topLeft, const std::vector<LegendItem>& items, const QFont& font,
    const QColor& textColor);

} // namespace orvanta::ui::plot
