// The summary row: when a change against the previous month shows and in which colour, the balance's
// colour, and the forecast tile with its breakdown.

#include "app/ui/format/screen_format.h"
#include "app/ui/movements/forecast_details_popup.h"
#include "app/ui/movements/forecast_tile.h"
#include "app/ui/movements/summary_tiles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"
#include "tests/app/support/paint_counter.h"
#include "tests/app/ui/movements/accessible_tree.h"
#include "tests/app/ui/movements/movements_test_support.h"

#include <QCoreApplication>
#include <QTest>
#include <QToolButton>
#include <set>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Checks the figures above the movements list, from the plain rules up to the tiles on a page. The
// table of month pairs goes through SummaryTiles::delta, and its result is handed to a StatTile,
// whose text, arrow and spoken name must agree with it. Further tests feed whole sets of figures
// to SummaryTiles to check colours, visibility and wrapping, then open the forecast's breakdown on
// a real page over a model with a fixed clock. The last test counts repaint requests while a
// change comes and goes.
enum class News { none, good, bad };

// When news is none the test expects no delta and returns early, so text and up are read only for
// the other cases.
struct DeltaCase {
    const char* name;
    // Empty means that there is no previous month at all, which differs from a previous month
    // whose total is "0"; neither gives a change.
    std::optional<const char*> previous;
    const char* current;
    // True for income and balance, false for expenses. It affects the colour alone: the arrow
    // follows the direction of the number.
    bool higherIsBetter;
    News news;
    const char* text; // empty: no change line
    bool up;
};

void PrintTo(const DeltaCase& c, std::ostream* out)
{
    *out << c.name;
}

// The percentage is the difference over the size of the previous figure. From 1004 to 1000 it is
// about 0.4%, under the half percent that would show. From -200 to -100 it is 100 over 200, a rise
// of 50%, because the sign of the base is dropped. From 1000 to 1125 it is 12.5%, which rounds to
// the even 12. A previous zero offers nothing to divide by, so 300 after 0 shows no change.
const std::vector<DeltaCase> deltaCases {
    {"no previous month", std::nullopt, "100", true, News::none, "", false},
    {"previous zero", "0", "300", true, News::none, "", false},
    {"below half a percent", "1004", "1000", true, News::none, "", false},
    {"expenses up: bad news", "500", "600", false, News::bad, "20% rispetto a febbraio", true},
    {"expenses down: good news", "500", "400", false, News::good, "20% rispetto a febbraio", false},
    {"income to zero", "300", "0", true, News::bad, "100% rispetto a febbraio", false},
    {"a negative balance that shrinks", "-200", "-100", true, News::good, "50% rispetto a febbraio", true},
    {"halves round to even", "1000", "1125", true, News::good, "12% rispetto a febbraio", true},
};

// No model or folder is needed: delta is called on the class itself and the tile stands alone.
class DeltaTest : public ::testing::TestWithParam<DeltaCase> { };

