/*
 * Checks the sidebar's rows, alerts badge, context menu and selection against the book that a live
 * shell has open. Tests that need saved searches write a book to disk before start(), which loads
 * it; later changes go through the model, and the rows and badge catch up when the event loop
 * turns. The page shown is the model's sidebarSelection(), while the view's current row and
 * selected row are separate states, so a page can be shown with no row selected.
 */
#include "app/ui/profiles/profile_row_view.h"
#include "app/ui/profiles/profiles_settings.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/page_table.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "app/ui/search/search_view.h"
#include "app/ui/widgets/focus_keeping.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAbstractItemModelTester>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;
using Page = SidebarItem::Page;

namespace {

class SidebarTest : public test::ShellTest {
public:
    // Runs the loop several times because handling one event can post another. Deferred deletes
    // are sent by hand, since processEvents() called outside a running loop leaves objects given
    // to deleteLater() alive.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    SidebarModel& rows() const { return *window().sidebar()->rows(); }
    QStringList titles() const
    {
        QStringList all;
        for (int row = 0; row < rows().rowCount(); ++row)
            all << rows().index(row).data().toString();
        return all;
    }
    // The random id is what tells searches apart, so two made with the same name are still
    // different items.
    SavedSearch search(std::string name) const
    {
        SavedSearch made;
        made.id = Uuid::random();
        made.name = std::move(name);
        return made;
    }
    // Looked up at each call because saved searches shift the rows below them. The optional is
    // dereferenced unchecked: the alerts page must be in the list.
    int alertsRow() const { return *rows().row(SidebarItem(Page::alerts)); }
    // toInt() turns a missing value into 0, so 0 also covers a row with no badge data.
    int badge() const { return rows().index(alertsRow()).data(SidebarModel::BadgeRole).toInt(); }
};

TEST_F(SidebarTest, FourGroupsInOrderWithSavedSearchesUnderTheSearchPage)
{
    const SavedSearch a = search("Affitto");
    const SavedSearch b = search("Bollette");
    LedgerData book;
    book.savedSearches = {a, b};
    // Must come before start(), which builds the controller from what is on disk.
    writeBook(book);
    start();
    // Watches the model for as long as it lives and aborts the run if indexes, counts or signals
    // contradict each other.
    QAbstractItemModelTester tester(&rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The first group has no header row. The other three open with theirs: "Pianifica" at row 6,
    // then "Conti e patrimonio" and "Organizza".
    EXPECT_EQ(titles(),
        (QStringList {"Movimenti", "Grafici", "Avvisi", "Cerca", "Affitto", "Bollette", "Pianifica", "Budget",
            "Obiettivi", "Ricorrenti", "Simulazioni", "Conti e patrimonio", "Conti", "Patrimonio", "Abbonamenti",
            "Condivise", "Organizza", "Categorie", "Regole", "Lavoro"}));
    // Headers are not pages: they cannot be selected.
    EXPECT_EQ(rows().flags(rows().index(6)) & Qt::ItemIsSelectable, Qt::NoItemFlags);
    // Row 4 is "Affitto": the four pages take rows 0 to 3, and the searches follow in the book's
    // order.
    EXPECT_EQ(rows().item(4), SidebarItem::savedSearch(a.id));
}

TEST_F(SidebarTest, TheAlertsBadgeCountsTheCurrentAlertsAfterTheTurnOfTheLoop)
{
    start();
    EXPECT_EQ(badge(), 0);
    EXPECT_EQ(model().alerts().size(), 0u);
    // Seven accounts under their low-balance threshold: seven alerts, told in one recount.
    QSignalSpy changes(&rows(), &QAbstractItemModel::dataChanged);
    // The first pass lowers the existing account under its threshold and the other six add one
    // account each, which makes seven alerts.
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(model().attemptChange([i](Ledger& book) {
            if (i == 0) {
                book.accounts.front().lowBalanceThreshold = Decimal(100);
                return;
            }
            // This is a copy, so the threshold has to be set on the account in the book that has
            // the same id; setting it here would change nothing in the ledger.
            Account account = addAccount(book, "Conto " + std::to_string(i), "banknote", Decimal(0));
            for (Account& stored : book.accounts)
                if (stored.id == account.id)
                    stored.lowBalanceThreshold = Decimal(100);
        }),
            std::nullopt);
    // No event has run since the changes, so the recount is still waiting and the badge keeps its
    // old value.
    EXPECT_EQ(badge(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge() == 7; }));
    EXPECT_EQ(model().alerts().size(), 7u);
    // Seven changes in one turn give one dataChanged; a recount per change would give more.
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
    // Found by id, as the title "Spesa" fits both rows.
    const int firstRow = *rows().row(SidebarItem::savedSearch(first.id));
    const int twinRow = *rows().row(SidebarItem::savedSearch(twin.id));
    EXPECT_NE(firstRow, twinRow);

    // The caller owns the menu, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<QMenu> menu(window().sidebar()->makeContextMenu(rows().index(firstRow)));
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>(QStringLiteral("deleteSavedSearch"))->trigger();
    QCoreApplication::processEvents(); // the rows follow the book once per turn
    EXPECT_FALSE(rows().row(SidebarItem::savedSearch(first.id)));
    EXPECT_TRUE(rows().row(SidebarItem::savedSearch(twin.id)));
    ASSERT_EQ(model().ledger().savedSearches.size(), 1u);
    // The book is written in the background; reading the file before the disk is idle could find
    // the earlier contents.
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
    // Checked without running events: the selection leaves the deleted search during the trigger
    // itself, before the rows are due to follow.
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::search));
    EXPECT_EQ(view->currentIndex().row(), *rows().row(SidebarItem(Page::search)));
    // Current and selected are set separately in Qt, so a row could be current without being
    // highlighted.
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
    // No saved search has this fresh id, so the selection names an item without a row.
    model().setSidebarSelection(SidebarItem::savedSearch(Uuid::random()));
    EXPECT_FALSE(window().sidebar()->selectionModel()->hasSelection());
}

