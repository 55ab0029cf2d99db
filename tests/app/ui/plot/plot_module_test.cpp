// The chart module's arithmetic: automatic marks and domains, the month axis's positions and months,
// the donut's hit test and annotations kept inside the chart.

#include "app/ui/format/screen_format.h"
#include "app/ui/plot/month_scale.h"
#include "app/ui/plot/plot_marks.h"
#include "app/ui/plot/ring_geometry.h"
#include "app/ui/plot/value_scale.h"
#include "tests/core/engine_test_support.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;

namespace {

struct MarksCase {
    double largest;
    // Expected from automaticDomain(0, largest). The domain ends on its last mark: a largest value
    // of 7 gives marks up to 7.5, and trendUpper is 7.5 as well.
    std::vector<double> trend; // free upper end, compact labels
    double trendUpper;
    // Expected over 1.4 times the largest value: 7 gives a span of 9.8 and marks up to 8, while
    // 0.4 gives 0.56, which leaves only the mark at zero because no whole euro fits.
    std::vector<double> bars; // 0 to 1.4 × largest, whole euros
};

void PrintTo(const MarksCase& c, std::ostream* out)
{
    *out << "largest " << c.largest;
}

const std::vector<MarksCase> marksCases {
    {0, {0}, 0, {0}},
    {0.4, {0, 0.1, 0.2, 0.3, 0.4}, 0.4, {0}},
    {7, {0, 2.5, 5, 7.5}, 7.5, {0, 2, 4, 6, 8}},
    {999.99, {0, 250, 500, 750, 1000}, 1000, {0, 500, 1000}},
    {1e6, {0, 250000, 500000, 750000, 1000000}, 1e6, {0, 500000, 1000000}},
};

class AutomaticMarksTest : public ::testing::TestWithParam<MarksCase> { };

TEST_P(AutomaticMarksTest, AboutFourNiceMarksWithoutRepeatedLabels)
{
    const MarksCase& c = GetParam();
    const plot::AutomaticDomain domain = plot::automaticDomain(0, c.largest);
    // The sizes are asserted first because the loop indexes both vectors together.
    ASSERT_EQ(domain.marks.size(), c.trend.size());
    // The tolerance grows with the data: 1e-9 for a largest value of 0.4, but 0.001 for a million.
    for (std::size_t i = 0; i < c.trend.size(); ++i)
        EXPECT_NEAR(domain.marks[i], c.trend[i], 1e-9 * std::max(1.0, c.largest)) << i;
    EXPECT_DOUBLE_EQ(domain.upper, c.trendUpper);

    const std::vector<double> bars = plot::automaticMarks(0, 1.4 * c.largest, {4, 1});
    ASSERT_EQ(bars.size(), c.bars.size());
    // The set drops equal labels, so a count below the number of marks means that two marks read
    // the same once rounded to whole euros.
    QSet<QString> labels;
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
        EXPECT_NEAR(bars[i], c.bars[i], 1e-9 * std::max(1.0, c.largest)) << i;
        labels.insert(fmt::wholeEuro(bars[i]));
    }
    EXPECT_EQ(labels.size(), static_cast<qsizetype>(bars.size())) << "a whole-euro label repeats";

    // Every value lands on a pixel of the axis, a zero span included.
    const plot::ValueScale scale(0, domain.upper, 200, 0);
    // With a largest value of 0 the domain has no span and all three values are 0. The finite
    // check then catches a division of zero by zero.
    for (const double value : {0.0, c.largest, domain.upper}) {
        const double y = scale.position(value);
        EXPECT_TRUE(std::isfinite(y));
        EXPECT_GE(y, 0);
        EXPECT_LE(y, 200);
    }
}

INSTANTIATE_TEST_SUITE_P(Plot, AutomaticMarksTest, ::testing::ValuesIn(marksCases));

TEST(PlotScale, DomainsThatAreNotNumbersGiveNoMarks)
{
    EXPECT_TRUE(plot::automaticMarks(0, std::nan("")).empty());
    EXPECT_TRUE(plot::automaticMarks(5, 1).empty());
    // A scale without a span answers with the start of its pixel range, 10 and not 90, whatever
    // the value. A value that is not a number also lands on the start, 0 in the next check.
    EXPECT_EQ(plot::ValueScale(0, 0, 10, 90).position(3), 10);
    EXPECT_EQ(plot::ValueScale(0, 10, 0, 100).position(std::nan("")), 0);
    EXPECT_EQ(fmt::wholeEuro(std::nan("")), QString());
    // A small negative amount rounds to zero and must not keep a minus sign.
    EXPECT_EQ(fmt::wholeEuro(-0.4), fmt::wholeEuro(0));
}

struct MonthCase {
    const char* name;
    int firstYear;
    int firstMonth;
    // Slots are equally wide whatever the length of the month, so a date is a share of its slot:
    // 28.5 of March's 31 days is x = 10 + 91.9 = 101.9, midday on the 29th.
    double x; // the plot is [10, 310): three slots of 100
    int year;
    int month;
};

void PrintTo(const MonthCase& c, std::ostream* out)
{
    *out << c.name;
}