TEST_P(DeltaTest, AChangeShowsOnlyWhenItMeansSomething)
{
    const DeltaCase& c = GetParam();
    const std::optional<Decimal> previous = c.previous ? std::optional<Decimal>(dec(*c.previous)) : std::nullopt;
    const auto delta = ui::SummaryTiles::delta(previous, dec(c.current), c.higherIsBetter, QStringLiteral("febbraio"));
    // Fatal on a mismatch, since the checks below follow the delta and would only add noise.
    ASSERT_EQ(delta.has_value(), c.news != News::none);
    ui::StatTile tile(QStringLiteral("Prova"), QStringLiteral("equal"), Qt::blue);
    tile.setDelta(delta);
    if (!delta) {
        EXPECT_EQ(tile.changeText(), QStringLiteral(" ")); // a blank line keeps the tiles equally tall
        EXPECT_TRUE(tile.arrowSymbol().isEmpty());
        return;
    }
    const ui::ThemePalette& palette = ui::themePalette();
    // Good news borrows the income colour and bad news the expense colour, whatever the direction:
    // expenses going from 500 to 600 point up in the expense colour.
    EXPECT_EQ(delta->color, c.news == News::good ? palette.income.color() : palette.expense.color());
    EXPECT_EQ(tile.changeText(), QString::fromUtf8(c.text));
    EXPECT_EQ(
        tile.arrowSymbol(), c.up ? QStringLiteral("arrowtriangle.up.fill") : QStringLiteral("arrowtriangle.down.fill"));
    // The arrow is an image a reader passes over; the words say the direction instead.
    QString spoken = QString::fromUtf8(c.text);
    // "20% rispetto a febbraio" becomes "20% in più rispetto a febbraio" for a rise and "in meno"
    // for a fall.
    spoken.replace(
        QStringLiteral(" rispetto"), c.up ? QStringLiteral(" in più rispetto") : QStringLiteral(" in meno rispetto"));
    EXPECT_EQ(tile.changeLabel()->accessibleName(), spoken);
    tile.show();
    EXPECT_EQ(test::unnamedAccessibles(&tile), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Movements, DeltaTest, ::testing::ValuesIn(deltaCases));

TEST(SummaryTiles, TheBalanceIsColouredByItsSign)
{
    const ui::ThemePalette& palette = ui::themePalette();
    // Zero is neither gain nor loss and takes the ordinary text colour; one cent to either side is
    // enough to change it.
    EXPECT_EQ(ui::SummaryTiles::balanceColor(dec("0.00")), palette.primaryText.color());
    EXPECT_EQ(ui::SummaryTiles::balanceColor(dec("0.01")), palette.income.color());
    EXPECT_EQ(ui::SummaryTiles::balanceColor(dec("-0.01")), palette.expense.color());

    ui::SummaryTiles tiles;
    // Income of 100 less expenses of 250 gives -150. Income equals the previous month's 100, so
    // its tile shows no change, and the absent forecast hides the fourth tile.
    tiles.setFigures(
        {dec("100"), dec("250")}, std::nullopt, PeriodTotals {dec("100"), dec("100")}, QStringLiteral("febbraio"));
    EXPECT_EQ(tiles.balanceTile()->amountLabel()->text(), QStringLiteral("-150,00\u00A0€"));
    EXPECT_EQ(tiles.balanceTile()->amountLabel()->palette().color(QPalette::WindowText), palette.expense.color());
    EXPECT_EQ(tiles.expensesTile()->amountLabel()->text(), QStringLiteral("250,00\u00A0€")); // never a sign
    EXPECT_EQ(tiles.incomeTile()->changeText(), QStringLiteral(" "));
    // Each card's name carries its figure.
    EXPECT_EQ(tiles.balanceTile()->accessibleName(), QStringLiteral("Saldo, -150,00\u00A0€"));
    // The row is never shown in this test, so isVisible would be false for any tile; isVisibleTo
    // asks whether this one would appear along with its parent.
    EXPECT_FALSE(tiles.forecastTile()->isVisibleTo(&tiles));
}

TEST(SummaryTiles, InANarrowRowTheTilesWrapRatherThanCutTheirAmounts)
{
    ui::SummaryTiles tiles;
    // Giving a forecast at all is what brings in the fourth tile, so the row counts below are for
    // four tiles.
    MonthForecast forecast;
    forecast.actual = {dec("123456.78"), dec("987654.32")};
    tiles.setFigures(
        {dec("123456.78"), dec("987654.32")}, forecast, PeriodTotals {dec("1"), dec("1")}, QStringLiteral("febbraio"));
    tiles.show();
    struct Case {
        int width;
        int rows;
    };
    for (const Case c : {Case {1000, 1}, Case {560, 2}, Case {240, 4}}) {
        // The height is asked for the new width first, as the wrapped rows need it; the events
        // then let the layout place the tiles.
        tiles.resize(c.width, tiles.heightForWidth(c.width));
        QCoreApplication::processEvents();
        // Tiles in one row share their top, so the number of distinct values is the number of
        // rows: 1 at width 1000, 2 at 560, 4 at 240.
        std::set<int> tops;
        for (QWidget* tile : std::initializer_list<QWidget*> {
                 tiles.incomeTile(), tiles.expensesTile(), tiles.balanceTile(), tiles.forecastTile()}) {
            tops.insert(tile->y());
            EXPECT_LE(tile->geometry().right(), c.width) << c.width;
            const QLabel* amount = tile->findChild<QLabel*>(QStringLiteral("tileAmount"));
            // The whole figure shows: its label has at least the width its text needs.
            EXPECT_GE(amount->width(), amount->sizeHint().width()) << c.width << amount->text().toStdString();
        }
        EXPECT_EQ(static_cast<int>(tops.size()), c.rows) << c.width;
        // After the layout has run, the height promised for this width must still be the height
        // the row has.
        EXPECT_EQ(tiles.heightForWidth(c.width), tiles.height()) << c.width;
    }
}

class ForecastTest : public test::MovementsTest { };

TEST_F(ForecastTest, TheTileShowsForTheCurrentMonthOnlyWithItsBreakdown)
{
    LedgerData book;
    book.transactions.push_back(income("1000", march(1)));
    book.transactions.push_back(expense("300", march(5)));
    writeBook(book);
    auto model = makeModel();
    auto page = makePage(*model);
    ui::ForecastTile* tile = page->summaryTiles()->forecastTile();
    ASSERT_TRUE(tile->isVisible());
    // Taken from the model so that the projected figures are compared with what it computed, while
    // the plain sums below are literals.
    const MonthForecast forecast = *model->forecast();
    EXPECT_EQ(tile->amountLabel()->text(), ui::fmt::euro(forecast.projectedBalance()));
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("Saldo previsto, ") + tile->amountLabel()->text());
    EXPECT_EQ(test::unnamedAccessibles(page->summaryTiles()), QStringList());

    // Opening goes through a real click on the button; the popup is fetched only afterwards.
    QTest::mouseClick(tile->infoButton(), Qt::LeftButton);
    ASSERT_TRUE(tile->showsDetails());
    ui::ForecastDetailsPopup* details = tile->details();
    EXPECT_TRUE(details->isVisible());
    const auto rows = details->rows();
    // Fatal, because the checks below index the rows directly.
    ASSERT_EQ(rows.size(), 5u);
    // 1000 of income less 300 of expenses, with an explicit plus: this breakdown signs its figures
    // except zero.
    EXPECT_EQ(rows[0], std::make_pair(QStringLiteral("Saldo del mese finora"), QStringLiteral("+700,00\u00A0€")));
    EXPECT_EQ(rows[1].second, QStringLiteral("0,00\u00A0€")); // no recurring movements: no sign
    EXPECT_EQ(rows[2].second, QStringLiteral("0,00\u00A0€"));
    // The estimate is held as a positive amount and negated here, since the breakdown lists it as
    // something still to be taken off.
    EXPECT_EQ(rows[3].second, ui::fmt::euro(-forecast.estimatedVariableExpenses, ui::fmt::SignDisplay::exceptZero));
    EXPECT_EQ(rows[4].second, ui::fmt::euro(forecast.projectedBalance(), ui::fmt::SignDisplay::exceptZero));
    // The 16 days are those left in March after the clock's 15th. The book has no earlier month,
    // hence the wording about the current one.
    EXPECT_EQ(details->explanationText(),
        QStringLiteral("Non ci sono ancora mesi precedenti: la spesa variabile è stimata dai giorni già passati di "
                       "questo mese, moltiplicata per i giorni che restano (16)."));

    // Escape closes it; the next click opens it again.
    QTest::keyClick(details, Qt::Key_Escape);
    EXPECT_FALSE(tile->showsDetails());
    // Called directly instead of through the button; a call flips the state, so the first opens
    // the popup and the second closes it.
    tile->toggleDetails();
    EXPECT_TRUE(tile->showsDetails());
    tile->toggleDetails();
    EXPECT_FALSE(tile->showsDetails());

    model->stepMonth(-1);
    // The page refreshes from the event loop, so the tile is still in its old state until this
    // runs.
    settle();
    EXPECT_FALSE(tile->isVisible());
}

