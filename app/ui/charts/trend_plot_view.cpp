/*
 * Draws a pair of income and expense bars for each month and lets the pointer, the keys and
 * accessibility readers work with single months. setFigures caches plain numbers, axis labels,
 * shaded indexes and formatted tooltips; relayout turns these and the widget's size into scales,
 * rectangles and axis marks, which painting then reads. The highlight is a single optional month,
 * from which index, opacity, tooltip and spoken description are derived. A change to the marks,
 * the shaded months or the geometry has to pass through relayout, since it also resizes and
 * empties the cached layers that paintArea indexes.
 */
#include "app/ui/charts/trend_plot_view.h"

#include "app/model/app_texts.h"
#include "app/ui/charts/trend_tooltip.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/plot/mark_stepping.h"
#include "app/ui/plot/plot_marks.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr double barRadius = 3;
constexpr double legendGap = 10;
// Horizontal distance between a month's slot and the tooltip on either side of it.
constexpr double tooltipGap = 6;

QFont legendFont()
{
    return textStyleFont(TextStyle::caption);
}

// Put together at each call, so the colours are looked up anew. relayout measures this list and
// paintArea paints it with the same font, which keeps the reserved height in step with what is
// drawn.
std::vector<plot::LegendItem> legendItems()
{
    return {{TrendPlotView::incomeSeriesName(), namedColor(NamedColor::chartIncome)},
        {TrendPlotView::expenseSeriesName(), namedColor(NamedColor::chartExpense)}};
}

} // namespace

