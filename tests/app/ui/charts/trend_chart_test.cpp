// The trend card and the page around it: bands and the caption for months out of work, the table's rows,
// and a month switch reaching every card.

#include "app/ui/charts/category_bars.h"
#include "app/ui/charts/category_breakdown.h"
#include "app/ui/charts/chart_card.h"
#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"
#include "app/ui/charts/trend_table.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/movements/forecast_tile.h"
#include "app/ui/movements/summary_tiles.h"
#include "app/ui/widgets/block_header.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/charts/charts_test_support.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using TrendChartTest = test::ChartsTest;

// Checks the trend card, its table and the cards around it on a page built from small books, each
// with a few amounts that can be added up by hand. Every test writes a book, builds the model and
// page from it, then acts on the page or the model and reads the widgets back. The trend covers
// twelve months ending with the model's month, so index 11 is March 2026 at first and February
// after a step back. Changes to the model reach the widgets only when events are processed, which
// is why settle comes before the checks.
UnemploymentPeriod period(Instant start, Instant end)
{
    UnemploymentPeriod p;
    p.id = Uuid::random();
    p.start = start;
    p.end = end;
    return p;
}

TEST_F(TrendChartTest, AMonthOutOfWorkIsShadedAndExplained)
{
    LedgerData book = bookWithCategories(2);
    // Ten days inside January are enough: the band asserted below covers the month's whole slot,
    // not just those days.
    book.unemploymentPeriods.push_back(period(calendar.date(2026, 1, 10, 12), calendar.date(2026, 1, 20, 12)));
    auto model = modelWith(book);
    auto page = makePage(*model);
    ui::TrendChart& trend = *page->trend();
    const std::vector<QRectF> bands = trend.plot()->bandRects();
    ASSERT_EQ(bands.size(), 1u);
    const QRectF plot = trend.plot()->plotRect();
    const double slot = plot.width() / 12;
    // Slots count from 0 at April 2025, so January 2026 is index 9 and its left edge lies nine
    // slots in. The small tolerance absorbs rounding in the division by twelve.
    EXPECT_NEAR(bands[0].left(), plot.left() + 9 * slot, 0.01) << "January, the tenth of twelve months";
    EXPECT_NEAR(bands[0].width(), slot, 0.01);
    EXPECT_EQ(bands[0].height(), plot.height());
    EXPECT_TRUE(trend.caption()->isVisible());
    EXPECT_EQ(trend.captionText()->text(), QStringLiteral("In grigio i mesi con un periodo di disoccupazione."));

    // A set whose months are not the series' shows the caption but no band; an empty set neither.
    trend.setFigures(trend.plot()->months(), calendar, {calendar.date(2026, 1, 15, 12)});
    // The caption depends only on the set not being empty, while a band needs a month equal to one
    // in the series. Those are first days of the month, so 15 January matches none.
    EXPECT_TRUE(trend.caption()->isVisible());
    EXPECT_TRUE(trend.plot()->bandRects().empty());
    trend.setFigures(trend.plot()->months(), calendar, {});
    EXPECT_FALSE(trend.caption()->isVisible());
}

