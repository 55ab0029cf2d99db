// The sidebar taller than a small window: with the style's classic scroll bar beside its rows (always
// shown, never drawn over them), every row, title and count keeps to the list's visible width, and a
// long saved-search name is cut with an ellipsis and shows whole in its tooltip and accessible name.

#include "app/ui/shell/sidebar_delegate.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;
using Page = SidebarItem::Page;

namespace {

class SidebarScrollTest : public test::ShellTest {
public:
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
};

TEST_F(SidebarScrollTest, RowsTitlesAndCountsKeepBesideTheScrollBarInASmallWindow)
{
    // Eight saved searches with long names, and accounts under their low-balance threshold for a count
    // on the alerts row.
    LedgerData book;
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        SavedSearch saved;
        saved.id = Uuid::random();
        saved.name = "Spese condivise della casa al mare di Sperlonga con gli amici dell'università, estate "
            + std::to_string(2020 + i);
        names.push_back(saved.name);
        book.savedSearches.push_back(saved);
    }
    writeBook(book);
    start();
    ASSERT_EQ(model().attemptChange([](Ledger& ledger) {
        ledger.accounts.front().lowBalanceThreshold = Decimal(100);
        for (int i = 0; i < 11; ++i) {
            Account account = addAccount(ledger,
                "Conto deposito vincolato 18 mesi n. " + std::to_string(i), "banknote",
                Decimal(0));
            for (Account& stored : ledger.accounts)
                if (stored.id == account.id)
                    stored.lowBalanceThreshold = Decimal(100);
        }
    }),
        std::nullopt);
    SidebarView* sidebar = window().sidebar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sidebar->rows()->alertCount() == 12; }));
    window().resize(1024, 640);
    settle();
    ASSERT_EQ(window().size(), QSize(1024, 640));
    ASSERT_FALSE(sidebar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, sidebar))
        << "the scroll bar of this style stands beside the rows";
    ASSERT_TRUE(sidebar->verticalScrollBar()->isVisible());
    const int visible = sidebar->viewport()->width();
    ASSERT_LE(sidebar->viewport()->mapTo(sidebar, QPoint(visible, 0)).x(),
        sidebar->verticalScrollBar()->mapTo(sidebar, QPoint(0, 0)).x());

    // Every row at each scroll position: within the visible width, its title and count too.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(sidebar);
    ASSERT_TRUE(list);
    QStyleOptionViewItem option;
    option.initFrom(sidebar);
    for (const int scroll : {0, sidebar->verticalScrollBar()->maximum()}) {
        sidebar->verticalScrollBar()->setValue(scroll);
        settle();
        for (int row = 0; row < sidebar->rows()->rowCount(); ++row) {
            const QModelIndex index = sidebar->rows()->index(row);
            const QRect area = sidebar->visualRect(index);
            if (!area.intersects(sidebar->viewport()->rect()))
                continue;
            const QString title = index.data().toString();
            SCOPED_TRACE(title.toStdString());
            EXPECT_LE(area.right(), visible - 1);
            if (sidebar->rows()->kind(row) == SidebarModel::RowKind::header)
                continue;
            option.rect = area;
            const QRect text = SidebarDelegate::titleRect(option, index);
            EXPECT_LE(text.right(), visible - 1);
            EXPECT_GT(text.width(), 60);
            if (const int count = index.data(SidebarModel::BadgeRole).toInt(); count > 0) {
                EXPECT_EQ(count, 12);
            }
        }
    }

    // A long name: cut, whole in the tooltip and in what screen readers hear.
    for (const std::string& name : names) {
        const QString whole = QString::fromStdString(name);
        const int row = *sidebar->rows()->row(SidebarItem::savedSearch(book.savedSearches[0].id));
        const QModelIndex index = sidebar->rows()->index(row + static_cast<int>(&name - names.data()));
        ASSERT_EQ(index.data().toString(), whole);
        sidebar->scrollTo(index);
        settle();
        const QRect area = sidebar->visualRect(index);
        ASSERT_TRUE(sidebar->viewport()->rect().contains(area.center()));
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, area.center(), sidebar->viewport()->mapToGlobal(area.center()));
        QCoreApplication::sendEvent(sidebar->viewport(), &help);
        EXPECT_EQ(QToolTip::text(), plainToolTip(whole));
        QToolTip::hideText();
        ASSERT_TRUE(list->child(index.row()));
        EXPECT_EQ(list->child(index.row())->text(QAccessible::Name), whole);
    }
}

} // namespace
