/*
 * Draws slices as a ring with a text in its centre and a legend beside or below it, and lets the
 * pointer or the keys pick one slice, which fades the others and fills the centre with its
 * figures. The pick is kept as an id and looked up in slices_ when needed; pointer and keys both
 * change it through setHoveredID. weights_ and values_ run parallel to slices_ and are rebuilt
 * with them. relayout() turns weights and size into frames and ring paths, which painting and hit
 * tests then use.
 */
#include "app/ui/charts/category_donut.h"

#include "app/model/app_texts.h"
#include "app/ui/charts/category_palette.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/plot/mark_stepping.h"
#include "app/ui/plot/ring_geometry.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/text_line.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr double besideSpacing = 28;
constexpr double belowSpacing = 16;
constexpr double legendMinimum = 180;
constexpr double rowSpacing = 6;
constexpr double swatchSide = 10;
constexpr double rowGap = 8;
constexpr double minimumSpace = 12;

QFont legendFont()
{
    return textStyleFont(TextStyle::callout);
}

double rowHeight()
{
    return std::max(swatchSide, QFontMetricsF(legendFont()).height());
}

// Up to two centred lines of `text` within `width`; the second elided.
QStringList twoLines(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width comes first, as the line knows how much text it holds only once it is set.
        line.setLineWidth(width);
        // The first line takes what fits, the second all the remaining text (length -1).
        // elidedText below then ends it with an ellipsis, where a cut at the line's own length
        // would drop the rest without a sign.
        lines << text.mid(line.textStart(), lines.size() == 1 ? -1 : line.textLength()).trimmed();
    }
    layout.endLayout();
    if (lines.size() == 2)
        lines[1] = QFontMetricsF(font).elidedText(lines[1], Qt::ElideRight, width);
    return lines;
}

} // namespace

CategoryDonut::CategoryDonut(QWidget* parent)
    : QWidget(parent)
{
    // Before anything asks for the interface (Qt keeps the first one it made).
    ChartReading::install();
    setObjectName(QStringLiteral("categoryDonut"));
    setAccessibleName(appText("Grafico a torta delle uscite per categoria"));
    // Without tracking, Qt sends move events only while a button is held, and hovering would pick
    // nothing.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateDescription();
}

QString CategoryDonut::readingText(int index) const
{
    if (index < 0 || index >= readingCount())
        return {};
    const CategorySlice& slice = slices_[static_cast<std::size_t>(index)];
    return appText("%@: %@",
        {slice.label(),
            textArg(appText("%@ · %@", {textArg(fmt::euro(slice.total)), textArg(fmt::percent(slice.share))}))});
}

QRect CategoryDonut::readingRect(int index) const
{
    // The slice's legend row, where its name and figures are written.
    return legendRowRect(static_cast<std::size_t>(index)).toAlignedRect();
}

int CategoryDonut::readingCurrent() const
{
    const CategorySlice* slice = hoveredSlice();
    // hoveredSlice points into slices_, so its distance from the first element is the index: 2 for
    // the third slice. -1 says that nothing is picked.
    return slice ? static_cast<int>(slice - slices_.data()) : -1;
}

void CategoryDonut::setSlices(std::vector<CategorySlice> slices, const Decimal& total)
{
    if (slices == slices_ && total == total_)
        return;
    slices_ = std::move(slices);
    total_ = total;
    weights_.clear();
    for (const CategorySlice& slice : slices_)
        weights_.push_back(slice.total.doubleValue());
    values_.clear();
    for (const CategorySlice& slice : slices_)
        values_.push_back(legendValue(slice));
    // Layouts ask for sizes many times; the texts are measured once per change of the slices.
    idealWidths_[0] = measureLegend(false);
    idealWidths_[1] = measureLegend(true);
    // A pick whose slice is gone is dropped. One that is still there stays picked even at another
    // index, because the id is what is kept.
    if (hoveredID_ && !hoveredSlice())
        hoveredID_.reset();
    updateGeometry();
    relayout();
    updateDescription();
    update();
    ChartReading::itemsChanged(this);
}

void CategoryDonut::setArrangement(bool legendBeside, bool showsAmounts)
{
    if (legendBeside == legendBeside_ && showsAmounts == showsAmounts_)
        return;
    legendBeside_ = legendBeside;
    showsAmounts_ = showsAmounts;
    // The legend texts contain the amount or leave it out by showsAmounts_, so they are made
    // again. The weights and the ideal widths, measured for both forms, stay valid.
    values_.clear();
    for (const CategorySlice& slice : slices_)
        values_.push_back(legendValue(slice));
    updateGeometry();
    relayout();
    update();
}

void CategoryDonut::setHoveredID(const std::optional<std::string>& id)
{
    // Pointer moves within one slice end here, without a repaint or a message to readers.
    if (id == hoveredID_)
        return;
    hoveredID_ = id;
    updateDescription();
    update();
    ChartReading::currentChanged(this);
}

