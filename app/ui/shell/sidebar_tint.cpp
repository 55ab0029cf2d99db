/*
 * Maps a sidebar tint to the theme's named colour of the same name. The lookup is made anew at
 * each call and nothing is kept here, so a caller that stores the result has to ask again once the
 * appearance changes.
 */
#include "app/ui/shell/sidebar_tint.h"

#include "app/ui/theme/named_colors.h"

namespace orvanta::ui {

QColor sidebarTintColor(SidebarTint tint)
{
    switch (tint) {
    case SidebarTint::blue:
        return namedColor(NamedColor::blue);
    case SidebarTint::purple:
        return namedColor(NamedColor::purple);
    case SidebarTint::orange:
        return namedColor(NamedColor::orange);
    case SidebarTint::yellow:
        return namedColor(NamedColor::yellow);
    case SidebarTint::green:
        return namedColor(NamedColor::green);
    case SidebarTint::teal:
        return namedColor(NamedColor::teal);
    case SidebarTint::indigo:
        return namedColor(NamedColor::indigo);
    case SidebarTint::brown:
        return namedColor(NamedColor::brown);
    case SidebarTint::gray:
        return namedColor(NamedColor::gray);
    case SidebarTint::pink:
        return namedColor(NamedColor::pink);
    case SidebarTint::mint:
        return namedColor(NamedColor::mint);
    case SidebarTint::cyan:
        return namedColor(NamedColor::cyan);
    case SidebarTint::red:
        return namedColor(NamedColor::red);
    }
    // Reached only by a value outside the enumerators above, such as one cast from an integer.
    return namedColor(NamedColor::gray);
}

} // namespace orvanta::ui
