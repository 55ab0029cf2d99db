// The main window by keyboard alone: Tab and Shift+Tab go round the sidebar, the toolbar and the page on
// every page; walking the sidebar's rows keeps the focus there; the search command puts it in the search
// field; and the Modifica menu's delete acts on the movements the list has selected.

#include "app/ui/movements/transaction_table_view.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/search/search_content.h"
#include "app/ui/search/search_filter_bar.h"
#include "app/ui/search/search_view.h"
#include "app/ui/shell/detail_column.h"
#include "app/ui/shell/page_table.h"
#include "app/ui/shell/shell_commands.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "tests/app/ui/shell/shell_test_support.h"
#include "tests/core/engine_test_support.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;
using Page = SidebarItem::Page;

namespace {

// Widgets that were given a window of their own while something was built, though they end up inside
// another window: a widget shown before it has a parent opens as a window for a moment, and that
// window takes the keyboard focus away from the main window.
class WindowFlashWatch : public QObject {
public:
    WindowFlashWatch() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange && watched->isWidgetType())
            windowed_.emplace_back(static_cast<QWidget*>(watched));
        return false;
    }
    QStringList flashed() const
    {
        QStringList names;
        for (const QPointer<QWidget>& widget : windowed_)
            if (widget && !widget->isWindow())
                names << widget->objectName() + QLatin1Char('/') + QString::fromLatin1(widget->metaObject()->className());
        names.removeDuplicates();
        return names;
    }

private:
    std::vector<QPointer<QWidget>> windowed_;
};

class KeyboardRoadTest : public test::ShellTest {
public:
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The widgets Tab (or Shift+Tab) visits from the sidebar until the focus is back there; empty when it
    // never comes back.
    std::vector<QWidget*> tabRound(bool backwards) const
    {
        SidebarView* sidebar = window().sidebar();
        sidebar->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> visited;
        for (int step = 0; step < 300; ++step) {
            QWidget* from = QApplication::focusWidget();
            if (!from) {
                ADD_FAILURE() << "the focus left the window after " << describe(visited);
                return {};
            }
            QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            QWidget* now = QApplication::focusWidget();
            if (now == sidebar)
                return visited;
            visited.push_back(now);
        }
        ADD_FAILURE() << "trapped: " << describe(visited);
        return {};
    }
    static std::string describe(const std::vector<QWidget*>& widgets)
    {
        std::string text;
        for (const QWidget* w : widgets)
            text += std::string(w ? w->metaObject()->className() : "none") + "#"
                + (w ? w->objectName().toStdString() : std::string()) + " ";
        return text.substr(0, 3000);
    }
    static bool anyInside(const std::vector<QWidget*>& widgets, const QWidget* container)
    {
        return std::any_of(widgets.begin(), widgets.end(),
            [container](const QWidget* w) { return w && (w == container || container->isAncestorOf(w)); });
    }
    TransactionsPage* movementsPage() const { return qobject_cast<TransactionsPage*>(window().detail()->page()); }
    QAction* deleteCommand() const { return shell->commands().deleteSelection(); }
};

TEST_F(KeyboardRoadTest, TabGoesRoundSidebarToolbarAndPageBothWaysOnEveryPage)
{
    LedgerData book;
    SavedSearch saved;
    saved.id = Uuid::random();
    saved.name = "Spesa";
    book.savedSearches = {saved};
    writeBook(book);
    start();
    model().startDemo();
    giveWindowTheKeyboard();
    std::vector<SidebarItem> pages;
    for (int i = 0; i < SidebarItem::pageCount; ++i)
        if (static_cast<Page>(i) != Page::savedSearch)
            pages.emplace_back(static_cast<Page>(i));
    pages.push_back(SidebarItem::savedSearch(saved.id));
    for (const SidebarItem& page : pages) {
        SCOPED_TRACE(page.titleAndSymbol().title.toStdString());
        WindowFlashWatch watch;
        model().setSidebarSelection(page);
        settle();
        EXPECT_EQ(watch.flashed(), QStringList());
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
            const std::vector<QWidget*> round = tabRound(backwards);
            ASSERT_FALSE(round.empty()) << "the focus never came back to the sidebar";
            EXPECT_TRUE(anyInside(round, window().toolbar()));
            EXPECT_TRUE(anyInside(round, window().detail()->page()));
            // Each stop is a control the user can see.
            for (QWidget* stop : round)
                EXPECT_TRUE(stop->isVisible()) << stop->metaObject()->className();
        }
    }
}

