// The lists of the rules and recurring movements pages, whose row buttons are painted: screen readers
// reach every button as a child of its row, named with the row's item, and pressing it over the
// accessibility interfaces does what a click does; a long list scrolls only up and down, with every
// row's buttons left of the scroll bar.

#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/recurring_editor.h"
#include "app/ui/organisation/recurring_list_model.h"
#include "app/ui/organisation/recurring_view.h"
#include "app/ui/organisation/rule_editor.h"
#include "app/ui/organisation/rule_list_model.h"
#include "app/ui/organisation/rules_view.h"
#include "tests/app/ui/organisation/organisation_test_support.h"
#include "tests/support/language_scope.h"

#include <QAccessible>
#include <QScrollBar>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Reads and operates the painted row buttons through Qt's accessibility interfaces, as a screen
// reader would, and then checks the page and the book on disk. buttonsOf() collects what a reader
// would hear on a row and press() triggers a button, while the fixture builds the rules and
// recurring movements to list. Interfaces of rows go stale when the list changes, so the tests
// fetch them again from the list after each change. The last test leaves accessibility aside and
// measures where the buttons lie in a long list.
struct Heard {
    QString name;
    bool enabled;
};

// Returns the row's buttons in child order, with their names and whether they can be pressed. On
// the way it checks that the tree agrees in both directions: each button names the row as its
// parent, and the row finds it at the index it came from.
std::vector<Heard> buttonsOf(QAccessibleInterface* row)
{
    std::vector<Heard> heard;
    for (int i = 0; i < row->childCount(); ++i) {
        QAccessibleInterface* button = row->child(i);
        heard.push_back({button->text(QAccessible::Name), !button->state().disabled});
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->parent(), row);
        EXPECT_EQ(row->indexOfChild(button), i);
    }
    return heard;
}

// The assertion leaves this helper alone; the calling test carries on after a failure, so its
// later checks still run.
void press(QAccessibleInterface* button)
{
    ASSERT_TRUE(button && button->actionInterface());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

class ActionListsTest : public test::OrganisationTest {
public:
    static CategoryRule rule(const char* pattern, const char* category) { return {Uuid::random(), pattern, category}; }

    // Not static, unlike rule(), because it uses the fixture's calendar. An empty note makes the
    // row go by its category.
    RecurringRule recurring(const char* note, const char* category = "abbonamenti")
    {
        RecurringRule r;
        r.id = Uuid::random();
        r.amount = dec("12.50");
        r.categoryID = category;
        r.note = note;
        r.startDate = calendar.date(2026, 3, 20, 12);
        return r;
    }

    // Waits for pending saves before reading, then returns the patterns in stored order, so that
    // moves show up as well as deletions.
    std::vector<std::string> patternsOnDisk(LedgerViewModel& model) const
    {
        model.disk().waitUntilIdle();
        std::vector<std::string> patterns;
        for (const CategoryRule& r : bookOnDisk().categoryRules)
            patterns.push_back(r.pattern);
        return patterns;
    }
};

// The book goes through three presses: moving the first rule down gives netflix, esselunga, gone;
// deleting the first row leaves esselunga, gone; editing the first row then opens esselunga.
// Children 0 to 3 of a row are up, down, edit and delete.
TEST_F(ActionListsTest, RuleRowsHoldTheirButtonsNamedWithTheTextLookedForAndPressingThemActs)
{
    LedgerData book;
    // "custom-x" belongs to no category of this book, so the third row is read as having none.
    book.categoryRules = {rule("esselunga", "spesa"), rule("netflix", "abbonamenti"), rule("gone", "custom-x")};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page->list());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    // One past the last row answers null instead of failing.
    EXPECT_EQ(list->child(3), nullptr);

    QAccessibleInterface* first = list->child(0);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    EXPECT_EQ(first->text(QAccessible::Name), QString::fromUtf8("«esselunga», Spesa alimentare"));
    EXPECT_EQ(list->indexOfChild(first), 0);
    EXPECT_EQ(list->child(2)->text(QAccessible::Name), QString::fromUtf8("«gone», Senza categoria"));
    {
        // The text looked for is quoted the language's way.
        const test::LanguageScope english("en");
        // The name follows the language in force when it is asked for, with no rebuilding of the
        // list in between.
        EXPECT_EQ(list->child(2)->text(QAccessible::Name), QString::fromUtf8("“gone”, No category"));
    }
    const std::vector<Heard> heard = buttonsOf(first);
    ASSERT_EQ(heard.size(), 4u);
    // Up is disabled because the first rule has nothing above it.
    const Heard expected[] = {{QString::fromUtf8("Su «esselunga»"), false}, {QString::fromUtf8("Giù «esselunga»"), true},
        {QString::fromUtf8("Modifica «esselunga»"), true}, {QString::fromUtf8("Elimina «esselunga»"), true}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].name, expected[i].name);
        EXPECT_EQ(heard[i].enabled, expected[i].enabled);
    }
    // Each button lies where it is painted, inside its row.
    EXPECT_TRUE(first->rect().contains(first->child(3)->rect()));

    // A disabled button does nothing; "Giù" moves the rule as its painted button does.
    const QAccessible::Id firstID = QAccessible::uniqueId(first);
    press(first->child(0));
    press(first->child(1));
    // The rows changed under the reader: what it held answers nothing, and is gone on the next turn.
    EXPECT_FALSE(first->isValid());
    settle();
    // Looked up by the id saved earlier, because the row's own pointer must not be used once the
    // interface is gone.
    EXPECT_EQ(QAccessible::accessibleInterface(firstID), nullptr);
    EXPECT_EQ(patternsOnDisk(*model), (std::vector<std::string> {"netflix", "esselunga", "gone"}));
    // The list's interface outlives the change; its rows are what gets replaced.
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QString::fromUtf8("«esselunga», Spesa alimentare"));

    press(list->child(0)->child(3)); // "Elimina «netflix»"
    settle();
    EXPECT_EQ(patternsOnDisk(*model), (std::vector<std::string> {"esselunga", "gone"}));

    press(list->child(0)->child(2));
    settle();
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(page->editor()->draft().pattern, "esselunga");
    page->editor()->reject();
}

