/*
 * Formats one month's figures once and paints them as a small card: the month, income, expenses, a
 * divider and the balance. The constructor fixes texts, fonts and size; the caller places a
 * rectangle of that size and hands it to paint. With an opaque background and a usable layer
 * target, paint keeps border and contents as layers and copies them until something in the look
 * changes; otherwise it draws directly. paintContents walks through the same widths and heights
 * that the constructor added up, so the two must change together.
 */
#include "app/ui/charts/trend_tooltip.h"

#include "app/model/app_texts.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/plot/mark_layer.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr double padding = 8;
constexpr double stackSpacing = 4;
constexpr double rowSpacing = 6;
constexpr double swatchWidth = 10;
constexpr double swatchHeight = 2;
constexpr double cornerRadius = 8;
constexpr double dividerHeight = 1;

QFont monthFont()
{
    return textStyleFont(TextStyle::caption);
}

QFont amountFont()
{
    return withMonospacedDigits(withWeight(textStyleFont(TextStyle::callout), QFont::DemiBold));
}

QFont labelFont()
{
    return textStyleFont(TextStyle::caption);
}

// Where a border along the edge of `box` lies: the rows of the rounded corners above and below, and the
// sides between them; the inside is left out.
std::vector<QRect> borderStrips(const QRect& box)
{
    // One pixel more than the corner radius, 9 here, so the top and bottom strips hold the curves
    // completely.
    const int band = static_cast<int>(std::ceil(cornerRadius)) + 1;
    const int side = 3;
    // Too small for four separate strips: their heights would overlap or leave nothing between, so
    // the whole box serves as one.
    if (box.height() <= 2 * band || box.width() <= 2 * side)
        return {box};
    const int between = box.height() - 2 * band;
    // A box 160 wide and 90 high gives two strips of 160 by 9 and two of 3 by 72. The + 1 is there
    // because QRect's right and bottom name the last pixel inside, not the edge after it.
    return {QRect(box.left(), box.top(), box.width(), band),
        QRect(box.left(), box.bottom() - band + 1, box.width(), band),
        QRect(box.left(), box.top() + band, side, between),
        QRect(box.right() - side + 1, box.top() + band, side, between)};
}

} // namespace

TrendTooltip::TrendTooltip(const MonthTotals& month, const Calendar& calendar)
    : month_(fmt::monthYear(month.month, calendar))
    , income_(fmt::euro(month.income))
    , expenses_(fmt::euro(month.expenses))
    , balance_(fmt::euro(month.income - month.expenses))
    , monthFont_(monthFont())
    , amountFont_(amountFont())
    , labelFont_(labelFont())
    , labels_ {appText("Entrate"), appText("Uscite"), appText("Saldo")}
{
    const QFontMetricsF monthMetrics(monthFont_);
    const QFontMetricsF amount(amountFont_);
    const QFontMetricsF label(labelFont_);
    double width = monthMetrics.horizontalAdvance(month_);
    // The balance row has no swatch but is measured with its width, since paintContents starts the
    // three amounts at the same x.
    for (int i = 0; i < 3; ++i) {
        const Row r = row(i);
        width = std::max(width,
            swatchWidth + rowSpacing + amount.horizontalAdvance(r.amount) + rowSpacing
                + label.horizontalAdvance(r.label));
    }
    const double rowHeight = std::max(amount.height(), label.height());
    // Month, three rows and the divider, with the stack's spacing between the five.
    const double height = monthMetrics.height() + 3 * rowHeight + dividerHeight + 4 * stackSpacing;
    size_ = QSizeF(std::ceil(width + 2 * padding + 1), std::ceil(height + 2 * padding));
}

TrendTooltip::Row TrendTooltip::row(int index) const
{
    switch (index) {
    case 0:
        return {namedColor(NamedColor::chartIncome), income_, labels_[0]};
    case 1:
        return {namedColor(NamedColor::chartExpense), expenses_, labels_[1]};
    // The invalid colour tells paintContents to leave out the swatch.
    default:
        return {QColor(), balance_, labels_[2]};
    }
}

