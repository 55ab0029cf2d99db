// Where the keyboard goes on the shared-expenses page: every Tab stop is a control the user sees, named,
// showing its focus, with or without people and with an empty history; a list with nothing in it takes no
// stop. A person or a history entry deleted from the keyboard leaves it on the row now in its place, else
// on the row now last; the list emptied hands it to the field that adds a person, the history emptied to
// the form that records an entry, as does the detail of a person deleted while it has the focus. "Aggiungi",
// which waits for the next name once pressed, hands it back to the name field; "Saldo tutto", gone while
// the two are even, leaves it on "Registra" and takes it back.

#include "app/ui/people/people_list_model.h"
#include "app/ui/people/person_detail.h"
#include "app/ui/people/shared_history_model.h"
#include "app/ui/people/shared_history_view.h"
#include "core/shared_balances.h"
#include "tests/app/ui/people/people_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class PeopleFocusTest : public test::PageBesideOutside<test::PeopleTest, ui::SharedView> {
public:
    const Person anna = person("Anna");
    const Person bruno = person("Bruno");
};

TEST_F(PeopleFocusTest, EveryTabStopIsANamedShownControlThatShowsItsFocus)
{
    struct Case {
        const char* name;
        bool people;
        bool selectAnna;
        bool selectBruno = false;
    };
    const Case cases[] = {
        {"no people", false, false},
        {"people, none selected", true, false},
        {"a person with an empty history", true, true},
        {"a person with a history", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        if (c.people) {
            book.people = {anna, bruno};
            book.sharedEntries = {entry(bruno, SharedEntry::Kind::theyPaidForMe, "10", march(3))};
        }
        writeBook(book);
        auto model = makeModel();
        QWidget window;
        ui::SharedView* page = showBesideOutside(*model, window);
        if (c.selectAnna) {
            page->select(anna.id);
            settle();
            ASSERT_TRUE(page->detail());
            ASSERT_EQ(page->detail()->history().rowCount(), 0);
        }
        if (c.selectBruno) {
            page->select(bruno.id);
            settle();
            ASSERT_TRUE(page->detail());
            ASSERT_EQ(page->detail()->history().rowCount(), 1);
        }
        const test::TabWalk walk = test::walkTabStops(window);
        EXPECT_GE(walk.stops.size(), 2u);
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
        // A list with rows is one stop: Tab leaves it, the arrows move in it.
        std::vector<QWidget*> lists {page->peopleList()};
        if (page->detail())
            lists.push_back(page->detail()->historyView());
        for (QWidget* list : lists)
            EXPECT_LE(std::count(walk.stops.begin(), walk.stops.end(), list), 1)
                << test::describeStop(list).toStdString();
    }
}

TEST_F(PeopleFocusTest, EmptyingTheListOrTheHistoryUnderTheFocusKeepsItOnThePage)
{
    LedgerData book;
    book.people = {bruno};
    book.sharedEntries = {entry(bruno, SharedEntry::Kind::theyPaidForMe, "10", march(3))};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    ui::SharedView* page = showBesideOutside(*model, window);
    page->select(bruno.id);
    settle();
    ASSERT_TRUE(page->detail());

    // The history's only entry, deleted from the keyboard: the detail's next control takes the focus.
    ui::SharedHistoryView* history = page->detail()->historyView();
    history->setFocus(Qt::TabFocusReason);
    history->setCurrentIndex(history->model()->index(0, 0));
    QTest::keyClick(history, Qt::Key_Delete);
    settle();
    ASSERT_EQ(page->detail()->history().rowCount(), 0);
    ASSERT_NE(QApplication::focusWidget(), history);
    EXPECT_TRUE(page->detail()->isAncestorOf(QApplication::focusWidget())) << test::focusDescription();

    // The only person, deleted from the keyboard: the field that adds one takes the focus.
    page->peopleList()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->peopleList(), Qt::Key_Delete);
    QMessageBox* box = page->confirmation();
    ASSERT_TRUE(box);
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    settle();
    ASSERT_EQ(page->people().rowCount(), 0);
    // The window has the keyboard again once the question is gone, as a window manager gives it back.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), page->nameField()) << test::focusDescription();
}

