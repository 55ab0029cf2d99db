// The scenario card: the tiles' amounts, signs and colours, the chart's 24 points and its lines, the
// caption's number of months, and the goals section with its dates.

#include "app/ui/format/screen_format.h"
#include "app/ui/scenarios/goal_impact_row.h"
#include "app/ui/scenarios/saving_tile.h"
#include "app/ui/scenarios/scenario_chart_view.h"
#include "app/ui/scenarios/scenario_result_card.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/scenarios/scenarios_test_support.h"

#include <QLabel>
#include <set>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using ScenarioResultCardTest = test::ScenariosTest;
using Tone = ui::SavingTile::Tone;

// A result of the given averages, projected over twelve months from April 2026.
ScenarioResult resultOf(const Calendar& calendar, const char* income, const char* expenses, const char* scenarioIncome,
    const char* scenarioExpenses)
{
    // Fills the averages, the basis and the projection, and leaves goals as a default result has
    // them; the goals section is tested with results from a real model instead.
    ScenarioResult result;
    result.baselineIncome = dec(income);
    result.baselineExpenses = dec(expenses);
    result.scenarioIncome = dec(scenarioIncome);
    result.scenarioExpenses = dec(scenarioExpenses);
    result.basisMonths = 3;
    // Month k holds k times the monthly saving, so the lines are straight and start with one month
    // already saved. Counting from 1 March makes k = 1 April 2026 and k = 12 March 2027; incomes
    // of 500 against expenses of 700 give -200 and -2,400 there.
    for (int k = 1; k <= 12; ++k)
        result.projection.push_back({calendar.addingMonths(calendar.date(2026, 3, 1), k),
            Decimal(k) * result.baselineSaving(), Decimal(k) * result.scenarioSaving()});
    return result;
}

QColor colorOf(Tone tone)
{
    // Read from the palette at each call, so the expected colour is the one of the theme in force.
    // A neutral amount takes the colour of ordinary text.
    const ui::ThemePalette& palette = ui::themePalette();
    return tone == Tone::income ? palette.income.color()
        : tone == Tone::expense ? palette.expense.color()
                                : palette.primaryText.color();
}

