// What a move of the pointer over the trend repaints: the month it leaves and the month it reaches, each
// with its tooltip, and nothing else; the window then shows what a full repaint shows, in every theme.

#include "app/ui/charts/trend_chart.h"
#include "app/ui/charts/trend_plot_view.h"
#include "app/ui/theme/app_theme.h"
#include "app/ui/theme/theme_manager.h"
#include "tests/app/ui/charts/charts_test_support.h"

#include <QPaintEvent>
#include <QTest>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// The region of every paint event a widget receives.
class PaintedRegion : public QObject {
public:
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class TrendRepaintTest : public test::ChartsTest {
public:
    // Income and expenses of different heights in each of the twelve months, October and November 2025
    // out of work (shaded).
    LedgerData fullYear() const
    {
        LedgerData book;
        for (int i = 0; i < 12; ++i) {
            const int year = i < 9 ? 2025 : 2026;
            const int month = (i + 3) % 12 + 1;
            book.transactions.push_back(income(
                std::to_string(900 + 100 * (6 - std::abs(6 - i))), calendar.date(year, month, 10, 12), "stipendio"));
            book.transactions.push_back(
                expense(std::to_string(700 + 37 * i), calendar.date(year, month, 12, 12), "casa"));
        }
        UnemploymentPeriod period;
        period.id = Uuid::random();
        period.start = calendar.date(2025, 10, 10, 12);
        period.end = calendar.date(2025, 11, 20, 12);
        book.unemploymentPeriods.push_back(period);
        return book;
    }
};

TEST_F(TrendRepaintTest, AMoveRepaintsOnlyTheTwoMonthsAndLeavesTheFullPicture)
{
    auto model = modelWith(fullYear());
    ui::ThemeManager themes(settings.store(), ui::ThemeManager::SystemAppearanceSource::manual);
    auto page = makePage(*model, 947); // slots of a fractional width
    ui::TrendPlotView& plot = *page->trend()->plot();
    ASSERT_EQ(plot.months().size(), 12u);
    ASSERT_EQ(plot.bandRects().size(), 2u);
    PaintedRegion painted;
    plot.installEventFilter(&painted);

    const QRectF area = plot.plotRect();
    const double slot = area.width() / 12;
    const auto pointAt
        = [&](int month) { return QPointF(area.left() + slot * (month + 0.5), area.center().y()).toPoint(); };
    // A month's whole column with the edges of its marks, and its tooltip.
    const auto monthRegion = [&](int month) {
        QRegion region
            = QRectF(area.left() + slot * month, 0, slot, plot.height()).toAlignedRect().adjusted(-2, 0, 2, 0);
        if (const std::optional<QRectF> tooltip = plot.tooltipRect())
            region += tooltip->toAlignedRect().adjusted(-1, -1, 1, 1);
        return region;
    };

    struct Move {
        int from;
        int to;
    };
    // Next months both ways, the tooltip turning to the other side at the end, and long jumps.
    const Move moves[] = {{3, 4}, {4, 3}, {10, 11}, {11, 0}, {1, 8}};
    for (ui::AppTheme theme : ui::allAppThemes()) {
        themes.setTheme(theme);
        settle();
        for (const Move& move : moves) {
            SCOPED_TRACE(
                rawValue(theme).toStdString() + " " + std::to_string(move.from) + " > " + std::to_string(move.to));
            QTest::mouseMove(&plot, pointAt(move.from));
            settle();
            ASSERT_EQ(plot.hoveredMonth(), plot.months()[static_cast<std::size_t>(move.from)].month);
            QImage window(plot.size(), QImage::Format_ARGB32_Premultiplied);
            window.fill(Qt::transparent);
            plot.render(&window);
            QRegion changed = monthRegion(move.from);

            painted.region = QRegion();
            QTest::mouseMove(&plot, pointAt(move.to));
            settle();
            ASSERT_EQ(plot.hoveredMonth(), plot.months()[static_cast<std::size_t>(move.to)].month);
            changed += monthRegion(move.to);
            ASSERT_FALSE(painted.region.isEmpty());
            EXPECT_TRUE((painted.region - changed).isEmpty()) << "only the two months are repainted";

            // As the window does: what was repainted is painted again over the last picture.
            plot.render(&window, painted.region.boundingRect().topLeft(), painted.region);
            EXPECT_EQ(window, plot.grab().toImage().convertToFormat(window.format()))
                << "the picture of a full repaint";
        }
    }
}

} // namespace
