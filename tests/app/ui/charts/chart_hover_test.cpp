// Pointing at the charts and moving with the keyboard: the month or slice under the pointer, the others
// dimmed, the tooltip and the donut's centre, a month outside the series, leaving; no figure computed again.

#include "app/ui/charts/category_breakdown.h"
#include "app/ui/charts/category_donut.h"
#include "app/ui/charts/category_palette.h"
#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"
#include "app/ui/charts/trend_tooltip.h"
#include "app/ui/format/screen_format.h"
#include "tests/app/ui/charts/charts_test_support.h"

#include <QTest>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Feeds mouse moves, leave events and key presses to the two charts of a shown page and reads back
// what each one highlights. Pointer and keyboard set the same highlight, so a single getter
// (hoveredMonth for the trend, hoveredID for the donut) is checked after either kind of input.
// What is drawn from it, such as bar opacity, tooltip and centre texts, is checked against the
// amounts of the book. The two longer tests also note the model's count of memo computations once
// the page is up and compare it at the end. The clock stands in March 2026, so the trend's indexes
// run from 0, April 2025, to 11, March 2026.
class ChartHoverTest : public test::ChartsTest {
public:
    // Income and expenses in January and March 2026, nothing in February.
    LedgerData trendBook() const
    {
        // The base book puts 800, 700 and 600 of expenses in March 2026 only, so January's figures
        // come from the two entries dated in January: 1500 - 420.50 = 1079.50, the balance
        // expected in the tooltip.
        LedgerData book = bookWithCategories(3);
        book.transactions.push_back(income("1500", calendar.date(2026, 1, 27, 12), "stipendio"));
        book.transactions.push_back(expense("420.50", calendar.date(2026, 1, 5, 12), "casa"));
        book.transactions.push_back(income("1500", march(27), "stipendio"));
        return book;
    }

    static void leave(QWidget& widget)
    {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the highlight can be checked right after the call.
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &event);
    }
};