TrendPlotView::TrendPlotView(QWidget* parent)
    : QWidget(parent)
{
    // Before anything asks for the interface (Qt keeps the first one it made).
    ChartReading::install();
    setObjectName(QStringLiteral("trendPlot"));
    setAccessibleName(appText("Grafico di entrate e uscite degli ultimi 12 mesi"));
    // Without tracking, Qt sends move events only while a mouse button is held, and plain hovering
    // would highlight nothing.
    setMouseTracking(true);
    // Lets the plot take focus by Tab and by click; keyPressEvent depends on it.
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(plotHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateDescription();
}

const QString& TrendPlotView::incomeSeriesName()
{
    static const QString name = appText("Entrate");
    return name;
}

const QString& TrendPlotView::expenseSeriesName()
{
    static const QString name = appText("Uscite");
    return name;
}

QSize TrendPlotView::sizeHint() const
{
    return {600, plotHeight};
}

void TrendPlotView::setFigures(std::vector<MonthTotals> months, const Calendar& calendar, std::set<Instant> highlighted)
{
    // Equal input keeps tooltips and layers as they are, with no repaint and no notice to readers.
    if (months == months_ && calendar == calendar_ && highlighted == highlighted_)
        return;
    months_ = std::move(months);
    calendar_ = calendar;
    highlighted_ = std::move(highlighted);
    // months_, income_, expenses_, monthLabels_ and tooltips_ run in parallel, one entry per month
    // at the same index. shaded_ holds indexes instead: if only the third month is in
    // highlighted_, it becomes {2}.
    income_.clear();
    expenses_.clear();
    monthLabels_.clear();
    shaded_.clear();
    tooltips_.clear();
    for (std::size_t i = 0; i < months_.size(); ++i) {
        // The texts are formatted once per change of the figures; hovering only paints them.
        tooltips_.emplace_back(months_[i], calendar_);
        // The doubles serve the bar geometry only; the texts shown come from the amounts
        // themselves, through the tooltips.
        income_.push_back(months_[i].income.doubleValue());
        expenses_.push_back(months_[i].expenses.doubleValue());
        monthLabels_.push_back(fmt::abbreviatedMonth(months_[i].month, calendar_));
        if (highlighted_.contains(months_[i].month))
            shaded_.push_back(i);
    }
    // Has to follow the loop, because the axis range comes from income_ and expenses_ and the
    // layer counts from shaded_ and months_. hoveredMonth_ is left alone: it stays highlighted if
    // the new series has it and otherwise counts as a month outside.
    relayout();
    updateDescription();
    update();
    ChartReading::itemsChanged(this);
}

void TrendPlotView::setHoveredMonth(const std::optional<Instant>& month)
{
    // Pointer moves within one month end here, so they cost no repaint and send nothing to
    // readers.
    if (month == hoveredMonth_)
        return;
    // Only what the highlight touches is painted again: with a month highlighted or not, every bar
    // changes its strength; otherwise the old and the new month's slots and tooltips.
    const bool allBars = !hoveredMonth_ || !month;
    // Taken before the assignment because hoverRegion reads hoveredMonth_. Joined with the region
    // after it, this erases the old tooltip as well as painting the new one.
    const QRegion before = hoverRegion();
    hoveredMonth_ = month;
    updateDescription();
    ChartReading::currentChanged(this);
    if (allBars)
        update();
    else
        update(before + hoverRegion());
}

QRegion TrendPlotView::hoverRegion() const
{
    const int index = hoveredIndex();
    QRegion region;
    if (hoveredMonth_ && index < 0) {
        // A month outside the series dims every bar.
        region += rect();
        return region;
    }
    if (index < 0)
        return region;
    // Rounded outwards to whole pixels and widened a little, so that antialiased edges reaching
    // past the slot are repainted too.
    region += QRectF(slots_.slotLeft(index), plot_.top(), slots_.slotWidth(), plot_.height())
                  .toAlignedRect()
                  .adjusted(-2, -1, 2, 1);
    if (const std::optional<QRectF> tooltip = tooltipRect())
        region += tooltip->toAlignedRect().adjusted(-1, -1, 1, 1);
    return region;
}

// Gives -1 both without a highlight and for a month outside the series; code that must tell the
// two apart also looks at hoveredMonth_, as hoverRegion does.
int TrendPlotView::hoveredIndex() const
{
    if (!hoveredMonth_)
        return -1;
    for (std::size_t i = 0; i < months_.size(); ++i)
        if (months_[i].month == *hoveredMonth_)
            return static_cast<int>(i);
    return -1;
}

const MonthTotals* TrendPlotView::hoveredEntry() const
{
    const int index = hoveredIndex();
    return index < 0 ? nullptr : &months_[static_cast<std::size_t>(index)];
}

std::optional<Instant> TrendPlotView::monthAt(double x) const
{
    // Without months slots_ is a default scale, and without width there is no slot to point at.
    if (months_.empty() || plot_.width() <= 0)
        return std::nullopt;
    return slots_.monthAt(x);
}

void TrendPlotView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// The order matters: the marks come first because the width of their labels sets the plot's right
// edge, and the plot's rectangle comes before the two scales that map into it.
void TrendPlotView::relayout()
{
    // Starting from 0 gives an empty or all-zero series a defined maximum of 0 to hand to
    // automaticDomain.
    double largest = 0;
    for (std::size_t i = 0; i < months_.size(); ++i)
        largest = std::max({largest, income_[i], expenses_[i]});
    const plot::AutomaticDomain domain = plot::automaticDomain(0, largest);
    const double upper = domain.upper;
    marks_ = plot::labelledMarks(domain.marks, [](double v) { return fmt::compactEuroAxisLabel(v); });
    // Everything keeps within the focus margin, so the focus ring is drawn inside the widget.
    const QRectF inner = QRectF(rect()).adjusted(focusMargin, focusMargin, -focusMargin, -focusMargin);
    // Example for the 260 high widget: inner runs from 4 to 256. With a legend 16 high the plot
    // starts at 4 + 16 + 10 = 30, and with a month axis 20 high it ends at 256 - 20 = 236.
    const double legendHeight = plot::legendSize(legendItems(), legendFont()).height();
    legend_ = QRectF(inner.left(), inner.top(), inner.width(), legendHeight);
    const double top = legend_.bottom() + legendGap;
    const double bottom = inner.bottom() - plot::bottomAxisHeight(plot::axisLabelFont());
    const double right = inner.right() - plot::trailingAxisWidth(marks_, plot::axisLabelFont());
    // A widget too small for its axes gets a plot of zero size rather than a negative one.
    plot_ = QRectF(inner.left(), top, std::max(0.0, right - inner.left()), std::max(0.0, bottom - top));
    // The bottom edge goes with 0 and the top edge with the upper limit, because y grows downwards
    // on screen.
    values_ = plot::ValueScale(0, upper, plot_.bottom(), plot_.top());
    // The layers hold pixels of the previous geometry, and their number depends on marks_, so this
    // comes after the marks are set.
    clearLayers();
    // The scale is told only the first month and the count. months_ must therefore be consecutive
    // and ascending, or entry i would not sit in slot i and monthAt could return a month that
    // hoveredIndex does not find.
    slots_ = months_.empty() ? plot::MonthScale()
                             : plot::MonthScale(calendar_, months_.front().month, static_cast<int>(months_.size()),
                                 plot_.left(), plot_.width());
}

QRectF TrendPlotView::barRect(std::size_t month, int series) const
{
    if (month >= months_.size())
        return {};
    const auto [left, width] = slots_.groupedBar(static_cast<int>(month), series, 2, groupRatio);
    const double value = series == 0 ? income_[month] : expenses_[month];
    const double top = values_.position(value);
    const double base = values_.position(0);
    // Smaller y and absolute difference keep the rectangle upright whichever side of the zero line
    // the value falls. With the zero line at 236, a value at 136 gives a bar from 136 with height
    // 100; a value of 0 gives height 0.
    return QRectF(left, std::min(top, base), width, std::fabs(base - top));
}

std::vector<QRectF> TrendPlotView::bandRects() const
{
    std::vector<QRectF> bands;
    // Same order as shaded_, on which paintArea relies when it pairs bands[i] with bandLayers_[i].
    for (const std::size_t i : shaded_)
        bands.emplace_back(slots_.slotLeft(static_cast<int>(i)), plot_.top(), slots_.slotWidth(), plot_.height());
    return bands;
}

std::optional<QRectF> TrendPlotView::tooltipRect() const
{
    const int index = hoveredIndex();
    if (index < 0)
        return std::nullopt;
    // Beside the month's slot at the top of the plot: never over the legend above the plot nor over
    // the month's own bars. After the slot when it fits there, else before it, else on the roomier side
    // within the plot.
    const QSizeF size = tooltips_[static_cast<std::size_t>(index)].size();
    const double slotLeft = slots_.slotLeft(index);
    const double slotRight = slotLeft + slots_.slotWidth();
    QRectF box(QPointF(slotRight + tooltipGap, plot_.top()), size);
    // Example with the plot from 4 to 544, a slot from 450 to 495 and a tooltip 150 wide: after
    // the slot it would span 501 to 651, too far right, so its right edge moves to 444 and it
    // spans 294 to 444.
    if (box.right() > plot_.right()) {
        box.moveRight(slotLeft - tooltipGap);
        if (box.left() < plot_.left()) {
            // Neither side holds the whole box. The side with more room wins, the right one on a
            // tie; with 98 free on the right and 86 on the left, the box goes back to the right
            // before it is clamped.
            if (plot_.right() - slotRight >= slotLeft - plot_.left())
                box.moveLeft(slotRight + tooltipGap);
            box = plot::clampedInside(box, plot_);
        }
    }
    return box;
}

double TrendPlotView::barOpacity(std::size_t month) const
{
    // A highlighted month outside the series matches no entry, so each bar gets the dimmed
    // opacity.
    if (!hoveredMonth_ || (month < months_.size() && months_[month].month == *hoveredMonth_))
        return 1.0;
    return dimmedOpacity;
}

void TrendPlotView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Layers pay off while a month is highlighted, when the pointer repaints small parts again and again.
    const std::optional<plot::MarkLayer::Target> target = plot::MarkLayer::targetOf(painter);
    // Painting directly passes the whole widget as the area; Qt still clips the painter to the
    // exposed region.
    if (!hoveredMonth_ || !target) {
        paintArea(painter, rect(), false);
        return;
    }
    const LayerLook look {*target, plot::gridLineColor(), bandColor(), namedColor(NamedColor::chartIncome),
        namedColor(NamedColor::chartExpense)};
    // Catches a change of colours or of paint target, which can come without a relayout. Geometry
    // is not part of the look because relayout clears the layers itself.
    if (look != layerLook_) {
        clearLayers();
        layerLook_ = look;
    }
    // One rectangle of the exposed region at a time: Qt copies an image, or draws a thin line, straight
    // into the pixels only under a clip of one rectangle; under more it goes span by span.
    for (const QRect& area : event->region()) {
        painter.save();
        painter.setClipRect(area);
        paintArea(painter, area, true);
        painter.restore();
    }
}