void TrendTooltip::paint(QPainter& painter, const QRectF& rect) const
{
    const ThemePalette& palette = themePalette();
    const QColor background = palette.cardBackground.color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Filled at every repaint; the border layers are transparent apart from the line and need this
    // beneath them.
    painter.fillPath(roundedRectPath(rect, cornerRadius), background);
    const std::optional<plot::MarkLayer::Target> target = plot::MarkLayer::targetOf(painter);
    // The contents layer carries the background colour itself. A translucent one would be laid
    // over the fill above a second time and come out stronger, hence the opaque case only.
    if (background.alpha() == 255 && target) {
        // The border and the texts come out the same at every repaint: drawn once, copied after.
        const Look look {*target, rect, palette.separator.color(), background, palette.primaryText.color(),
            secondaryTextColor(), namedColor(NamedColor::chartIncome), namedColor(NamedColor::chartExpense)};
        const QRect box = rect.toAlignedRect();
        // The look includes the rectangle, so a tooltip that moves is drawn anew. The empty check
        // covers the first paint.
        if (look != drawnLook_ || contents_.isEmpty()) {
            drawnLook_ = look;
            // The number of strips depends on the box, one or four, so the old ones go first.
            border_.clear();
            for (const QRect& strip : borderStrips(box)) {
                border_.emplace_back().draw(strip, painter, Qt::transparent,
                    [&](QPainter& p) { strokeInside(p, rect, cornerRadius, look.border, 1); });
            }
            // Inside the border's curve, where the box is all background.
            const QRect inside = rect.adjusted(padding - 2, padding - 2, 2 - padding, 2 - padding).toAlignedRect();
            // The layer starts 6 in from the edges and the texts 8, which leaves 2 to spare around
            // them: a card of 138 by 101 gets contents of 126 by 89.
            contents_.draw(inside, painter, background, [&](QPainter& p) { paintContents(p, rect); });
        }
        for (const plot::MarkLayer& layer : border_)
            layer.copyTo(painter, box);
        contents_.copyTo(painter, box);
    } else {
        strokeInside(painter, rect, cornerRadius, palette.separator.color(), 1);
        paintContents(painter, rect);
    }
    painter.restore();
}

void TrendTooltip::paintContents(QPainter& painter, const QRectF& rect) const
{
    const ThemePalette& palette = themePalette();
    const QFontMetricsF monthMetrics(monthFont_);
    const QFontMetricsF amountMetrics(amountFont_);
    const QFontMetricsF labelMetrics(labelFont_);
    const QRectF inner = rect.adjusted(padding, padding, -padding, -padding);
    const QColor secondary = secondaryTextColor();
    // y runs down the card. With the month 14 high and rows of 18, the rows start at 26 and 48,
    // the divider lies at 70 and the balance starts at 75; it ends at 93, and the padding of 8
    // makes the 101 of the constructor.
    double y = inner.top();
    painter.setFont(monthFont_);
    painter.setPen(secondary);
    painter.drawText(
        QRectF(inner.left(), y, inner.width(), monthMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, month_);
    y += monthMetrics.height() + stackSpacing;
    const double rowHeight = std::max(amountMetrics.height(), labelMetrics.height());
    for (int i = 0; i < 3; ++i) {
        if (i == 2) {
            painter.fillRect(QRectF(inner.left(), y, inner.width(), dividerHeight), palette.separator.color());
            y += dividerHeight + stackSpacing;
        }
        const Row r = row(i);
        const double middle = y + rowHeight / 2;
        // Centred on the row's middle and drawn without a pen, which would make the 2 high swatch
        // thicker.
        if (r.swatch.isValid()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(r.swatch);
            painter.drawRoundedRect(QRectF(inner.left(), middle - swatchHeight / 2, swatchWidth, swatchHeight),
                swatchHeight / 2, swatchHeight / 2);
        }
        double x = inner.left() + swatchWidth + rowSpacing;
        painter.setFont(amountFont_);
        painter.setPen(palette.primaryText.color());
        // The extra pixel keeps rounding from clipping the amount; it is taken off again before
        // the label is placed, so the row stays as wide as measured.
        const double amountWidth = amountMetrics.horizontalAdvance(r.amount) + 1;
        painter.drawText(QRectF(x, y, amountWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, r.amount);
        x += amountWidth - 1 + rowSpacing;
        painter.setFont(labelFont_);
        painter.setPen(secondary);
        painter.drawText(QRectF(x, y, inner.right() - x + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, r.label);
        y += rowHeight + stackSpacing;
    }
}

} // namespace orvanta::ui
