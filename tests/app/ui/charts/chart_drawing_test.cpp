// How the charts draw what is not data: the focus ring of a chart that has the keyboard, inside the
// chart's own bounds, and the trend's tooltip, which must leave the legend and the month's own bars in
// sight.

#include "app/ui/charts/category_breakdown.h"
#include "app/ui/charts/category_donut.h"
#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"
#include "app/ui/movements/forecast_tile.h"
#include "app/ui/movements/summary_tiles.h"
#include "app/ui/theme/theme_manager.h"
#include "tests/app/ui/charts/charts_test_support.h"

#include <QTest>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class ChartDrawingTest : public test::ChartsTest {
public:
    static QColor drawnAt(QWidget& widget, QPointF at)
    {
        return widget.grab().toImage().pixelColor((at * widget.devicePixelRatioF()).toPoint());
    }

    static bool near(const QColor& a, const QColor& b)
    {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
            && std::abs(a.blue() - b.blue()) < 24;
    }

    // Income and expenses in every month of the twelve, the largest in the middle ones.
    LedgerData fullYear() const
    {
        LedgerData book;
        for (int i = 0; i < 12; ++i) {
            const int year = i < 9 ? 2025 : 2026;
            const int month = (i + 3) % 12 + 1;
            const std::string amount = std::to_string(900 + 100 * (6 - std::abs(6 - i)));
            book.transactions.push_back(income(amount, calendar.date(year, month, 10, 12), "stipendio"));
            book.transactions.push_back(expense(amount, calendar.date(year, month, 12, 12), "casa"));
        }
        return book;
    }
};

TEST_F(ChartDrawingTest, TheFocusRingOfEachChartIsDrawnInsideIt)
{
    settings.store().setValue(QStringLiteral("categoryChartStyle"), QStringLiteral("pie"));
    auto model = modelWith(bookWithCategories(3));
    auto page = makePage(*model);
    const QColor accent = ui::themePalette().accent.color();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));

    ui::CategoryDonut& donut = *page->breakdown()->donut();
    const QRectF ring = donut.focusRingRect();
    EXPECT_TRUE(QRectF(donut.rect()).contains(ring));
    // A circle around the ring of sectors, clear of it.
    EXPECT_GT(ring.width(), donut.chartFrame().width());
    const QPointF onRing(ring.left() + 1, ring.center().y());
    EXPECT_FALSE(near(drawnAt(donut, onRing), accent));
    donut.setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_TRUE(near(drawnAt(donut, onRing), accent));

    ui::TrendPlotView& plot = *page->trend()->plot();
    const QPointF edge(1, plot.height() / 2.0);
    EXPECT_FALSE(near(drawnAt(plot, edge), accent));
    plot.setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_TRUE(near(drawnAt(plot, edge), accent));
    EXPECT_TRUE(near(drawnAt(plot, {plot.width() - 2.0, plot.height() / 2.0}), accent));
    // The legend and the axes keep clear of the ring.
    EXPECT_GE(plot.legendRect().top(), ui::TrendPlotView::focusRingWidth);
    EXPECT_GE(plot.plotRect().left(), ui::TrendPlotView::focusRingWidth);
}

TEST_F(ChartDrawingTest, TheTooltipLeavesTheLegendAndTheMonthsOwnBarsInSight)
{
    auto model = modelWith(fullYear());
    for (const int width : {520, 1000}) {
        auto page = makePage(*model, width);
        ui::TrendPlotView& plot = *page->trend()->plot();
        ASSERT_EQ(plot.months().size(), 12u);
        for (std::size_t i = 0; i < 12; ++i) {
            plot.setHoveredMonth(plot.months()[i].month);
            ASSERT_TRUE(plot.tooltipRect()) << width << " " << i;
            const QRectF box = *plot.tooltipRect();
            EXPECT_TRUE(plot.plotRect().contains(box)) << width << " " << i;
            EXPECT_FALSE(box.intersects(plot.legendRect())) << width << " " << i;
            const QRectF bars = plot.barRect(i, 0).united(plot.barRect(i, 1));
            EXPECT_TRUE(box.right() <= bars.left() || box.left() >= bars.right()) << width << " " << i;
        }
    }
}

TEST_F(ChartDrawingTest, AtANarrowWidthTheSummaryTilesKeepTheirTextsWhole)
{
    // The current month: four tiles, the forecast among them.
    auto model = modelWith(bookWithCategories(3));
    for (const int width : {1000, 600}) {
        SCOPED_TRACE(width);
        auto page = makePage(*model, width);
        ui::SummaryTiles* tiles = page->summaryTiles();
        ASSERT_TRUE(tiles->forecastTile()->isVisible());
        const std::vector<QWidget*> shown {
            tiles->incomeTile(), tiles->expensesTile(), tiles->balanceTile(), tiles->forecastTile()};
        for (QWidget* tile : shown) {
            EXPECT_GE(tile->width(), tile->sizeHint().width()) << tile->objectName().toStdString();
            EXPECT_LE(tile->mapTo(page.get(), QPoint(tile->width(), 0)).x(), page->viewport()->width());
        }
        // One row when wide, two to a row when narrow.
        EXPECT_EQ(shown[3]->y() == shown[0]->y(), width == 1000);
    }
}

} // namespace
