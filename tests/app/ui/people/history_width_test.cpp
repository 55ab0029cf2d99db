// A person's history where the page is narrow: in the smallest main window a long description stays
// readable (on a line of its own, cut with an ellipsis), its whole text in the row's tooltip and
// accessible name, with the whole amount and the button at the trailing edge; a wide page keeps each
// entry on one line.

#include "app/ui/people/person_detail.h"
#include "app/ui/people/shared_history_delegate.h"
#include "app/ui/people/shared_history_model.h"
#include "app/ui/people/shared_history_view.h"
#include "app/ui/people/shared_view.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// 110 characters, as a bank statement's description can be.
const std::string statementText = "PAGAMENTO POS 14/03 ORE 20:41 CARTA 4321 RISTORANTE DA GIGI E FIGLI SNC "
                                  "VIA DEI MILLE 12 MILANO MI IT RIF 0042";

class HistoryWidthTest : public test::ShellTest {
public:
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(HistoryWidthTest, ALongDescriptionStaysReadableInTheSmallestWindow)
{
    ASSERT_EQ(statementText.size(), 110u);
    const Person anna {Uuid::random(), "Anna"};
    LedgerData book;
    book.people = {anna};
    Transaction dinner = expense("80", calendar.date(2026, 3, 14, 12), "ristoranti");
    dinner.note = statementText;
    dinner.setShares({{anna.id, dec("40")}});
    book.transactions.push_back(dinner);
    book.sharedEntries.push_back(
        {Uuid::random(), anna.id, SharedEntry::Kind::theyPaidForMe, dec("1250"), calendar.date(2026, 3, 12, 12),
            statementText});
    writeBook(book);
    start();
    model().setSidebarSelection(SidebarItem(SidebarItem::Page::shared));
    settle();
    auto* page = qobject_cast<ui::SharedView*>(window().detail()->page());
    ASSERT_TRUE(page);
    page->select(anna.id);
    settle();
    ui::SharedHistoryView* view = page->detail()->historyView();
    ASSERT_TRUE(view);
    const QFont callout = ui::textStyleFont(ui::TextStyle::callout, view->font());
    const QFont digits = ui::withMonospacedDigits(callout);
    const QString whole = QString::fromStdString(statementText);

    struct Case {
        const char* name;
        QSize window;
        bool twoLines;
    };
    for (const Case c : {Case {"smallest window", {820, 560}, true}, Case {"wide window", {1400, 800}, false}}) {
        SCOPED_TRACE(c.name);
        window().resize(c.window);
        settle();
        ASSERT_EQ(window().size(), c.window);
        ASSERT_EQ(page->detail()->history().rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            SCOPED_TRACE(row);
            const QModelIndex index = view->model()->index(row, 0);
            const QRect area = view->visualRect(index);
            const bool deletable = index.data(ui::SharedHistoryModel::deletableRole).toBool();
            EXPECT_EQ(deletable, row == 1);
            const QString effect = index.data(ui::SharedHistoryModel::effectTextRole).toString();
            const auto cells = ui::SharedHistoryDelegate::columns(area, view->font(), deletable, effect);
            // The description keeps a readable width: at least a few words, then an ellipsis.
            EXPECT_GE(cells.description.width(), 16 * QFontMetrics(callout).averageCharWidth());
            const QString shown = QFontMetricsF(callout).elidedText(whole, Qt::ElideRight, cells.description.width());
            EXPECT_GE(shown.size(), 15) << shown.toStdString();
            EXPECT_EQ(cells.description.top() > cells.effect.top(), c.twoLines);
            // Date, amount and button whole, the amount and button at the trailing edge.
            EXPECT_GE(cells.date.width(), QFontMetricsF(digits).horizontalAdvance(
                                              index.data(ui::SharedHistoryModel::dateTextRole).toString()));
            EXPECT_GE(cells.effect.width(), QFontMetricsF(digits).horizontalAdvance(effect));
            EXPECT_GE(cells.effect.left(), cells.date.right());
            const QRect button = ui::SharedHistoryDelegate::buttonRect(area);
            if (deletable) {
                EXPECT_TRUE(c.twoLines ? cells.effect.bottom() <= button.top() : cells.effect.right() < button.left());
            }
            EXPECT_LE(std::max<qreal>(button.right(), cells.effect.right()), view->viewport()->width() - 1);
            EXPECT_LE(cells.description.right(), deletable ? button.left() : view->viewport()->width());

            // The whole text in the row's accessible name, and in its tooltip where it is cut.
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
            ASSERT_TRUE(list && list->child(row));
            EXPECT_TRUE(list->child(row)->text(QAccessible::Name).contains(whole));
            const QPoint onText = cells.description.center().toPoint();
            QHelpEvent help(QEvent::ToolTip, onText, view->viewport()->mapToGlobal(onText));
            QCoreApplication::sendEvent(view->viewport(), &help);
            EXPECT_EQ(QToolTip::text(), ui::plainToolTip(whole));
            QToolTip::hideText();
        }
    }
}

} // namespace
