#pragma once
// The body of the category card: the month's expenses by category as bars, as a donut or as both. Both
// stand side by side when the width holds the bars at 380 points beside the donut, else one above the
// other; the choice is made again at every resize, by width alone. An empty month shows its text
// whatever the style.

#include "app/ui/charts/category_chart_style.h"
#include "core/decimal.h"
#include "core/period_reports.h"

#include <QWidget>
#include <vector>

namespace orvanta::ui {

class CategoryBars;
class CategoryDonut;
class SecondaryLabel;

class CategoryBreakdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int sideBySideSpacing = 28;
    static constexpr int stackedSpacing = 24;
    static constexpr int barsMinimumWidth = 380;
    static constexpr int emptyMinimumHeight = 80;
    static constexpr std::size_t maxSlices = 6;

    explicit CategoryBreakdown(QWidget* parent = nullptr);

    void setFigures(std::vector<CategoryTotal> totals, const Decimal& total);
    void setStyle(CategoryChartStyle style);
    CategoryChartStyle style() const { return style_; }

    // Whether `both` puts the charts side by side at this width.
    bool sideBySideAt(int width) const;
    bool sideBySide() const { return sideBySide_; }

    CategoryBars* bars() const { return bars_; }
    CategoryDonut* donut() const { return donut_; }
    SecondaryLabel* emptyText() const { return empty_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Plan {
        int height = 0;
        bool sideBySide = false;
        bool legendBeside = true;
        bool showsAmounts = true;
        QRect bars;
        QRect donut;
        QRect empty;
    };
    // Where the children go at a width.
    Plan plan(int width) const;
    void arrange();

    std::vector<CategoryTotal> totals_;
    CategoryChartStyle style_ = defaultCategoryChartStyle;
    SecondaryLabel* empty_;
    CategoryBars* bars_;
    CategoryDonut* donut_;
    bool sideBySide_ = false;
};

} // namespace orvanta::ui
