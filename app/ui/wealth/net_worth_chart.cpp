/*
 * Draws a series of net-worth points as a line over months. setPoints() turns them into month
 * starts and doubles, markValues() derives the value axis from these, and relayout() fits both
 * scales to the widget. The marks have to be current before relayout(), because the width they
 * need sets the plot's right edge. A resize therefore repeats only relayout(). The line and the
 * annotation's place aren't stored: linePoints() and annotationRect() work them out from the
 * scales at each call.
 */
#include "app/ui/wealth/net_worth_chart.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/plot/plot_marks.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/text_styles.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr double lineWidth = 2;
constexpr double pointRadius = 3.2; // a symbol of about 40 square points
constexpr double annotationGap = 4;

QFont annotationFont()
{
    return withWeight(textStyleFont(TextStyle::caption), QFont::DemiBold);
}

} // namespace

NetWorthChart::NetWorthChart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("netWorthChart"));
    setAccessibleName(appText("Patrimonio netto"));
    setFixedHeight(chartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With no values yet both extremes are 0, which still gives the first layout a domain and
    // marks to work with.
    markValues();
}

QSize NetWorthChart::sizeHint() const
{
    return {600, chartHeight};
}

void NetWorthChart::setPoints(const std::vector<NetWorthPoint>& points, const Calendar& calendar)
{
    std::vector<Instant> months;
    std::vector<double> values;
    months.reserve(points.size());
    values.reserve(points.size());
    for (const NetWorthPoint& point : points) {
        // Only the month of a date counts: the 1st and the 31st of one month give the same start.
        months.push_back(calendar.monthInterval(point.date).start);
        values.push_back(point.value.net().doubleValue());
    }
    // Equal months, values and calendar leave the layout and the picture as they are. NaN differs
    // even from itself, so a series holding one is taken as new at each call.
    if (months == months_ && values == values_ && calendar == calendar_)
        return;
    // Stored before the labels are made, since they are formatted with calendar_.
    calendar_ = calendar;
    months_ = std::move(months);
    values_ = std::move(values);
    monthLabels_.clear();
    for (const Instant month : months_)
        monthLabels_.push_back(fmt::abbreviatedMonth(month, calendar_));
    if (points.empty()) {
        annotation_.clear();
        setAccessibleDescription({});
    } else {
        const Decimal last = points.back().value.net();
        annotation_ = fmt::wholeEuro(last.doubleValue());
        setAccessibleDescription(appText("%@: %@", {textArg(fmt::monthYear(points.back().date, calendar_)),
                                                          textArg(fmt::euro(last))}));
    }
    markValues();
    relayout();
    update();
}

void NetWorthChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NetWorthChart::markValues()
{
    // Starting both at 0 keeps zero on the axis: values from 1200 to 5000 give 0 to 5000, values
    // from -300 to -100 give -300 to 0. Values that aren't finite are left out, as an infinite one
    // would leave no usable range.
    double lowest = 0;
    double highest = 0;
    for (const double value : values_)
        if (std::isfinite(value)) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    const plot::AutomaticDomain domain = plot::zeroBasedDomain(lowest, highest);
    lower_ = domain.lower;
    upper_ = domain.upper;
    marks_ = plot::labelledMarks(domain.marks, [](double v) { return fmt::compactEuroAxisLabel(v); });
}

void NetWorthChart::relayout()
{
    // Room above the plot for the last point's value.
    const double top = QFontMetricsF(annotationFont()).height() + annotationGap + pointRadius;
    const double bottom = height() - plot::bottomAxisHeight(plot::axisLabelFont());
    const double right = width() - plot::trailingAxisWidth(marks_, plot::axisLabelFont());
    // In a widget smaller than its axes the differences turn negative; the plot then shrinks to
    // nothing instead of turning inside out.
    plot_ = QRectF(0, top, std::max(0.0, right), std::max(0.0, bottom - top));
    // The lower value goes with the bottom edge because y grows downwards on screen.
    scale_ = plot::ValueScale(lower_, upper_, plot_.bottom(), plot_.top());
    // Only the first month and the count reach the scale, and linePoints() places values by index,
    // so the points are expected in month order without gaps.
    slots_ = months_.empty()
        ? plot::MonthScale()
        : plot::MonthScale(calendar_, months_.front(), static_cast<int>(months_.size()), plot_.left(), plot_.width());
}