// A page kept while away (movements, charts, search) is shown again, not made anew: Tab still goes round
// through it and meets only controls the user can see.
TEST_F(KeyboardRoadTest, TabGoesRoundAPageShownAgainAfterBeingAway)
{
    start();
    model().startDemo();
    giveWindowTheKeyboard();
    for (const Page page : {Page::transactions, Page::charts, Page::search, Page::wealth})
        model().setSidebarSelection(SidebarItem(page));
    settle();
    for (const Page page : {Page::transactions, Page::charts, Page::search}) {
        SCOPED_TRACE(SidebarItem(page).titleAndSymbol().title.toStdString());
        model().setSidebarSelection(SidebarItem(page));
        settle();
        const std::vector<QWidget*> round = tabRound(false);
        ASSERT_FALSE(round.empty()) << "the focus never came back to the sidebar";
        EXPECT_TRUE(anyInside(round, window().detail()->page()));
        for (QWidget* stop : round)
            EXPECT_TRUE(stop->isVisible() && window().isAncestorOf(stop)) << stop->metaObject()->className();
        model().setSidebarSelection(SidebarItem(Page::wealth));
        settle();
    }
}

TEST_F(KeyboardRoadTest, WalkingTheSidebarKeepsTheFocusThereAcrossTheSearchPage)
{
    start();
    giveWindowTheKeyboard();
    SidebarView* sidebar = window().sidebar();
    sidebar->setFocus(Qt::TabFocusReason);
    model().setSidebarSelection(SidebarItem(Page::transactions));
    QStringList walked;
    for (int i = 0; i < sidebar->rows()->rowCount(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), sidebar) << walked.join(QLatin1Char(' ')).toStdString();
        walked << shownPage(model()).titleAndSymbol().title;
    }
    // The walk went past "Cerca" to the last page.
    EXPECT_TRUE(walked.contains(QStringLiteral("Cerca")));
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::work));
}

TEST_F(KeyboardRoadTest, TheSearchCommandPutsTheFocusInTheSearchField)
{
    start();
    for (const Page from : {Page::transactions, Page::search}) {
        SCOPED_TRACE(static_cast<int>(from));
        restart();
        giveWindowTheKeyboard();
        model().setSidebarSelection(SidebarItem(from));
        window().sidebar()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
        settle();
        auto* search = qobject_cast<SearchView*>(window().detail()->page());
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), search->content()->filters()->searchField());
    }
}

TEST_F(KeyboardRoadTest, TheEditMenuDeletesTheSelectedMovementsAfterTheSameConfirmation)
{
    LedgerData book;
    const Instant day = calendar.date(2026, 3, 10, 12);
    book.transactions = {expense("10", day), expense("20", day), income("30", day)};
    writeBook(book);
    start();
    giveWindowTheKeyboard();
    TransactionsPage* page = movementsPage();
    ASSERT_NE(page, nullptr);
    settle();
    TransactionTableView* table = page->table();
    QMenu* edit = window().menuBar()->findChild<QMenu*>(QStringLiteral("editMenu"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(edit->actions().contains(deleteCommand()));

    // Off until the list has the focus and a selection.
    EXPECT_FALSE(deleteCommand()->isEnabled());
    table->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(deleteCommand()->isEnabled());
    table->selectionModel()->select(table->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_TRUE(deleteCommand()->isEnabled());
    window().sidebar()->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(deleteCommand()->isEnabled());
    table->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(deleteCommand()->isEnabled());
    const std::set<Uuid> chosen = table->selectedIDs();

    deleteCommand()->trigger();
    ASSERT_NE(page->deletionConfirmation(), nullptr);
    EXPECT_EQ(page->deletionConfirmation()->text(), QStringLiteral("Eliminare 2 movimenti?"));
    page->deletionConfirmation()->findChild<QPushButton*>(QStringLiteral("confirm"))->click();
    settle();
    model().disk().waitUntilIdle();
    const Ledger onDisk = bookOnDisk();
    ASSERT_EQ(onDisk.transactions.size(), 1u);
    EXPECT_FALSE(chosen.contains(onDisk.transactions.front().id));
    EXPECT_FALSE(deleteCommand()->isEnabled());

    // The Delete key in another page's field is that field's own.
    model().setSidebarSelection(SidebarItem(Page::search));
    settle();
    QLineEdit* field = qobject_cast<SearchView*>(window().detail()->page())->content()->filters()->searchField();
    field->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(deleteCommand()->isEnabled());
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral("b"));
}

} // namespace
