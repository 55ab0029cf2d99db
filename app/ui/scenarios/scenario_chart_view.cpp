/*
 * Draws two lines of accumulated saving over a shared month axis. setPoints() stores the points,
 * derives the sorted list of distinct months and their labels, then has relayout() compute the
 * scales and rectangles that painting reads. A resize repeats only the relayout, since points and
 * months stay the same. Series are told apart by their display names, so points must carry the
 * text of presentSeriesName() or changedSeriesName().
 */
#include "app/ui/scenarios/scenario_chart_view.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/plot/plot_marks.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr double legendGap = 10;
constexpr double lineWidth = 2;

QFont legendFont()
{
    return textStyleFont(TextStyle::caption);
}

// Any name other than the present series' gets the colour of the changed one. Lines and legend
// both ask here, so they always agree.
QColor seriesColor(const QString& series)
{
    return namedColor(
        series == ScenarioChartView::presentSeriesName() ? NamedColor::categoryOther : NamedColor::chartExpense);
}

std::vector<plot::LegendItem> legendItems()
{
    return {{ScenarioChartView::presentSeriesName(), seriesColor(ScenarioChartView::presentSeriesName())},
        {ScenarioChartView::changedSeriesName(), seriesColor(ScenarioChartView::changedSeriesName())}};
}

} // namespace

QString ScenarioChartView::Point::id() const
{
    return series + QLatin1Char('-') + QString::number(month.time_since_epoch().count());
}

ScenarioChartView::ScenarioChartView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("scenarioChart"));
    setAccessibleName(appText("Grafico del risparmio accumulato nei prossimi 12 mesi"));
    setFixedHeight(chartHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

const QString& ScenarioChartView::presentSeriesName()
{
    static const QString name = appText("Come ora");
    return name;
}

const QString& ScenarioChartView::changedSeriesName()
{
    static const QString name = appText("Con le modifiche");
    return name;
}

QSize ScenarioChartView::sizeHint() const
{
    return {600, chartHeight};
}

void ScenarioChartView::setPoints(std::vector<Point> points, const Calendar& calendar)
{
    // The calendar counts as well as the points, because the month labels and slots depend on it.
    if (points == points_ && calendar == calendar_)
        return;
    points_ = std::move(points);
    calendar_ = calendar;
    months_.clear();
    monthLabels_.clear();
    // Each month normally comes once per series, so 24 points over a year give 12 months.
    for (const Point& point : points_)
        if (std::find(months_.begin(), months_.end(), point.month) == months_.end())
            months_.push_back(point.month);
    // monthIndex() searches by halves and updateDescription() takes the last entry as the latest
    // month; both need this order.
    std::sort(months_.begin(), months_.end());
    for (const Instant month : months_)
        monthLabels_.push_back(fmt::abbreviatedMonth(month, calendar_));
    // Needs the new months_, so it comes after the lists are rebuilt.
    relayout();
    updateDescription();
    update();
}

// Returns the month's place in months_, or -1 when it is not there. lower_bound() gives the first
// month not earlier than the one asked for, hence the check for equality.
int ScenarioChartView::monthIndex(Instant month) const
{
    const auto found = std::lower_bound(months_.begin(), months_.end(), month);
    return found == months_.end() || *found != month ? -1 : static_cast<int>(found - months_.begin());
}

void ScenarioChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ScenarioChartView::relayout()
{
    // Both bounds start at zero, so values from 120 to 900 give the range 0 to 900, and values
    // from -300 to -50 give -300 to 0. NaN and infinities are left out, as they would spoil the
    // scale.
    double lowest = 0;
    double highest = 0;
    for (const Point& point : points_)
        if (std::isfinite(point.value)) {
            lowest = std::min(lowest, point.value);
            highest = std::max(highest, point.value);
        }
    const plot::AutomaticDomain domain = plot::zeroBasedDomain(lowest, highest);
    // The marks come before the plot's width, because the room kept on the trailing side depends
    // on their labels.
    marks_ = plot::labelledMarks(domain.marks, [](double v) { return fmt::compactEuroAxisLabel(v); });
    const double legendHeight = plot::legendSize(legendItems(), legendFont()).height();
    legend_ = QRectF(0, 0, width(), legendHeight);
    const double top = legendHeight + legendGap;
    const double bottom = height() - plot::bottomAxisHeight(plot::axisLabelFont());
    const double right = width() - plot::trailingAxisWidth(marks_, plot::axisLabelFont());
    // With a legend 16 high and a month axis 20 high, the plot runs from 26 to 200 of the view's
    // 220. The lower limit of zero keeps the size from going negative when the view is narrower
    // than its axis labels.
    plot_ = QRectF(0, top, std::max(0.0, right), std::max(0.0, bottom - top));
    // The lower value goes with the bottom edge, since y grows downwards in widget coordinates.
    values_ = plot::ValueScale(domain.lower, domain.upper, plot_.bottom(), plot_.top());
    // Without points there is no first month to read, so the scale stays the default one.
    slots_ = months_.empty()
        ? plot::MonthScale()
        : plot::MonthScale(calendar_, months_.front(), static_cast<int>(months_.size()), plot_.left(), plot_.width());
}

std::vector<QPointF> ScenarioChartView::linePoints(const QString& series) const
{
    // Pairs of month index and value, so that sorting puts the points from left to right whatever
    // their order in points_.
    std::vector<std::pair<int, double>> byMonth;
    for (const Point& point : points_)
        if (point.series == series)
            if (const int index = monthIndex(point.month); index >= 0)
                byMonth.emplace_back(index, point.value);
    std::sort(byMonth.begin(), byMonth.end());
    std::vector<QPointF> line;
    line.reserve(byMonth.size());
    for (const auto& [index, value] : byMonth)
        line.emplace_back(slots_.slotCenter(index), values_.position(value));
    return line;
}

void ScenarioChartView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    plot::paintTrailingValueAxis(painter, values_, marks_, plot_, QRectF(rect()));
    plot::paintBottomMonthAxis(painter, slots_, monthLabels_, plot_);
    // The present first, so the changed line lies over it where the two coincide.
    for (const QString& series : {presentSeriesName(), changedSeriesName()})
        plot::drawLine(painter, linePoints(series), seriesColor(series), lineWidth);
    plot::paintLegend(painter, legend_.topLeft(), legendItems(), legendFont(), secondaryTextColor());
}

void ScenarioChartView::updateDescription()
{
    // With no points, the description of the earlier ones must not linger.
    if (months_.empty()) {
        setAccessibleDescription({});
        return;
    }
    const Instant last = months_.back();
    QString present;
    QString changed;
    for (const Point& point : points_) {
        if (point.month != last)
            continue;
        // An amount that cannot be turned into a Decimal is read out as zero. If a series had
        // several points in the last month, the later one in points_ would win.
        const QString amount = fmt::euro(Decimal::fromDouble(point.value).value_or(Decimal(0)));
        (point.series == presentSeriesName() ? present : changed) = amount;
    }
    setAccessibleDescription(appText("%@: come ora %@, con le modifiche %@",
        {textArg(fmt::monthYear(last, calendar_)), textArg(present), textArg(changed)}));
}

} // namespace orvanta::ui
