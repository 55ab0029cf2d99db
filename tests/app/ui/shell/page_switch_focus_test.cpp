// Where the keyboard goes when a control of the page itself switches the page, or goes with what it
// did: the saved search deleted from its "Azioni" menu leaves the keys in the plain search's field; a
// banner's link gives the page it opens the keyboard; leaving the sample book keeps it on the page; the
// sidebar keeps it when the switch was its own. Never the sidebar by Qt's chain, never nowhere.

#include "app/ui/movements/empty_month_view.h"
#include "app/ui/movements/start_card.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/search/actions_menu_button.h"
#include "app/ui/search/result_totals.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_name_dialog.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/demo_banner.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using Page = SidebarItem::Page;

namespace {

class PageSwitchFocusTest : public test::ShellTest {
public:
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QWidget* focused() const { return window().focusWidget(); }
    std::string describeFocus() const
    {
        const QWidget* w = focused();
        return w ? std::string(w->metaObject()->className()) + "#" + w->objectName().toStdString() : "nothing";
    }
    // The keyboard is on a control the user sees on the page shown now.
    bool onShownPage() const
    {
        QWidget* w = focused();
        return w && w->isVisible() && window().detail()->page()->isAncestorOf(w);
    }
    QModelIndex sidebarRow(const SidebarItem& item) const
    {
        SidebarView* sidebar = window().sidebar();
        return sidebar->rows()->index(sidebar->rows()->row(item).value());
    }
    void clickSidebar(const SidebarItem& item)
    {
        SidebarView* sidebar = window().sidebar();
        QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(sidebarRow(item)).center());
        settle();
    }
    SearchContent* search() const
    {
        auto* page = qobject_cast<SearchView*>(window().detail()->page());
        return page ? page->content() : nullptr;
    }
    TransactionsPage* movements() const { return qobject_cast<TransactionsPage*>(window().detail()->page()); }
    // Opens "Azioni" from the keyboard and picks the entry `downs` places under the first, with Return.
    void chooseAction(int downs)
    {
        ActionsMenuButton* button = search()->filters()->actionsButton();
        QTest::keyClick(button, Qt::Key_Space);
        QMenu* menu = search()->actionsMenu();
        ASSERT_TRUE(menu->isVisible());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        settle();
    }
    // Gives the control the keyboard as Tab does, and presses it with Space.
    void pressWithSpace(QWidget* control)
    {
        ASSERT_TRUE(control && control->isVisible());
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), control);
        QTest::keyClick(control, Qt::Key_Space);
        settle();
    }
    // Movements "pane" and "latte" and a search "Latte" saved for the text "latte"; the window shown, with
    // the keyboard.
    SavedSearch startWithLatte()
    {
        LedgerData book;
        book.transactions = {expense("pane", 2, 2), expense("latte", 1, 3)};
        SavedSearch latte;
        latte.id = Uuid::random();
        latte.name = "Latte";
        latte.filter.text = "latte";
        book.savedSearches = {latte};
        writeBook(book);
        start();
        giveWindowTheKeyboard();
        return latte;
    }
    Transaction expense(const char* note, int euros, int dayOfMonth, const char* category = "spesa") const
    {
        Transaction t = marchExpense(note, euros, dayOfMonth);
        t.categoryID = category;
        return t;
    }
};

// The saved search "Latte" opened from the sidebar, deleted from its own "Azioni" menu with the keyboard:
// the plain search starts afresh and the keys typed next search.
TEST_F(PageSwitchFocusTest, DeletingTheShownSavedSearchLeavesTheKeysInThePlainSearchField)
{
    const SavedSearch latte = startWithLatte();
    clickSidebar(SidebarItem::savedSearch(latte.id));
    ASSERT_TRUE(search());
    ASSERT_EQ(search()->savedSearchID(), latte.id);
    EXPECT_EQ(focused(), window().sidebar()); // a saved search opens without moving the focus

    search()->filters()->actionsButton()->setFocus(Qt::TabFocusReason);
    // "Aggiorna «Latte»", "Salva come nuova…", then "Elimina la ricerca".
    chooseAction(2);
    ASSERT_EQ(model().sidebarSelection(), SidebarItem(Page::search));
    ASSERT_FALSE(search()->savedSearchID());
    EXPECT_EQ(focused(), search()->filters()->searchField()) << describeFocus();

    QTest::keyClicks(focused(), QStringLiteral("pane"));
    settle();
    EXPECT_EQ(search()->filters()->searchField()->text(), QStringLiteral("pane"));
    EXPECT_EQ(search()->totals()->countLabel()->text(), QStringLiteral("1 movimento"));
    model().disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().savedSearches.empty());
}

