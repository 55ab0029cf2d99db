// Disabled controls read as disabled in every theme: the theme's text colour is for enabled ones.

#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/theme/theme_palette.h"

#include <QPalette>
#include <gtest/gtest.h>

using namespace orvanta::ui;

namespace {

TEST(DisabledText, EveryThemeGivesDisabledTextAColourOfItsOwn)
{
    for (AppTheme theme : allAppThemes())
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            SCOPED_TRACE(rawValue(theme).toStdString() + (appearance == Appearance::dark ? " dark" : " light"));
            const QPalette p = applicationPalette(palette(theme), appearance);
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
                EXPECT_EQ(p.color(QPalette::Active, role), palette(theme).primaryText.resolve(appearance));
                EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role));
            }
        }
}

} // namespace
