/*
 * Draws each category total as a row of name, bar and figure over a value axis. setTotals caches a
 * number and a text per total, so values_ and annotations_ run parallel to totals_ and one index
 * serves all three. relayout then derives the name column, the axis marks, the plot rectangle and
 * the scale, on new totals and on every resize. Painting and the reading methods only look these
 * up, and barRect alone decides where a row stands for both.
 */
#include "app/ui/charts/category_bars.h"

#include "app/model/app_texts.h"
#include "app/ui/charts/category_palette.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/plot/plot_marks.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/text_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr double barRadius = 4;
constexpr double annotationGap = 6;
constexpr double nameGap = 8;

QFont nameFont()
{
    return plot::axisLabelFont();
}

QFont annotationFont()
{
    return withMonospacedDigits(textStyleFont(TextStyle::caption));
}

} // namespace

CategoryBars::CategoryBars(QWidget* parent)
    : QWidget(parent)
{
    // Before anything asks for the interface (Qt keeps the first one it made).
    ChartReading::install();
    setObjectName(QStringLiteral("categoryBars"));
    setAccessibleName(appText("Grafico a barre delle uscite per categoria"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString CategoryBars::readingText(int index) const
{
    // Checked before the cast, since a negative index would become a huge std::size_t.
    if (index < 0 || index >= readingCount())
        return {};
    const auto i = static_cast<std::size_t>(index);
    return appText("%@: %@", {totals_[i].category.name, textArg(annotations_[i])});
}

QRect CategoryBars::readingRect(int index) const
{
    // The bar's row across the chart: its name, its bar and the text after it.
    const QRectF bar = barRect(static_cast<std::size_t>(index));
    // A bar for a total of zero still has its thickness of 18, so only the empty rectangle that
    // barRect gives for an index past the end is null. A negative index wraps to a huge one and
    // ends there too.
    return bar.isNull() ? QRect() : QRect(0, qRound(bar.top()), width(), qRound(bar.height()));
}

QString CategoryBars::annotation(const CategoryTotal& total)
{
    return appText("%@ · %@", {textArg(fmt::euro(total.total)), textArg(fmt::percent(total.share))});
}

void CategoryBars::setTotals(std::vector<CategoryTotal> totals)
{
    // Equal totals change nothing, so neither a repaint nor a message to readers follows.
    if (totals == totals_)
        return;
    totals_ = std::move(totals);
    values_.clear();
    annotations_.clear();
    for (const CategoryTotal& total : totals_) {
        values_.push_back(total.total.doubleValue());
        annotations_.push_back(annotation(total));
    }
    setFixedHeight(chartHeight(totals_.size()));
    updateGeometry();
    // The height depends on the count alone, so new totals of the same count bring no resize
    // event; the geometry has to be renewed here.
    relayout();
    update();
    // Told last, when texts and geometry already match the new totals.
    ChartReading::itemsChanged(this);
}

QSize CategoryBars::sizeHint() const
{
    return {380, chartHeight(totals_.size())};
}

QSize CategoryBars::minimumSizeHint() const
{
    return {200, chartHeight(totals_.size())};
}

QRectF CategoryBars::barRect(std::size_t index) const
{
    if (index >= values_.size() || values_.empty())
        return {};
    // Rows share the plot's height evenly: a plot 90 high with 3 values has rows of 30 and middles
    // at 15, 45 and 75, so bar 1 spans 36 to 54.
    const double row = plot_.height() / static_cast<double>(values_.size());
    const double middle = plot_.top() + row * (static_cast<double>(index) + 0.5);
    const double end = scale_.position(values_[index]);
    // A value that falls left of the plot gets width 0 instead of a negative one.
    return QRectF(plot_.left(), middle - barThickness / 2, std::max(0.0, end - plot_.left()), barThickness);
}

void CategoryBars::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Each step feeds the next: the names fix the left edge, the marks the right one, both give plot_,
// and scale_ is built last from its edges.
void CategoryBars::relayout()
{
    const QFontMetricsF names(nameFont());
    double widest = 0;
    for (const CategoryTotal& total : totals_)
        widest = std::max(widest, names.horizontalAdvance(QString::fromStdString(total.category.name)));
    // Names get at most 35% of the width, 140 of 400; paintEvent elides longer ones.
    nameWidth_ = std::min(widest, width() * 0.35);
    // Without values max_element gives the end iterator, which must not be dereferenced.
    const double largest = values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end());
    // Totals of 500 and 200 end the axis at 700; no totals, or only negative ones, end it at 0.
    const double upper = std::max(0.0, largest) * domainFactor;
    marks_ = plot::labelledMarks(plot::automaticMarks(0, upper, {4, 1}), [](double v) { return fmt::wholeEuro(v); });
    const double left = nameWidth_ > 0 ? nameWidth_ + nameGap : 0;
    // The last axis label is centred on the plot's end; room for half of it keeps it from being pushed.
    const QFontMetricsF axis(plot::axisLabelFont());
    const double lastLabel = marks_.empty() ? 0 : axis.horizontalAdvance(marks_.back().label) / 2;
    // At a width of 400, half a label of 18 puts the edge at 382 and half a label of 30 at 376, as
    // 24 is the most kept free. The floor of left + 1 keeps the plot from turning inside out in a
    // very narrow widget.
    const double right = std::max(left + 1, width() - std::min(lastLabel, 24.0));
    plot_ = QRectF(left, 0, right - left, std::max(0.0, height() - plot::bottomAxisHeight(plot::axisLabelFont())));
    scale_ = plot::ValueScale(0, upper, plot_.left(), plot_.right());
}

void CategoryBars::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    plot::paintBottomValueAxis(painter, scale_, marks_, plot_, bounds);

    const int count = static_cast<int>(totals_.size());
    const QFont names = nameFont();
    const QFont notes = annotationFont();
    const QFontMetricsF nameMetrics(names);
    const QFontMetricsF noteMetrics(notes);
    const QColor secondary = secondaryTextColor();
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const QRectF bar = barRect(index);
        plot::fillRoundedBar(painter, bar, barRadius, categoryColor(i, count));

        // Names are the book's text: drawn as they stand, elided to their column.
        painter.setFont(names);
        painter.setPen(secondary);
        drawTextLine(painter, QRectF(0, bar.center().y() - nameMetrics.height() / 2, nameWidth_, nameMetrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(totals_[index].category.name));

        painter.setFont(notes);
        // The note may reach the widget's right edge, past plot_, so it can use the strip kept
        // free for the last axis label. It is drawn whole, in a box measured for it.
        const double noteWidth = textLineWidth(notes, annotations_[index]) + 1;
        const QRectF note
            = plot::clampedInside(QRectF(bar.right() + annotationGap, bar.center().y() - noteMetrics.height() / 2,
                                      noteWidth, noteMetrics.height()),
                QRectF(plot_.left(), 0, width() - plot_.left(), height()));
        drawTextLine(painter, note, Qt::AlignLeft | Qt::AlignVCenter, annotations_[index], Qt::ElideNone);
    }
}

} // namespace orvanta::ui