TEST_F(ChartHoverTest, TheMonthUnderThePointerAndTheKeyboardShareOneHighlight)
{
    auto model = modelWith(trendBook());
    auto page = makePage(*model);
    ui::TrendPlotView& plot = *page->trend()->plot();
    const std::vector<MonthTotals> months = plot.months();
    ASSERT_EQ(months.size(), 12u);
    // Taken after makePage has shown and settled the page, so the figures needed for the first
    // display are already counted and a later rise could come only from the steps below.
    const std::uint64_t computed = model->memoComputations();

    // Aims three tenths into the month's slot, at mid height. Staying left of the slot's middle
    // leaves room for the later shift of 10 pixels without crossing into the next month.
    const auto pointAt = [&](std::size_t index) {
        const double slot = plot.plotRect().width() / 12;
        return QPoint(static_cast<int>(plot.plotRect().left() + slot * (static_cast<double>(index) + 0.3)),
            static_cast<int>(plot.plotRect().center().y()));
    };
    QTest::mouseMove(&plot, pointAt(9));
    // An assertion rather than an expectation, because hoveredEntry is dereferenced below and is
    // null when the hovered month is not in the series.
    ASSERT_EQ(plot.hoveredMonth(), calendar.date(2026, 1, 1));
    EXPECT_EQ(plot.barOpacity(9), 1.0);
    // The neighbour on the left and the last month are both sampled, so the dimming is seen to
    // reach bars far from the pointer as well as those beside it.
    EXPECT_EQ(plot.barOpacity(8), 0.4);
    EXPECT_EQ(plot.barOpacity(11), 0.4);
    const ui::TrendTooltip tooltip(*plot.hoveredEntry(), calendar);
    EXPECT_EQ(tooltip.monthText(), QStringLiteral("gennaio 2026"));
    EXPECT_EQ(tooltip.incomeText(), ui::fmt::euro(dec("1500")));
    EXPECT_EQ(tooltip.expensesText(), ui::fmt::euro(dec("420.50")));
    EXPECT_EQ(tooltip.balanceText(), ui::fmt::euro(dec("1079.50")));
    ASSERT_TRUE(plot.tooltipRect());
    EXPECT_TRUE(QRectF(plot.rect()).contains(*plot.tooltipRect()));

    // Within the same month nothing changes; the next month moves the highlight.
    QTest::mouseMove(&plot, pointAt(9) + QPoint(10, 40));
    EXPECT_EQ(plot.hoveredMonth(), calendar.date(2026, 1, 1));
    QTest::mouseMove(&plot, pointAt(10));
    EXPECT_EQ(plot.hoveredMonth(), calendar.date(2026, 2, 1));
    // February has no transactions, yet it still has an entry in the series: its tooltip shows a
    // balance of zero, unlike a month outside the series, which has no entry at all.
    const ui::TrendTooltip empty(*plot.hoveredEntry(), calendar);
    EXPECT_EQ(empty.balanceText(), ui::fmt::euro(dec("0")));

    // Right of the plot (over the amounts) lies April: no entry, no tooltip, every bar dimmed.
    QTest::mouseMove(&plot, QPoint(static_cast<int>(plot.plotRect().right()) + 4, 120));
    // The hovered month comes from the pointer's position and may run past the data: the slot
    // after index 11 is April 2026. Code using hoveredMonth must therefore check hoveredEntry
    // before reading figures.
    EXPECT_EQ(plot.hoveredMonth(), calendar.date(2026, 4, 1));
    EXPECT_EQ(plot.hoveredEntry(), nullptr);
    EXPECT_FALSE(plot.tooltipRect());
    for (std::size_t i = 0; i < months.size(); ++i)
        EXPECT_EQ(plot.barOpacity(i), 0.4) << i;

    leave(plot);
    EXPECT_FALSE(plot.hoveredMonth());
    // With no month highlighted every bar is back at full opacity; dimming depends on a highlight
    // being set, even one that matches no bar.
    EXPECT_EQ(plot.barOpacity(3), 1.0);

    // The keyboard walks the same months.
    plot.setFocus();
    // End goes to index 11, March, and two steps left reach index 9, January, the month first
    // pointed at. The dimming and the tooltip must then be the same as with the mouse.
    QTest::keyClick(&plot, Qt::Key_End);
    EXPECT_EQ(plot.hoveredMonth(), months[11].month);
    QTest::keyClick(&plot, Qt::Key_Left);
    QTest::keyClick(&plot, Qt::Key_Left);
    EXPECT_EQ(plot.hoveredMonth(), calendar.date(2026, 1, 1));
    EXPECT_EQ(plot.barOpacity(8), 0.4);
    EXPECT_TRUE(plot.tooltipRect());
    QTest::keyClick(&plot, Qt::Key_Home);
    EXPECT_EQ(plot.hoveredMonth(), months[0].month);
    // Left on the first month stays there: it neither wraps round to March 2026 nor clears the
    // highlight. Escape, below, is the key that clears it.
    QTest::keyClick(&plot, Qt::Key_Left);
    EXPECT_EQ(plot.hoveredMonth(), months[0].month) << "the first month is the end of the road";
    QTest::keyClick(&plot, Qt::Key_Right);
    EXPECT_EQ(plot.hoveredMonth(), months[1].month);
    QTest::keyClick(&plot, Qt::Key_Escape);
    EXPECT_FALSE(plot.hoveredMonth());

    EXPECT_EQ(model->memoComputations(), computed) << "hovering computes no figure";
}

TEST_F(ChartHoverTest, TheTooltipOfTheFirstAndLastMonthStaysInsideThePlot)
{
    auto model = modelWith(trendBook());
    // On a narrow page the slots are small, so a tooltip placed beside the first or the last month
    // has little room and would be the first to stick out.
    auto page = makePage(*model, 520);
    ui::TrendPlotView& plot = *page->trend()->plot();
    for (const std::size_t index : {std::size_t {0}, std::size_t {11}}) {
        // Sets the highlight directly, so the check rests on the tooltip's placement alone and not
        // on how a pointer position maps to a month.
        plot.setHoveredMonth(plot.months()[index].month);
        ASSERT_TRUE(plot.tooltipRect());
        const QRectF box = *plot.tooltipRect();
        EXPECT_GE(box.left(), 0) << index;
        EXPECT_LE(box.right(), plot.width()) << index;
        EXPECT_GE(box.top(), 0) << index;
    }
}