// The saved search "Casa" chosen in the sidebar, which keeps the keys; another book opened, which has no
// such search: its page stays the search screen ("Ricerca salvata") whatever gives the sidebar the keys
// or remakes its rows, until the user chooses a page. Qt makes a list's first row current when the list
// gets the keys without one; that row is not a page chosen.
TEST_F(SidebarTest, APageStaysUntilTheUserChoosesOneAfterAnotherBookOpens)
{
    // One way to disturb focus or rows once another book is open. rowCurrent tells whether act
    // leaves a current row; even then that row is not selected.
    struct Case {
        const char* name;
        std::function<void(SidebarTest&, const ManagedProfile&)> act;
        bool rowCurrent = false;
    };
    const Case cases[] = {
        {"opened from Settings > Gestioni, then the main window active again",
            [](SidebarTest& test, const ManagedProfile& family) {
                test.shell->openSettings();
                QWidget* settings = test.shell->settingsWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
                auto* tab = settings->findChild<ProfilesSettings*>();
                ASSERT_NE(tab, nullptr);
                ProfileRowView* row = nullptr;
                // A listed row can have no profile, hence the null check before comparing ids.
                for (ProfileRowView* listed : tab->rows())
                    if (listed->profile() && listed->profile()->id == family.id)
                        row = listed;
                ASSERT_TRUE(row && row->openButton());
                row->openButton()->click();
                settle();
                ASSERT_EQ(test.model().profile()->id, family.id);
                settings->close();
                settle();
                // As the window manager does when Settings closes.
                test.giveWindowTheKeyboard();
            }},
        {"Shift+Tab from the toolbar", [](SidebarTest& test, const ManagedProfile& family) {
             test.profiles->switchToProfile(family.id);
             settle();
             // With no starting widget this gives the toolbar's first tab stop, so one Shift+Tab
             // steps out of the toolbar and back to the sidebar.
             QWidget* first = nextTabStopOnPage(test.window().toolbar(), nullptr);
             ASSERT_NE(first, nullptr);
             first->setFocus(Qt::TabFocusReason);
             QTest::keyClick(first, Qt::Key_Tab, Qt::ShiftModifier);
             ASSERT_EQ(QApplication::focusWidget(), test.window().sidebar());
         }},
        {"the new book's saved searches remade under the keys", [](SidebarTest& test, const ManagedProfile& family) {
             test.profiles->switchToProfile(family.id);
             settle();
             const SavedSearch car = test.search("Auto");
             ASSERT_EQ(test.model().attemptChange([&](Ledger& book) { book.savedSearches.push_back(car); }),
                 std::nullopt);
             settle();
             ASSERT_TRUE(test.rows().row(SidebarItem::savedSearch(car.id)));
             // Focus is dropped first because setFocus() on a widget that already has it sends no
             // focus event, and that event is what this case tests.
             test.window().sidebar()->clearFocus();
             test.window().sidebar()->setFocus(Qt::OtherFocusReason);
         }},
        {"the current row moved by Qt alone, as for rows removed under it",
            [](SidebarTest& test, const ManagedProfile& family) {
                test.profiles->switchToProfile(family.id);
                settle();
                SidebarView* sidebar = test.window().sidebar();
                // NoUpdate moves the current row to "Grafici" without selecting it, as no choice
                // by the user would.
                sidebar->selectionModel()->setCurrentIndex(sidebar->rows()->index(1), QItemSelectionModel::NoUpdate);
            },
            true},
    };
    const SavedSearch casa = search("Casa");
    LedgerData book;
    book.savedSearches = {casa};
    writeBook(book);
    // Saved before start() so that the controller finds the family on disk. Its book lacks "Casa",
    // which is written to the own book only.
    const ManagedProfile family = saveLongNamedFamily();
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // nullopt is the own book. The case before left the family's open, and "Casa" has a row
        // only here.
        profiles->switchToProfile(std::nullopt);
        settle();
        giveWindowTheKeyboard();
        SidebarView* sidebar = window().sidebar();
        // "Cerca", then Down to "Casa": the user's choice.
        model().setSidebarSelection(SidebarItem(Page::search));
        sidebar->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sidebar, Qt::Key_Down);
        settle();
        ASSERT_EQ(model().sidebarSelection(), SidebarItem::savedSearch(casa.id));

        c.act(*this, family);
        settle();
        EXPECT_EQ(model().sidebarSelection(), SidebarItem::savedSearch(casa.id));
        EXPECT_NE(qobject_cast<SearchView*>(window().detail()->page()), nullptr);
        EXPECT_EQ(detailTitle(model()), QStringLiteral("Ricerca salvata"));
        EXPECT_EQ(QApplication::focusWidget(), sidebar);
        // No row stands for the page shown: none is current, none selected.
        EXPECT_EQ(sidebar->currentIndex().isValid(), c.rowCurrent) << sidebar->currentIndex().row();
        EXPECT_FALSE(sidebar->selectionModel()->hasSelection());

        // The user's keys still choose: Down goes to the first page (from none), or on.
        QTest::keyClick(sidebar, Qt::Key_Down);
        settle();
        // With no current row, Down lands on row 0, "Movimenti". With row 1 current it moves on to
        // row 2, "Avvisi".
        EXPECT_EQ(model().sidebarSelection(), SidebarItem(c.rowCurrent ? Page::alerts : Page::transactions));
        EXPECT_EQ(QApplication::focusWidget(), sidebar);
    }
}

} // namespace