// The other entries that change the search shown: a new saved search and an update open without moving
// the focus, which stays on "Azioni"; a saved search deleted from the sidebar's own menu leaves the
// keyboard in the sidebar.
TEST_F(PageSwitchFocusTest, SavingUpdatingAndDeletingFromTheSidebarLeaveTheKeyboardWhereItWas)
{
    const SavedSearch latte = startWithLatte();
    clickSidebar(SidebarItem(Page::search));
    ASSERT_EQ(focused(), search()->filters()->searchField());
    QTest::keyClicks(focused(), QStringLiteral("pane"));
    settle();

    // "Salva la ricerca…": the prompt, a name, Return.
    ActionsMenuButton* actions = search()->filters()->actionsButton();
    actions->setFocus(Qt::TabFocusReason);
    chooseAction(0);
    SearchNameDialog* prompt = search()->namingPrompt();
    ASSERT_TRUE(prompt);
    QTest::keyClicks(prompt->nameField(), QStringLiteral("Pane"));
    QTest::keyClick(prompt->nameField(), Qt::Key_Return);
    settle();
    giveWindowTheKeyboard();
    ASSERT_EQ(model().ledger().savedSearches.size(), 2u);
    const Uuid made = model().ledger().savedSearches.back().id;
    ASSERT_EQ(model().sidebarSelection(), SidebarItem::savedSearch(made));
    EXPECT_EQ(focused(), actions) << describeFocus();

    // "Aggiorna «Pane»".
    chooseAction(0);
    EXPECT_EQ(model().sidebarSelection(), SidebarItem::savedSearch(made));
    EXPECT_EQ(focused(), actions) << describeFocus();

    // From the sidebar's context menu, the sidebar holding the keyboard.
    SidebarView* sidebar = window().sidebar();
    sidebar->setFocus(Qt::TabFocusReason);
    QMenu* menu = sidebar->makeContextMenu(sidebarRow(SidebarItem::savedSearch(made)));
    ASSERT_TRUE(menu);
    menu->findChild<QAction*>(QStringLiteral("deleteSavedSearch"))->trigger();
    delete menu;
    settle();
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::search));
    EXPECT_EQ(focused(), sidebar) << describeFocus();
}

struct LinkCase {
    const char* name;
    Page opens;
    // The book that shows the link on the movements page.
    void (*fill)(PageSwitchFocusTest& test, LedgerData& book);
    const char* button;
};

const LinkCase linkCases[] = {
    {"Vedi i budget", Page::budgets,
        [](PageSwitchFocusTest& test, LedgerData& book) {
            book.transactions = {test.expense("Spesa grande", 150, 2)};
            book.budgets["spesa"] = Decimal(100);
        },
        "openBudgetsButton"},
    {"Vedi tutti", Page::alerts,
        [](PageSwitchFocusTest& test, LedgerData& book) {
            book.transactions = {test.expense("Spesa", 150, 2)};
            for (int i = 0; i < 3; ++i) {
                Account low {
                    "conto-" + std::to_string(i), "Conto " + std::to_string(i), "creditcard", Decimal(0), Decimal(100)};
                book.accounts.push_back(low);
            }
        },
        "showAllAlertsButton"},
};

