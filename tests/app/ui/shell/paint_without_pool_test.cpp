// Qt's raster engine splits a translucent blend over many rows, a gradient or a translucent line into
// tasks on the global thread pool and the main thread waits for them: on a busy machine, or with the
// pool's threads gone idle, one repaint waits for thread starts and wake-ups. The window paints its own
// parts without it. The pool's threads are held while a screen paints: a paint that needs the pool
// waits until the watchdog lets them go.

#include "app/ui/import/import_view.h"
#include "app/ui/shell/model_presentations.h"
#include "app/ui/theme/theme_style.h"
#include "tests/app/support/pool_held.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QImage>
#include <gtest/gtest.h>
#include <iterator>

using namespace orvanta;
using namespace orvanta::ui;
using Page = SidebarItem::Page;
using test::PoolHeld;

namespace {

// Paints the widget as its window would, into an image of the window's own format.
bool paintsWithoutPool(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    PoolHeld held;
    widget.render(&image);
    return held.release();
}

class PaintWithoutPoolTest : public test::ShellTest {
public:
    // The style the program paints with.
    PaintWithoutPoolTest() { installThemeStyle(); }
};

TEST_F(PaintWithoutPoolTest, TheImportSheetPaintsWithoutWaitingForQtsPool)
{
    start();
    const std::filesystem::path statement = root() / "estratto.csv";
    std::string text = "Data;Importo;Descrizione\n";
    for (int day = 1; day <= 28; ++day)
        text += std::to_string(day) + "/03/2026;-12,50;Pane e latte\n";
    orvanta::testing::writeText(statement, text);
    model().chooseImportFile();
    panels.answer(statement);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window().presentations()->importSheet() != nullptr; }, 30000));
    auto* sheet = qobject_cast<ImportView*>(window().presentations()->importSheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible() && !sheet->isConverting(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(paintsWithoutPool(*sheet));
}

TEST_F(PaintWithoutPoolTest, EachPageOfTheWindowPaintsWithoutWaitingForQtsPool)
{
    LedgerData book;
    book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
    // Spread over every expense category, so that the charts' bars and their grid stand tall.
    const char* categories[] = {"spesa", "casa", "bollette", "trasporti", "ristoranti", "svago", "abbonamenti",
        "salute", "abbigliamento", "altre-uscite"};
    for (int day = 1; day <= 28; ++day) {
        Transaction expense = marchExpense("Spesa al mercato", 5 + day, day);
        expense.categoryID = categories[day % std::size(categories)];
        book.transactions.push_back(expense);
    }
    writeBook(book);
    start();
    for (int page = 0; page < SidebarItem::pageCount; ++page) {
        if (static_cast<Page>(page) == Page::savedSearch)
            continue;
        model().setSidebarSelection(SidebarItem(static_cast<Page>(page)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(paintsWithoutPool(window())) << "page " << page;
    }
}

} // namespace