TEST_F(ChartHoverTest, TheSliceUnderThePointerOrItsLegendRowIsHighlighted)
{
    // Stored before the model and the page are built, so that the page comes up with the donut as
    // the chosen chart.
    settings.store().setValue(QStringLiteral("categoryChartStyle"), QStringLiteral("pie"));
    auto model = modelWith(bookWithCategories(3));
    auto page = makePage(*model);
    ui::CategoryDonut& donut = *page->breakdown()->donut();
    ASSERT_EQ(donut.slices().size(), 3u);
    const std::uint64_t computed = model->memoComputations();
    const QRectF frame = donut.chartFrame();
    // Just right of the top centre and 12 pixels in from the edge, which lands on the first slice:
    // the sectors start at the top and run clockwise.
    const QPoint top(static_cast<int>(frame.center().x()) + 2, static_cast<int>(frame.top()) + 12);
    // 800 of 2100: the second slice starts at 0.38 of the turn, past the bottom.
    const QPoint lowerLeft(static_cast<int>(frame.center().x()) - 30, static_cast<int>(frame.bottom()) - 14);

    // Grabs the donut anew on each call, so the colour reflects the highlight of that moment. The
    // point is used directly as an image pixel, which matches widget coordinates at a device pixel
    // ratio of 1.
    const auto sectorPixel = [&](const QPoint& at) { return donut.grab().toImage().pixelColor(at).rgb(); };
    EXPECT_EQ(donut.centreLabel(), QStringLiteral("Uscite del mese"));
    EXPECT_EQ(donut.centreAmount(), ui::fmt::euro(dec("2100")));
    EXPECT_EQ(donut.centrePercent(), QString());
    // The undimmed colour is checked first; without it the later inequality would also hold if the
    // point simply missed the slice.
    EXPECT_EQ(sectorPixel(lowerLeft), ui::sliceColor(donut.slices()[1], 1).rgb());

    QTest::mouseMove(&donut, top);
    ASSERT_EQ(donut.hoveredID(), std::optional<std::string>("casa"));
    EXPECT_EQ(donut.centreLabel(), QStringLiteral("Casa"));
    EXPECT_EQ(donut.centreAmount(), ui::fmt::euro(dec("800")));
    EXPECT_EQ(donut.centrePercent(), QStringLiteral("38%"));
    EXPECT_NE(sectorPixel(lowerLeft), ui::sliceColor(donut.slices()[1], 1).rgb()) << "the others are dimmed";

    QTest::mouseMove(&donut, frame.center().toPoint());
    EXPECT_FALSE(donut.hoveredID()) << "the hole is no slice";

    QTest::mouseMove(&donut, donut.legendRowRect(2).center().toPoint());
    EXPECT_EQ(donut.hoveredID(), std::optional<std::string>("bollette"));
    // One pixel inside the corner of the row: the whole rectangle of a legend row reacts, not just
    // its middle.
    QTest::mouseMove(&donut, donut.legendRowRect(1).topLeft().toPoint() + QPoint(1, 1));
    EXPECT_EQ(donut.hoveredID(), std::optional<std::string>("spesa"));
    leave(donut);
    EXPECT_FALSE(donut.hoveredID());
    EXPECT_EQ(donut.centreLabel(), QStringLiteral("Uscite del mese"));

    donut.setFocus();
    // Leaving has cleared the highlight, so Right starts from nothing and takes the first slice
    // rather than the second.
    QTest::keyClick(&donut, Qt::Key_Right);
    EXPECT_EQ(donut.hoveredID(), std::optional<std::string>("casa"));
    QTest::keyClick(&donut, Qt::Key_End);
    EXPECT_EQ(donut.hoveredID(), std::optional<std::string>("bollette"));
    EXPECT_EQ(donut.centreLabel(), QStringLiteral("Bollette"));
    QTest::keyClick(&donut, Qt::Key_Left);
    EXPECT_EQ(donut.hoveredID(), std::optional<std::string>("spesa"));
    QTest::keyClick(&donut, Qt::Key_Escape);
    EXPECT_FALSE(donut.hoveredID());

    EXPECT_EQ(model->memoComputations(), computed) << "hovering computes no figure";
}

TEST_F(ChartHoverTest, TheGroupedSliceShowsItsCountTotalAndShare)
{
    settings.store().setValue(QStringLiteral("categoryChartStyle"), QStringLiteral("pie"));
    // Eight categories of 800 down to 100 make 3600. The five largest keep slices of their own and
    // the last three are joined into one.
    auto model = modelWith(bookWithCategories(8));
    auto page = makePage(*model);
    ui::CategoryDonut& donut = *page->breakdown()->donut();
    // Rows count from 0, so row 5 is the sixth, right after the five single categories.
    QTest::mouseMove(&donut, donut.legendRowRect(5).center().toPoint());
    EXPECT_EQ(donut.hoveredID(), std::optional<std::string>("altre"));
    EXPECT_EQ(donut.centreLabel(), QStringLiteral("Altre 3 categorie"));
    EXPECT_EQ(donut.centreAmount(), ui::fmt::euro(dec("600"))); // 300 + 200 + 100
    EXPECT_EQ(donut.centrePercent(), QStringLiteral("17%")); // 600 of 3600
}

} // namespace
