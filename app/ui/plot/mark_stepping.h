#pragma once
// Moving the highlight of a chart's marks from the keyboard, the same way in every chart: arrows step
// (from nothing, forward starts at the first mark and back at the last), Home and End jump.

#include <Qt>

#include <algorithm>
#include <optional>

namespace orvanta::ui::plot {

// The mark `key` moves to from `current` (-1: none) among `count` marks; nothing for any other key or
// when there are no marks. `vertical`: Up and Down step too.
inline std::optional<int> steppedMark(int key, int current, int count, bool vertical)
{
    if (count <= 0)
        return std::nullopt;
    const bool forward = key == Qt::Key_Right || (vertical && key == Qt::Key_Down);
    const bool back = key == Qt::Key_Left || (vertical && key == Qt::Key_Up);
    if (forward)
        return current < 0 ? 0 : std::min(current + 1, count - 1);
    if (back)
        return current < 0 ? count - 1 : std::max(current - 1, 0);
    if (key == Qt::Key_Home)
        return 0;
    if (key == Qt::Key_End)
        return count - 1;
    return std::nullopt;
}

} // namespace orvanta::ui::plot
