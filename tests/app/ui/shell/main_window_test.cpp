/*
 * Drives the shell's main window from outside and reads back what the selection, the month and the
 * accounts in the model do to the title, the page, the toolbar and the banner. A test that needs
 * its own book writes it first, then calls start(), and only after that uses the window and the
 * model. Input goes in through the model or as clicks on widgets found by object name. When the
 * event loop runs is part of what is checked: some expectations come before it to prove an effect
 * is immediate, others need it run first. Deferred deletions are flushed explicitly, so that a
 * page which survives is known to be kept and not just awaiting its end.
 */
#include "app/ui/charts/charts_view.h"
#include "app/ui/movements/stat_tile.h"
#include "app/ui/movements/summary_tiles.h"
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_results_model.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/demo_banner.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/page_table.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "tests/app/support/paint_counter.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;
using Page = SidebarItem::Page;

namespace {

class MainWindowTest : public test::ShellTest {
public:
    // The id is random, so two searches made here stay distinct even under one name. The filter
    // keeps its defaults unless the caller sets it, and the search exists for the model only once
    // put in a written book.
    SavedSearch savedSearch(std::string name)
    {
        SavedSearch search;
        search.id = Uuid::random();
        search.name = std::move(name);
        return search;
    }
    // Starts from an empty book each time, so nothing carries over from an earlier call. The
    // callback runs before this returns, which lets the tests capture their locals by reference.
    // Call it before start(), so that the window opens on this book.
    void writeBookWith(const std::function<void(LedgerData&)>& fill)
    {
        LedgerData book;
        fill(book);
        writeBook(book);
    }
    QString shownTitle() const { return window().windowTitle(); }
};

TEST_F(MainWindowTest, TheWindowTitleIsThePageTitleOrTheSavedSearchesOwnName)
{
    // The name holds tags and an ampersand, so a title that read it as markup, or escaped it,
    // would differ from the stored text.
    const SavedSearch kept = savedSearch("Spesa <b>grande</b> & co");
    writeBookWith([&](LedgerData& book) { book.savedSearches = {kept}; });
    start();

    // With nothing selected the title is that of the movements page.
    model().setSidebarSelection(std::nullopt);
    EXPECT_EQ(shownTitle(), QStringLiteral("Movimenti"));
    const std::vector<std::pair<Page, const char*>> titles {{Page::transactions, "Movimenti"},
        {Page::charts, "Grafici"}, {Page::budgets, "Budget"}, {Page::categories, "Categorie"},
        {Page::accounts, "Conti"}, {Page::recurring, "Ricorrenti"}, {Page::rules, "Regole"}, {Page::work, "Lavoro"},
        {Page::search, "Cerca"}, {Page::savedSearch, "Ricerca salvata"}, {Page::goals, "Obiettivi"},
        {Page::wealth, "Patrimonio"}, {Page::subscriptions, "Abbonamenti"}, {Page::alerts, "Avvisi"},
        {Page::shared, "Condivise"}, {Page::scenarios, "Simulazioni"}};
    // A page added to the enum without a title here stops the test, rather than going unchecked.
    // Only the number is compared, so a page listed twice could hide one left out.
    ASSERT_EQ(titles.size(), static_cast<std::size_t>(SidebarItem::pageCount));
    for (const auto& [page, title] : titles) {
        // The item built from the page alone names no saved search, so for Page::savedSearch this
        // reaches the fallback title.
        model().setSidebarSelection(SidebarItem(page));
        EXPECT_EQ(shownTitle(), QString::fromUtf8(title)) << title;
    }

    // A saved search the book holds: its name, literally; once gone, the fallback title.
    model().setSidebarSelection(SidebarItem::savedSearch(kept.id));
    EXPECT_EQ(shownTitle(), QString::fromStdString(kept.name));
    // A fresh random id matches nothing in the book, which stands for a search deleted while still
    // selected.
    model().setSidebarSelection(SidebarItem::savedSearch(Uuid::random()));
    EXPECT_EQ(shownTitle(), QStringLiteral("Ricerca salvata"));
}

TEST_F(MainWindowTest, EveryPageIsMadeAsItsOwnScreenUnderTheGivenParent)
{
    start();
    for (int i = 0; i < SidebarItem::pageCount; ++i) {
        const auto page = static_cast<Page>(i);
        // Declared inside the loop, so that each page is destroyed with its parent before the next
        // one is made.
        QWidget parent;
        QWidget* made = makePage(page, model(), &parent);
        ASSERT_NE(made, nullptr);
        // Ownership rests on this: a page without the given parent would outlive it.
        EXPECT_EQ(made->parent(), &parent);
        // A screen of its own, not a bare widget standing in for one.
        EXPECT_STRNE(made->metaObject()->className(), "QWidget") << i;
    }
}

TEST_F(MainWindowTest, ChangingThePageMakesItAnewAndTwoSavedSearchesShareOnePage)
{
    const SavedSearch first = savedSearch("Uno");
    const SavedSearch second = savedSearch("Due");
    writeBookWith([&](LedgerData& book) { book.savedSearches = {first, second}; });
    start();
    DetailColumn* detail = window().detail();

    // A page not kept while away (movements, charts and search are) goes, and comes back anew.
    model().setSidebarSelection(SidebarItem(Page::wealth));
    // A QPointer turns null when its object is destroyed, which is how the test tells a page that
    // was deleted from one that is only hidden.
    QPointer<QWidget> wealth = detail->page();
    model().setSidebarSelection(SidebarItem(Page::budgets));
    // The old page still exists here, as its deletion waits in the event queue; until then it must
    // already be out of sight.
    EXPECT_FALSE(wealth->isVisible());
    // Delivers the pending deleteLater() calls now. Running processEvents() alone may leave them
    // queued, and the check below would then see the page alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wealth.isNull());
    model().setSidebarSelection(SidebarItem(Page::wealth));
    // The old page is known to be gone, so whatever stands here was made anew.
    EXPECT_NE(detail->page(), nullptr);

    // The saved searches and the search page are one screen, which follows the selection itself.
    model().setSidebarSelection(SidebarItem::savedSearch(first.id));
    QPointer<QWidget> saved = detail->page();
    model().setSidebarSelection(SidebarItem::savedSearch(second.id));
    EXPECT_EQ(detail->page(), saved.data());
    model().setSidebarSelection(SidebarItem(Page::search));
    // Flushed before comparing: had the page been replaced, the QPointer would be null by now and
    // the comparison would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(detail->page(), saved.data());
}

// The search page is kept, hidden, while another page is shown; coming back shows it again, opened as
// a new one would be: the default criteria, the results of the book as it is now.
TEST_F(MainWindowTest, TheSearchPageIsKeptWhileAwayAndOpensAsNewOnReturn)
{
    SavedSearch stored = savedSearch("Pane");
    stored.filter.text = "pane";
    // Both notes used with this contain "pane", so the saved search finds every movement of the
    // book, just as the default criteria do.
    const auto bread = [this](const char* note, int dayOfMonth) { return marchExpense(note, 2, dayOfMonth); };
    writeBookWith([&](LedgerData& book) {
        book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
        book.transactions.push_back(bread("Pane", 2));
        book.savedSearches = {stored};
    });
    start();
    DetailColumn* detail = window().detail();
    model().setSidebarSelection(SidebarItem(Page::search));
    QPointer<SearchView> page = qobject_cast<SearchView*>(detail->page());
    ASSERT_TRUE(page);
    SearchContent* content = page->content();
    // Nothing in the book matches "latte" yet, so the list empties. It also leaves the page with
    // criteria that are not the defaults, which the return must discard.
    content->filters()->searchField()->setText(QStringLiteral("latte"));
    QCoreApplication::processEvents();
    EXPECT_EQ(content->results()->rowCount(), 0);

    // Returns once by the plain search and once by the saved one, on the same page object. Each
    // round adds a movement, so 2 rows are expected the first time and 3 the second.
    for (const SidebarItem& back : {SidebarItem(Page::search), SidebarItem::savedSearch(stored.id)}) {
        model().setSidebarSelection(SidebarItem(Page::charts));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked after the flush, so a page that had been scheduled for deletion would show up as
        // null here.
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->isVisible());
        // The book changes meanwhile.
        model().applyChange([&](Ledger& book) { book.addTransaction(bread("Pane e latte", 3)); });
        model().setSidebarSelection(back);
        QCoreApplication::processEvents();
        EXPECT_EQ(detail->page(), page.data());
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->content(), content);
        // The plain page must open with an empty filter and the saved search with its own, "pane";
        // in neither case may the "latte" typed before remain.
        const TransactionFilter expected = back.isSavedSearch() ? stored.filter : TransactionFilter {};
        EXPECT_EQ(content->filter(), expected);
        EXPECT_EQ(content->filters()->searchField()->text(), QString::fromStdString(expected.text));
        EXPECT_EQ(content->results()->rowCount(), static_cast<int>(model().search(expected).size()));
        // Comparing with the whole book as well guards against the page and model().search()
        // agreeing on too few rows. "latte" left in place would give 1 row out of 2 in the first
        // round.
        EXPECT_EQ(content->results()->rowCount(), static_cast<int>(model().ledger().transactions.size()));
        // Dirties the criteria again for the next round, which leaves the page before the event
        // loop has run on this text.
        content->filters()->searchField()->setText(QStringLiteral("latte"));
    }
}