// These rows have two buttons, edit at 0 and delete at 1. The second movement has no note, so its
// buttons are named after the category "casa", shown as "Casa".
TEST_F(ActionListsTest, RecurringRowsNameTheirButtonsWithTheNoteOrTheCategoryAndARowPressedBecomesCurrent)
{
    LedgerData book;
    book.recurringRules = {recurring("Netflix"), recurring("", "casa")};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RecurringView>(*model, window);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page->list());
    ASSERT_EQ(list->childCount(), 2);

    QAccessibleInterface* netflix = list->child(0);
    EXPECT_EQ(buttonsOf(netflix).at(0).name, QString::fromUtf8("Modifica «Netflix»"));
    EXPECT_EQ(netflix->child(1)->text(QAccessible::Name), QString::fromUtf8("Elimina «Netflix»"));
    EXPECT_EQ(netflix->child(1)->text(QAccessible::Description),
        QString::fromUtf8("Elimina la ricorrenza; i movimenti già creati restano"));
    EXPECT_EQ(list->child(1)->child(0)->text(QAccessible::Name), QString::fromUtf8("Modifica «Casa»"));

    // Pressing a row does what a click on it does.
    ASSERT_TRUE(netflix->actionInterface());
    // Here the action goes to the row itself, not to a button. The list's current index, the row's
    // state and the list's focus child must then all agree.
    netflix->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(page->list()->currentIndex().row(), 0);
    EXPECT_TRUE(netflix->state().selected);
    EXPECT_TRUE(netflix->state().focused);
    EXPECT_EQ(list->focusChild(), netflix);

    press(netflix->child(0));
    ASSERT_TRUE(page->editor());
    page->editor()->reject();
    settle();
    // Deletes the movement without a note, which leaves "Netflix" as the one on disk.
    press(list->child(1)->child(1));
    settle();
    model->disk().waitUntilIdle();
    ASSERT_EQ(bookOnDisk().recurringRules.size(), 1u);
    EXPECT_EQ(bookOnDisk().recurringRules[0].note, "Netflix");
}

// Forty entries overflow a page 560 high, so the vertical bar has to appear. Both pages are fed
// from one book and measured by the same check.
TEST_F(ActionListsTest, ALongListScrollsOnlyUpAndDownWithTheButtonsBesideTheBar)
{
    LedgerData book;
    for (int i = 0; i < 40; ++i) {
        const std::string text = "regola " + std::to_string(i);
        book.categoryRules.push_back(rule(text.c_str(), "spesa"));
        book.recurringRules.push_back(recurring(text.c_str()));
    }
    writeBook(book);
    auto model = makeModel();

    // Call it once the page has its final size and has settled, since it reads the geometry as it
    // stands. The vertical bar is asserted first: without it, the button check would prove
    // nothing.
    const auto check = [](ui::ActionListView* list) {
        ASSERT_TRUE(list->verticalScrollBar()->isVisible());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        // The number of buttons comes from the delegate, so the check fits rule rows with four and
        // recurring rows with two.
        const int count = static_cast<int>(list->actionsDelegate()->actions(list->model()->index(0, 0)).size());
        const QRect row = list->visualRect(list->model()->index(0, 0));
        const QRect last = ui::RowActionsDelegate::buttonRect(row, count, count - 1);
        // QRect::right() is the last column inside the rectangle, hence the -1: in a viewport 800
        // wide the button may reach column 799. The viewport leaves out the scroll bar.
        EXPECT_LE(last.right(), list->viewport()->width() - 1) << "the last button is not under the bar";
    };
    {
        SCOPED_TRACE("rules");
        QWidget window;
        auto* page = show<ui::RulesView>(*model, window);
        window.resize(820, 560);
        // The page is sized explicitly to match the window, and settling follows before anything
        // is measured.
        page->resize(window.size());
        settle();
        check(page->list());
    }
    {
        SCOPED_TRACE("recurring");
        QWidget window;
        auto* page = show<ui::RecurringView>(*model, window);
        window.resize(820, 560);
        page->resize(window.size());
        settle();
        check(page->list());
    }
}

} // namespace