const CategorySlice* CategoryDonut::hoveredSlice() const
{
    if (!hoveredID_)
        return nullptr;
    for (const CategorySlice& slice : slices_)
        if (slice.id() == *hoveredID_)
            return &slice;
    return nullptr;
}

QString CategoryDonut::centreLabel() const
{
    const CategorySlice* slice = hoveredSlice();
    return slice ? QString::fromStdString(slice->label()) : appText("Uscite del mese");
}

QString CategoryDonut::centreAmount() const
{
    const CategorySlice* slice = hoveredSlice();
    return fmt::euro(slice ? slice->total : total_);
}

QString CategoryDonut::centrePercent() const
{
    const CategorySlice* slice = hoveredSlice();
    // An empty text means no percentage: paintCentre and updateDescription both leave that part
    // out.
    return slice ? fmt::percent(slice->share) : QString();
}

QString CategoryDonut::legendValue(const CategorySlice& slice) const
{
    if (!showsAmounts_)
        return fmt::percent(slice.share);
    return appText("%@ · %@", {textArg(fmt::euro(slice.total)), textArg(fmt::percent(slice.share))});
}

double CategoryDonut::legendIdealWidth(bool showsAmounts) const
{
    return idealWidths_[showsAmounts ? 1 : 0];
}

double CategoryDonut::measureLegend(bool showsAmounts) const
{
    const QFontMetricsF metrics(legendFont());
    // Values are measured with the equal-width digits they are painted in; the labels use the
    // plain font.
    const QFontMetricsF digits(withMonospacedDigits(legendFont()));
    double label = 0;
    double value = 0;
    for (const CategorySlice& slice : slices_) {
        label = std::max(label, metrics.horizontalAdvance(QString::fromStdString(slice.label())));
        const QString text = showsAmounts
            ? appText("%@ · %@", {textArg(fmt::euro(slice.total)), textArg(fmt::percent(slice.share))})
            : fmt::percent(slice.share);
        value = std::max(value, digits.horizontalAdvance(text));
    }
    // The fixed parts add up to 46 (10 + 8 + 8 + 12 + 8), so a widest label of 80 and a widest
    // value of 40 ask for 166. The two may come from different slices, and so the sum is enough
    // for every row.
    return swatchSide + rowGap + label + rowGap + minimumSpace + rowGap + value;
}

double CategoryDonut::legendWidthFor(int available, bool legendBeside, bool showsAmounts) const
{
    const double maximum = showsAmounts ? 300 : 220;
    const double inner = available - 2 * focusMargin;
    const double offered = legendBeside ? inner - chartSide - besideSpacing : inner;
    // The legend stays between 180 and 220, or 300 with amounts. An offer of 150 still gives 180,
    // so the size asked for can exceed the width available.
    return std::clamp(offered, legendMinimum, maximum);
}

double CategoryDonut::legendHeight() const
{
    const auto n = static_cast<double>(slices_.size());
    // Five rows of 16 take 5 * 16 + 4 * 6 = 104. No slices must give 0, as the formula alone would
    // yield a negative gap.
    return n > 0 ? n * rowHeight() + (n - 1) * rowSpacing : 0;
}

QSize CategoryDonut::sizeFor(int available, bool legendBeside, bool showsAmounts) const
{
    const double legend = legendWidthFor(available, legendBeside, showsAmounts);
    const double margins = 2 * focusMargin;
    // Beside each other the widths add up and the taller part sets the height; one above the other
    // it is the reverse. Rounding up keeps the whole-number size from falling short of the frames.
    if (legendBeside)
        return {static_cast<int>(std::ceil(margins + chartSide + besideSpacing + legend)),
            static_cast<int>(std::ceil(margins + std::max(chartSide, legendHeight())))};
    return {static_cast<int>(std::ceil(margins + std::max(chartSide, legend))),
        static_cast<int>(std::ceil(margins + chartSide + belowSpacing + legendHeight()))};
}

QSize CategoryDonut::sizeForWidth(int available) const
{
    return sizeFor(available, legendBeside_, showsAmounts_);
}

int CategoryDonut::idealWidthBelow() const
{
    // Offers the legend the width its percentages want. The margins are added because
    // legendWidthFor takes them off again; sizeFor then applies the legend's bounds and the side
    // of the chart.
    return sizeFor(static_cast<int>(std::ceil(legendIdealWidth(false) + 2 * focusMargin)), false, false).width();
}

QSize CategoryDonut::sizeHint() const
{
    // Without an offer: the legend at its own width within its bounds.
    const double ideal = legendIdealWidth(showsAmounts_) + 2 * focusMargin;
    // With the legend beside, the chart and the gap are added too, since legendWidthFor subtracts
    // them from the offer.
    const int offer = static_cast<int>(std::ceil(legendBeside_ ? chartSide + besideSpacing + ideal : ideal));
    return sizeForWidth(offer);
}

