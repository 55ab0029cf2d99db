#pragma once
// The "Grafici" page: the month's summary tiles, the month's expenses by category (bars, donut or both,
// as the style picker says) and income and expenses of the twelve months ending with the shown month.
// The page changes nothing in the book. It reads the model's figures once per change of the book, the
// month or the account filter (at the next turn of the event loop) and keeps them, so pointing at a
// chart only repaints it. The style is kept in the settings under "categoryChartStyle".

#include "app/ui/charts/category_chart_style.h"
#include "app/ui/widgets/catch_up_on_return.h"

#include <QScrollArea>

class QHideEvent;
class QShowEvent;
class QTimer;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class CategoryBreakdown;
class ChartCard;
class SegmentedControl;
class SummaryTiles;
class TrendChart;

class ChartsView : public QScrollArea {
    Q_OBJECT
public:
    explicit ChartsView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the figures up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    CategoryChartStyle categoryStyle() const { return style_; }
    // Leaves the page as a new one opens, for its next showing after another page: the trend's table
    // folded, no month or category pointed at, scrolled to the top. The style is a setting, and stays.
    void startAfresh();

    SummaryTiles* summaryTiles() const { return summary_; }
    ChartCard* categoryCard() const { return categoryCard_; }
    ChartCard* trendCard() const { return trendCard_; }
    SegmentedControl* stylePicker() const { return picker_; }
    CategoryBreakdown* breakdown() const { return breakdown_; }
    TrendChart* trend() const { return trend_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeContent();
    void scheduleRefresh();
    void readStyle();
    void refreshTheme();

    LedgerViewModel& model_;
    CategoryChartStyle style_ = defaultCategoryChartStyle;
    SummaryTiles* summary_ = nullptr;
    SegmentedControl* picker_ = nullptr;
    CategoryBreakdown* breakdown_ = nullptr;
    TrendChart* trend_ = nullptr;
    ChartCard* categoryCard_ = nullptr;
    ChartCard* trendCard_ = nullptr;
    QTimer* minute_;
    bool pending_ = false;
    // Hidden while another page is shown, it catches up when shown again.
    CatchUpOnReturn catchUp_;
};

} // namespace orvanta::ui