TEST_F(ScenarioResultCardTest, TilesShowTheSavingsWithTheirSignsAndColours)
{
    struct Tile {
        const char* amount;
        Tone tone;
    };
    struct Case {
        const char* name;
        // Written with a decimal comma, as in "750,5"; the loop turns it into a point before the
        // text reaches dec().
        const char* figures[4]; // income, expenses, scenario income, scenario expenses
        Tile present, changed, difference;
    };
    // The first two tiles show income less expenses for a month, the third twelve times their gap:
    // 1,500 - 750.5 = 749.50, which is 50.50 below 800, so -606.00 in a year. A saving is coloured
    // only when negative, and a positive one has no plus. The difference is coloured both ways, so
    // -100 is still an expense tone although it improves on -200 by +1,200 a year.
    const Case cases[] {
        {"no change", {"1500", "700", "1500", "700"}, {"800,00\u00A0€", Tone::neutral},
            {"800,00\u00A0€", Tone::neutral}, {"0,00\u00A0€", Tone::neutral}},
        {"saving more", {"1500", "700", "1650", "700"}, {"800,00\u00A0€", Tone::neutral},
            {"950,00\u00A0€", Tone::neutral}, {"+1.800,00\u00A0€", Tone::income}},
        {"saving less", {"1500", "700", "1500", "750,5"}, {"800,00\u00A0€", Tone::neutral},
            {"749,50\u00A0€", Tone::neutral}, {"-606,00\u00A0€", Tone::expense}},
        {"spending more than earned", {"500", "700", "500", "600"}, {"-200,00\u00A0€", Tone::expense},
            {"-100,00\u00A0€", Tone::expense}, {"+1.200,00\u00A0€", Tone::income}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These strings own the converted text, and must outlive the c_str() pointers handed to
        // resultOf below.
        std::string figures[4];
        for (int i = 0; i < 4; ++i) {
            figures[i] = c.figures[i];
            std::replace(figures[i].begin(), figures[i].end(), ',', '.');
        }
        // A new card for each case, so that no tone or amount left from the case before can make a
        // check pass.
        ui::ScenarioResultCard card;
        card.setResult(
            resultOf(calendar, figures[0].c_str(), figures[1].c_str(), figures[2].c_str(), figures[3].c_str()), true,
            calendar);
        const std::pair<ui::SavingTile*, Tile> tiles[] {
            {card.presentTile(), c.present}, {card.changedTile(), c.changed}, {card.differenceTile(), c.difference}};
        for (const auto& [tile, expected] : tiles) {
            EXPECT_EQ(tile->shownAmount(), QString::fromUtf8(expected.amount)) << tile->label().toStdString();
            EXPECT_EQ(tile->tone(), expected.tone) << tile->label().toStdString();
            EXPECT_EQ(tile->amountColor(), colorOf(expected.tone));
            // The colour is also read from the label itself: amountColor() alone would not show
            // that the colour reached the text on screen.
            EXPECT_EQ(tile->findChild<QLabel*>(QStringLiteral("tileAmount"))->palette().color(QPalette::WindowText),
                colorOf(expected.tone));
        }
    }
    // The labels are there before any result is set.
    ui::ScenarioResultCard card;
    EXPECT_EQ(card.presentTile()->label(), QStringLiteral("Risparmio al mese, come ora"));
    EXPECT_EQ(card.changedTile()->label(), QStringLiteral("Risparmio al mese, con le modifiche"));
    EXPECT_EQ(card.differenceTile()->label(), QStringLiteral("Differenza in un anno"));
}

TEST_F(ScenarioResultCardTest, TheChartHasTwoSeriesOfTwelveMonthsFromNextMonth)
{
    // The saving goes from -200 to +200 a month, so the two lines part on opposite sides of zero
    // and the axis has to reach both -2,400 and 2,400.
    const ScenarioResult result = resultOf(calendar, "500", "700", "900", "700");
    const std::vector<ui::ScenarioResultCard::Point> points = ui::ScenarioResultCard::points(result);
    ASSERT_EQ(points.size(), 24u);
    std::set<QString> ids;
    // The points come in pairs by month, the present first: i / 2 is the month and i % 2 the
    // series. Point 5 is the third month, June, with the changes: 3 × 200 = 600.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ScenarioResult::ProjectionPoint& source = result.projection[i / 2];
        EXPECT_EQ(points[i].month, source.month);
        EXPECT_EQ(points[i].series, i % 2 == 0 ? QStringLiteral("Come ora") : QStringLiteral("Con le modifiche"));
        EXPECT_EQ(points[i].value, (i % 2 == 0 ? source.baseline : source.scenario).doubleValue());
        // The two series share their months, so an id made from the month alone would leave 12 in
        // the set instead of 24.
        ids.insert(points[i].id());
    }
    EXPECT_EQ(ids.size(), 24u);
    EXPECT_EQ(points.front().month, calendar.date(2026, 4, 1));
    EXPECT_EQ(points.front().value, -200.0);
    EXPECT_EQ(points.back().value, 2400.0);
    // A default result has no projection, and gives no points rather than failing.
    EXPECT_TRUE(ui::ScenarioResultCard::points(ScenarioResult {}).empty());

    // Drawn: "Come ora" falls month by month below zero, the other line climbs above it; zero is a mark.
    ui::ScenarioResultCard card;
    card.resize(800, 600);
    card.setResult(result, true, calendar);
    card.show();
    // The layout and the first paint must have run before the line points and the plot's rectangle
    // are read.
    test::ScenariosTest::settle();
    ui::ScenarioChartView& chart = *card.chart();
    EXPECT_EQ(chart.height(), ui::ScenarioChartView::chartHeight);
    const std::vector<QPointF> present = chart.linePoints(QStringLiteral("Come ora"));
    const std::vector<QPointF> changed = chart.linePoints(QStringLiteral("Con le modifiche"));
    ASSERT_EQ(present.size(), 12u);
    ASSERT_EQ(changed.size(), 12u);
    // Screen y grows downwards, so a falling balance has a growing y.
    for (std::size_t i = 1; i < 12; ++i) {
        EXPECT_GT(present[i].x(), present[i - 1].x());
        EXPECT_GT(present[i].y(), present[i - 1].y()) << "lower on screen each month";
        EXPECT_LT(changed[i].y(), changed[i - 1].y());
    }
    // The lowest and the highest point must stay inside the plot; the hundredth of a pixel allows
    // for rounding in the scaling.
    const QRectF plot = chart.plotRect();
    EXPECT_GE(present.back().y(), plot.top());
    EXPECT_LE(present.back().y(), plot.bottom() + 0.01);
    EXPECT_GE(changed.back().y(), plot.top() - 0.01);
    bool zeroMarked = false;
    for (const auto& mark : chart.axisMarks())
        if (mark.value == 0) {
            zeroMarked = true;
            EXPECT_EQ(mark.label, ui::fmt::compactEuroAxisLabel(0));
        }
    EXPECT_TRUE(zeroMarked);
    // The marks are read as running from the lowest to the highest, and they must enclose both
    // ends of the data. The small margin allows for a top mark computed in floating point.
    EXPECT_LE(chart.axisMarks().front().value, -2400.0);
    EXPECT_GE(chart.axisMarks().back().value, 2400.0 - 1e-9);
    // The description tells the last month only, where the two lines end.
    EXPECT_EQ(chart.accessibleDescription(),
        QStringLiteral("marzo 2027: come ora -2.400,00\u00A0€, con le modifiche 2.400,00\u00A0€"));
}

