// The main window as assistive tools read it: the sidebar's pages are items named by what they show and
// its group titles are headings; the toolbar's menus are reachable (and choosable) as the buttons'
// children without being open; long names are cut on screen and whole in tooltips and names; the
// toolbar's flat buttons show the focus; the window's title shows a book's name as written.

#include "app/ui/shell/profile_switcher.h"
#include "app/ui/shell/shell_toolbar.h"
#include "app/ui/shell/sidebar_delegate.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/shell/sidebar_view.h"
#include "tests/app/ui/shell/shell_test_support.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::ui;
using namespace orvanta::testing_support;
using Page = SidebarItem::Page;

namespace {

// Long enough not to fit a sidebar row at its minimum width, and ending in "dell'anno", a tail the
// tooltip test looks for to prove that nothing was cut.
const std::string longName = "Ricerca delle spese di casa e delle bollette di luce, gas e acqua dell'anno";

// The helpers only build values or read the window. A test writes its book or profiles to disk
// before start(), so that the window finds them when it opens, and makes later changes through the
// model or the profile store.
class AccessibilityTest : public test::ShellTest {
public:
    static void settle()
    {
        // Handling one event can post others, which may wait for the next round, so a single pass
        // could leave the window half updated. This does not wait for time to pass: what depends
        // on a timer needs qWaitFor instead.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Qt keeps the interface it returns and owns it, so callers must not delete it.
    static QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    // Names come back in child order with unnamed children kept as empty strings, so a position in
    // this list is also the index to pass to child().
    static QStringList childNames(QAccessibleInterface* parent)
    {
        QStringList names;
        for (int i = 0; i < parent->childCount(); ++i)
            names << parent->child(i)->text(QAccessible::Name);
        return names;
    }
    // The random id is what SidebarItem::savedSearch() later finds the row by, so two searches may
    // share a name without being confused.
    SavedSearch search(std::string name) const
    {
        SavedSearch made;
        made.id = Uuid::random();
        made.name = std::move(name);
        return made;
    }
    // Only the last name is set: "Rossi" is then shown as "Famiglia Rossi", the text the
    // switcher's tests look for. The fixed creation date keeps the profile independent of the day
    // the test runs.
    ManagedProfile household(std::string last) const
    {
        ManagedProfile p;
        p.id = Uuid::random();
        p.kind = ManagedProfile::Kind::household;
        p.lastName = std::move(last);
        p.createdAt = calendar.date(2026, 1, 1, 9);
        return p;
    }
    // Two accounts under their low-balance threshold: two current alerts.
    void addTwoAlerts()
    {
        // An ASSERT here leaves this helper only, not the test that called it: the caller goes on
        // and fails at its own checks.
        ASSERT_EQ(model().attemptChange([](Ledger& book) {
            book.accounts.front().lowBalanceThreshold = Decimal(100);
            Account card = addAccount(book, "Carta", "creditcard", Decimal(0));
            // The account returned by addAccount is held here as a copy, so a threshold set on it
            // would not reach the book. The stored account is found by its id and changed in
            // place.
            for (Account& stored : book.accounts)
                if (stored.id == card.id)
                    stored.lowBalanceThreshold = Decimal(100);
        }),
            std::nullopt);
        // The alert count is waited for, not read at once, because the sidebar may catch up only
        // after the change returns. The item name "Avvisi 2" depends on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window().sidebar()->rows()->alertCount() == 2; }));
    }
};

TEST_F(AccessibilityTest, SidebarPagesAreItemsNamedByWhatTheyShowAndGroupTitlesAreHeadings)
{
    LedgerData book;
    book.savedSearches = {search(longName)};
    writeBook(book);
    start();
    addTwoAlerts();
    QAccessibleInterface* list = accessible(window().sidebar());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Pagine"));

    QStringList items;
    QStringList headings;
    // Each row must lead back to the list and to its own index, since assistive tools walk the
    // tree both ways. Headings and items are direct children of the one list, which is why a row
    // number from the model also serves as a child index further down.
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* row = list->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->parent(), list);
        EXPECT_EQ(list->indexOfChild(row), i);
        const QString name = row->text(QAccessible::Name);
        if (row->role() == QAccessible::Heading) {
            headings << name;
            EXPECT_FALSE(row->state().selectable) << name.toStdString();
            // A heading offers no action at all, so an assistive tool cannot press it as if it
            // opened a page.
            EXPECT_TRUE(row->actionInterface()->actionNames().isEmpty());
        } else {
            EXPECT_EQ(row->role(), QAccessible::ListItem);
            EXPECT_TRUE(row->state().selectable) << name.toStdString();
            items << name;
        }
    }
    EXPECT_EQ(headings, (QStringList {"Pianifica", "Conti e patrimonio", "Organizza"}));
    // The order matters as much as the names: the saved search comes right after "Cerca", and the
    // alerts' count is part of the item's name, so it is read out along with it.
    EXPECT_EQ(items,
        (QStringList {"Movimenti", "Grafici", "Avvisi 2", "Cerca", QString::fromStdString(longName), "Budget",
            "Obiettivi", "Ricorrenti", "Simulazioni", "Conti", "Patrimonio", "Abbonamenti", "Condivise", "Categorie",
            "Regole", "Lavoro"}));

