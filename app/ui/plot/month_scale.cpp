/*
 * Maps pixels to months and back. The constructor tabulates the month starts, slotIndex() divides
 * a position by the slot width, date() adds the fraction left over, and monthAt() asks the
 * calendar for the month around that date.
 */
#include "app/ui/plot/month_scale.h"

#include <cmath>

namespace orvanta::ui::plot {

MonthScale::MonthScale(const Calendar& calendar, Instant firstMonth, int count, double left, double width)
    : calendar_(calendar)
    , first_(firstMonth)
    , count_(std::max(0, count))
    , left_(left)
    , width_(std::max(0.0, width))
{
    bounds_.reserve(static_cast<std::size_t>(count_) + 1);
    // Counted from first_ each time, as month() does beyond the table, so both agree.
    for (int i = 0; i <= count_; ++i)
        bounds_.push_back(i == 0 ? first_ : calendar_.addingMonths(first_, i));
}

Instant MonthScale::month(int index) const
{
    if (index >= 0 && index < static_cast<int>(bounds_.size()))
        return bounds_[static_cast<std::size_t>(index)];
    return calendar_.addingMonths(first_, index);
}

std::optional<int> MonthScale::slotIndex(double x) const
{
    if (count_ == 0 || width_ <= 0 || !std::isfinite(x))
        return std::nullopt;
    // floor, not truncation: with 40-pixel slots, 20 pixels left of the axis is slot -1, not 0.
    return static_cast<int>(std::floor((x - left_) / slotWidth()));
}

std::optional<Instant> MonthScale::date(double x) const
{
    const std::optional<int> index = slotIndex(x);
    if (!index)
        return std::nullopt;
    // With 40-pixel slots, 90 pixels in is slot 2 and fraction 0.25, or 7.5 days into a 30-day
    // month.
    const double fraction = (x - left_) / slotWidth() - *index;
    const Instant start = month(*index);
    const Instant end = month(*index + 1);
    const auto seconds = static_cast<long long>(std::floor(fraction * static_cast<double>((end - start).count())));
    return start + std::chrono::seconds(seconds);
}

std::optional<Instant> MonthScale::monthAt(double x) const
{
    const std::optional<Instant> at = date(x);
    if (!at)
        return std::nullopt;
    return calendar_.monthInterval(*at).start;
}

std::pair<double, double> MonthScale::groupedBar(int index, int series, int seriesCount, double ratio) const
{
    const int n = std::max(1, seriesCount);
    // In a 40-pixel slot, two series at ratio 0.8 get 16 pixels each, starting 4 and 20 pixels in.
    const double group = slotWidth() * ratio;
    const double width = group / n;
    const double left = slotCenter(index) - group / 2 + series * width;
    return {left, width};
}

} // namespace orvanta::ui::plot