// The search page is built while the window is idle after the book is shown, the book searched with
// it: the first visit shows that page, with its rows already there.
TEST_F(MainWindowTest, TheSearchPageIsBuiltAheadOfItsFirstVisit)
{
    writeBookWith([&](LedgerData& book) {
        book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
        book.transactions = {marchExpense("Pane", 2, 2), marchExpense("Latte", 3, 3)};
    });
    start();
    // Looks through all widgets of the application, because a page prepared ahead has no parent
    // yet and a search among the window's children would miss it.
    const auto searchPages = [] {
        std::vector<SearchView*> found;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* page = qobject_cast<SearchView*>(widget))
                found.push_back(page);
        return found;
    };
    // Waiting runs the event loop, which gives the idle work its chance, and ends as soon as one
    // page exists. The ten seconds are only the limit for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return searchPages().size() == 1; }, 10'000));
    QPointer<SearchView> prepared = searchPages().front();
    // Out of the window until visited: screen readers never meet it.
    EXPECT_TRUE(prepared->isWindow());
    EXPECT_FALSE(prepared->isVisible());

    // No event loop runs between this and the checks below, so the two rows can only be there if
    // the search was done beforehand.
    model().setSidebarSelection(SidebarItem(Page::search));
    EXPECT_EQ(window().detail()->page(), prepared.data());
    EXPECT_TRUE(prepared->isVisible());
    EXPECT_FALSE(prepared->content()->isSearching());
    EXPECT_EQ(prepared->content()->results()->rowCount(), 2);
    // The visit took the prepared page and did not build a second one.
    EXPECT_EQ(searchPages().size(), 1u);
}

