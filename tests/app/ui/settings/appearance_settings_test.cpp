/*
 * Exercises the theme page of the settings through its swatches, with a temporary settings store
 * as the one thing the page, the theme manager and the expectations share. A choice made by mouse
 * or by accessibility action is checked twice: as the value stored under "appTheme" and as the
 * selection read back from the swatches. Writing the store directly must move the selection too.
 * The remaining tests render the page at chosen widths, then measure the grid or sample the pixels
 * of the split preview.
 */
#include "app/ui/settings/appearance_settings.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/adaptive_grid_layout.h"
#include "tests/app/support/app_test_support.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;

namespace {

class AppearanceSettingsTest : public ::testing::Test {
protected:
    // Null when the page has no swatch for that theme; the tests use the result unchecked, so ask
    // only for themes the page lists.
    ThemeSwatch* swatch(AppearanceSettings& view, AppTheme theme)
    {
        for (ThemeSwatch* s : view.swatches()) {
            if (s->theme() == theme)
                return s;
        }
        return nullptr;
    }
    // Gathers every selected swatch rather than stopping at the first, so comparing with a
    // one-element vector also proves that the previous choice was released.
    std::vector<AppTheme> selected(AppearanceSettings& view)
    {
        std::vector<AppTheme> themes;
        for (ThemeSwatch* s : view.swatches()) {
            if (s->isSelected())
                themes.push_back(s->theme());
        }
        return themes;
    }