    // Pressing an item opens its page and marks it selected.
    QAccessibleInterface* budgets = list->child(*window().sidebar()->rows()->row(SidebarItem(Page::budgets)));
    budgets->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model().sidebarSelection(), SidebarItem(Page::budgets));
    EXPECT_TRUE(budgets->state().selected);
}

TEST_F(AccessibilityTest, ACutSavedSearchNameShowsWholeInItsTooltip)
{
    LedgerData book;
    book.savedSearches = {search(longName), search("Casa <b>&</b>")};
    writeBook(book);
    start();
    SidebarView* sidebar = window().sidebar();
    // At the narrowest width the long name cannot fit while the short one still does, which gives
    // the test both cases in one layout.
    sidebar->resize(SidebarView::minimumWidth, sidebar->height());
    settle();
    // Plays the part of the mouse resting on the row. The event goes to the viewport, in whose
    // coordinates visualRect() answers, and the global point is where the tooltip would be placed.
    // An empty string means that no tooltip is showing.
    const auto tooltipOver = [&](const SavedSearch& saved) {
        const QRect row = sidebar->visualRect(sidebar->rows()->index(*sidebar->rows()->row(
            SidebarItem::savedSearch(saved.id))));
        QHelpEvent help(QEvent::ToolTip, row.center(), sidebar->viewport()->mapToGlobal(row.center()));
        QToolTip::hideText();
        QCoreApplication::sendEvent(sidebar->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A name that fits needs none.
    EXPECT_EQ(tooltipOver(model().ledger().savedSearches[1]), QString());
    const QString tip = tooltipOver(model().ledger().savedSearches[0]);
    EXPECT_TRUE(tip.contains(QStringLiteral("dell'anno"))) << tip.toStdString();
    // The tooltip belongs to the whole application, so it is put away before the next test looks
    // for one.
    QToolTip::hideText();
}

TEST_F(AccessibilityTest, TheSwitchersMenuIsReachableAndChoosableWithoutOpeningIt)
{
    const ManagedProfile rossi = household("Rossi");
    ProfileStore(root()).saveProfiles(ProfileList({rossi}));
    start();
    ProfileSwitcher* switcher = window().toolbar()->profileSwitcher();
    QAccessibleInterface* button = accessible(switcher);
    EXPECT_EQ(button->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Le mie finanze"));
    EXPECT_TRUE(button->text(QAccessible::Description).startsWith(QStringLiteral("Di chi sono le finanze")));
    ASSERT_EQ(button->childCount(), 1);
    QAccessibleInterface* menu = button->child(0);
    EXPECT_EQ(menu->object(), switcher->profilesMenu());
    EXPECT_TRUE(childNames(menu).contains(QStringLiteral("Famiglia Rossi")));

    // A profile added elsewhere is there without the menu having been opened.
    const ManagedProfile bianchi = household("Bianchi");
    ASSERT_EQ(profiles->addProfile(bianchi), std::nullopt);
    settle();
    // The interface is asked for again, so the check does not depend on the earlier pointer
    // outliving the change of profiles.
    menu = accessible(switcher)->child(0);
    const QStringList entries = childNames(menu);
    ASSERT_TRUE(entries.contains(QStringLiteral("Famiglia Rossi"))) << entries.join(QLatin1Char('|')).toStdString();
    // The older entry is chosen, not the one just added: this shows that an entry still leads to
    // its own profile after the list has changed around it.
    const int rossiEntry = static_cast<int>(entries.indexOf(QStringLiteral("Famiglia Rossi")));
    menu->child(rossiEntry)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    // Stops the test before the next line reads through a profile that is not there.
    ASSERT_TRUE(model().profile());
    EXPECT_EQ(model().profile()->id, rossi.id);
    EXPECT_EQ(accessible(switcher)->text(QAccessible::Name), QStringLiteral("Famiglia Rossi"));
}

TEST_F(AccessibilityTest, EveryToolbarMenuIsItsButtonsChildAndPressingOpensIt)
{
    start();
    ASSERT_EQ(model().attemptChange([](Ledger& book) { addAccount(book, "Carta", "creditcard", Decimal(0)); }),
        std::nullopt);
    settle();
    ShellToolbar* toolbar = window().toolbar();
    struct Case {
        const char* button;
        QMenu* menu;
        const char* entry;
    };
    // Button names are plain ASCII, but an entry such as "Esporta tutto in CSV…" is not, so the
    // entries are decoded as UTF-8 below.
    for (const Case& c : {Case {"accountPicker", toolbar->accountMenu(), "Tutti i conti"},
             Case {"newMovement", toolbar->newMovementMenu(), "Nuovo giroconto"},
             Case {"importExport", toolbar->importExportMenu(), "Esporta tutto in CSV…"}}) {
        SCOPED_TRACE(c.button);
        auto* button = toolbar->findChild<QToolButton*>(QString::fromLatin1(c.button));
        QAccessibleInterface* access = accessible(button);
        ASSERT_EQ(access->childCount(), 1);
        EXPECT_EQ(access->child(0)->object(), c.menu);
        EXPECT_TRUE(childNames(access->child(0)).contains(QString::fromUtf8(c.entry)));
    }
    // The account picker's name carries the account shown; pressing it opens its menu.
    auto* picker = toolbar->findChild<QToolButton*>(QStringLiteral("accountPicker"));
    EXPECT_EQ(accessible(picker)->text(QAccessible::Name), QStringLiteral("Conto: Tutti i conti"));
    // The menu runs a loop of its own once open: it is closed from inside that loop.
    QSignalSpy opened(toolbar->accountMenu(), &QMenu::aboutToShow);
    // aboutToShow is emitted before the menu is visible, when closing it would be too early. The
    // zero timer puts the close off until events are next handled, and having the menu as its
    // context drops it if the menu is destroyed first.
    QObject::connect(toolbar->accountMenu(), &QMenu::aboutToShow, toolbar->accountMenu(),
        [menu = toolbar->accountMenu()] { QTimer::singleShot(0, menu, &QMenu::close); });
    accessible(picker)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Both halves are needed: a menu that never opened is not visible either, so the count proves
    // that it opened and the second half that it closed again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.count() == 1 && !toolbar->accountMenu()->isVisible(); }));
    // The new movement's body is its press: an expense.
    accessible(toolbar->findChild<QToolButton*>(QStringLiteral("newMovement")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(model().draft());
    EXPECT_EQ(model().draft()->kind, TransactionKind::expense);
}

TEST_F(AccessibilityTest, LongNamesAreCutOnTheButtonsAndWholeInTooltipAndName)
{
    // Names near the longest the book takes (60 characters for a family, 40 for an account).
    const ManagedProfile family = household("Rossi-Bianchi De Santis Marchetti Ferraris di Monte Alto S");
    ProfileStore(root()).saveProfiles(ProfileList({family}));
    start();
    profiles->switchToProfile(family.id);
    // This is 39 characters long, within the limit of 40, and it holds markup characters so that
    // the same name also tests the tooltip's escaping.
    const std::string account = "Deposito vincolato <b>&</b> Banca Coop.";
    ASSERT_EQ(model().attemptChange([&](Ledger& book) { addAccount(book, account, "banknote", Decimal(0)); }),
        std::nullopt);
    settle();
    // Relies on addAccount putting the new account last in the book.
    const std::string accountID = model().ledger().accounts.back().id;
    model().setSelectedAccountID(accountID);
    settle();

    const QString fullFamily = QString::fromStdString(family.displayName());
    // Here the widget itself receives the event, unlike the sidebar, whose rows are not widgets.
    // The text is copied before the tooltip is hidden again, so one button's text is not taken for
    // the next one's.
    const auto tooltipOver = [](QWidget* widget) {
        QHelpEvent help(QEvent::ToolTip, widget->rect().center(), widget->mapToGlobal(widget->rect().center()));
        QToolTip::hideText();
        QCoreApplication::sendEvent(widget, &help);
        const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return shown;
    };
    ProfileSwitcher* switcher = window().toolbar()->profileSwitcher();
    // Checked first because the tooltip and name prove little unless the button's own text is
    // really cut.
    EXPECT_TRUE(switcher->isElided());
    EXPECT_EQ(switcher->accessibleName(), fullFamily);
    EXPECT_TRUE(tooltipOver(switcher).contains(fullFamily)) << tooltipOver(switcher).toStdString();

    auto* picker = window().toolbar()->findChild<MenuButton*>(QStringLiteral("accountPicker"));
    EXPECT_TRUE(picker->isElided());
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Conto: ") + QString::fromStdString(account));
    // The tooltip shows the name as written, never as markup.
    const QString tip = tooltipOver(picker);
    // Tooltips can be read as rich text, so "<b>&</b>" has to arrive as
    // "&lt;b&gt;&amp;&lt;/b&gt;". The accessible name checked above is plain text and keeps the
    // raw characters.
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;b&gt;&amp;&lt;/b&gt;"))) << tip.toStdString();
}

TEST_F(AccessibilityTest, TheToolbarsFlatButtonsShowTheFocus)
{
    start();
    // Without an active window no widget has the keyboard focus, and the Tab presses below would
    // have nowhere to go.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    for (const char* name : {"previousMonth", "newMovement", "openSettings", "profileSwitcher"}) {
        SCOPED_TRACE(name);
        auto* button = window().toolbar()->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0);
        // Moves the focus off the toolbar on each turn, so the picture that follows is of an
        // unfocused button and the walk with Tab starts from the same place.
        window().sidebar()->setFocus(Qt::TabFocusReason);
        const QImage unfocused = button->grab().toImage();
        // Reached as a user does, with Tab.
        for (int step = 0; step < 60 && !button->hasFocus(); ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The walk gives up after 60 presses, so a button missing from the Tab order fails here
        // instead of looping forever.
        ASSERT_TRUE(button->hasFocus());
        // Compares the pixels of the whole button: a focus that is held but not drawn leaves the
        // two pictures equal and fails.
        EXPECT_NE(button->grab().toImage(), unfocused);
    }
}

TEST_F(AccessibilityTest, TheWindowTitleShowsASavedSearchsNameAsWritten)
{
    // Qt reads "[*]" in a window title as the place of the unsaved-changes mark and removes it,
    // while a doubled "[*][*]" stands for one literal "[*]". Passed on unescaped, "Mutuo [*] 2026"
    // would lose its middle and "a [*][*] b" would become "a [*] b". The last name checks that
    // markup is neither interpreted nor escaped.
    const std::vector<std::string> names {"Mutuo [*] 2026", "[*]", "a [*][*] b", "Casa <b>&</b>"};
    LedgerData book;
    for (const std::string& name : names)
        book.savedSearches.push_back(search(name));
    writeBook(book);
    start();
    for (const SavedSearch& saved : model().ledger().savedSearches) {
        SCOPED_TRACE(saved.name);
        model().setSidebarSelection(SidebarItem::savedSearch(saved.id));
        const QString name = QString::fromStdString(saved.name);
        // What the desktop and assistive tools are given.
        EXPECT_EQ(window().windowHandle()->title(), name);
        EXPECT_EQ(accessible(&window())->text(QAccessible::Name), name);
    }
}

} // namespace
