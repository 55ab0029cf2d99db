// Disabled controls read as disabled in every theme: the theme's text colour is for enabled ones. Every
// text role, disabled ones included, stays readable (4.5:1) on what it is drawn on.

#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/contrast.h"
#include "app/ui/theme/control_colors.h"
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
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
                EXPECT_EQ(p.color(QPalette::Active, role), palette(theme).primaryText.resolve(appearance));
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                EXPECT_NE(p.color(QPalette::Disabled, role), p.color(QPalette::Active, role));
            // A button's text reads on each face the style paints it on: hovered and pressed too.
            for (ButtonFace face : {ButtonFace::normal, ButtonFace::hovered, ButtonFace::pressed})
                EXPECT_GE(contrastRatio(p.color(QPalette::Active, QPalette::ButtonText),
                              buttonFaceColor(p, QPalette::Active, face)),
                    textContrast);
            EXPECT_GE(contrastRatio(p.color(QPalette::Disabled, QPalette::ButtonText),
                          buttonFaceColor(p, QPalette::Disabled, ButtonFace::normal)),
                textContrast);
            EXPECT_GE(
                contrastRatio(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Base)),
                textContrast);
        }
}

} // namespace