    // GoogleTest builds a new fixture for each test, so no choice carries over; as a member it
    // also outlives the views and managers local to a test body.
    test::TemporarySettings settings;
};

TEST_F(AppearanceSettingsTest, ListsTheFiveThemesWithAutomaticoSelectedByDefault)
{
    AppearanceSettings view(settings.store());
    QStringList titles;
    for (ThemeSwatch* s : view.swatches())
        titles << s->text();
    EXPECT_EQ(titles,
        (QStringList {QStringLiteral("Automatico"), QStringLiteral("Chiaro"), QStringLiteral("Scuro"),
            QStringLiteral("Solarized chiaro"), QStringLiteral("Solarized scuro")}));
    EXPECT_EQ(selected(view), std::vector<AppTheme> {AppTheme::system});
    // A selected swatch carries the checked state for accessibility; the others none.
    EXPECT_TRUE(swatch(view, AppTheme::system)->isChecked());
    EXPECT_FALSE(swatch(view, AppTheme::dark)->isChecked());
}

TEST_F(AppearanceSettingsTest, ClickingASwatchStoresItsTheme)
{
    // Nothing below calls the manager: the palette expectation depends on the click's change
    // reaching it through the store.
    ThemeManager manager(settings.store(), ThemeManager::SystemAppearanceSource::manual);
    AppearanceSettings view(settings.store());
    // Laid out first, since the simulated click lands at the centre of the swatch's current
    // geometry.
    test::renderWidget(view, 640);
    QTest::mouseClick(swatch(view, AppTheme::solarizedDark), Qt::LeftButton);
    EXPECT_EQ(settings.store().stringValue(QStringLiteral("appTheme")), QStringLiteral("solarizedDark"));
    EXPECT_EQ(selected(view), std::vector<AppTheme> {AppTheme::solarizedDark});
    EXPECT_EQ(themePalette(), ThemePalette::solarizedDark());

    // Clicking the selected swatch writes the same value: nothing changes, nothing is announced.
    QSignalSpy spy(&settings.store(), &SettingsStore::valueChanged);
    QTest::mouseClick(swatch(view, AppTheme::solarizedDark), Qt::LeftButton);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(selected(view), std::vector<AppTheme> {AppTheme::solarizedDark});

    // A change made elsewhere moves the selection.
    storeAppTheme(settings.store(), AppTheme::light);
    EXPECT_EQ(selected(view), std::vector<AppTheme> {AppTheme::light});
}

TEST_F(AppearanceSettingsTest, ASwatchCheckedThroughTheAccessibilityInterfaceChoosesItsTheme)
{
    AppearanceSettings view(settings.store());
    QAccessibleInterface* dark = QAccessible::queryAccessibleInterface(swatch(view, AppTheme::dark));
    // Stops the test here on a null interface, which the lines below would dereference.
    ASSERT_TRUE(dark && dark->actionInterface());
    EXPECT_TRUE(dark->state().checkable);
    ASSERT_TRUE(dark->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    dark->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(settings.store().stringValue(QStringLiteral("appTheme")), QStringLiteral("dark"));
    EXPECT_EQ(selected(view), std::vector<AppTheme> {AppTheme::dark});

    // The chosen theme stays chosen when toggled again, as a click on it leaves it.
    dark->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(settings.store().stringValue(QStringLiteral("appTheme")), QStringLiteral("dark"));
    EXPECT_EQ(selected(view), std::vector<AppTheme> {AppTheme::dark});
}

TEST_F(AppearanceSettingsTest, ColumnsAdaptToTheWidthAndPreviewsKeepTheirHeight)
{
    // One view goes through all the widths, so the grid has to reflow from its previous layout
    // each time.
    AppearanceSettings view(settings.store());
    struct Case {
        int width;
        int columns;
    };
    // 24 points of padding on each side; columns at least 140 wide, 14 apart.
    for (const Case c : {Case {24 + 140 + 24, 1}, Case {24 + 293 + 24, 1}, Case {24 + 294 + 24, 2},
             Case {24 + 448 + 24, 3}, Case {900, 5}}) {
        SCOPED_TRACE(c.width);
        test::renderWidget(view, c.width);
        // The grid is asked about the width inside both paddings. Two columns need 2 * 140 + 14 =
        // 294, so 293 still gives one; three need 3 * 140 + 2 * 14 = 448. At 900 the inner 852
        // holds five (756), while six would need 910.
        EXPECT_EQ(view.grid()->columnCount(c.width - 48), c.columns);
        const QRect first = view.swatches().front()->geometry();
        EXPECT_EQ(first.left(), 24);
        EXPECT_GE(first.width(), 140);
        EXPECT_EQ(view.swatches().front()->sizeHint().height(), first.height());
        int inFirstRow = 0;
        // Swatches level with the first form its row, which checks the actual placement against
        // the computed column count.
        for (ThemeSwatch* s : view.swatches())
            inFirstRow += s->geometry().top() == first.top() ? 1 : 0;
        EXPECT_EQ(inFirstRow, c.columns);
    }
}

TEST_F(AppearanceSettingsTest, AutomaticoPreviewIsSplitIntoLightAndDarkHalves)
{
    const auto system = swatchColors(AppTheme::system);
    ASSERT_EQ(system.size(), 2u);
    EXPECT_EQ(system[0], SwatchColors::light());
    EXPECT_EQ(system[1], SwatchColors::dark());
    EXPECT_EQ(swatchColors(AppTheme::solarizedLight).front().window, QColor::fromRgb(238, 232, 213));

    AppearanceSettings view(settings.store());
    // An inner width of 200 is below the 294 that two columns need, so the swatch has a row to
    // itself.
    test::renderWidget(view, 24 + 200 + 24);
    ThemeSwatch* automatic = swatch(view, AppTheme::system);
    const QImage image = automatic->grab().toImage();
    const int w = image.width();
    // Beside each half's card, clear of the border: the two window colours, meeting in the middle.
    const int y = ThemeSwatch::previewHeight / 2;
    EXPECT_EQ(image.pixelColor(4, y).rgb(), SwatchColors::light().window.rgb());
    // Samples sit just either side of the middle: in an image 200 wide, x = 97 is light and x =
    // 102 dark, with the halves meeting between 99 and 100.
    EXPECT_EQ(image.pixelColor(w / 2 - 3, y).rgb(), SwatchColors::light().window.rgb());
    EXPECT_EQ(image.pixelColor(w / 2 + 2, y).rgb(), SwatchColors::dark().window.rgb());
    EXPECT_EQ(image.pixelColor(w - 5, y).rgb(), SwatchColors::dark().window.rgb());
    // Each half holds its own card.
    EXPECT_EQ(image.pixelColor(w / 4, y).rgb(), SwatchColors::light().card.rgb());
    EXPECT_EQ(image.pixelColor(3 * w / 4, y).rgb(), SwatchColors::dark().card.rgb());
}

} // namespace
