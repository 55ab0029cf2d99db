#pragma once
// The category colours shared by the bars and the donut, so one category has one colour in both: the six
// series colours, then the colour of what is grouped or lies beyond them.

#include "core/period_reports.h"

#include <QColor>

namespace orvanta::ui {

// The bar at `index` among `count` bars: beyond six bars, the sixth and later take the grouped colour,
// as the donut folds them into its last slice.
QColor categoryColor(int index, int count);
// The slice at `index`: the grouped colour for the grouped slice and beyond the six colours.
QColor sliceColor(const CategorySlice& slice, int index);

} // namespace orvanta::ui
