/*
 * Places an empty text, the bars and the donut, and shows only those that the style, the figures
 * and the width call for. plan() works out the rectangles and the height for a width without
 * changing anything, so heightForWidth can ask about any width while arrange() applies the same
 * answer to the real one. New figures, a new style and a resize all end in arrange().
 */
#include "app/ui/charts/category_breakdown.h"

#include "app/model/app_texts.h"
#include "app/ui/charts/category_bars.h"
#include "app/ui/charts/category_donut.h"
#include "app/ui/widgets/plain_text.h"

#include <algorithm>

namespace orvanta::ui {

CategoryBreakdown::CategoryBreakdown(QWidget* parent)
    : QWidget(parent)
    , empty_(new SecondaryLabel(appText("Nessuna uscita in questo mese."), TextStyle::body, this))
    , bars_(new CategoryBars(this))
    , donut_(new CategoryDonut(this))
{
    setObjectName(QStringLiteral("categoryBreakdown"));
    empty_->setObjectName(QStringLiteral("categoryEmptyText"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // With no figures yet, this shows the empty text and hides both charts.
    arrange();
}

void CategoryBreakdown::setFigures(std::vector<CategoryTotal> totals, const Decimal& total)
{
    const std::vector<CategorySlice> slices = categorySlices(totals, maxSlices);
    bars_->setTotals(totals);
    donut_->setSlices(slices, total);
    // Moved last, because the slices and the bars are made from it above; plan() then reads
    // totals_ for the empty case and the bars' height.
    totals_ = std::move(totals);
    updateGeometry();
    arrange();
}

void CategoryBreakdown::setStyle(CategoryChartStyle style)
{
    if (style == style_)
        return;
    style_ = style;
    updateGeometry();
    arrange();
}

bool CategoryBreakdown::sideBySideAt(int width) const
{
    // The donut's part grows with its legend texts, so the threshold moves with the figures: a
    // donut 220 wide needs 380 + 28 + 220 = 628.
    return width >= barsMinimumWidth + sideBySideSpacing + donut_->idealWidthBelow();
}

CategoryBreakdown::Plan CategoryBreakdown::plan(int width) const
{
    Plan p;
    width = std::max(width, 1);
    if (totals_.empty()) {
        p.height = std::max(emptyMinimumHeight, empty_->heightForWidth(width));
        p.empty = QRect(0, 0, width, p.height);
        return p;
    }
    const int barsHeight = CategoryBars::chartHeight(totals_.size());
    switch (style_) {
    case CategoryChartStyle::bars:
        p.bars = QRect(0, 0, width, barsHeight);
        p.height = barsHeight;
        return p;
    case CategoryChartStyle::pie: {
        // The two flags equal the defaults in Plan, which arrange() passes to the donut. Size and
        // arrangement must use the same pair, or the legend would not fit its space.
        const QSize size = donut_->sizeFor(width, true, true);
        p.donut = QRect(QPoint(0, 0), size);
        p.height = size.height();
        return p;
    }
    case CategoryChartStyle::both:
        break;
    }
    // The bars already write the amounts, so the legend beside them keeps to percentages.
    p.showsAmounts = false;
    p.sideBySide = sideBySideAt(width);
    if (p.sideBySide) {
        p.legendBeside = false;
        const int donutWidth = donut_->idealWidthBelow();
        const QSize size = donut_->sizeFor(donutWidth, false, false);
        // The bars take what the donut leaves: 720 - 28 - 220 = 472.
        const int barsWidth = width - sideBySideSpacing - size.width();
        p.bars = QRect(0, 0, barsWidth, barsHeight);
        p.donut = QRect(QPoint(barsWidth + sideBySideSpacing, 0), size);
        p.height = std::max(barsHeight, size.height());
        return p;
    }
    const QSize size = donut_->sizeFor(width, true, false);
    p.bars = QRect(0, 0, width, barsHeight);
    p.donut = QRect(QPoint(0, barsHeight + stackedSpacing), size);
    p.height = barsHeight + stackedSpacing + size.height();
    return p;
}

void CategoryBreakdown::arrange()
{
    const Plan p = plan(width());
    sideBySide_ = p.sideBySide;
    // A null rectangle in the plan means that the child is hidden.
    empty_->setVisible(!p.empty.isNull());
    bars_->setVisible(!p.bars.isNull());
    donut_->setVisible(!p.donut.isNull());
    donut_->setArrangement(p.legendBeside, p.showsAmounts);
    if (!p.empty.isNull())
        empty_->setGeometry(p.empty);
    if (!p.bars.isNull())
        bars_->setGeometry(p.bars);
    if (!p.donut.isNull())
        donut_->setGeometry(p.donut);
}

int CategoryBreakdown::heightForWidth(int width) const
{
    return plan(width).height;
}

QSize CategoryBreakdown::sizeHint() const
{
    return {640, heightForWidth(640)};
}

QSize CategoryBreakdown::minimumSizeHint() const
{
    return {200, 0};
}

void CategoryBreakdown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

} // namespace orvanta::ui
