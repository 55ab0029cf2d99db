#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAbstractItemModelTester>
#include <QMenu>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;
using Page = SidebarItem::Page;

namespace {

class SidebarTest : public test::ShellTest {
public:
    SidebarModel& rows() const { return *window().sidebar()->rows(); }
    QStringList titles() const
    {
        QStringList all;
        for (int row = 0; row < rows().rowCount(); ++row)
            all << rows().index(row).data().toString();
        return all;
    }
    SavedSearch search(std::string name) const
    {
        SavedSearch made;
        made.id = Uuid::random();
        made.name = std::move(name);
        return made;
    }
    int alertsRow() const { return *rows().row(SidebarItem(Page::alerts)); }
    int badge() const { return rows().index(alertsRow()).data(SidebarModel::BadgeRole).toInt(); }
};

TEST_F(SidebarTest, FourGroupsInOrderWithSavedSearchesUnderTheSearchPage)
{
    const SavedSearch a = search("Affitto");
    const SavedSearch b = search("Bollette");
    LedgerData book;
    book.savedSearches = {a, b};
    writeBook(book);
    start();
    QAbstractItemModelTester tester(&rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(titles(),
        (QStringList {"Movimenti", "Grafici", "Avvisi", "Cerca", "Affitto", "Bollette", "Pianifica", "Budget",
            "Obiettivi", "Ricorrenti", "Simulazioni", "Conti e patrimonio", "Conti", "Patrimonio", "Abbonamenti",
            "Condivise", "Organizza", "Categorie", "Regole", "Lavoro"}));
    // Headers are not pages: they cannot be selected.
    EXPECT_EQ(rows().flags(rows().index(6)) & Qt::ItemIsSelectable, Qt::NoItemFlags);
    EXPECT_EQ(rows().item(4), SidebarItem::savedSearch(a.id));
}

TEST_F(SidebarTest, TheAlertsBadgeCountsTheCurrentAlertsAfterTheTurnOfTheLoop)
{
    start();
    EXPECT_EQ(badge(), 0);
    EXPECT_EQ(model().alerts().size(), 0u);
    // Seven accounts under their low-balance threshold: seven alerts, told in one recount.
    QSignalSpy changes(&rows(), &QAbstractItemModel::dataChanged);
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(model().attemptChange([i](Ledger& book) {
            if (i == 0) {
                book.accounts.front().lowBalanceThreshold = Decimal(100);
                return;
            }
            Account account = addAccount(book, "Conto " + std::to_string(i), "banknote", Decimal(0));
            for (Account& stored : book.accounts)
                if (stored.id == account.id)
                    stored.lowBalanceThreshold = Decimal(100);
        }),
            std::nullopt);
    EXPECT_EQ(badge(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge() == 7; }));
    EXPECT_EQ(model().alerts().size(), 7u);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(SidebarTest, TwinNamedSearchesAreTwoRowsAndDeletingOneLeavesTheOther)
{
    const SavedSearch first = search("Spesa");
    const SavedSearch twin = search("Spesa");
    LedgerData book;
    book.savedSearches = {first, twin};
    writeBook(book);
    start();
    const int firstRow = *rows().row(SidebarItem::savedSearch(first.id));
    const int twinRow = *rows().row(SidebarItem::savedSearch(twin.id));
    EXPECT_NE(firstRow, twinRow);

    std::unique_ptr<QMenu> menu(window().sidebar()->makeContextMenu(rows().index(firstRow)));
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>(QStringLiteral("deleteSavedSearch"))->trigger();
    QCoreApplication::processEvents(); // the rows follow the book once per turn
    EXPECT_FALSE(rows().row(SidebarItem::savedSearch(first.id)));
    EXPECT_TRUE(rows().row(SidebarItem::savedSearch(twin.id)));
    ASSERT_EQ(model().ledger().savedSearches.size(), 1u);
    model().disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().savedSearches, model().ledger().savedSearches);
    // Pages have no context menu.
    EXPECT_EQ(window().sidebar()->makeContextMenu(rows().index(0)), nullptr);
}

TEST_F(SidebarTest, DeletingTheShownSearchHighlightsTheSearchPage)
{
    const SavedSearch shown = search("Viaggi");
    LedgerData book;
    book.savedSearches = {shown};
    writeBook(book);
    start();
    SidebarView* view = window().sidebar();
    view->setCurrentIndex(rows().index(*rows().row(SidebarItem::savedSearch(shown.id))));
    EXPECT_EQ(model().sidebarSelection(), SidebarItem::savedSearch(shown.id));

    std::unique_ptr<QMenu> menu(view->makeContextMenu(view->currentIndex()));
    menu->findChild<QAction*>(QStringLiteral("deleteSavedSearch"))->trigger();
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::search));
    EXPECT_EQ(view->currentIndex().row(), *rows().row(SidebarItem(Page::search)));
    EXPECT_TRUE(view->selectionModel()->isSelected(view->currentIndex()));
}

TEST_F(SidebarTest, AKeyboardWalkSelectsPagesAndSkipsHeaders)
{
    start();
    SidebarView* view = window().sidebar();
    view->setFocus();
    model().setSidebarSelection(SidebarItem(Page::search));
    QTest::keyClick(view, Qt::Key_Down);
    // "Pianifica" is a header: the walk lands on the budgets page.
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::budgets));
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::search));
}

TEST_F(SidebarTest, ASelectionTheListDoesNotHoldHighlightsNothing)
{
    start();
    model().setSidebarSelection(SidebarItem::savedSearch(Uuid::random()));
    EXPECT_FALSE(window().sidebar()->selectionModel()->hasSelection());
}

} // namespace