TEST_F(PeopleFocusTest, APersonDeletedWhileTheirDetailHasTheFocusLeavesItOnThePage)
{
    LedgerData book;
    book.people = {anna, bruno};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    ui::SharedView* page = showBesideOutside(*model, window);
    page->select(bruno.id);
    settle();
    ASSERT_TRUE(page->detail());
    page->detail()->amountField()->setFocus(Qt::TabFocusReason);

    // A screen reader's "Elimina…" on the row leaves the keyboard where it was, in the detail.
    const QModelIndex row = page->people().index(page->people().rowOf(bruno.id), 0);
    page->peopleList()->runRowAction(row, QStringLiteral("Elimina…"));
    QMessageBox* box = page->confirmation();
    ASSERT_TRUE(box);
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::DestructiveRole)
            button->click();
    settle();
    ASSERT_EQ(page->people().rowCount(), 1);
    ASSERT_FALSE(page->detail());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The list of the people left, where the deleted one was.
    EXPECT_EQ(QApplication::focusWidget(), page->peopleList()) << test::focusDescription();
}

TEST_F(PeopleFocusTest, AddingAPersonFromTheKeyboardLeavesItOnTheNameField)
{
    for (const bool detailShown : {false, true}) {
        SCOPED_TRACE(detailShown ? "beside a person's detail" : "with no one selected");
        LedgerData book;
        book.people = {anna};
        writeBook(book);
        auto model = makeModel();
        QWidget window;
        ui::SharedView* page = showBesideOutside(*model, window);
        if (detailShown) {
            page->select(anna.id);
            settle();
            ASSERT_TRUE(page->detail());
        }
        page->nameField()->setFocus(Qt::TabFocusReason);
        type(page->nameField(), QStringLiteral("Carla"));
        QTest::keyClick(page->nameField(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), page->addButton()) << test::focusDescription();
        QTest::keyClick(page->addButton(), Qt::Key_Space);
        settle();
        ASSERT_EQ(page->people().rowCount(), 2);
        // The button waits for a name again: the field takes the keyboard, ready for the next one.
        EXPECT_FALSE(page->addButton()->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), page->nameField()) << test::focusDescription();
    }
}

// The history's rows, newest first, are the entries recorded and the shared movements (which cannot be
// deleted here); deleting an entry with Delete, or with a screen reader's "Elimina" on the row the keyboard
// is on, keeps the keyboard in the history on the row now in its place.
TEST_F(PeopleFocusTest, ADeletedHistoryEntryLeavesTheKeyboardOnTheRowNowInItsPlace)
{
    struct Case {
        const char* name;
        int entries;
        bool movementAbove;
        int deleted; // row of the history
        bool reader;
        int expected; // row after the deletion; -1 for "Cosa"
    };
    const Case cases[] = {
        {"the newest of three", 3, false, 0, false, 0},
        {"the middle of three", 3, false, 1, false, 1},
        {"the oldest of three", 3, false, 2, false, 1},
        {"the oldest of three, by the reader's action", 3, false, 2, true, 1},
        {"the last entry below a movement", 1, true, 1, false, 0},
        {"the only entry", 1, false, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        book.people = {bruno};
        for (int i = 0; i < c.entries; ++i)
            book.sharedEntries.push_back(entry(bruno, SharedEntry::Kind::theyPaidForMe, "10", march(3 - i)));
        if (c.movementAbove)
            book.transactions.push_back(sharedExpense("40", "20", march(10), bruno, "Cena"));
        writeBook(book);
        auto model = makeModel();
        QWidget window;
        ui::SharedView* page = showBesideOutside(*model, window);
        page->select(bruno.id);
        settle();
        ASSERT_TRUE(page->detail());
        ui::SharedHistoryView* history = page->detail()->historyView();
        ASSERT_EQ(history->model()->rowCount(), c.entries + (c.movementAbove ? 1 : 0));
        history->setFocus(Qt::TabFocusReason);
        const QModelIndex doomed = history->model()->index(c.deleted, 0);
        ASSERT_TRUE(doomed.data(ui::SharedHistoryModel::deletableRole).toBool());
        history->setCurrentIndex(doomed);
        if (c.reader)
            history->runRowAction(doomed, QStringLiteral("Elimina"));
        else
            QTest::keyClick(history, Qt::Key_Delete);
        settle();

        writesSinceLastLook(*model);
        EXPECT_EQ(bookOnDisk().sharedEntries.size(), static_cast<std::size_t>(c.entries - 1));
        if (c.expected < 0) {
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(page->detail()->kindPicker()))
                << test::focusDescription();
            continue;
        }
        EXPECT_EQ(QApplication::focusWidget(), history) << test::focusDescription();
        EXPECT_EQ(history->currentIndex().row(), c.expected);
    }
}