// The movements and charts pages are kept, hidden, while another page is shown. Coming back shows the
// same page with what changed meanwhile, before the loop has run once (so before it is painted).
TEST_F(MainWindowTest, MovementsAndChartsAreKeptWhileAwayAndCatchUpOnReturn)
{
    writeBookWith([&](LedgerData& book) {
        book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
        book.transactions.push_back(marchExpense("Pane", 2, 2));
    });
    start();
    DetailColumn* detail = window().detail();
    // Counts over both rounds, since the book is shared by them. It gives each new movement its
    // own day, the 3rd and then the 4th, and the expected total: 1 + 1 = 2 for the movements page,
    // 1 + 2 = 3 by the time of the charts.
    int added = 0;
    for (const Page kind : {Page::transactions, Page::charts}) {
        model().setSidebarSelection(SidebarItem(kind));
        QCoreApplication::processEvents();
        QPointer<QWidget> page = detail->page();
        ASSERT_TRUE(page);
        model().setSidebarSelection(SidebarItem(Page::wealth));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->isVisible());
        // The kept page is taken out of the window altogether, not just hidden inside it.
        EXPECT_FALSE(window().isAncestorOf(page));

        model().applyChange([&](Ledger& book) { book.addTransaction(marchExpense("Latte", 5, 3 + added)); });
        ++added;
        // Lets the news of the change go by while the page is away, so that the page cannot rely
        // on receiving it after its return.
        QCoreApplication::processEvents();
        model().setSidebarSelection(SidebarItem(kind));
        EXPECT_EQ(detail->page(), page.data());
        EXPECT_TRUE(page->isVisible());
        const int movements = 1 + added;
        // The cast picks the checks for this round: it succeeds for the movements page and gives
        // null for the charts, which the other branch then casts to their own type.
        if (auto* movementsPage = qobject_cast<TransactionsPage*>(page.data())) {
            EXPECT_EQ(movementsPage->listModel().rowCount(), movements);
            EXPECT_EQ(movementsPage->countLabel()->text(), QStringLiteral("%1 movimenti").arg(movements));
        } else {
            auto* charts = qobject_cast<ChartsView*>(page.data());
            ASSERT_NE(charts, nullptr);
            // 2 + 5 + 5 euros spent in March.
            EXPECT_TRUE(charts->summaryTiles()->expensesTile()->amountLabel()->text().startsWith(QStringLiteral("12,00")))
                << charts->summaryTiles()->expensesTile()->amountLabel()->text().toStdString();
        }
    }
}

