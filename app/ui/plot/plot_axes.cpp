/*
 * Paints the value and month axes around a plot. A ValueScale or MonthScale turns each mark or
 * slot into a pixel position, drawGridLine() strokes the lines, and labels are laid in boxes
 * measured with axisLabelFont(). Value labels are pushed back inside the bounds by
 * clampedInside(), while month labels stay under their slots and may overflow them. The two size
 * functions tell how much room to leave beside and below the plot.
 */
#include "app/ui/plot/plot_axes.h"

#include "app/ui/plot/plot_marks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace orvanta::ui::plot {

namespace {

// How far the ink of a line of text may reach above or below its box.
constexpr double textReach = 2;

// Whether text laid in `box` can show in `exposed` (an empty one: everywhere); a label centred in its box
// may overflow it on both sides.
bool meets(const QRectF& exposed, const QRectF& box)
{
    // The box is widened by its own width on each side, so a box 40 wide at x = 100 is tested from
    // 60 to 180. A centred text up to three times as wide as its box is therefore still found.
    return exposed.isEmpty() || exposed.intersects(box.adjusted(-box.width(), -textReach, box.width(), textReach));
}

} // namespace

std::vector<AxisMark> labelledMarks(const std::vector<double>& values, const std::function<QString(double)>& label)
{
    std::vector<AxisMark> marks;
    marks.reserve(values.size());
    for (const double value : values)
        marks.push_back({value, label(value)});
    return marks;
}

// Pass axisLabelFont(), the font the labels are painted with, or the width will not fit them.
// Without a label that has width the result is 0, gap included, so the plot can use the whole
// width.
double trailingAxisWidth(const std::vector<AxisMark>& marks, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const AxisMark& mark : marks)
        widest = std::max(widest, metrics.horizontalAdvance(mark.label));
    return widest > 0 ? widest + axisLabelGap : 0;
}

double bottomAxisHeight(const QFont& font)
{
    // The labels start half a gap under the plot, so with a gap of 6 there are 3 pixels above the
    // text and 3 below.
    return QFontMetricsF(font).height() + axisLabelGap;
}

void paintTrailingValueAxis(QPainter& painter, const ValueScale& scale, const std::vector<AxisMark>& marks,
    const QRectF& plot, const QRectF& bounds)
{
    paintHorizontalGridLines(painter, scale, marks, plot);
    paintTrailingValueLabels(painter, scale, marks, plot, bounds);
}

void paintHorizontalGridLines(
    QPainter& painter, const ValueScale& scale, const std::vector<AxisMark>& marks, const QRectF& plot)
{
    for (const AxisMark& mark : marks) {
        const double y = scale.position(mark.value);
        drawGridLine(painter, {plot.left(), y}, {plot.right(), y});
    }
}

void paintTrailingValueLabels(QPainter& painter, const ValueScale& scale, const std::vector<AxisMark>& marks,
    const QRectF& plot, const QRectF& bounds, const QRectF& exposed)
{
    const QFont font = axisLabelFont();
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    for (const AxisMark& mark : marks) {
        if (mark.label.isEmpty())
            continue;
        const double y = scale.position(mark.value);
        // The box is centred on the grid line, so a mark at the very top or bottom of the plot
        // reaches half a line past it; clamping then slides the label off centre rather than
        // cutting it. The extra pixel of width leaves room for rounding.
        const QRectF box = clampedInside(QRectF(plot.right() + axisLabelGap, y - metrics.height() / 2,
                                             metrics.horizontalAdvance(mark.label) + 1, metrics.height()),
            bounds);
        if (!meets(exposed, box))
            continue;
        painter.setPen(axisLabelColor());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, mark.label);
    }
    painter.restore();
}

void paintBottomValueAxis(QPainter& painter, const ValueScale& scale, const std::vector<AxisMark>& marks,
    const QRectF& plot, const QRectF& bounds)
{
    const QFont font = axisLabelFont();
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    for (const AxisMark& mark : marks) {
        const double x = scale.position(mark.value);
        drawGridLine(painter, {x, plot.top()}, {x, plot.bottom()});
        if (mark.label.isEmpty())
            continue;
        const double width = metrics.horizontalAdvance(mark.label) + 1;
        // A box 40 wide for a mark at x = 10 would start at -10; with bounds starting at 0 it
        // moves to 0. The bounds must also reach below the plot, or clamping lifts the labels over
        // it.
        const QRectF box
            = clampedInside(QRectF(x - width / 2, plot.bottom() + axisLabelGap / 2, width, metrics.height()), bounds);
        painter.setPen(axisLabelColor());
        painter.drawText(box, Qt::AlignCenter, mark.label);
    }
    painter.restore();
}

void paintBottomMonthAxis(QPainter& painter, const MonthScale& scale, const std::vector<QString>& labels,
    const QRectF& plot, const QRectF& exposed)
{
    // The labels hang from this line.
    const double top = plot.bottom() + axisLabelGap / 2;
    // A repaint confined to the plot ends here, before any font is measured: with the plot's
    // bottom at 200 the labels start at 203, and an exposed area ending at 201 or higher cannot
    // touch them.
    if (!exposed.isEmpty() && exposed.bottom() <= top - textReach)
        return;
    const QFont font = axisLabelFont();
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    painter.setPen(axisLabelColor());
    // Slots without a label stay blank and labels beyond the last slot are ignored, so neither
    // length can lead to a read past the end.
    const int count = std::min(scale.count(), static_cast<int>(labels.size()));
    for (int i = 0; i < count; ++i) {
        const QRectF box(scale.slotLeft(i), top, scale.slotWidth(), metrics.height());
        if (!meets(exposed, box))
            continue;
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, labels[static_cast<std::size_t>(i)]);
    }
    painter.restore();
}

} // namespace orvanta::ui::plot
