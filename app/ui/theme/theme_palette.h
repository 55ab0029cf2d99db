#pragma once
// The colours a theme gives the screens. The standard palette's colours are named colours that follow
// the light or dark appearance in force; the Solarized palettes' colours are fixed sRGB values.

#include "app/ui/theme/named_colors.h"

#include <QColor>
#include <variant>

namespace orvanta::ui {

// One colour of a palette: fixed, or a named colour resolved against the appearance in force.
class ThemeColor {
public:
    static ThemeColor fixed(const QColor& color) { return ThemeColor(color); }
    static ThemeColor named(NamedColor color) { return ThemeColor(color); }

    QColor resolve(Appearance appearance) const;
    // In the appearance in force.
    QColor color() const;

    bool isFixed() const { return std::holds_alternative<QColor>(value_); }
    bool operator==(const ThemeColor& other) const = default;

private:
    explicit ThemeColor(const QColor& color)
        : value_(color)
    { }
    explicit ThemeColor(NamedColor color)
        : value_(color)
    { }
    std::variant<QColor, NamedColor> value_;
};

struct ThemePalette {
    ThemeColor windowBackground; // screens paint it themselves only when isCustom
    ThemeColor cardBackground; // cards and tiles
    ThemeColor separator; // card borders, dividing lines
    ThemeColor primaryText; // ordinary text, the default foreground
    ThemeColor accent; // tint of controls and highlights
    ThemeColor income; // income amounts, positive figures, success notes
    ThemeColor expense; // expense amounts, negative figures, error notes
    bool isCustom = false; // the palette replaces the window colours

    // Colour by colour, then isCustom.
    bool operator==(const ThemePalette& other) const = default;

    static const ThemePalette& standard();
    static const ThemePalette& solarizedLight();
    static const ThemePalette& solarizedDark();
};

} // namespace orvanta::ui
