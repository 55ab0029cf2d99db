// The budget meter: level, icon, caption and fill for spending around the budget's thresholds.

#include "app/ui/organisation/budget_meter.h"
#include "app/ui/theme/named_colors.h"
#include "tests/app/support/app_test_support.h"
#include "tests/core/engine_test_support.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using orvanta::testing_support::dec;

namespace {

// Runs a table of spending and budget pairs through the meter and checks the level with its
// symbol, the caption, which is also the accessible name, and the width of the fill. Each meter is
// then rendered to an image to see that the level's colour is really painted.
TEST(BudgetMeter, LevelIconCaptionAndFill)
{
    struct Case {
        const char* name;
        const char* spent;
        const char* budget;
        BudgetStatus::Level level;
        const char* symbol;
        const char* caption;
        qreal barWidth;
        qreal fill;
    };
    // The level goes by the exact share, the caption by the rounded one: 80.80 of 101 is exactly
    // 0.8 and warns, while 80.79 of 101 is about 0.7999 and stays on track, though both read 80%.
    // The fill is the share of the bar, 200 * 0.8 = 160, capped at the bar's width and never below
    // 6, even on a bar 4 wide.
    const Case cases[] = {
        {"nothing spent: a dot", "0", "100", BudgetStatus::Level::onTrack, "checkmark.circle.fill",
            "0% del budget di 100,00\u00a0€ · restano 100,00\u00a0€", 200, 6},
        {"exactly 80 %", "80.80", "101", BudgetStatus::Level::warning, "exclamationmark.circle.fill",
            "80% del budget di 101,00\u00a0€ · restano 20,20\u00a0€", 200, 160},
        {"just under 80 %", "80.79", "101", BudgetStatus::Level::onTrack, "checkmark.circle.fill",
            "80% del budget di 101,00\u00a0€ · restano 20,21\u00a0€", 200, 200 * (80.79 / 101)},
        {"the whole budget", "250", "250", BudgetStatus::Level::warning, "exclamationmark.circle.fill",
            "100% del budget di 250,00\u00a0€ · restano 0,00\u00a0€", 200, 200},
        {"over: the bar full, never wider", "312.50", "100", BudgetStatus::Level::over, "exclamationmark.triangle.fill",
            "Superato di 212,50\u00a0€ · budget 100,00\u00a0€", 200, 200},
        {"a bar narrower than the dot", "50", "100", BudgetStatus::Level::onTrack, "checkmark.circle.fill",
            "50% del budget di 100,00\u00a0€ · restano 50,00\u00a0€", 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The budget comes before the amount spent here, the reverse of the table's columns.
        const BudgetStatus status {
            {"spesa", "Spesa alimentare", "cart", TransactionKind::expense}, dec(c.budget), dec(c.spent)};
        BudgetMeter meter(status);
        EXPECT_EQ(status.level(), c.level);
        EXPECT_EQ(BudgetMeter::levelSymbol(status.level()), QString::fromUtf8(c.symbol));
        EXPECT_EQ(BudgetMeter::caption(status), QString::fromUtf8(c.caption));
        EXPECT_EQ(meter.accessibleName(), QString::fromUtf8(c.caption));
        EXPECT_NEAR(BudgetMeter::fillWidth(status, c.barWidth), c.fill, 1e-9);

        // The fill's leading end is painted in the level's colour.
        const QImage image = test::renderWidget(meter, 300);
        // The smallest fill is 6 wide, so column 3 falls inside it even when nothing is spent.
        const QColor painted = image.pixelColor(3, 3);
        const QColor expected = BudgetMeter::levelColor(c.level);
        EXPECT_LT(std::abs(painted.red() - expected.red()) + std::abs(painted.green() - expected.green())
                + std::abs(painted.blue() - expected.blue()),
            30)
            << painted.name().toStdString();
    }
    // The loop compares the paint with levelColor() itself; these lines tie that function to the
    // named colours.
    EXPECT_EQ(BudgetMeter::levelColor(BudgetStatus::Level::onTrack), namedColor(NamedColor::statusGreen));
    EXPECT_EQ(BudgetMeter::levelColor(BudgetStatus::Level::warning), namedColor(NamedColor::statusAmber));
    EXPECT_EQ(BudgetMeter::levelColor(BudgetStatus::Level::over), namedColor(NamedColor::statusRed));
}

} // namespace