// Where a widget stood each time it was painted.
class PaintWatch : public QObject {
public:
    // Watches from construction on. Anything painted earlier is not recorded, so make it only once
    // the window has settled.
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> places;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast is sound because the constructor accepts nothing but widgets. The geometry is
        // taken before the widget handles the event, so it is the place where this very paint
        // happens.
        if (event->type() == QEvent::Paint)
            places.push_back(static_cast<QWidget*>(watched)->geometry());
        // Passes the event on; returning true would swallow it and the widget would not paint at
        // all.
        return false;
    }
};

// A month switch changes the tiles' texts and which blocks show, and so the layout: the window is
// painted once, with the new layout, not first in the old one and again once the layout follows.
TEST_F(MainWindowTest, AMonthSwitchPaintsTheTilesAndTheListOnceInTheirNewPlace)
{
    writeBookWith([&](LedgerData& book) {
        book.accounts = {{"principale", "Conto corrente", "building.columns", Decimal(0), std::nullopt}};
        book.transactions.push_back(marchExpense("Pane", 2, 2));
        // Gives the month stepped to an expense of its own, so that the list and the tile have
        // something to show there. The helper dates it in March, hence the date set afterwards.
        Transaction february = marchExpense("Latte", 7, 10);
        february.date = calendar.date(2026, 2, 10, 12);
        book.transactions.push_back(february);
    });
    start();
    model().setSidebarSelection(SidebarItem(Page::transactions));
    // Lets the first layout and its paints finish, so they are not counted among those of the
    // switch.
    QTest::qWait(50);
    auto* page = qobject_cast<TransactionsPage*>(window().detail()->page());
    ASSERT_NE(page, nullptr);
    StatTile* tile = page->summaryTiles()->expensesTile();
    const QRect before = tile->geometry();

    PaintWatch tilePaints(tile);
    // A scroll area draws its rows on the viewport, so that is the widget to watch, not the table
    // around it.
    PaintWatch listPaints(page->table()->viewport());
    model().stepMonth(-1);
    // Long enough for a second, late paint to arrive, which is what the counts below must rule
    // out.
    QTest::qWait(50);

    // The forecast tile leaves with the current month, so the others widen.
    ASSERT_NE(tile->geometry(), before);
    // Compares the whole record: a first paint in the old place, or a second one in the new, makes
    // the lists differ.
    EXPECT_EQ(tilePaints.places, std::vector<QRect> {tile->geometry()});
    EXPECT_EQ(listPaints.places.size(), 1u);
}

TEST_F(MainWindowTest, TheSampleBookBannerStandsAbovePagesAndLeavingItKeepsThePage)
{
    start();
    // Chosen before the sample book opens, and not the movements page, so that falling back to the
    // default on leaving would be noticed.
    model().setSidebarSelection(SidebarItem(Page::wealth));
    model().startDemo();
    ASSERT_TRUE(model().isDemo());
    ASSERT_NE(window().detail()->banner(), nullptr);
    auto* leave = window().detail()->banner()->findChild<QPushButton*>(QStringLiteral("exitDemo"));
    ASSERT_NE(leave, nullptr);
    QTest::mouseClick(leave, Qt::LeftButton);
    EXPECT_FALSE(model().isDemo());
    EXPECT_EQ(window().detail()->banner(), nullptr);
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::wealth));
}

