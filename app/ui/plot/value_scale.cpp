#include "app/ui/plot/value_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace orvanta::ui::plot {

namespace {

// A step is a whole multiple of the minimum when their quotient is an integer, within rounding.
bool wholeMultiple(double step, double minimum)
{
    if (minimum <= 0)
        return true;
    const double quotient = step / minimum;
    return std::fabs(quotient - std::round(quotient)) < 1e-9 * std::max(1.0, quotient);
}

} // namespace

namespace {

// Of the nice steps that fit in the span, the one whose count of marks comes nearest the desired count;
// on a tie the smaller step, so the axis keeps its marks. With `roundUp` the span is taken up to the
// next mark, as a free upper end will be.
double chooseStep(double span, const MarkOptions& options, bool roundUp)
{
    if (!std::isfinite(span) || span <= 0)
        return 0;
    const int desired = std::max(1, options.desiredCount);
    static constexpr std::array<double, 4> factors {1, 2, 2.5, 5};
    double best = 0;
    int bestDistance = 0;
    double magnitude = std::pow(10.0, std::floor(std::log10(span / desired)) - 1);
    for (int decade = 0; decade < 4; ++decade, magnitude *= 10) {
        for (const double factor : factors) {
            const double step = factor * magnitude;
            if (step > span * (1 + 1e-9))
                return best;
            if (step < options.minimumStep || !wholeMultiple(step, options.minimumStep))
                continue;
            const double intervals = roundUp ? std::ceil(span / step - 1e-9) : std::floor(span / step + 1e-9);
            const int distance = std::abs(static_cast<int>(intervals) + 1 - desired);
            if (best == 0 || distance < bestDistance) {
                best = step;
                bestDistance = distance;
            }
        }
    }
    return best;
}

std::vector<double> marksWithStep(double lower, double upper, double step)
{
    if (step <= 0)
        return {lower};
    std::vector<double> marks;
    const double tolerance = step * 1e-9;
    const double first = std::ceil((lower - tolerance) / step);
    for (double i = first;; ++i) {
        // Each mark from its index, so rounding does not pile up along the axis.
        const double value = i * step;
        if (value > upper + tolerance)
            break;
        marks.push_back(std::fabs(value) < tolerance ? 0.0 : value);
    }
    return marks;
}

} // namespace

double automaticStep(double span, const MarkOptions& options)
{
    return chooseStep(span, options, false);
}

std::vector<double> automaticMarks(double lower, double upper, const MarkOptions& options)
{
    if (!std::isfinite(lower) || !std::isfinite(upper) || upper < lower)
        return {};
    return marksWithStep(lower, upper, automaticStep(upper - lower, options));
}

AutomaticDomain automaticDomain(double lower, double largest, const MarkOptions& options)
{
    if (!std::isfinite(lower) || !std::isfinite(largest) || largest <= lower)
        return {lower, lower, {lower}};
    const double step = chooseStep(largest - lower, options, true);
    if (step <= 0)
        return {lower, largest, {lower}};
    const double upper = std::max(largest, lower + std::ceil((largest - lower) / step - 1e-9) * step);
    return {lower, upper, marksWithStep(lower, upper, step)};
}

AutomaticDomain zeroBasedDomain(double lowest, double highest)
{
    const double lower = std::min(0.0, lowest);
    const double upper = std::max(0.0, highest);
    if (!(upper > lower))
        return {lower, lower, {lower}};
    double step = automaticStep(upper - lower);
    double from = lower;
    double to = upper;
    for (int round = 0; round < 2 && step > 0; ++round) {
        from = std::floor(lower / step + 1e-9) * step;
        to = std::ceil(upper / step - 1e-9) * step;
        if ((to - from) / step < 5.5)
            break;
        step = automaticStep(to - from);
    }
    if (!(step > 0))
        return {lower, upper, {lower, upper}};
    from = std::floor(lower / step + 1e-9) * step;
    to = std::ceil(upper / step - 1e-9) * step;
    std::vector<double> marks;
    const long long first = std::llround(from / step);
    const long long last = std::llround(to / step);
    for (long long i = first; i <= last; ++i)
        marks.push_back(i == 0 ? 0.0 : static_cast<double>(i) * step);
    return {from, to, std::move(marks)};
}

ValueScale::ValueScale(double lower, double upper, double start, double end)
    : lower_(lower)
    , upper_(upper)
    , start_(start)
    , end_(end)
{ }

double ValueScale::position(double value) const
{
    const double span = upper_ - lower_;
    if (!std::isfinite(value) || !std::isfinite(span) || span <= 0)
        return start_;
    return start_ + (value - lower_) / span * (end_ - start_);
}

} // namespace orvanta::ui::plot
