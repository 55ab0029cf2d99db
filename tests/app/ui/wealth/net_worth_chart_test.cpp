// The net-worth chart's value label: whatever the trend and the width, it stays inside the chart, off
// the month labels and the amounts, and clear of the line and its points.

#include "app/ui/wealth/net_worth_chart.h"
#include "tests/app/ui/wealth/wealth_test_support.h"

#include "app/ui/plot/plot_axes.h"
#include "app/ui/plot/plot_marks.h"

#include <QLineF>
#include <array>

using namespace orvanta;

namespace {

using NetWorthChartTest = test::WealthTest;

// Whether the rectangle meets a segment of the line or one of its points.
bool meetsLine(const QRectF& label, const std::vector<QPointF>& line)
{
    for (const QPointF& point : line)
        if (label.adjusted(-3, -3, 3, 3).contains(point))
            return true;
    const std::array<QLineF, 4> edges {QLineF(label.topLeft(), label.topRight()),
        QLineF(label.topRight(), label.bottomRight()), QLineF(label.bottomRight(), label.bottomLeft()),
        QLineF(label.bottomLeft(), label.topLeft())};
    for (std::size_t i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        for (const QLineF& edge : edges)
            if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
                return true;
    }
    return false;
}

TEST_F(NetWorthChartTest, TheLastValueKeepsClearOfTheLine)
{
    struct Case {
        const char* name;
        std::vector<int> thousands; // the net worth month by month
    };
    const std::vector<Case> cases {
        {"rising", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"falling", {250, 240, 230, 220, 210, 200, 190, 180, 170, 160, 150, 140}},
        {"falling into the last month", {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 20}},
        {"rising into the last month", {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 100}},
        {"flat", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"below zero, falling", {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -40}},
    };
    for (const int width : {360, 600, 900}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            std::vector<NetWorthPoint> points;
            for (std::size_t i = 0; i < c.thousands.size(); ++i)
                points.push_back({calendar.addingMonths(calendar.date(2025, 4, 28, 12), static_cast<int>(i)),
                    NetWorth {Decimal(c.thousands[i]) * Decimal(1000), Decimal(0), Decimal(0)}});
            ui::NetWorthChart chart;
            chart.resize(width, ui::NetWorthChart::chartHeight);
            chart.setPoints(points, calendar);
            const std::vector<QPointF> line = chart.linePoints();
            const QRectF label = chart.annotationRect();
            ASSERT_FALSE(label.isEmpty());
            EXPECT_FALSE(meetsLine(label, line));
            EXPECT_GE(label.left(), 0);
            EXPECT_GE(label.top(), 0);
            // Left of the amounts, above the month labels.
            EXPECT_LE(label.right(), line.back().x() + (line.back().x() - line[line.size() - 2].x()) / 2 + 0.5);
            EXPECT_LE(label.bottom(), chart.height() - ui::plot::bottomAxisHeight(ui::plot::axisLabelFont()) + 0.5);
        }
    }
}

} // namespace
