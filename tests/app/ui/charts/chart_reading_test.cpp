// The charts as a screen reader meets them: each chart a list of its marks with their figures (bars,
// slices, months), the highlighted mark selected and, while the chart has the keyboard, focused; the
// page takes no Tab stop of its own.

#include "app/ui/charts/category_bars.h"
#include "app/ui/charts/category_breakdown.h"
#include "app/ui/charts/category_donut.h"
#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"
#include "tests/app/ui/charts/charts_test_support.h"
#include "tests/app/ui/search/screen_checks.h"

#include <QTest>

using namespace orvanta;

namespace {

// Reads the charts through Qt's accessibility interfaces instead of their own getters, on a page
// built from books of known amounts. Each chart answers as a list whose children are its marks,
// and the tests check the children's names, roles, places and states. The children follow both the
// model, when its ledger is replaced, and the chart's highlight, when it moves. Focus is reported
// only with an active window, so the focus test activates the page first.
class ChartReadingTest : public test::ChartsTest {
public:
    static QStringList itemNames(QWidget* chart)
    {
        QStringList names;
        QAccessibleInterface* list = test::accessibleOf(chart);
        // A chart without an interface gives an empty list, so the comparison in the test fails
        // with a readable difference instead of crashing here.
        for (int i = 0; list && i < list->childCount(); ++i)
            names << list->child(i)->text(QAccessible::Name);
        return names;
    }
};

TEST_F(ChartReadingTest, EachChartIsAListOfItsMarksWithTheirFigures)
{
    auto model = modelWith(bookWithCategories(3)); // 800, 700, 600 in March
    auto page = makePage(*model);
    ui::CategoryBars* bars = page->breakdown()->bars();
    ui::CategoryDonut* donut = page->breakdown()->donut();
    ui::TrendPlotView* trend = page->trend()->plot();

    // The shares are rounded from 2100: 800 is 38.1, 700 is 33.3 and 600 is 28.6 per cent. The
    // space before the euro sign is a non-breaking one, and an ordinary space would not match.
    const QStringList categories {QStringLiteral("Casa: 800,00\u00a0€ · 38%"),
        QStringLiteral("Spesa alimentare: 700,00\u00a0€ · 33%"), QStringLiteral("Bollette: 600,00\u00a0€ · 29%")};
    // The casts give both elements one type, which the braced list needs. No chart style is stored
    // in this test, and the bars and the donut must both offer the same items.
    for (QWidget* chart : {static_cast<QWidget*>(bars), static_cast<QWidget*>(donut)}) {
        SCOPED_TRACE(chart->objectName().toStdString());
        QAccessibleInterface* list = test::accessibleOf(chart);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(itemNames(chart), categories);
        // Accessible rectangles are in screen coordinates, so the chart's own bounds are mapped to
        // the screen before the comparison.
        const QRect bounds(chart->mapToGlobal(QPoint(0, 0)), chart->size());
        for (int i = 0; i < list->childCount(); ++i) {
            EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
            EXPECT_TRUE(bounds.contains(list->child(i)->rect())) << i;
            EXPECT_EQ(list->indexOfChild(list->child(i)), i);
        }
    }

    const QStringList months = itemNames(trend);
    ASSERT_EQ(months.size(), 12);
    // March has no income in this book, so the balance is 0 - 2100, written with its minus sign.
    EXPECT_EQ(months.back(),
        QStringLiteral("marzo 2026: entrate 0,00\u00a0€, uscite 2.100,00\u00a0€, saldo -2.100,00\u00a0€"));

    // A reader walking the page meets every mark's figures.
    const QStringList heard = test::heardNames(page.get());
    for (const QString& name : categories)
        EXPECT_TRUE(heard.contains(name)) << name.toStdString();
    EXPECT_TRUE(heard.contains(months.back()));

    // New figures: the items follow, fewer when there are fewer marks.
    LedgerData fewer = bookWithCategories(1);
    model->setLedger(Ledger(fewer));
    // The page takes up the new ledger while events are processed, so the items are read only
    // after that.
    settle();
    EXPECT_EQ(itemNames(bars), QStringList {QStringLiteral("Casa: 800,00\u00a0€ · 100%")});
    // An index past the end gives null, and the items of the two categories that went away are no
    // longer reachable.
    EXPECT_EQ(test::accessibleOf(bars)->child(1), nullptr);
}

TEST_F(ChartReadingTest, TheHighlightedMarkIsSelectedAndFocusedWhileTheChartHasTheKeyboard)
{
    settings.store().setValue(QStringLiteral("categoryChartStyle"), QStringLiteral("pie"));
    auto model = modelWith(bookWithCategories(3));
    auto page = makePage(*model);
    ui::CategoryDonut* donut = page->breakdown()->donut();
    QAccessibleInterface* list = test::accessibleOf(donut);
    // The count is checked before any child is used, since the lines below dereference children 0
    // to 2 directly.
    ASSERT_TRUE(list && list->childCount() == 3);

    donut->setHoveredID(std::string("spesa"));
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(1)->state().focused) << "the pointer does not take the keyboard";

    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    donut->setFocus(Qt::TabFocusReason);
    QTest::keyClick(donut, Qt::Key_End);
    EXPECT_TRUE(list->child(2)->state().selected);
    EXPECT_TRUE(list->child(2)->state().focused);
    // The selection moves rather than adds up: the slice highlighted earlier must lose it when End
    // picks the last one.
    EXPECT_FALSE(list->child(1)->state().selected);
    QTest::keyClick(donut, Qt::Key_Escape);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(list->child(i)->state().selected) << i;
}

TEST_F(ChartReadingTest, ThePageTakesNoTabStopOfItsOwn)
{
    auto model = modelWith(bookWithCategories(3));
    auto page = makePage(*model);
    EXPECT_EQ(test::containerTabStops(page.get()), QStringList());
}

} // namespace