// Sizes the vectors as well as emptying them: paintArea indexes them without a check, so their
// lengths must match marks_, shaded_ and twice months_. The bars of month i sit at 2 * i for
// income and 2 * i + 1 for expenses, so month 3 has layers 6 and 7.
void TrendPlotView::clearLayers() const
{
    gridLayers_.assign(marks_.size(), {});
    bandLayers_.assign(shaded_.size(), {});
    dimmedBarLayers_.assign(2 * months_.size(), {});
}

void TrendPlotView::paintArea(QPainter& painter, const QRect& area, bool copies) const
{
    const QRectF exposed(area);
    // Grid lines, bands and faded bars are translucent, and the raster engine blends a tall translucent
    // fill through its thread pool: each mark is drawn into a layer of its own once, then copied.
    const auto paint = [&](plot::MarkLayer& layer, const QRectF& bounds, const std::function<void(QPainter&)>& draw) {
        // Growing by a pixel leaves room for antialiased edges and gives a grid line, whose bounds
        // have no height, rows to be drawn in: a line at y 100 gets rows 99 and 100.
        const QRect pixels = bounds.toAlignedRect().adjusted(-1, -1, 1, 1);
        if (!copies) {
            draw(painter);
        } else if (pixels.intersects(area)) {
            // Drawn when first needed, and over the mark's full bounds rather than just the
            // exposed area, so that later repaints of other parts can copy from the same layer.
            if (layer.isEmpty())
                layer.draw(pixels, painter, Qt::transparent, draw);
            layer.copyTo(painter, area);
        }
    };
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        const double y = values_.position(marks_[i].value);
        paint(gridLayers_[i], QRectF(plot_.left(), y, plot_.width(), 0),
            [&](QPainter& p) { plot::paintHorizontalGridLines(p, values_, {marks_[i]}, plot_); });
    }
    // The labels lie right of the plot: the layout leaves them the room they take.
    if (exposed.right() > plot_.right())
        plot::paintTrailingValueLabels(painter, values_, marks_, plot_, QRectF(rect()), exposed);

    // Bands go over the grid lines and under the bars; being translucent, they let the lines show
    // through.
    const QColor band = bandColor();
    const std::vector<QRectF> bands = bandRects();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        paint(bandLayers_[i], bands[i],
            [&](QPainter& p) { plot::fillBand(p, plot_, bands[i].left(), bands[i].width(), band); });
    }

    const QColor colours[2] = {namedColor(NamedColor::chartIncome), namedColor(NamedColor::chartExpense)};
    for (std::size_t i = 0; i < months_.size(); ++i) {
        const double opacity = barOpacity(i);
        for (int series = 0; series < 2; ++series) {
            const QRectF bar = barRect(i, series);
            const auto fill = [&](QPainter& p) {
                p.setOpacity(opacity);
                plot::fillRoundedBar(p, bar, barRadius, colours[series]);
                // In direct painting p is the widget's own painter, so an opacity left behind
                // would fade what is drawn next.
                p.setOpacity(1.0);
            };
            // Only faded bars are cached. The highlighted month's bars are filled directly, so a
            // layer keeps its one look and stays valid while the highlight moves from month to
            // month.
            if (opacity < 1.0)
                paint(dimmedBarLayers_[2 * i + static_cast<std::size_t>(series)], bar, fill);
            else if (!copies || bar.toAlignedRect().adjusted(-1, -1, 1, 1).intersects(area))
                fill(painter);
        }
    }

    plot::paintBottomMonthAxis(painter, slots_, monthLabels_, plot_, exposed);
    if (legend_.intersects(exposed))
        plot::paintLegend(painter, legend_.topLeft(), legendItems(), legendFont(), secondaryTextColor());

    // The ring runs along the edge, its corners within the radius.
    if (hasFocus() && !rect().adjusted(8, 8, -8, -8).contains(area))
        strokeInside(painter, QRectF(rect()), 8, themePalette().accent.color(), focusRingWidth);
    const int index = hoveredIndex();
    // Comes last so that the rule and the tooltip lie over bars, bands and labels. tooltipRect has
    // a value here because it tests the same index.
    if (index >= 0) {
        QColor rule = secondaryTextColor();
        rule.setAlphaF(0.15f);
        plot::drawRule(painter, plot_, slots_.slotCenter(index), rule, 1);
        const QRectF box = *tooltipRect();
        if (box.toAlignedRect().intersects(area))
            tooltips_[static_cast<std::size_t>(index)].paint(painter, box);
    }
}