TEST_F(TrendChartTest, TheTableUnfoldsWithOneUncolouredRowPerMonth)
{
    LedgerData book = bookWithCategories(1); // 800 of expenses in March
    book.transactions.push_back(income("30", march(20), "stipendio"));
    auto model = modelWith(book);
    auto page = makePage(*model);
    ui::TrendChart& trend = *page->trend();
    ui::TrendTable& table = *trend.table();
    EXPECT_FALSE(table.isVisible());
    EXPECT_EQ(trend.disclosure()->accessibleName(), QStringLiteral("Mostra i dati in tabella"));
    QTest::mouseClick(trend.disclosure(), Qt::LeftButton);
    ASSERT_TRUE(table.isVisible());
    ASSERT_EQ(table.rowCount(), 12);
    // Unfolding changes the layout, and positions are reliable only once the pending events have
    // run.
    settle();
    // The page grows with the table: its last row lies inside the scrolled content.
    const QPoint lastRow = table.cell(11, 0)->mapTo(page->widget(), QPoint(0, table.cell(11, 0)->height()));
    EXPECT_LE(lastRow.y(), page->widget()->height());
    // Rows that had not been laid out yet would share the same position, and the check above would
    // then pass without proving anything.
    EXPECT_GT(table.cell(11, 0)->y(), table.cell(0, 0)->y());
    EXPECT_EQ(table.cellText(0, 0), QStringLiteral("aprile 2025"));
    EXPECT_EQ(table.cellText(11, 0), QStringLiteral("marzo 2026"));
    EXPECT_EQ(table.cellText(11, 1), ui::fmt::euro(dec("30")));
    EXPECT_EQ(table.cellText(11, 2), ui::fmt::euro(dec("800")));
    // 30 - 800 = -770, with a non-breaking space before the euro sign.
    EXPECT_EQ(table.cellText(11, 3), QStringLiteral("-770,00\u00A0€"));
    EXPECT_EQ(table.cellText(0, 3), ui::fmt::euro(dec("0")));
    QLabel* negative = table.cell(11, 3);
    // cell returns null for a position outside the table, so the pointer is checked before its
    // text and palette are read.
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->text(), table.cellText(11, 3));
    // Colour could come from a style sheet or from the palette. Both are ruled out, the second by
    // comparing with the income cell of the same row.
    EXPECT_TRUE(negative->styleSheet().isEmpty());
    EXPECT_EQ(
        negative->palette().color(QPalette::WindowText), table.cell(11, 1)->palette().color(QPalette::WindowText));
    EXPECT_EQ(negative->textFormat(), Qt::PlainText);

    QTest::mouseClick(trend.disclosure(), Qt::LeftButton);
    EXPECT_FALSE(table.isVisible());

    ui::TrendTable alone;
    // With no months the table has no rows, and asking for its first cell must give null rather
    // than reach into an empty list.
    alone.setMonths({}, calendar);
    EXPECT_EQ(alone.rowCount(), 0);
    EXPECT_EQ(alone.cell(0, 0), nullptr);
}

TEST_F(TrendChartTest, AMonthSwitchReachesEveryCardOnce)
{
    LedgerData book = bookWithCategories(3);
    // The only transaction in February; the other three are in March. After the step back, 55 for
    // one category is all that the cards can show.
    book.transactions.push_back(expense("55", calendar.date(2026, 2, 10, 12), "salute"));
    auto model = modelWith(book);
    auto page = makePage(*model);
    EXPECT_EQ(page->categoryCard()->header()->findChild<QLabel*>(QStringLiteral("blockSubtitle"))->text(),
        QStringLiteral("Marzo 2026"));

    model->stepMonth(-1);
    // Read after the step but before events run, so the rise checked below shows that the figures
    // are computed during settle, when the page refreshes.
    const std::uint64_t before = model->memoComputations();
    settle();
    EXPECT_GT(model->memoComputations(), before);
    const std::uint64_t after = model->memoComputations();
    EXPECT_EQ(page->categoryCard()->header()->findChild<QLabel*>(QStringLiteral("blockSubtitle"))->text(),
        QStringLiteral("Febbraio 2026"));
    const auto& totals = page->breakdown()->bars()->totals();
    // Asserted before the first element is read. The three March categories must be gone, not
    // listed with zero amounts.
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0].id(), "salute");
    EXPECT_EQ(page->trend()->plot()->months().back().month, calendar.date(2026, 2, 1));
    // The series moves as a whole instead of losing a month: still twelve rows, now ending with
    // February.
    EXPECT_EQ(page->trend()->table()->rowCount(), 12);
    // Looks through all the labels of the tile for the amount, so the test does not depend on
    // their order or names.
    bool tileShowsExpenses = false;
    for (QLabel* label : page->summaryTiles()->expensesTile()->findChildren<QLabel*>())
        tileShowsExpenses = tileShowsExpenses || label->text() == ui::fmt::euro(dec("55"));
    EXPECT_TRUE(tileShowsExpenses);
    EXPECT_FALSE(page->summaryTiles()->forecastTile()->isVisible()) << "no forecast for a past month";

    // Nothing has changed since the last refresh, so a forced one must find every figure already
    // computed and leave the count as it was.
    page->refreshNow();
    EXPECT_EQ(model->memoComputations(), after) << "reading again hits the memo";
}

} // namespace
