/*
 * Turns a position into a theme colour, falling back to the grouped colour for an index outside
 * the six, negative ones included.
 */
#include "app/ui/charts/category_palette.h"

#include "app/ui/theme/named_colors.h"

namespace orvanta::ui {

namespace {

constexpr int paletteSize = 6;

} // namespace

QColor categoryColor(int index, int count)
{
    // With 7 bars, index 5 is already grouped; with 6 it keeps its series colour.
    if (count > paletteSize && index >= paletteSize - 1)
        return namedColor(NamedColor::categoryOther);
    if (index >= 0 && index < paletteSize)
        return namedColor(categorySeriesColor(index));
    return namedColor(NamedColor::categoryOther);
}

QColor sliceColor(const CategorySlice& slice, int index)
{
    if (slice.isOthers() || index < 0 || index >= paletteSize)
        return namedColor(NamedColor::categoryOther);
    return namedColor(categorySeriesColor(index));
}

} // namespace orvanta::ui