QColor TrendPlotView::bandColor()
{
    QColor band = namedColor(NamedColor::gray);
    band.setAlphaF(static_cast<float>(bandOpacity));
    return band;
}

void TrendPlotView::mouseMoveEvent(QMouseEvent* event)
{
    // Only x counts, so the legend above a month or the label below it highlights that month too.
    // Where monthAt gives nothing, the present highlight stays.
    if (const std::optional<Instant> month = monthAt(event->position().x()))
        setHoveredMonth(month);
}

void TrendPlotView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHoveredMonth(std::nullopt);
}

void TrendPlotView::keyPressEvent(QKeyEvent* event)
{
    const int n = static_cast<int>(months_.size());
    const int current = hoveredIndex();
    // Tests hoveredMonth_ rather than the index, so that a month outside the series can be cleared
    // as well. With no highlight, Escape is not taken here.
    if (event->key() == Qt::Key_Escape && hoveredMonth_) {
        setHoveredMonth(std::nullopt);
        event->accept();
        return;
    }
    // current is -1 when no month of the series is highlighted. A key that yields no step goes to
    // the base class, from where Qt can offer it to the parent widget.
    const std::optional<int> next = plot::steppedMark(event->key(), current, n, false);
    if (!next) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    setHoveredMonth(months_[static_cast<std::size_t>(*next)].month);
}