// A link of the movements page opens another page: that page takes the keyboard, as the link's own page
// would have kept it; the sidebar does not get it by Qt's chain.
TEST_F(PageSwitchFocusTest, ABannersLinkGivesThePageItOpensTheKeyboard)
{
    for (const LinkCase& link : linkCases) {
        SCOPED_TRACE(link.name);
        LedgerData book;
        link.fill(*this, book);
        writeBook(book);
        restart();
        model().setAlertSettings(AlertSettings({SmartAlert::Kind::lowBalance}));
        giveWindowTheKeyboard();
        settle();
        ASSERT_TRUE(movements());
        movements()->refreshNow();
        pressWithSpace(movements()->findChild<QPushButton*>(QLatin1String(link.button)));
        ASSERT_EQ(model().sidebarSelection(), SidebarItem(link.opens));
        EXPECT_TRUE(onShownPage()) << describeFocus();
    }
}

// "Esci dalla prova" goes with the banner: the keyboard stays on the page under it.
TEST_F(PageSwitchFocusTest, LeavingTheSampleBookKeepsTheKeyboardOnThePage)
{
    for (const Page page : {Page::transactions, Page::accounts}) {
        SCOPED_TRACE(static_cast<int>(page));
        restart();
        giveWindowTheKeyboard();
        model().setSidebarSelection(SidebarItem(page));
        model().startDemo();
        settle();
        ASSERT_TRUE(window().detail()->banner());
        pressWithSpace(window().detail()->banner()->findChild<QPushButton*>(QStringLiteral("exitDemo")));
        ASSERT_FALSE(model().isDemo());
        EXPECT_TRUE(onShownPage()) << describeFocus();
    }
}

// The sample-book banner, made once the page is there, still comes before the page in the Tab order: it
// stands above it.
TEST_F(PageSwitchFocusTest, TheSampleBookBannerComesBeforeThePageInTheTabOrder)
{
    start();
    giveWindowTheKeyboard();
    settle();
    ASSERT_TRUE(movements());
    auto* sample = movements()->emptyMonthView()->findChild<StartCard*>(QStringLiteral("startSampleCard"));
    pressWithSpace(sample);
    ASSERT_TRUE(model().isDemo());
    // The card went with the empty month: the list of sample movements stands in its place.
    EXPECT_EQ(focused(), movements()->table()) << describeFocus();

    auto* leave = window().detail()->banner()->findChild<QPushButton*>(QStringLiteral("exitDemo"));
    leave->setFocus(Qt::TabFocusReason);
    QTest::keyClick(leave, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(window().toolbar()->isAncestorOf(focused())) << describeFocus();
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), leave) << describeFocus();
    QTest::keyClick(leave, Qt::Key_Tab);
    EXPECT_TRUE(onShownPage()) << describeFocus();
}

// Another book opened while the keyboard is on the page (from the settings window, say): the page of
// the new book, made in its place, takes it; the window never keeps a focus that is gone.
TEST_F(PageSwitchFocusTest, AnotherBookOpenedWithTheKeyboardOnThePageGivesItToTheNewPage)
{
    LedgerData book;
    book.transactions = {expense("pane", 2, 2)};
    writeBook(book);
    const ManagedProfile family = saveLongNamedFamily();
    start();
    giveWindowTheKeyboard();
    settle();
    ASSERT_TRUE(movements());
    movements()->table()->setFocus(Qt::TabFocusReason);
    profiles->switchToProfile(family.id);
    settle();
    ASSERT_EQ(model().profile()->id, family.id);
    ASSERT_TRUE(movements());
    EXPECT_TRUE(onShownPage()) << describeFocus();
}

// "Oggi" hides itself once pressed: the keyboard goes on along the toolbar.
TEST_F(PageSwitchFocusTest, OggiPressedFromTheKeyboardLeavesItOnTheToolbar)
{
    start();
    giveWindowTheKeyboard();
    model().stepMonth(-1);
    settle();
    auto* today = window().toolbar()->findChild<QToolButton*>(QStringLiteral("currentMonth"));
    pressWithSpace(today);
    EXPECT_FALSE(today->isVisible());
    EXPECT_TRUE(focused() && focused()->isVisible() && window().toolbar()->isAncestorOf(focused())) << describeFocus();
}

} // namespace
