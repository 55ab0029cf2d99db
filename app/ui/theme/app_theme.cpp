/*
 * Turns a theme into its stored text, title, palette and forced appearance, and moves the user's
 * choice to and from the settings. Storing writes the raw value; loading compares the stored text
 * with the raw value of each theme in the array. A new theme therefore needs an entry in that
 * array as well as in the switches, or its saved choice reads back as the default.
 */
#include "app/ui/theme/app_theme.h"

#include "app/model/app_texts.h"
#include "app/model/settings_store.h"

namespace orvanta::ui {

const std::array<AppTheme, 5>& allAppThemes()
{
    static constexpr std::array<AppTheme, 5> themes {
        AppTheme::system, AppTheme::light, AppTheme::dark, AppTheme::solarizedLight, AppTheme::solarizedDark};
    return themes;
}

QString rawValue(AppTheme theme)
{
    // These texts are the saved form: if one changes, choices saved under the old text no longer
    // match.
    switch (theme) {
    case AppTheme::system:
        return QStringLiteral("system");
    case AppTheme::light:
        return QStringLiteral("light");
    case AppTheme::dark:
        return QStringLiteral("dark");
    case AppTheme::solarizedLight:
        return QStringLiteral("solarizedLight");
    case AppTheme::solarizedDark:
        return QStringLiteral("solarizedDark");
    }
    return QStringLiteral("system");
}

std::optional<AppTheme> appThemeFromRawValue(const QString& text)
{
    // The comparison is case-sensitive: "dark" gives AppTheme::dark, while "Dark" matches nothing
    // and gives nullopt.
    for (AppTheme theme : allAppThemes()) {
        if (text == rawValue(theme))
            return theme;
    }
    return std::nullopt;
}

QString title(AppTheme theme)
{
    switch (theme) {
    case AppTheme::system:
        return appText("Automatico");
    case AppTheme::light:
        return appText("Chiaro");
    case AppTheme::dark:
        return appText("Scuro");
    case AppTheme::solarizedLight:
        return appText("Solarized chiaro");
    case AppTheme::solarizedDark:
        return appText("Solarized scuro");
    }
    return {};
}

const ThemePalette& palette(AppTheme theme)
{
    switch (theme) {
    case AppTheme::solarizedLight:
        return ThemePalette::solarizedLight();
    case AppTheme::solarizedDark:
        return ThemePalette::solarizedDark();
    case AppTheme::system:
    case AppTheme::light:
    case AppTheme::dark:
        break;
    }
    // System, light and dark share this palette; what separates them is the forced appearance.
    return ThemePalette::standard();
}

std::optional<Appearance> forcedAppearance(AppTheme theme)
{
    switch (theme) {
    case AppTheme::system:
        return std::nullopt;
    case AppTheme::light:
    case AppTheme::solarizedLight:
        return Appearance::light;
    case AppTheme::dark:
    case AppTheme::solarizedDark:
        return Appearance::dark;
    }
    return std::nullopt;
}

AppTheme storedAppTheme(const SettingsStore& settings)
{
    // Unknown text falls back to the default for this read only; the setting itself is not
    // rewritten.
    return appThemeFromRawValue(settings.stringValue(QLatin1String(appThemeKey))).value_or(defaultAppTheme);
}

void storeAppTheme(SettingsStore& settings, AppTheme theme)
{
    settings.setValue(QLatin1String(appThemeKey), rawValue(theme));
}

} // namespace orvanta::ui
