// Where the keyboard goes on the shared-expenses page: every Tab stop is a control the user sees, named,
// showing its focus, with or without people and with an empty history; a list with nothing in it takes no
// stop, and the list or history emptied under the focus hands it to the page's next control, as does the
// detail of a person deleted while it has the focus; "Aggiungi", which waits for the next name once
// pressed, hands it back to the name field.

#include "app/ui/people/people_list_model.h"
#include "app/ui/people/person_detail.h"
#include "app/ui/people/shared_history_model.h"
#include "app/ui/people/shared_history_view.h"
#include "tests/app/ui/people/people_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"

#include <QAbstractButton>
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

} // namespace
