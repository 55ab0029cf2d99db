#include "app/ui/wealth/net_worth_chart.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/plot/plot_marks.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/text_styles.h"

#include <QPainter>
#include <algorithm>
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
        months.push_back(calendar.monthInterval(point.date).start);
        values.push_back(point.value.net().doubleValue());
    }
    if (months == months_ && values == values_ && calendar == calendar_)
        return;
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
    relayout();
    update();
}

void NetWorthChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NetWorthChart::relayout()
{
    double lowest = 0;
    double highest = 0;
    for (const double value : values_)
        if (std::isfinite(value)) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
    const plot::AutomaticDomain domain = plot::zeroBasedDomain(lowest, highest);
    marks_ = plot::labelledMarks(domain.marks, [](double v) { return fmt::compactEuroAxisLabel(v); });
    // Room above the plot for the last point's value.
    const double top = QFontMetricsF(annotationFont()).height() + annotationGap + pointRadius;
    const double bottom = height() - plot::bottomAxisHeight(plot::axisLabelFont());
    const double right = width() - plot::trailingAxisWidth(marks_, plot::axisLabelFont());
    plot_ = QRectF(0, top, std::max(0.0, right), std::max(0.0, bottom - top));
    scale_ = plot::ValueScale(domain.lower, domain.upper, plot_.bottom(), plot_.top());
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

QRectF NetWorthChart::annotationRect() const
{
    const std::vector<QPointF> line = linePoints();
    if (line.empty())
        return {};
    const QSizeF size = QFontMetricsF(annotationFont()).size(Qt::TextSingleLine, annotation_);
    const QPointF anchor(line.back().x(), line.back().y() - pointRadius - annotationGap);
    return plot::annotationAbove(size, anchor, QRectF(rect()));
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
        painter.setFont(annotationFont());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(annotationRect(), Qt::AlignCenter, annotation_);
    }
}

} // namespace orvanta::ui
