#pragma once
// Axes of the chart module: value axes with grid lines and labels at their marks (on the trailing side of
// a vertical one, under a horizontal one) and the month axis with one label under each slot. Labels are
// plain text; a mark with an empty label shows only its grid line.

#include "app/ui/plot/month_scale.h"
#include "app/ui/plot/value_scale.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

namespace orvanta::ui::plot {

struct AxisMark {
    double value = 0;
    QString label;
};

// The marks with their labels.
std::vector<AxisMark> labelledMarks(const std::vector<double>& values, const std::function<QString(double)>& label);

// Space between a plot's edge and its axis labels.
inline constexpr double axisLabelGap = 6;

// How wide the trailing labels of a vertical axis are, the gap included; how tall labels under a plot are.
double trailingAxisWidth(const std::vector<AxisMark>& marks, const QFont& font);
double bottomAxisHeight(const QFont& font);

// Horizontal grid lines across the plot and their labels right of it, each centred on its line and kept
// inside `bounds`.
void paintTrailingValueAxis(QPainter& painter, const ValueScale& scale, const std::vector<AxisMark>& marks,
    const QRectF& plot, const QRectF& bounds);
// The two halves of it: the grid lines alone, and the labels alone, of which only those that meet
// `exposed` (an empty one: all).
void paintHorizontalGridLines(
    QPainter& painter, const ValueScale& scale, const std::vector<AxisMark>& marks, const QRectF& plot);
void paintTrailingValueLabels(QPainter& painter, const ValueScale& scale, const std::vector<AxisMark>& marks,
    const QRectF& plot, const QRectF& bounds, const QRectF& exposed = {});
// Vertical grid lines over the plot and their labels under it, centred on their lines and kept inside
// `bounds`.
void paintBottomValueAxis(QPainter& painter, const ValueScale& scale, const std::vector<AxisMark>& marks,
    const QRectF& plot, const QRectF& bounds);
// One label per month slot, centred under it; no grid line and no tick. Only the labels that meet
// `exposed` (an empty one: all).
void paintBottomMonthAxis(QPainter& painter, const MonthScale& scale, const std::vector<QString>& labels,
    const QRectF& plot, const QRectF& exposed = {});

} // namespace orvanta::ui::plot