// Positions off the axis are not clamped: 310 gives May and 9 gives January for an axis from
// February to April. Across the year, x = 250 is 2.4 slots in, the third month from November 2025,
// so January 2026.
const std::vector<MonthCase> monthCases {
    {"left edge of the first slot", 2026, 2, 10, 2026, 2},
    {"last point of the first slot", 2026, 2, 109.999, 2026, 2},
    {"start of the second slot", 2026, 2, 110, 2026, 3},
    {"March's last moment, before the clocks go forward", 2026, 3, 109.9999, 2026, 3},
    {"the day the clocks go forward", 2026, 3, 10 + 100 * 28.5 / 31, 2026, 3},
    {"October's last day, after the clocks go back", 2026, 10, 10 + 100 * 30.9 / 31, 2026, 10},
    {"last point of the last slot", 2026, 2, 309.999, 2026, 4},
    {"right edge of the last slot: the month after", 2026, 2, 310, 2026, 5},
    {"left of the first slot: the month before", 2026, 2, 9, 2026, 1},
    {"across the year", 2025, 11, 250, 2026, 1},
};

class MonthScaleTest : public ::testing::TestWithParam<MonthCase> { };

TEST_P(MonthScaleTest, APositionFallsInItsMonth)
{
    const MonthCase& c = GetParam();
    const Calendar rome = zone("Europe/Rome");
    const plot::MonthScale scale(rome, rome.date(c.firstYear, c.firstMonth, 1), 3, 10, 300);
    const std::optional<Instant> month = scale.monthAt(c.x);
    ASSERT_TRUE(month);
    // The answer must be the exact first instant of the month in Rome, so an hour lost or gained
    // at a clock change would fail here.
    EXPECT_EQ(*month, rome.date(c.year, c.month, 1));
}

INSTANTIATE_TEST_SUITE_P(Plot, MonthScaleTest, ::testing::ValuesIn(monthCases));

TEST(PlotMonthScale, AnAxisWithoutMonthsOrWidthHasNoDateAndGroupsShareTheSlot)
{
    const Calendar rome = zone("Europe/Rome");
    EXPECT_FALSE(plot::MonthScale(rome, rome.date(2026, 1, 1), 0, 0, 300).monthAt(10));
    EXPECT_FALSE(plot::MonthScale(rome, rome.date(2026, 1, 1), 12, 0, 0).monthAt(0));
    // Twelve months over 1200 make slots of 100, and slot 3 runs from 300 to 400. The group takes
    // the middle 80, from 310 to 390, and each of its two bars gets 40.
    const plot::MonthScale scale(rome, rome.date(2026, 1, 1), 12, 0, 1200);
    const auto [incomeLeft, incomeWidth] = scale.groupedBar(3, 0, 2);
    const auto [expenseLeft, expenseWidth] = scale.groupedBar(3, 1, 2);
    EXPECT_DOUBLE_EQ(incomeLeft, 310);
    EXPECT_DOUBLE_EQ(incomeWidth, 40);
    EXPECT_DOUBLE_EQ(expenseLeft, 350);
    EXPECT_DOUBLE_EQ(expenseLeft + expenseWidth - incomeLeft, 80); // 0.8 of the slot
}

struct HitCase {
    const char* name;
    QPointF point; // frame 200 × 200 at (0, 0): centre (100, 100), r = 100
    std::vector<double> weights;
    std::optional<std::size_t> slice;
};

void PrintTo(const HitCase& c, std::ostream* out)
{
    *out << c.name;
}

// Must stay above hitCases, which copies it: constants at namespace scope in one file are
// initialised in the order they are written.
const std::vector<double> quarters {1, 1, 1, 1};
// Slices run clockwise from the top. Both rims belong to the ring, so distances 62 and 100 hit
// while 61.9 and 100.5 miss. A point on a boundary goes to the later slice: with quarters, three
// o'clock is slice 1 and nine o'clock slice 3. The corner (1, 1) lies about 140 from the centre,
// beyond the rim.
const std::vector<HitCase> hitCases {
    {"centre", {100, 100}, quarters, std::nullopt},
    {"in the hole", {100, 100 - 61.9}, quarters, std::nullopt},
    {"exactly 0.62 r", {100, 100 - 62}, quarters, 0},
    {"exactly r", {100, 0}, quarters, 0},
    {"outside the ring", {100, -0.5}, quarters, std::nullopt},
    {"a frame corner", {1, 1}, quarters, std::nullopt},
    {"straight up: the first slice", {100, 20}, {3, 1}, 0},
    {"the boundary at three o'clock: the later slice", {180, 100}, quarters, 1},
    {"left: the last quarter", {20, 100}, quarters, 3},
    {"zero weights: none", {100, 20}, {0, 0}, std::nullopt},
    {"no weights: none", {100, 20}, {}, std::nullopt},
};

class RingHitTest : public ::testing::TestWithParam<HitCase> { };

TEST_P(RingHitTest, ThePointFindsItsSlice)
{
    const HitCase& c = GetParam();
    EXPECT_EQ(plot::ringHitTest(c.point, QRectF(0, 0, 200, 200), c.weights, 0.62), c.slice);
}

