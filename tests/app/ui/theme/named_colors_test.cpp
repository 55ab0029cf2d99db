/*
 * Pins the named colour table: its order, the round trip between value and name, the alert and
 * status colours, the agreement with the preview swatches and the wrap of the category series. The
 * enum values serve as indexes into an expected list, so a reordering on either side fails.
 */
#include "app/ui/settings/appearance_settings.h"
#include "app/ui/theme/named_colors.h"

#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

TEST(NamedColors, EveryNameReadsBackAndTheTableIsInOrder)
{
    const char* const names[] = {"AmountIncome", "AmountExpense", "Category1", "Category2", "Category3", "Category4",
        "Category5", "Category6", "CategoryOther", "ChartIncome", "ChartExpense", "blue", "purple", "teal", "orange",
        "red", "gray", "green", "yellow", "pink", "indigo", "brown", "mint", "cyan", "windowBackground",
        "controlBackground", "separator", "primaryLabel", "secondaryLabel", "tertiaryLabel", "accent", "alertAmber",
        "alertRed", "statusGreen", "statusAmber", "statusRed"};
    // The index is cast straight to the enum, so names[] has to follow its numbering: index 3 is
    // Category2 and must read back as the value 3.
    for (int i = 0; i < static_cast<int>(std::size(names)); ++i) {
        const auto color = static_cast<NamedColor>(i);
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(namedColorName(color), QLatin1String(names[i]));
        EXPECT_EQ(namedColorFromName(QString::fromLatin1(names[i])), color);
    }
    // Lookup is case-sensitive: a name that differs only in case gives nullopt.
    EXPECT_EQ(namedColorFromName(QStringLiteral("amountincome")), std::nullopt);
}

TEST(NamedColors, FixedAlertAndStatusColours)
{
    struct Case {
        NamedColor color;
        int r, g, b;
    };
    const Case cases[] = {{NamedColor::alertAmber, 250, 178, 25}, {NamedColor::alertRed, 208, 59, 59},
        {NamedColor::statusGreen, 12, 163, 12}, {NamedColor::statusAmber, 250, 178, 25},
        {NamedColor::statusRed, 208, 59, 59}};
    for (const Case& c : cases) {
        // These colours carry a fixed meaning, so both appearances must give the same RGB.
        for (Appearance a : {Appearance::light, Appearance::dark})
            EXPECT_EQ(namedColor(c.color, a), QColor::fromRgb(c.r, c.g, c.b)) << namedColorName(c.color).toStdString();
    }
}

TEST(NamedColors, AmountColoursMatchTheThemePreviews)
{
    EXPECT_EQ(namedColor(NamedColor::amountIncome, Appearance::light), SwatchColors::light().income);
    EXPECT_EQ(namedColor(NamedColor::amountExpense, Appearance::light), SwatchColors::light().expense);
    EXPECT_EQ(namedColor(NamedColor::amountIncome, Appearance::dark), SwatchColors::dark().income);
    EXPECT_EQ(namedColor(NamedColor::amountExpense, Appearance::dark), SwatchColors::dark().expense);
}

TEST(NamedColors, CategorySeriesCycleThroughTheSixColours)
{
    EXPECT_EQ(categorySeriesColor(0), NamedColor::category1);
    EXPECT_EQ(categorySeriesColor(5), NamedColor::category6);
    EXPECT_EQ(categorySeriesColor(6), NamedColor::category1);
    // Negative indexes wrap upwards to the sixth colour; a bare % would leave -1 as it is.
    EXPECT_EQ(categorySeriesColor(-1), NamedColor::category6);
}

} // namespace