QRectF CategoryDonut::chartFrame() const
{
    return chart_;
}

QRectF CategoryDonut::focusRingRect() const
{
    return chart_.adjusted(-focusMargin, -focusMargin, focusMargin, focusMargin);
}

QRectF CategoryDonut::legendRowRect(std::size_t index) const
{
    if (index >= slices_.size())
        return {};
    const double h = rowHeight();
    // With rows 16 high, row 2 starts 2 * (16 + 6) = 44 below the legend's top. The 6 between rows
    // belong to none, so the pointer there picks nothing.
    return QRectF(legend_.left(), legend_.top() + static_cast<double>(index) * (h + rowSpacing), legend_.width(), h);
}

void CategoryDonut::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CategoryDonut::relayout()
{
    const double legendWidth = legendWidthFor(width(), legendBeside_, showsAmounts_);
    const double legendH = legendHeight();
    // The chart and legend keep within the focus margin, so the focus ring stays inside the widget.
    const double m = focusMargin;
    // Beside each other, the lower part is centred on the taller one: a legend 40 lower than the
    // chart starts 20 below the chart's top.
    if (legendBeside_) {
        const double h = std::max(chartSide, legendH);
        chart_ = QRectF(m, m + (h - chartSide) / 2, chartSide, chartSide);
        legend_ = QRectF(m + chartSide + besideSpacing, m + (h - legendH) / 2, legendWidth, legendH);
    } else {
        chart_ = QRectF(m, m, chartSide, chartSide);
        legend_ = QRectF(m, m + chartSide + belowSpacing, legendWidth, legendH);
    }
    // The shapes change only with the slices or the size; hovering only repaints them.
    sectors_.clear();
    const plot::Ring ring = plot::ringIn(chart_, innerRatio);
    const auto angles = plot::sectorAngles(weights_);
    // Counts the slices that have a share of the ring. With weights 30, 0 and 0 only one is drawn
    // and gets no inset, which would otherwise cut a gap into a full circle.
    const std::size_t drawn
        = static_cast<std::size_t>(std::count_if(weights_.begin(), weights_.end(), [](double w) { return w > 0; }));
    for (const auto& [start, end] : angles)
        sectors_.push_back(plot::ringSectorPath(ring, start, end, drawn > 1 ? angularInset : 0, sectorCornerRadius));
}

void CategoryDonut::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCentre(painter);
    const CategorySlice* hovered = hoveredSlice();
    for (std::size_t i = 0; i < sectors_.size() && i < slices_.size(); ++i) {
        // Comparing addresses is enough, as hovered points into the same slices_; without a pick
        // every slice is drawn strong.
        const bool strong = !hovered || hovered == &slices_[i];
        painter.setOpacity(strong ? 1.0 : 0.35);
        painter.fillPath(sectors_[i], sliceColor(slices_[i], static_cast<int>(i)));
    }
    painter.setOpacity(1.0);
    paintLegend(painter);
    if (hasFocus()) {
        // A circle just outside the ring.
        const QRectF ring = focusRingRect();
        strokeInside(painter, ring, ring.width() / 2, themePalette().accent.color(), focusRingWidth);
    }
}

void CategoryDonut::paintCentre(QPainter& painter) const
{
    // The text gets 85% of the hole's width, so that lines above and below the middle keep clear
    // of the curve: a chart of 200 with an inner ratio of 0.6 would give 102.
    const double width = chart_.width() * innerRatio * 0.85;
    const QFont caption = textStyleFont(TextStyle::caption);
    const QFont headline = textStyleFont(TextStyle::headline);
    const QFontMetricsF captionMetrics(caption);
    const QFontMetricsF headlineMetrics(headline);
    const QStringList labelLines = twoLines(centreLabel(), caption, width);
    const QString percent = centrePercent();
    const double spacing = 2;
    // The height is summed before anything is drawn, so that the block can be centred. Two caption
    // lines of 14, a headline of 20 and a percentage line of 14 make 28 + 2 + 20 + 2 + 14 = 66,
    // starting 33 above the centre.
    double height = labelLines.size() * captionMetrics.height() + spacing + headlineMetrics.height();
    if (!percent.isEmpty())
        height += spacing + captionMetrics.height();
    double y = chart_.center().y() - height / 2;
    const double left = chart_.center().x() - width / 2;
    const QColor secondary = secondaryTextColor();
    painter.setFont(caption);
    painter.setPen(secondary);
    for (const QString& line : labelLines) {
        painter.drawText(QRectF(left, y, width, captionMetrics.height()), Qt::AlignCenter, line);
        y += captionMetrics.height();
    }
    y += spacing;
    painter.setFont(headline);
    painter.setPen(themePalette().primaryText.color());
    // The amount may run 4 further on each side than the captions before it is elided.
    const QString amount = headlineMetrics.elidedText(centreAmount(), Qt::ElideRight, width + 8);
    painter.drawText(QRectF(left - 4, y, width + 8, headlineMetrics.height()), Qt::AlignCenter, amount);
    y += headlineMetrics.height() + spacing;
    if (!percent.isEmpty()) {
        painter.setFont(caption);
        painter.setPen(secondary);
        painter.drawText(QRectF(left, y, width, captionMetrics.height()), Qt::AlignCenter, percent);
    }
}