TEST_F(ScenarioResultCardTest, GoalsShowTheirDatesOnlyWithChangesAndRowsAreKeptByGoal)
{
    LedgerData book = steadyBook();
    book.savingsGoals.push_back(goal("Vacanza", "3000", "300")); // 100 a month so far
    book.savingsGoals.push_back(goal("Bici", "600", "0"));
    book.savingsGoals.push_back(goal("Fatto", "100", "100")); // reached: not listed
    auto model = modelWith(book);

    ui::ScenarioResultCard card;
    // With false for "there are changes" the section stays hidden and no row is made, whatever
    // goals the result carries.
    card.setResult(model->scenarioResult(), false, calendar);
    EXPECT_TRUE(card.goalsSection()->isHidden());
    EXPECT_TRUE(card.goalRows().empty());

    // +10 % income: 150 a month more. 2,700 to go at 100 → 27 months, at 250 → 11; 600 at 150 → 4.
    model->setScenarioAdjustments({{Uuid::random(), ScenarioAdjustment::Income {0.1}}});
    card.setResult(model->scenarioResult(), true, calendar);
    EXPECT_FALSE(card.goalsSection()->isHidden());
    ASSERT_EQ(card.goalRows().size(), 2u);
    // Kept to be compared after the next setResult. The dates count from March 2026: 27 months
    // lead to June 2028 and 11 to February 2027.
    const ui::GoalImpactRow* holiday = card.goalRows()[0];
    EXPECT_EQ(holiday->name(), QStringLiteral("Vacanza"));
    EXPECT_EQ(holiday->baselineText(), QStringLiteral("giugno 2028"));
    EXPECT_EQ(holiday->scenarioText(), QStringLiteral("febbraio 2027"));
    EXPECT_EQ(card.goalRows()[1]->name(), QStringLiteral("Bici"));
    // Nothing was put into this goal, so at the present pace it has no date; the 150 more a month
    // alone bring it to July.
    EXPECT_EQ(card.goalRows()[1]->baselineText(), QStringLiteral("mai, a questo ritmo"));
    EXPECT_EQ(card.goalRows()[1]->scenarioText(), QStringLiteral("luglio 2026"));

    // Saving less than now: nothing is added to a goal's pace, both dates agree; the rows stay the same.
    model->setScenarioAdjustments({{Uuid::random(), ScenarioAdjustment::MonthlyExpense {dec("90")}}});
    card.setResult(model->scenarioResult(), true, calendar);
    ASSERT_EQ(card.goalRows().size(), 2u);
    // The same pointer: the row was updated in place for its goal, not built again.
    EXPECT_EQ(card.goalRows()[0], holiday);
    EXPECT_EQ(holiday->scenarioText(), QStringLiteral("giugno 2028"));
    EXPECT_EQ(card.goalRows()[1]->scenarioText(), QStringLiteral("mai, a questo ritmo"));

    // With changes but every goal reached: no section at all.
    ScenarioResult noGoals = model->scenarioResult();
    // Emptied on a copy, so the only thing that differs from the result just shown is the missing
    // goals. The rows go too, and holiday must not be used from here on.
    noGoals.goals.clear();
    card.setResult(noGoals, true, calendar);
    EXPECT_TRUE(card.goalsSection()->isHidden());
    EXPECT_TRUE(card.goalRows().empty());
}

TEST_F(ScenarioResultCardTest, TheCaptionCountsTheMonthsThatHeldMovements)
{
    // The average is taken over the two months with movements: (1,000 - 300) / 2 = 350. Dividing
    // by three would give 233.33, so the tile's amount proves the same count as the caption.
    LedgerData book;
    // January and February hold movements, December does not.
    book.transactions.push_back(income("1000", calendar.date(2026, 1, 3, 12)));
    book.transactions.push_back(expense("300", calendar.date(2026, 2, 3, 12)));
    auto model = modelWith(book);
    ui::ScenarioResultCard card;
    card.setResult(model->scenarioResult(), false, calendar);
    EXPECT_EQ(card.caption()->text(),
        QStringLiteral("Risparmio accumulato nei prossimi 12 mesi, dalla media dei mesi "
                       "passati (mesi considerati: 2)."));
    EXPECT_EQ(card.presentTile()->shownAmount(), QStringLiteral("350,00\u00A0€"));
}

} // namespace