INSTANTIATE_TEST_SUITE_P(Plot, RingHitTest, ::testing::ValuesIn(hitCases));

TEST(PlotRing, SectorsShareTheTurnAndLeaveTheirGaps)
{
    const std::vector<double> weights {1, 3};
    const auto angles = plot::sectorAngles(weights);
    ASSERT_EQ(angles.size(), 2u);
    // Each pair holds a start and an end angle in radians, running on from slice to slice: weight
    // 1 of 4 ends at a quarter turn, and the last slice closes the full turn.
    EXPECT_NEAR(angles[0].second, M_PI / 2, 1e-12);
    EXPECT_NEAR(angles[1].second, 2 * M_PI, 1e-12);
    const plot::Ring ring = plot::ringIn(QRectF(0, 0, 200, 200), 0.62);
    const QPainterPath first = plot::ringSectorPath(ring, angles[0].first, angles[0].second, 1.5, 3);
    // The middle of the sector at radius 80, between the rims at 62 and 100. Angles start at the
    // top and y grows downwards, hence sine for x and minus cosine for y: about (156.6, 43.4).
    EXPECT_TRUE(first.contains(QPointF(100 + 80 * std::sin(M_PI / 4), 100 - 80 * std::cos(M_PI / 4))));
    EXPECT_FALSE(first.contains(QPointF(100, 100))) << "the hole stays empty";
    // Only 0.5 to the right of the sector's starting edge, so within the inset of 1.5.
    EXPECT_FALSE(first.contains(QPointF(100.5, 20))) << "the gap at the top";
    // A sector narrower than its insets is not drawn at all.
    EXPECT_TRUE(plot::ringSectorPath(ring, 0, 0.01, 1.5, 3).isEmpty());
}

struct PlacementCase {
    const char* name;
    QPointF anchor;
    QRectF expected; // a 100 × 60 box in a 600 × 260 chart
};

void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

class AnnotationTest : public ::testing::TestWithParam<PlacementCase> { };

TEST_P(AnnotationTest, TheBoxStaysInsideTheChart)
{
    const PlacementCase& c = GetParam();
    // The box is centred on the anchor with its bottom edge on it, then moved inside the chart.
    // Anchor (300, 100) gives x = 300 - 50 and y = 100 - 60. Anchor x 590 would give 540 to 640,
    // so the box moves back to 500. Anchor y 30 would give -30, so it stops at 0 and covers its
    // own point.
    EXPECT_EQ(plot::annotationAbove(QSizeF(100, 60), c.anchor, QRectF(0, 0, 600, 260)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Plot, AnnotationTest,
    ::testing::Values(PlacementCase {"centred above its point", {300, 100}, {250, 40, 100, 60}},
        PlacementCase {"the first month: pushed right", {20, 100}, {0, 40, 100, 60}},
        PlacementCase {"the last month: pushed left", {590, 100}, {500, 40, 100, 60}},
        PlacementCase {"at the top: pushed down", {300, 30}, {250, 0, 100, 60}}));

} // namespace

// Axes over data that may go below zero (net worth, savings): zero is a mark, both ends are marks that
// hold the data, the marks are evenly spaced and few enough to label.
TEST(ZeroBasedDomain, HoldsZeroAndTheDataBetweenWholeMarks)
{
    // The spans cover data on both sides of zero, wholly below it, wholly above it, and smaller
    // than one.
    const std::vector<std::pair<double, double>> spans {
        {-1250, 98'400}, {-90'000, -15}, {3, 7}, {-0.4, 0.3}, {0, 1'000'000}, {-52'000, 51'000}};
    for (const auto& [lowest, highest] : spans) {
        const plot::AutomaticDomain domain = plot::zeroBasedDomain(lowest, highest);
        SCOPED_TRACE(QStringLiteral("%1 … %2").arg(lowest).arg(highest).toStdString());
        // Asserted, not just expected, because the step below reads the first two marks.
        ASSERT_GE(domain.marks.size(), 2u);
        EXPECT_LE(domain.marks.size(), 7u);
        EXPECT_DOUBLE_EQ(domain.marks.front(), domain.lower);
        EXPECT_DOUBLE_EQ(domain.marks.back(), domain.upper);
        // Zero counts as data: for 3 to 7 the lower end must still be 0 or less, and for -90,000
        // to -15 the upper end 0 or more.
        EXPECT_LE(domain.lower, std::min(0.0, lowest));
        EXPECT_GE(domain.upper, std::max(0.0, highest));
        // The search compares exactly, so a mark that misses zero by a rounding error does not
        // count as the zero mark.
        EXPECT_NE(std::find(domain.marks.begin(), domain.marks.end(), 0.0), domain.marks.end());
        const double step = domain.marks[1] - domain.marks[0];
        for (std::size_t i = 1; i < domain.marks.size(); ++i)
            EXPECT_NEAR(domain.marks[i] - domain.marks[i - 1], step, 1e-9 * step);
    }
    // No span: the one mark at zero.
    const plot::AutomaticDomain flat = plot::zeroBasedDomain(0, 0);
    EXPECT_EQ(flat.marks, std::vector<double> {0.0});
}
