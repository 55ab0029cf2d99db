// Where the keyboard goes on the subscriptions and alerts pages: every Tab stop is a control the user
// sees, named, showing its focus; hiding a subscription ("Non è un abbonamento"), bringing the hidden ones
// back ("Mostra di nuovo…"), making one recurring (its button gives way to "Già ricorrente") or
// dismissing an alert keeps the focus on the page, on the same row, the next row or the page's next
// control, never on what lies outside it (the sidebar, in the main window).

#include "app/ui/insights/alerts_view.h"
#include "app/ui/insights/subscription_row.h"
#include "app/ui/insights/subscriptions_view.h"
#include "app/ui/movements/alert_row.h"
#include "app/ui/movements/transactions_page.h"
#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/menu_button.h"
#include "core/account.h"
#include "tests/app/ui/insights/insights_test_support.h"
#include "tests/app/ui/insights/stop_names.h"
#include "tests/app/ui/widgets/tab_stops.h"
#include "tests/support/language_scope.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class InsightsFocusTest : public test::PageBesideOutside<test::InsightsTest, ui::SubscriptionsView> {
public:
    // Streaming, gym and newspaper charged every month; a fourth key hidden, so the link shows.
    void writeCharges()
    {
        LedgerData book;
        for (int month : {1, 2, 3}) {
            book.transactions.push_back(charge("12.99", on(month, 5), "Streaming"));
            book.transactions.push_back(charge("30", on(month, 7), "Palestra", "svago"));
            book.transactions.push_back(charge("9", on(month, 9), "Giornale"));
        }
        book.ignoredSubscriptions = {"vecchio abbonamento"};
        writeBook(book);
    }

    // Gives the control the focus as Tab does, from the control before it.
    static void tabTo(QWidget* control)
    {
        if (!QApplication::focusWidget())
            control->window()->setFocus();
        for (int i = 0; i < 100 && QApplication::focusWidget() != control; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : control->window(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control);
    }

    // "Altro" of the row, reached with Tab, then "Non è un abbonamento" from its menu with Return.
    static void hideWithKeyboard(ui::SubscriptionsView& page, QWidget& window, std::size_t row)
    {
        ui::MenuButton* more = page.rows()[row]->moreButton();
        tabTo(more);
        // The menu's entry, as Return on it does once the menu is open.
        more->popUpMenu(true);
        QTest::keyClick(more->menu(), Qt::Key_Return);
        settle();
        // The window has the keyboard again once the menu is gone, as the desktop gives it back.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // "Rendi ricorrente" of the row with Space, and the message it answers closed.
    static void makeRecurringWithKeyboard(ui::SubscriptionsView& page, QWidget& window, std::size_t row)
    {
        QPushButton* make = page.rows()[row]->makeRecurringButton();
        ASSERT_NE(make, nullptr);
        tabTo(make);
        QTest::keyClick(make, Qt::Key_Space);
        settle();
        QMessageBox* message = page.messageBox();
        ASSERT_TRUE(message);
        message->button(QMessageBox::Ok)->click();
        settle();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(InsightsFocusTest, EveryTabStopIsANamedShownControlThatShowsItsFocus)
{
    writeCharges();
    auto model = makeModel();
    const std::pair<const char*, std::function<QWidget*(QWidget&)>> pages[] = {
        {"subscriptions", [&](QWidget& w) { return showBesideOutside<ui::SubscriptionsView>(*model, w); }},
        {"alerts", [&](QWidget& w) { return showBesideOutside<ui::AlertsView>(*model, w); }},
    };
    for (const auto& [name, make] : pages) {
        SCOPED_TRACE(name);
        QWidget window;
        make(window);
        const test::TabWalk walk = test::walkTabStops(window);
        EXPECT_GT(walk.stops.size(), 3u);
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(InsightsFocusTest, HidingASubscriptionKeepsTheFocusOnTheNextRowThenTheLink)
{
    writeCharges();
    auto model = makeModel();
    QWidget window;
    auto* page = showBesideOutside<ui::SubscriptionsView>(*model, window);
    ASSERT_EQ(page->rows().size(), 3u);
    const auto hideFocusedRow = [&](std::size_t row) { hideWithKeyboard(*page, window, row); };

    // The first row goes: the focus is on "Altro" of the row now first, the one that came after it.
    const std::string second = page->rows()[1]->subscription().id;
    hideFocusedRow(0);
    ASSERT_EQ(page->rows().size(), 2u);
    EXPECT_EQ(QApplication::focusWidget(), page->rows()[0]->moreButton()) << test::focusDescription();
    EXPECT_EQ(page->rows()[0]->subscription().id, second);

    // The last row goes: "Altro" of the row now last.
    hideFocusedRow(1);
    ASSERT_EQ(page->rows().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), page->rows()[0]->moreButton()) << test::focusDescription();

    // The only row goes: the link, now under the explanation.
    hideFocusedRow(0);
    ASSERT_TRUE(page->showsEmptyState());
    ASSERT_NE(page->restoreButton(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page->restoreButton()) << test::focusDescription();

    // And the keyboard goes on from there: Tab leaves the page only after the link.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), outside) << test::focusDescription();
}

TEST_F(InsightsFocusTest, BringingTheHiddenBackKeepsTheFocusOnThePage)
{
    writeCharges();
    auto model = makeModel();
    QWidget window;
    auto* page = showBesideOutside<ui::SubscriptionsView>(*model, window);
    for (const bool emptyPage : {false, true}) {
        SCOPED_TRACE(emptyPage ? "from the explanation" : "under the list");
        if (emptyPage) {
            while (!page->rows().empty()) {
                page->rows()[0]->moreButton()->menu()->actions().front()->trigger();
                settle();
            }
        }
        ASSERT_NE(page->restoreButton(), nullptr);
        tabTo(page->restoreButton());
        QTest::keyClick(page->restoreButton(), Qt::Key_Space);
        settle();
        ASSERT_EQ(page->restoreButton(), nullptr);
        ASSERT_EQ(page->rows().size(), 3u);
        // The link goes with what it brought back: the keyboard waits beside it, on the control above it.
        EXPECT_EQ(QApplication::focusWidget(), page->rows()[2]->moreButton()) << test::focusDescription();
        // Shift+Tab then goes up the rows in order, as it did before they were built anew.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), page->rows()[2]->makeRecurringButton()) << test::focusDescription();
        model->applyChange([](Ledger& book) { book.ignoredSubscriptions.insert("vecchio abbonamento"); });
        settle();
    }
}

TEST_F(InsightsFocusTest, DismissingAnAlertKeepsTheFocusOnTheNextRow)
{
    LedgerData book;
    for (const char* id : {"conto-a", "conto-b"}) {
        Account account;
        account.id = id;
        account.name = id;
        account.symbol = "banknote";
        account.lowBalanceThreshold = dec("100");
        book.accounts.push_back(account);
    }
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = showBesideOutside<ui::AlertsView>(*model, window);
    ASSERT_EQ(page->rows().size(), 2u);
    tabTo(page->rows()[0]->dismissButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    ASSERT_EQ(page->rows().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), page->rows()[0]->dismissButton()) << test::focusDescription();
    // The last alert goes: the keyboard goes on to the switches under the list.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    ASSERT_TRUE(page->rows().empty());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget())) << test::focusDescription();
}

TEST_F(InsightsFocusTest, MakingASubscriptionRecurringKeepsTheFocusOnItsRow)
{
    writeCharges();
    auto model = makeModel();
    QWidget window;
    auto* page = showBesideOutside<ui::SubscriptionsView>(*model, window);
    ASSERT_EQ(page->rows().size(), 3u);
    const std::string id = page->rows()[1]->subscription().id;
    makeRecurringWithKeyboard(*page, window, 1);

    // The button gave way to "Già ricorrente": the row's other control has the keyboard.
    ui::SubscriptionRow* row = nullptr;
    for (ui::SubscriptionRow* candidate : page->rows())
        if (candidate->subscription().id == id)
            row = candidate;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->makeRecurringButton(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), row->moreButton()) << test::focusDescription();
}

// A subscription hidden after another was made recurring (every row is then built anew, and that row has
// no "Rendi ricorrente" any more): the keyboard goes to "Altro" of the row now in the hidden one's place,
// or of the row now last, never back to the top of the list.
TEST_F(InsightsFocusTest, HidingASubscriptionAfterAnotherWasMadeRecurringKeepsTheKeysInPlace)
{
    struct Case {
        const char* name;
        std::size_t recurring;
        std::size_t hidden;
        std::size_t focused; // the row whose "Altro" then has the keyboard
    };
    const Case cases[] = {
        {"the last of three, the middle one recurring", 1, 2, 1},
        {"the middle of three, the first one recurring", 0, 1, 1},
        {"the first of three, the last one recurring", 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeCharges();
        auto model = makeModel();
        QWidget window;
        auto* page = showBesideOutside<ui::SubscriptionsView>(*model, window);
        ASSERT_EQ(page->rows().size(), 3u);
        std::vector<std::string> ids;
        for (const ui::SubscriptionRow* row : page->rows())
            ids.push_back(row->subscription().id);

        makeRecurringWithKeyboard(*page, window, c.recurring);
        ASSERT_EQ(page->rows().size(), 3u);
        ASSERT_EQ(page->rows()[c.recurring]->makeRecurringButton(), nullptr);
        hideWithKeyboard(*page, window, c.hidden);

        writesSinceLastLook(*model);
        const Ledger saved = bookOnDisk();
        EXPECT_EQ(saved.recurringRules.size(), 1u);
        EXPECT_TRUE(saved.ignoredSubscriptions.contains(ids[c.hidden]));
        ASSERT_EQ(page->rows().size(), 2u);
        EXPECT_EQ(QApplication::focusWidget(), page->rows()[c.focused]->moreButton()) << test::focusDescription();
        // The list goes by its name, its rows in the order shown, the link bringing the hidden ones back.
        const auto* list = page->findChild<ui::RowList*>(QStringLiteral("subscriptions"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->rows(), std::vector<QWidget*>(page->rows().begin(), page->rows().end()));
        EXPECT_EQ(list->adder(), page->restoreButton());
    }
}

// Alerts of one title (three possible duplicate charges, three alerts) are told apart by their buttons'
// names, on the alerts page and in the card of the movements page, in both languages: no two Tab stops of
// a page read the same.
TEST_F(InsightsFocusTest, NoTwoStopsOfAnAlertListReadTheSame)
{
    LedgerData book;
    for (const int day : {3, 4, 5})
        book.transactions.push_back(charge("9.99", on(3, day), "Abbonamento"));
    book.transactions.push_back(testing_support::income("2000", on(3, 1)));
    writeBook(book);
    const std::pair<const char*, std::function<QWidget*(LedgerViewModel&, QWidget&)>> pages[] = {
        {"alerts", [&](LedgerViewModel& m, QWidget& w) { return showBesideOutside<ui::AlertsView>(m, w); }},
        {"movements", [&](LedgerViewModel& m, QWidget& w) { return showBesideOutside<ui::TransactionsPage>(m, w); }},
    };
    struct Language {
        const char* code;
        const char* dismiss;
        const char* show;
    };
    const Language languages[] = {
        {"it", "Ignora «Possibile addebito doppio»: «Abbonamento», 9,99\u00A0€, ",
            "Vedi «Possibile addebito doppio»: «Abbonamento», 9,99\u00A0€, "},
        // Amounts and dates are written the way of the region, not of the language.
        {"en", "Ignore “Possible double charge”: “Abbonamento”, ", "Show “Possible double charge”: “Abbonamento”, "},
    };
    for (const Language& language : languages) {
        const test::LanguageScope scope(language.code);
        for (const auto& [name, make] : pages) {
            SCOPED_TRACE(std::string(language.code) + " " + name);
            auto model = makeModel();
            model->setAlertSettings(AlertSettings({SmartAlert::Kind::possibleDuplicate}));
            ASSERT_EQ(model->alerts().size(), 3u);
            QWidget window;
            make(*model, window);
            settle();
            const test::TabWalk walk = test::walkTabStops(window);
            EXPECT_EQ(test::sharedNames(walk), QStringList());
            std::vector<QString> dismiss;
            std::vector<QString> show;
            for (const ui::AlertRow* row : window.findChildren<ui::AlertRow*>()) {
                dismiss.push_back(row->dismissButton()->accessibleName());
                ASSERT_NE(row->showButton(), nullptr);
                show.push_back(row->showButton()->accessibleName());
            }
            EXPECT_EQ(dismiss.size(), std::string(name) == "alerts" ? 3u : 2u);
            for (std::size_t i = 0; i < dismiss.size(); ++i) {
                EXPECT_TRUE(dismiss[i].startsWith(QString::fromUtf8(language.dismiss))) << dismiss[i].toStdString();
                EXPECT_TRUE(show[i].startsWith(QString::fromUtf8(language.show))) << show[i].toStdString();
            }
        }
    }
}

} // namespace
