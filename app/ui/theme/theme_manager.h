#pragma once
// Applies the stored theme to the whole application at once: the palette every screen reads
// (themePalette()), the light or dark appearance, and a QPalette of our own for the Fusion style, so
// every open window repaints. One manager lives for the life of the application; it follows every
// change of "appTheme" made through the shared settings store.

#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/theme_palette.h"

#include <QObject>
#include <QPalette>
#include <optional>

class QDBusVariant;

namespace orvanta {
class SettingsStore;
}

namespace orvanta::ui {

class ThemeManager : public QObject {
    Q_OBJECT
public:
    // Where the "Automatico" theme learns the desktop's light or dark preference: from the desktop
    // (the freedesktop appearance portal, else the platform's palette at start), or only from
    // setSystemAppearance (tests).
    enum class SystemAppearanceSource { desktop, manual };

    // Reads the stored theme and applies it at once. The manager becomes the current one.
    explicit ThemeManager(SettingsStore& settings, SystemAppearanceSource source = SystemAppearanceSource::desktop,
        QObject* parent = nullptr);
    ~ThemeManager() override;

    // The manager in force, or nullptr.
    static ThemeManager* current();

    AppTheme theme() const { return theme_; }
    // The stored theme's palette, or the override while one is set.
    const ThemePalette& palette() const { return override_ ? *override_ : ui::palette(theme_); }
    // Shows `palette` in place of the stored theme's (the checks of palettes no theme uses yet, such as
    // generated custom ones); nullopt goes back to the theme's.
    void setPaletteOverride(std::optional<ThemePalette> palette);
    // The appearance in force: the theme's own, or the desktop's for "Automatico".
    Appearance appearance() const;
    Appearance systemAppearance() const { return systemAppearance_; }
    void setSystemAppearance(Appearance appearance);

    // Stores the theme; the change is applied through the settings signal like any other writer's.
    void setTheme(AppTheme theme);

Q_SIGNALS:
    // After a new theme or appearance was applied to the application.
    void themeChanged();

private:
    void readAndApply();
    void apply();
    void watchDesktopAppearance();
    Q_SLOT void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

    SettingsStore& settings_;
    AppTheme theme_ = defaultAppTheme;
    Appearance systemAppearance_ = Appearance::light;
    bool applied_ = false;
    Appearance appliedAppearance_ = Appearance::light;
    AppTheme appliedTheme_ = defaultAppTheme;
    std::optional<ThemePalette> override_;
    std::optional<ThemePalette> appliedOverride_;
};

// The palette of the theme in force: every screen reads its colours here; the standard palette when no
// manager exists.
const ThemePalette& themePalette();
// The light or dark appearance in force.
Appearance currentAppearance();

// The secondary text colour of a palette (notes, captions, subtitles).
QColor secondaryTextColor(const ThemePalette& palette, Appearance appearance);
QColor secondaryTextColor();

// Our light and dark base palettes for the Fusion style, and the application palette of a theme
// palette in an appearance (the base palette with the theme's colours laid over it).
QPalette basePalette(Appearance appearance);
QPalette applicationPalette(const ThemePalette& palette, Appearance appearance);

} // namespace orvanta::ui