// One row of the table below: the page selected, or none, and the number of accounts in the book,
// followed by what the toolbar must show for them.
struct ToolbarCase {
    std::optional<Page> page;
    int accounts;
    bool month;
    bool picker;
    bool transfer;
};

TEST_F(MainWindowTest, TheToolbarShowsMonthAndAccountItemsByPageAndAccounts)
{
    // The rows follow three rules. The month shows on movements, charts and budgets, and with no
    // selection. The account menu needs such a page and a second account. The transfer needs only
    // the second account, whatever the page: categories with 2 accounts offer it without month or
    // menu.
    const std::vector<ToolbarCase> cases {
        {std::nullopt, 1, true, false, false},
        {std::nullopt, 2, true, true, true},
        {Page::transactions, 1, true, false, false},
        {Page::transactions, 2, true, true, true},
        {Page::charts, 2, true, true, true},
        {Page::budgets, 2, true, true, true},
        {Page::categories, 2, false, false, true},
        {Page::accounts, 2, false, false, true},
        {Page::savedSearch, 2, false, false, true},
        {Page::alerts, 1, false, false, false},
    };
    start();
    ShellToolbar* toolbar = window().toolbar();
    for (const ToolbarCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.page ? static_cast<int>(*c.page) : -1) << " x " << c.accounts);
        // The book carries over from case to case, so accounts are added or removed until the
        // number fits. The assertion also ends the loop: a refused change would leave the number
        // as it is and repeat for ever.
        while (model().ledger().accounts.size() < static_cast<std::size_t>(c.accounts))
            ASSERT_EQ(model().attemptChange([](Ledger& book) { addAccount(book, "Carta", "creditcard", Decimal(0)); }),
                std::nullopt);
        // Removes from the end, so the accounts added last go first.
        while (model().ledger().accounts.size() > static_cast<std::size_t>(c.accounts))
            ASSERT_EQ(model().deleteAccount(model().ledger().accounts.back().id), std::nullopt);
        QCoreApplication::processEvents(); // the toolbar follows the book once per turn
        // The explicit optional gives both arms of the conditional one common type.
        model().setSidebarSelection(c.page ? std::optional(SidebarItem(*c.page)) : std::nullopt);
        EXPECT_EQ(toolbar->showsMonthNavigation(), c.month);
        // The line after the book's name parts it from the month; with no month it would stand alone.
        QAction* afterSwitcher = toolbar->actions().at(1);
        ASSERT_TRUE(afterSwitcher->isSeparator());
        EXPECT_EQ(afterSwitcher->isVisible(), c.month);
        EXPECT_EQ(toolbar->showsAccountMenu(), c.picker);
        EXPECT_EQ(toolbar->offersTransfer(), c.transfer);
    }
}

TEST_F(MainWindowTest, OggiShowsOnlyAwayFromTheCurrentMonth)
{
    start();
    ShellToolbar* toolbar = window().toolbar();
    // The fixture's present day lies in March 2026, and the window opens on that month.
    EXPECT_FALSE(toolbar->showsToday());
    EXPECT_EQ(toolbar->monthTitle()->text(), QStringLiteral("Marzo 2026"));
    QTest::mouseClick(toolbar->findChild<QToolButton*>(QStringLiteral("previousMonth")), Qt::LeftButton);
    EXPECT_TRUE(toolbar->showsToday());
    EXPECT_EQ(toolbar->monthTitle()->text(), QStringLiteral("Febbraio 2026"));
    // Two steps from February lead past the current month to April, so the button is checked on
    // the later side too.
    QTest::mouseClick(toolbar->findChild<QToolButton*>(QStringLiteral("nextMonth")), Qt::LeftButton);
    QTest::mouseClick(toolbar->findChild<QToolButton*>(QStringLiteral("nextMonth")), Qt::LeftButton);
    EXPECT_TRUE(toolbar->showsToday());
    QTest::mouseClick(toolbar->findChild<QToolButton*>(QStringLiteral("currentMonth")), Qt::LeftButton);
    EXPECT_FALSE(toolbar->showsToday());
    // The selected month is held as its first day at midnight.
    EXPECT_EQ(model().selectedMonth(), calendar.date(2026, 3, 1, 0));
}