void TrendPlotView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The ring follows the whole edge and is painted only with focus, so both focus events repaint
    // everything.
    update();
}

void TrendPlotView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

QString TrendPlotView::readingText(int index) const
{
    // The empty text matters to updateDescription, which passes -1 when there is no month to
    // describe and so clears the description.
    if (index < 0 || index >= readingCount())
        return {};
    const auto i = static_cast<std::size_t>(index);
    // Reuses the tooltip's texts, so what is read out and what is painted cannot differ.
    const TrendTooltip& tooltip = tooltips_[i];
    QString text = appText("%@: entrate %@, uscite %@, saldo %@",
        {textArg(tooltip.monthText()), textArg(tooltip.incomeText()), textArg(tooltip.expensesText()),
            textArg(tooltip.balanceText())});
    if (highlighted_.contains(months_[i].month))
        text += QStringLiteral(". ") + appText("Mese di disoccupazione");
    return text;
}

QRect TrendPlotView::readingRect(int index) const
{
    if (index < 0 || index >= readingCount())
        return {};
    return QRectF(slots_.slotLeft(index), plot_.top(), slots_.slotWidth(), plot_.height()).toAlignedRect();
}

void TrendPlotView::updateDescription()
{
    // The highlighted month is also heard as the list's selected (and focused) item.
    setAccessibleDescription(readingText(hoveredIndex()));
}

} // namespace orvanta::ui