void CategoryDonut::paintLegend(QPainter& painter) const
{
    const QFont font = legendFont();
    const QFont digits = withMonospacedDigits(font);
    const CategorySlice* hovered = hoveredSlice();
    const QColor primary = themePalette().primaryText.color();
    const QColor secondary = secondaryTextColor();
    for (std::size_t i = 0; i < slices_.size(); ++i) {
        const QRectF row = legendRowRect(i);
        painter.setOpacity(!hovered || hovered == &slices_[i] ? 1.0 : 0.5);
        const QRectF swatch(row.left(), row.center().y() - swatchSide / 2, swatchSide, swatchSide);
        painter.setPen(Qt::NoPen);
        painter.setBrush(sliceColor(slices_[i], static_cast<int>(i)));
        painter.drawRoundedRect(swatch, 2, 2);
        const QString value = i < values_.size() ? values_[i] : QString();
        // The value is measured first and drawn whole at the right edge; the label gets what is
        // left and is the one to shorten.
        const double valueWidth = textLineWidth(digits, value) + 1;
        painter.setFont(digits);
        painter.setPen(secondary);
        drawTextLine(painter, QRectF(row.right() - valueWidth, row.top(), valueWidth, row.height()),
            Qt::AlignRight | Qt::AlignVCenter, value, Qt::ElideNone);
        const double labelLeft = swatch.right() + rowGap;
        // In a row 200 wide with a value box of 41, the label starts at 18 and gets 200 - 41 - 8 -
        // 12 - 18 = 121. A value too wide for its row leaves 0, never a negative width.
        const double labelWidth = std::max(0.0, row.right() - valueWidth - rowGap - minimumSpace - labelLeft);
        painter.setFont(font);
        painter.setPen(primary);
        drawTextLine(painter, QRectF(labelLeft, row.top(), labelWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
            QString::fromStdString(slices_[i].label()));
    }
    // Back to full opacity, since paintEvent draws the focus ring next with the same painter.
    painter.setOpacity(1.0);
}

void CategoryDonut::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // Inside the chart's square only the ring test counts: a miss clears the pick, and the legend
    // rows are not searched.
    if (chart_.contains(at)) {
        const std::optional<std::size_t> index = plot::ringHitTest(at, chart_, weights_, innerRatio);
        // The hit index counts weights_, which has one entry per slice in the same order.
        setHoveredID(index && *index < slices_.size() ? std::optional(slices_[*index].id()) : std::nullopt);
        return;
    }
    for (std::size_t i = 0; i < slices_.size(); ++i) {
        if (legendRowRect(i).contains(at)) {
            setHoveredID(slices_[i].id());
            return;
        }
    }
    setHoveredID(std::nullopt);
}

void CategoryDonut::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // This also clears a pick made with the keys.
    setHoveredID(std::nullopt);
}

void CategoryDonut::keyPressEvent(QKeyEvent* event)
{
    const int n = static_cast<int>(slices_.size());
    int current = -1;
    if (const CategorySlice* slice = hoveredSlice())
        current = static_cast<int>(slice - slices_.data());
    // Escape is used up only while something is picked; otherwise it goes on like any other key.
    if (event->key() == Qt::Key_Escape && hoveredID_) {
        setHoveredID(std::nullopt);
        event->accept();
        return;
    }
    // Steps from the current slice, where -1 stands for no pick, so the keys go on from the slice
    // the pointer chose last.
    const std::optional<int> next = plot::steppedMark(event->key(), current, n, true);
    if (!next) {
        // Keys that move nothing go to the base class, so that the parent widgets can still use
        // them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    setHoveredID(slices_[static_cast<std::size_t>(*next)].id());
}

void CategoryDonut::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void CategoryDonut::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Gives readers the same texts as the centre of the ring: label and amount, and the percentage
// when a slice is picked. It has to run after each change of the slices or of the pick, or the
// description would go stale.
void CategoryDonut::updateDescription()
{
    QStringList parts {centreLabel(), centreAmount()};
    if (const QString percent = centrePercent(); !percent.isEmpty())
        parts << percent;
    setAccessibleDescription(parts.join(QStringLiteral(", ")));
}

} // namespace orvanta::ui