TEST(ForecastDetails, TheExplanationNamesTheBasisMonthsAndTheDaysLeft)
{
    // One basis month takes the singular wording, and zero days left are still written out as (0).
    MonthForecast one;
    one.basisMonths = 1;
    one.daysRemaining = 0;
    EXPECT_EQ(ui::ForecastDetailsPopup::explanation(one),
        QStringLiteral("Spesa variabile stimata: la media giornaliera del mese precedente (1), esclusi i movimenti "
                       "ricorrenti, moltiplicata per i giorni che restano (0)."));
    // basisMonths keeps its default here, which selects the text for a book without earlier
    // months.
    MonthForecast none;
    none.daysRemaining = 9;
    EXPECT_TRUE(ui::ForecastDetailsPopup::explanation(none).endsWith(QStringLiteral("(9).")));
    EXPECT_TRUE(ui::ForecastDetailsPopup::explanation(none).startsWith(QStringLiteral("Non ci sono ancora")));
}

} // namespace

// A change that comes and goes repaints its arrow in the repaint that shows the new figures: a widget
// shown asks for a repaint of its own a turn later, which the window then waits for. Without a change
// nothing of the arrow shows.
TEST(SummaryTiles, AChangeThatComesAndGoesAsksForNoLaterRepaintOfItsArrow)
{
    ui::StatTile tile(QStringLiteral("Uscite"), QStringLiteral("arrow.up.right"), Qt::red);
    tile.setValue(dec("84512.88"), Qt::red);
    tile.resize(260, 90);
    tile.show();
    // Repaint requests mean something only once the window is really on screen. The settle that
    // follows uses up what the first showing queued, before counting starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tile));
    test::MovementsTest::settle();
    // The reference image of a tile without a change, taken before one has ever been set.
    const QImage blank = tile.grab().toImage();
    test::EventCounter later(QEvent::UpdateLater);
    auto* arrow = tile.findChild<ui::SymbolView*>();
    arrow->installEventFilter(&later);
    // A fraction, not a percentage: 0.2 stands for 20%, and being positive it gives the upward
    // arrow.
    const ui::StatDelta delta {0.2, QStringLiteral("ottobre"), Qt::red};
    // Shown, hidden and shown again, since it is the return of the arrow that could queue a later
    // repaint. Settling after each step lets such a request arrive while the counter is still
    // listening.
    for (const std::optional<ui::StatDelta>& shown :
        {std::optional<ui::StatDelta>(delta), std::optional<ui::StatDelta>(), std::optional<ui::StatDelta>(delta)}) {
        tile.setDelta(shown);
        test::MovementsTest::settle();
    }
    EXPECT_EQ(later.count, 0);
    EXPECT_EQ(tile.arrowSymbol(), QStringLiteral("arrowtriangle.up.fill"));
    tile.setDelta(std::nullopt);
    test::MovementsTest::settle();
    // Pixel for pixel the same as before the first change, so removing one leaves no trace of the
    // arrow and does not shift the other contents.
    EXPECT_EQ(tile.grab().toImage(), blank);
}
