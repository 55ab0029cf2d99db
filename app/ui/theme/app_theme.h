#pragma once
// The five themes the user picks in the appearance settings, stored under "appTheme" as the raw value.

#include "app/ui/theme/theme_palette.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace orvanta {
class SettingsStore;
}

namespace orvanta::ui {

enum class AppTheme { system, light, dark, solarizedLight, solarizedDark };

// The settings key and the default.
inline constexpr const char* appThemeKey = "appTheme";
inline constexpr AppTheme defaultAppTheme = AppTheme::system;

// The five themes in the order the appearance settings list them.
const std::array<AppTheme, 5>& allAppThemes();

// "system", "light", "dark", "solarizedLight", "solarizedDark".
QString rawValue(AppTheme theme);
// The theme whose raw value equals the text exactly, or nullopt.
std::optional<AppTheme> appThemeFromRawValue(const QString& text);

// The localised title ("Automatico", "Chiaro", "Scuro", "Solarized chiaro", "Solarized scuro").
QString title(AppTheme theme);
const ThemePalette& palette(AppTheme theme);
// The appearance the theme forces on the whole application; nullopt for system (the desktop's own).
std::optional<Appearance> forcedAppearance(AppTheme theme);

// The stored theme: the default when the key is absent or names no theme.
AppTheme storedAppTheme(const SettingsStore& settings);
void storeAppTheme(SettingsStore& settings, AppTheme theme);

} // namespace orvanta::ui
