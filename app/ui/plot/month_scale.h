#pragma once
// A time axis in whole calendar months: one slot of equal width per month, so a bar, a band or a rule
// covers or marks its whole month whatever the month's length. A horizontal position becomes a date
// (the same fraction of its month as of its slot) and that date a month through the calendar, also
// left of the first slot or right of the last one.

#include "core/calendar.h"

#include <optional>
#include <utility>
#include <vector>

namespace orvanta::ui::plot {

class MonthScale {
public:
    MonthScale() = default;
    // `count` months from the one that starts at `firstMonth`, over the pixels [left, left + width).
    MonthScale(const Calendar& calendar, Instant firstMonth, int count, double left, double width);

    int count() const { return count_; }
    double left() const { return left_; }
    double width() const { return width_; }
    double slotWidth() const { return count_ > 0 ? width_ / count_ : 0; }
    double slotLeft(int index) const { return left_ + index * slotWidth(); }
    double slotCenter(int index) const { return slotLeft(index) + slotWidth() / 2; }

    // The start of the month of slot `index` (any index, also outside the axis).
    Instant month(int index) const;
    // The slot under a position: floor, so it may lie before 0 or at count() and beyond.
    std::optional<int> slotIndex(double x) const;
    // The date at a position; none while the axis has no month or no width.
    std::optional<Instant> date(double x) const;
    // The start of the calendar month holding date(x).
    std::optional<Instant> monthAt(double x) const;

    // One bar of a group of `seriesCount` side by side that together take `ratio` of the slot: its left
    // edge and width.
    std::pair<double, double> groupedBar(int index, int series, int seriesCount, double ratio = 0.8) const;

private:
    Calendar calendar_;
    Instant first_ {};
    int count_ = 0;
    double left_ = 0;
    double width_ = 0;
    std::vector<Instant> bounds_; // count_ + 1 month starts
};

} // namespace orvanta::ui::plot