std::vector<QPointF> NetWorthChart::linePoints() const
{
    std::vector<QPointF> line;
    line.reserve(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i)
        line.emplace_back(slots_.slotCenter(static_cast<int>(i)), scale_.position(values_[i]));
    return line;
}

namespace {

// Whether the label would lie on the line or on one of its points.
bool coversLine(const QRectF& label, const std::vector<QPointF>& line)
{
    // A margin of one pixel, so that merely touching the line counts as covering it. Points get
    // their radius on top: a centre 4 px from the label is within 1 + 3.2 and counts, one at 5 px
    // doesn't.
    const QRectF area = label.adjusted(-1, -1, 1, 1);
    for (const QPointF& point : line)
        if (area.adjusted(-pointRadius, -pointRadius, pointRadius, pointRadius).contains(point))
            return true;
    const std::array<QLineF, 4> edges {QLineF(area.topLeft(), area.topRight()),
        QLineF(area.topRight(), area.bottomRight()), QLineF(area.bottomRight(), area.bottomLeft()),
        QLineF(area.bottomLeft(), area.topLeft())};
    for (std::size_t i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        if (area.contains(segment.p1()) || area.contains(segment.p2()))
            return true;
        // A segment can cross the area with both ends outside it, which only the edges reveal.
        for (const QLineF& edge : edges)
            if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
                return true;
    }
    return false;
}

} // namespace

QRectF NetWorthChart::annotationRect() const
{
    const std::vector<QPointF> line = linePoints();
    if (line.empty())
        return {};
    const QSizeF size = QFontMetricsF(annotationFont()).size(Qt::TextSingleLine, annotation_);
    const QPointF last = line.back();
    const double lift = pointRadius + annotationGap;
    // Above the last point, where the eye looks first; else below it, or beside it towards the line's
    // start, whichever keeps clear of the line. Never over the amounts or the month labels.
    const QRectF bounds(0, 0, plot_.right(), plot_.bottom());
    const double w = size.width();
    const double h = size.height();
    // With the point at x = 300 and a text 50 wide this is 300 - 7.2 - 4 - 50 = 238.8, so the text
    // ends 11.2 px before the point's centre.
    const double before = last.x() - lift - annotationGap - w; // left of the point, clear of its mark
    // In order of preference: the first place that is clear wins.
    const std::array<QRectF, 7> places {
        QRectF(last.x() - w / 2, last.y() - lift - h, w, h),
        QRectF(last.x() - w / 2, last.y() + lift, w, h),
        QRectF(before, last.y() - h / 2, w, h),
        QRectF(before, last.y() - h, w, h),
        QRectF(before, last.y(), w, h),
        QRectF(before, last.y() - lift - h, w, h),
        QRectF(before, last.y() + lift, w, h),
    };
    for (const QRectF& place : places) {
        // Clamped before the test, because a place pushed back inside the bounds may land on the
        // line.
        const QRectF shown = plot::clampedInside(place, bounds);
        if (!coversLine(shown, line))
            return shown;
    }
    // With every place covered the value is still shown, above the point.
    return plot::clampedInside(places.front(), bounds);
}

void NetWorthChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    plot::paintTrailingValueAxis(painter, scale_, marks_, plot_, QRectF(rect()));
    plot::paintBottomMonthAxis(painter, slots_, monthLabels_, plot_);
    const QColor color = namedColor(NamedColor::chartExpense);
    const std::vector<QPointF> line = linePoints();
    plot::drawLine(painter, line, color, lineWidth);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QPointF& point : line)
        plot::drawPoint(painter, point, pointRadius, color);
    if (!line.empty()) {
        // The same font annotationRect() measures with; another one could overflow the rectangle.
        painter.setFont(annotationFont());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(annotationRect(), Qt::AlignCenter, annotation_);
    }
}

} // namespace orvanta::ui
