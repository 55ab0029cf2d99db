// The amortisation plan where the page is narrow: in the smallest main window and at the narrow shots'
// widths its columns fit the card without a sideways scroll bar, and the last title and figures keep
// clear of the plan's own scroll bar, in Italian and in English (whose titles are longer).

#include "app/ui/shell/detail_column.h"
#include "app/ui/wealth/loan_row.h"
#include "app/ui/wealth/wealth_view.h"
#include "core/core_texts.h"
#include "core/formatting.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class PlanWidthTest : public test::ShellTest {
public:
    // The loans of the wealth shots: a long plan of large figures and a short one.
    void writeLoans()
    {
        LedgerData book;
        book.loans.push_back(Loan {Uuid::random(), "Mutuo casa", dec("180000"), dec("3.25"), 300,
            calendar.date(2024, 1, 10, 12), "principale", "casa", std::nullopt});
        book.loans.push_back(Loan {Uuid::random(), "Auto & moto", dec("14000"), dec("5.9"), 48,
            calendar.date(2025, 8, 10, 12), "principale", "casa", std::nullopt});
        writeBook(book);
    }

    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
};

// The rightmost column of `strip` (a band of the table's picture) that holds a pixel unlike the band's
// first one: where the drawn text ends.
int lastInkColumn(const QImage& image, const QRect& strip)
{
    const QRgb ground = image.pixel(strip.left(), strip.top());
    const auto differs = [ground](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(ground)) + std::abs(qGreen(pixel) - qGreen(ground))
            + std::abs(qBlue(pixel) - qBlue(ground))
            > 60;
    };
    for (int x = strip.right(); x >= strip.left(); --x)
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            if (differs(image.pixel(x, y)))
                return x;
    return -1;
}

void expectPlanFits(QTableView& table)
{
    QHeaderView* header = table.horizontalHeader();
    const int viewport = table.viewport()->width();
    ASSERT_TRUE(table.verticalScrollBar()->isVisible());
    EXPECT_FALSE(table.horizontalScrollBar()->isVisible()) << "the plan scrolls sideways in " << table.width();
    EXPECT_LE(header->length(), viewport);
    // The title and the first row, as drawn: their text ends clear of the scroll bar beside them.
    const QImage picture = table.grab().toImage();
    const QPoint origin = table.viewport()->mapTo(&table, QPoint(0, 0));
    const QRect titles(0, 1, viewport, header->height() - 3);
    const QRect firstRow(origin.x(), origin.y() + 1, viewport, table.rowHeight(0) - 2);
    for (const QRect& strip : {titles, firstRow}) {
        const int ink = lastInkColumn(picture, strip);
        ASSERT_GE(ink, 0);
        EXPECT_LE(ink, strip.right() - 8) << "text reaches the scroll bar in the band at " << strip.top();
    }
}

TEST_F(PlanWidthTest, ThePlanFitsItsCardInTheSmallestWindowAndAtTheNarrowShotsWidths)
{
    writeLoans();
    const std::string language = textLanguage();
    const std::string locale = format::currentLocale();
    for (const auto& [code, localeName] : {std::pair {"it", "it_IT"}, std::pair {"en", "en_US"}}) {
        SCOPED_TRACE(code);
        setTextLanguage(code);
        format::setLocale(localeName);
        if (shell)
            restart();
        else
            start();
        window().resize(820, 560);
        model().setSidebarSelection(SidebarItem(SidebarItem::Page::wealth));
        settle();
        ASSERT_EQ(window().width(), 820);
        auto* page = qobject_cast<ui::WealthView*>(window().detail()->page());
        ASSERT_TRUE(page);
        ui::LoanRow* row = page->loanRows().front();
        row->setShowsSchedule(true);
        settle();
        {
            SCOPED_TRACE("the smallest window");
            ASSERT_TRUE(row->planView());
            expectPlanFits(*row->planView());
        }

        // The narrow shots draw the page alone, 560 and 600 points wide.
        for (const int width : {560, 600}) {
            SCOPED_TRACE(width);
            ui::WealthView alone(model());
            alone.resize(width, 900);
            alone.show();
            settle();
            ui::LoanRow* first = alone.loanRows().front();
            first->setShowsSchedule(true);
            settle();
            expectPlanFits(*first->planView());
        }
    }
    setTextLanguage(language);
    format::setLocale(locale);
}

} // namespace
