#pragma once
// A linear value axis: automatic marks at about a desired count, at steps of 1, 2, 2.5 or 5 times a power
// of ten, and the mapping of values to pixels. Every domain gives a usable axis: a zero or empty span
// maps to its baseline and has the one mark at its value, never a NaN or a division by zero.

#include <vector>

namespace orvanta::ui::plot {

struct MarkOptions {
    int desiredCount = 4;
    // When above zero, every step is a whole multiple of it (1 for whole-euro labels, so no two marks
    // round to the same label).
    double minimumStep = 0;
};

// The step of the marks over a span; 0 for a span that is not finite or not above zero, or when the
// smallest allowed step does not fit in it.
double automaticStep(double span, const MarkOptions& options = {});

// The marks inside [lower, upper], multiples of the step, lowest first. A zero span (or no step that
// fits) gives the lower bound alone; bounds that are not finite or in the wrong order give none.
std::vector<double> automaticMarks(double lower, double upper, const MarkOptions& options = {});

// An axis whose upper end is free (as automatic axes show their data): the step chosen for the count of
// marks up to the data's largest value rounded up to a mark, and that rounded upper bound.
struct AutomaticDomain {
    double lower = 0;
    double upper = 0;
    std::vector<double> marks;
};
AutomaticDomain automaticDomain(double lower, double largest, const MarkOptions& options = {});

// An axis over data that may go below zero: zero always in it, both ends taken out to whole marks. A
// step that leaves too many marks once both ends are rounded is chosen again over the rounded span.
AutomaticDomain zeroBasedDomain(double lowest, double highest);

class ValueScale {
public:
    ValueScale() = default;
    // Values from `lower` to `upper` onto pixels from `start` to `end` (end above start for a horizontal
    // axis, below it for a vertical one, whose pixels grow downwards).
    ValueScale(double lower, double upper, double start, double end);

    double lower() const { return lower_; }
    double upper() const { return upper_; }
    // The pixel of a value; the start for a zero span or a value that is not finite.
    double position(double value) const;

private:
    double lower_ = 0;
    double upper_ = 0;
    double start_ = 0;
    double end_ = 0;
};

} // namespace orvanta::ui::plot
