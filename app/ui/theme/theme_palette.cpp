/*
 * Turns palette entries into concrete colours and holds the built-in palettes. A fixed entry
 * ignores the appearance; a named one is looked up for the appearance passed to resolve(), which
 * color() takes from currentAppearance(). Each palette is built on first use and kept until the
 * program ends, so callers may hold the returned references.
 */
#include "app/ui/theme/theme_palette.h"

#include "app/ui/theme/theme_manager.h"

namespace orvanta::ui {

QColor ThemeColor::resolve(Appearance appearance) const
{
    if (const auto* fixedColor = std::get_if<QColor>(&value_))
        return *fixedColor;
    return namedColor(std::get<NamedColor>(value_), appearance);
}

QColor ThemeColor::color() const
{
    return resolve(currentAppearance());
}

const ThemePalette& ThemePalette::standard()
{
    // The entries are positional and must follow the field order of ThemePalette: the seven
    // colours share one type, so two swapped entries would still compile.
    static const ThemePalette palette {
        ThemeColor::named(NamedColor::windowBackground),
        ThemeColor::named(NamedColor::controlBackground),
        ThemeColor::named(NamedColor::separator),
        ThemeColor::named(NamedColor::primaryLabel),
        ThemeColor::named(NamedColor::accent),
        ThemeColor::named(NamedColor::amountIncome),
        ThemeColor::named(NamedColor::amountExpense),
        false,
    };
    return palette;
}

const ThemePalette& ThemePalette::solarizedLight()
{
    // The final true sets isCustom, which tells screens to paint the window background themselves.
    static const ThemePalette palette {
        ThemeColor::fixed(srgb(238, 232, 213)),
        ThemeColor::fixed(srgb(253, 246, 227)),
        ThemeColor::fixed(srgb(147, 161, 161, 0.5)),
        ThemeColor::fixed(srgb(7, 54, 66)),
        ThemeColor::fixed(srgb(38, 139, 210)),
        ThemeColor::fixed(srgb(95, 111, 0)),
        ThemeColor::fixed(srgb(184, 40, 31)),
        true,
    };
    return palette;
}

const ThemePalette& ThemePalette::solarizedDark()
{
    static const ThemePalette palette {
        ThemeColor::fixed(srgb(0, 43, 54)),
        ThemeColor::fixed(srgb(7, 54, 66)),
        ThemeColor::fixed(srgb(88, 110, 117, 0.6)),
        ThemeColor::fixed(srgb(147, 161, 161)),
        ThemeColor::fixed(srgb(38, 139, 210)),
        ThemeColor::fixed(srgb(163, 184, 28)),
        ThemeColor::fixed(srgb(244, 122, 112)),
        true,
    };
    return palette;
}

} // namespace orvanta::ui
