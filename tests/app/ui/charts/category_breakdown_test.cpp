// The category card: bars in the book's order and colours, the donut's slices with the grouped rest, the
// empty month, the arrangement by width, and the style kept in the settings.

#include "app/model/settings_store.h"
#include "app/ui/charts/category_bars.h"
#include "app/ui/charts/category_breakdown.h"
#include "app/ui/charts/category_donut.h"
#include "app/ui/charts/category_palette.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/ui/charts/charts_test_support.h"

#include <QTest>

using namespace orvanta;
using namespace orvanta::testing_support;
using ui::CategoryChartStyle;
using ui::NamedColor;

namespace {

// One row of the parameterised test: how many categories the book has and what the bars and the
// donut should make of them.
struct BreakdownCase {
    std::size_t categories;
    // Holds one colour per category in bar order; the test indexes it up to categories, so a
    // shorter list would be read past its end.
    std::vector<NamedColor> barColours;
    std::size_t slices;
    // The label of the last slice, which is either a category's own name or the name of the
    // grouped rest.
    const char* lastSlice;
};

void PrintTo(const BreakdownCase& c, std::ostream* out)
{
    *out << c.categories << " categories";
}

constexpr NamedColor c1 = NamedColor::category1, c2 = NamedColor::category2, c3 = NamedColor::category3,
                     c4 = NamedColor::category4, c5 = NamedColor::category5, c6 = NamedColor::category6,
                     other = NamedColor::categoryOther;

// Six categories still fit without grouping. With eight, the first five keep their own colours and
// the other three share one, so the donut has 5 + 1 = 6 slices while the bars stay eight.
const std::vector<BreakdownCase> breakdownCases {
    {3, {c1, c2, c3}, 3, "Bollette"},
    {6, {c1, c2, c3, c4, c5, c6}, 6, "Svago"},
    {8, {c1, c2, c3, c4, c5, other, other, other}, 6, "Altre 3 categorie"},
};

class BreakdownTest : public test::ChartsTest, public ::testing::WithParamInterface<BreakdownCase> { };

TEST_P(BreakdownTest, BarsKeepTheBookOrderAndTheDonutGroupsTheRest)
{
    const BreakdownCase& c = GetParam();
    // The model is declared before the page, so the page built on it is destroyed first.
    auto model = modelWith(bookWithCategories(c.categories));
    auto page = makePage(*model);
    ui::CategoryBars& bars = *page->breakdown()->bars();

    ASSERT_EQ(bars.totals().size(), c.categories);
    for (std::size_t i = 0; i < c.categories; ++i)
        EXPECT_EQ(bars.totals()[i].id(), categoryIDs()[i]) << i;
    // The height grows by 30 pixels per category over a fixed 30: three categories give 120 and
    // eight give 270.
    EXPECT_EQ(bars.height(), static_cast<int>(30 * c.categories + 30));

    const QImage image = bars.grab().toImage();
    for (std::size_t i = 0; i < c.categories; ++i) {
        const QRectF bar = bars.barRect(i);
        ASSERT_GT(bar.width(), 12) << i;
        // The sample lies 8 pixels in from the left at mid height; the width check above keeps
        // that point inside the bar.
        const QPoint inside(static_cast<int>(bar.left() + 8), static_cast<int>(bar.center().y()));
        EXPECT_EQ(image.pixelColor(inside).rgb(), ui::namedColor(c.barColours[i]).rgb()) << "bar " << i;
    }
    // The longest bar ends at 1/1.4 of the value axis.
    EXPECT_NEAR(bars.barRect(0).width() / bars.plotRect().width(), 1 / 1.4, 0.01);

    const ui::CategoryDonut& donut = *page->breakdown()->donut();
    ASSERT_EQ(donut.slices().size(), c.slices);
    EXPECT_EQ(QString::fromStdString(donut.slices().back().label()), QString::fromUtf8(c.lastSlice));
    // The grouped slice must have the same colour as the bars of the categories it gathers. For
    // eight categories the slice index is 5 and the expected colour is that of the eighth bar.
    EXPECT_EQ(
        ui::sliceColor(donut.slices().back(), static_cast<int>(c.slices - 1)), ui::namedColor(c.barColours.back()));
}

INSTANTIATE_TEST_SUITE_P(Charts, BreakdownTest, ::testing::ValuesIn(breakdownCases));

using BreakdownPageTest = test::ChartsTest;

TEST_F(BreakdownPageTest, AnEmptyMonthShowsItsTextInEveryStyle)
{
    auto model = modelWith(LedgerData {});
    auto page = makePage(*model);
    ui::CategoryBreakdown& breakdown = *page->breakdown();
    // One page is switched through the styles, so the text also has to survive each change and
    // keep both charts hidden.
    for (const CategoryChartStyle style : ui::allCategoryChartStyles()) {
        breakdown.setStyle(style);
        EXPECT_TRUE(breakdown.emptyText()->isVisible()) << ui::rawValue(style).toStdString();
        EXPECT_EQ(breakdown.emptyText()->text(), QStringLiteral("Nessuna uscita in questo mese."));
        EXPECT_FALSE(breakdown.bars()->isVisible());
        EXPECT_FALSE(breakdown.donut()->isVisible());
        EXPECT_GE(breakdown.height(), 80);
    }
}

TEST_F(BreakdownPageTest, BothStandSideBySideOnlyWhileTheWidthHoldsThem)
{
    auto model = modelWith(bookWithCategories(4));
    auto page = makePage(*model, 1000);
    ui::CategoryBreakdown& breakdown = *page->breakdown();
    ui::CategoryDonut& donut = *breakdown.donut();
    ASSERT_EQ(breakdown.style(), CategoryChartStyle::both);
    EXPECT_TRUE(breakdown.sideBySide());
    EXPECT_GE(breakdown.bars()->width(), 380);
    EXPECT_FALSE(donut.legendBeside());
    EXPECT_FALSE(donut.showsAmounts());
    // Beside the bars the legend gives the share alone, since the amounts are off in this
    // arrangement.
    EXPECT_EQ(donut.legendValue(donut.slices()[0]), QStringLiteral("31%"));
    EXPECT_GE(donut.y(), 0);
    EXPECT_GT(donut.x(), breakdown.bars()->geometry().right());

    // The widths go narrow, wide and narrow again, so the arrangement has to change in both
    // directions on the same page.
    for (const int width : {560, 1000, 600}) {
        page->resize(width, 900);
        settle();
        // The limit is worked out from the donut's own ideal width, which depends on its text. If
        // that were 200, the two would stand side by side from 608 pixels on. The breakdown's
        // width is compared, not the page's.
        const bool side = breakdown.width() >= 380 + 28 + donut.idealWidthBelow();
        EXPECT_EQ(breakdown.sideBySide(), side) << width;
        EXPECT_EQ(donut.legendBeside(), !side) << width;
        if (!side) {
            EXPECT_GE(donut.y(), breakdown.bars()->geometry().bottom() + 24) << width;
        }
    }

    // The last pass left the page 600 wide. With the bars gone the donut puts its legend beside
    // itself and adds the amounts, yet a legend row must stay within 300 pixels.
    breakdown.setStyle(CategoryChartStyle::pie);
    EXPECT_FALSE(breakdown.bars()->isVisible());
    EXPECT_TRUE(donut.legendBeside());
    EXPECT_TRUE(donut.showsAmounts());
    EXPECT_EQ(donut.legendValue(donut.slices()[0]), QStringLiteral("800,00\u00A0€ · 31%"));
    EXPECT_LE(donut.legendRowRect(0).width(), 300);
}

// The page and model are built anew for each part, so what the picker shows has to come from the
// settings and not from an earlier page.
TEST_F(BreakdownPageTest, TheStyleIsStoredAndReadBackAndAnythingElseReadsAsBoth)
{
    const QString key = QStringLiteral("categoryChartStyle");
    {
        auto model = modelWith(bookWithCategories(3));
        auto page = makePage(*model);
        EXPECT_EQ(page->stylePicker()->currentKey(), QStringLiteral("both"));
        EXPECT_EQ(page->stylePicker()->accessibleName(), QStringLiteral("Vista"));
        // The segment is found by its object name, which is the same text as the style's stored
        // key.
        QWidget* barsSegment = page->stylePicker()->findChild<QWidget*>(QStringLiteral("bars"));
        ASSERT_NE(barsSegment, nullptr);
        QTest::mouseClick(barsSegment, Qt::LeftButton);
        settle();
        EXPECT_EQ(settings.store().stringValue(key), QStringLiteral("bars"));
        EXPECT_TRUE(page->breakdown()->bars()->isVisible());
        EXPECT_FALSE(page->breakdown()->donut()->isVisible());
    }
    // The first page and model have gone out of scope by now, so nothing of theirs is alive when
    // the store is replaced.
    settings.reopen();
    {
        auto model = makeModel();
        auto page = makePage(*model);
        EXPECT_EQ(page->stylePicker()->currentKey(), QStringLiteral("bars"));
        EXPECT_EQ(page->categoryStyle(), CategoryChartStyle::bars);
    }
    // These come close to valid keys but differ in wording, case or a trailing space, or are
    // empty, so the match has to be exact.
    for (const char* stored : {"Barre", "BARS", "", "pie "}) {
        settings.store().setValue(key, QString::fromUtf8(stored));
        auto model = makeModel();
        auto page = makePage(*model);
        EXPECT_EQ(page->stylePicker()->currentKey(), QStringLiteral("both")) << stored;
        EXPECT_TRUE(page->breakdown()->bars()->isVisible()) << stored;
        EXPECT_TRUE(page->breakdown()->donut()->isVisible()) << stored;
        // Falling back to both must not write that style over the stored text.
        EXPECT_EQ(settings.store().stringValue(key), QString::fromUtf8(stored)) << "reading changes nothing";
    }
}

} // namespace