// A person deleted from the list by keyboard: the row now in their place becomes the list's current row,
// without being chosen (no one's detail opens by itself); the only person gone, the name field.
TEST_F(PeopleFocusTest, ADeletedPersonLeavesTheKeyboardOnTheRowNowInTheirPlace)
{
    struct Case {
        const char* name;
        int people;
        int deleted;
        bool selected; // their detail open
        int expected; // -1 for the name field
    };
    const Case cases[] = {
        {"the first of three", 3, 0, false, 0},
        {"the middle of three, selected", 3, 1, true, 1},
        {"the last of three", 3, 2, false, 1},
        {"the last of three, selected", 3, 2, true, 1},
        {"the only one", 1, 0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        const char* names[] = {"Anna", "Bruno", "Carla"};
        for (int i = 0; i < c.people; ++i)
            book.people.push_back(person(names[i]));
        writeBook(book);
        auto model = makeModel();
        QWidget window;
        ui::SharedView* page = showBesideOutside(*model, window);
        const Person gone = book.people[static_cast<std::size_t>(c.deleted)];
        ui::RowActionsListView* list = page->peopleList();
        list->setFocus(Qt::TabFocusReason);
        const QModelIndex row = page->people().index(page->people().rowOf(gone.id), 0);
        if (c.selected)
            page->select(gone.id);
        else
            list->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        settle();
        ASSERT_EQ(list->currentIndex(), row);
        QTest::keyClick(list, Qt::Key_Delete);
        QMessageBox* box = page->confirmation();
        ASSERT_TRUE(box);
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
        settle();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        writesSinceLastLook(*model);
        EXPECT_EQ(bookOnDisk().people.size(), static_cast<std::size_t>(c.people - 1));
        EXPECT_FALSE(page->detail());
        EXPECT_FALSE(list->selectionModel()->hasSelection());
        if (c.expected < 0) {
            EXPECT_EQ(QApplication::focusWidget(), page->nameField()) << test::focusDescription();
            continue;
        }
        EXPECT_EQ(QApplication::focusWidget(), list) << test::focusDescription();
        EXPECT_EQ(list->currentIndex().row(), c.expected);
    }
}

TEST_F(PeopleFocusTest, SaldoTuttoGoneWhileItHasTheKeyboardLeavesItOnRegistraAndTakesItBack)
{
    LedgerData book;
    book.people = {bruno};
    const SharedEntry owed = entry(bruno, SharedEntry::Kind::theyPaidForMe, "10", march(3));
    book.sharedEntries = {owed};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    ui::SharedView* page = showBesideOutside(*model, window);
    page->select(bruno.id);
    settle();
    ui::PersonDetail* detail = page->detail();
    ASSERT_TRUE(detail);
    detail->settleButton()->setFocus(Qt::TabFocusReason);

    // Even again (the entry deleted elsewhere): the button goes, the keyboard waits beside it.
    model->deleteSharedEntry(owed.id);
    settle();
    ASSERT_TRUE(detail->settleButton()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), detail->recordButton()) << test::focusDescription();
    // Owing again: it comes back, and so does the keyboard.
    ASSERT_EQ(model->attemptChange([&](Ledger& ledger) {
        addSharedEntry(ledger, entry(bruno, SharedEntry::Kind::paymentReceived, "5", march(4)));
    }),
        std::nullopt);
    settle();
    ASSERT_FALSE(detail->settleButton()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), detail->settleButton()) << test::focusDescription();
}

} // namespace