// The month's title keeps the widest width it has had: a step to a month of a shorter or equal name lays
// out neither the toolbar nor the window under it, and the arrow after the title stays where it was.
TEST_F(MainWindowTest, AMonthStepToANameNoWiderLaysNothingOut)
{
    start();
    ShellToolbar* toolbar = window().toolbar();
    auto* previous = toolbar->findChild<QToolButton*>(QStringLiteral("previousMonth"));
    auto* next = toolbar->findChild<QToolButton*>(QStringLiteral("nextMonth"));
    // Marzo, Febbraio, Gennaio, Dicembre, Novembre: "Febbraio 2026" is the widest of them.
    for (int step = 0; step < 4; ++step) {
        QTest::mouseClick(previous, Qt::LeftButton);
        // Each step is laid out before the next, so the title has taken its widest width before
        // anything is measured.
        QCoreApplication::processEvents();
    }
    // The button appearing would itself ask for a layout. It must be there before counting starts,
    // and stay.
    ASSERT_TRUE(toolbar->showsToday());
    const int arrow = next->geometry().x();

    // One counter serves both the toolbar and the window, so a request reaching either of them
    // counts.
    test::EventCounter requests(QEvent::LayoutRequest);
    toolbar->installEventFilter(&requests);
    window().installEventFilter(&requests);
    // Goes from November to December, January and February, then back by the same months. It stops
    // short of March, where the "Oggi" button would hide and move the layout.
    for (QToolButton* button : {next, next, next, previous, previous, previous}) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(next->geometry().x(), arrow) << toolbar->monthTitle()->text().toStdString();
    }
    EXPECT_EQ(requests.count, 0);
    EXPECT_EQ(toolbar->monthTitle()->text(), QStringLiteral("Novembre 2025"));
    // The whole title shows.
    EXPECT_GE(toolbar->monthTitle()->width(), toolbar->monthTitle()->sizeHint().width());
}

TEST_F(MainWindowTest, TheAccountMenuSetsAndClearsTheFilter)
{
    start();
    ASSERT_EQ(model().attemptChange([](Ledger& book) { addAccount(book, "Carta & co", "creditcard", Decimal(0)); }),
        std::nullopt);
    // The new account is the last in the list; its id is needed because the menu names its actions
    // by id.
    const std::string card = model().ledger().accounts.back().id;
    QCoreApplication::processEvents(); // the toolbar follows the book once per turn
    QMenu* menu = window().toolbar()->accountMenu();
    // Triggers the action directly, without opening the menu, which would need its own event
    // handling.
    menu->findChild<QAction*>(QStringLiteral("account.") + QString::fromStdString(card))->trigger();
    EXPECT_EQ(model().selectedAccountID(), card);
    // In a button's text a single ampersand marks a shortcut letter, so the one in the name is
    // doubled in order to show.
    EXPECT_EQ(window().toolbar()->findChild<QToolButton*>(QStringLiteral("accountPicker"))->text(),
        QStringLiteral("Carta && co"));
    menu->findChild<QAction*>(QStringLiteral("account.all"))->trigger();
    EXPECT_EQ(model().selectedAccountID(), std::nullopt);
}

TEST_F(MainWindowTest, TheNewMovementButtonsBodyOpensAnExpense)
{
    start();
    // The point is given because the default is the button's centre; this one lies near its top
    // left corner.
    QTest::mouseClick(
        window().toolbar()->findChild<QToolButton*>(QStringLiteral("newMovement")), Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(model().draft());
    EXPECT_EQ(model().draft()->kind, TransactionKind::expense);
    // A transfer would carry a destination account; a plain expense has none.
    EXPECT_FALSE(model().draft()->transferToAccountID);
}

TEST_F(MainWindowTest, TheWindowIsASplitterNoSmallerThanItsMinimum)
{
    start();
    EXPECT_EQ(window().centralWidget(), window().splitter());
    EXPECT_EQ(window().splitter()->widget(0), window().sidebar());
    // Asks for less than the minimum in both directions, so the window must stop at its own
    // limits.
    window().resize(400, 300);
    EXPECT_GE(window().width(), 820);
    EXPECT_GE(window().height(), 560);
}

} // namespace
