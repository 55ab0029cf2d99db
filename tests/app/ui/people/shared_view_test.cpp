// The shared-expenses page: the list of people with their balances, adding a person (trimming,
// duplicates, blank names), deleting one after the confirmation, and the one detail that follows the
// selection.

#include "app/ui/people/people_list_model.h"
#include "app/ui/people/person_detail.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/elided_label.h"
#include "tests/app/ui/people/people_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Exercises the whole shared-expenses page: the list of people, the field that adds one, the
// confirmation before a deletion, and the pane beside the list that holds either one person's
// detail or a placeholder. Most tests write a book of three people, build a model and a window of
// their own, and act through the keyboard, buttons, accessibility interfaces or the page's
// methods. After settle() they check that list, selection and pane agree with each other. Where
// the stored book matters, they also read it back from disk.
class SharedViewTest : public test::PeopleTest {
public:
    // Three people added in an order that is neither alphabetical nor by balance.
    void writePeople()
    {
        // The balances that follow are Zoe -12.50, Anna 20 and Marco 0. Anna has the only share
        // and Zoe the only entry, which lets the deletion test tell what went with whom. It must
        // run before makeModel(), which starts from the book on disk.
        LedgerData book;
        book.people = {zoe, anna, marco};
        book.transactions.push_back(sharedExpense("40", "20", march(2), anna));
        book.sharedEntries.push_back(entry(zoe, SharedEntry::Kind::theyPaidForMe, "12.50", march(3)));
        writeBook(book);
    }
    using ModelTest::writeBook;

    // The names from the top row down, so one comparison covers both who is listed and in which
    // order.
    static std::vector<std::string> shownNames(ui::SharedView& page)
    {
        std::vector<std::string> names;
        for (int i = 0; i < page.people().rowCount(); ++i)
            names.push_back(page.people().row(i).name);
        return names;
    }

    // The ids stay the same for the whole test, so a book written again by writePeople() holds the
    // same three people.
    Person zoe = person("Zoe");
    Person anna = person("Anna");
    Person marco = person("Marco");
};

TEST_F(SharedViewTest, EmptyBookShowsTheAddRowAndTheNote)
{
    auto model = makeModel();
    // Declared after the model here and in the tests below, so that it is destroyed first,
    // together with the page, while the model still exists.
    QWidget window;
    ui::SharedView* page = show(*model, window);

    EXPECT_EQ(page->people().rowCount(), 0);
    EXPECT_EQ(page->peopleList()->accessibleName(), QStringLiteral("Persone"));
    EXPECT_EQ(page->nameField()->placeholderText(), QStringLiteral("Aggiungi una persona"));
    EXPECT_EQ(page->nameField()->accessibleName(), QStringLiteral("Nome"));
    // With nothing typed there is no name to add, so the button is off.
    EXPECT_FALSE(page->addButton()->isEnabled());
    EXPECT_EQ(page->detail(), nullptr);
    ASSERT_TRUE(page->placeholder()->isVisible());
    EXPECT_EQ(page->placeholder()->accessibleName(), QStringLiteral("Spese condivise"));
    EXPECT_EQ(page->peopleList()->width(), ui::SharedView::listWidth);
}

TEST_F(SharedViewTest, RowsKeepTheOrderOfAdditionWithTheirBalances)
{
    writePeople();
    auto model = makeModel();
    QWidget window;
    ui::SharedView* page = show(*model, window);
    QAbstractItemModelTester tester(&page->people(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(shownNames(*page), (std::vector<std::string> {"Zoe", "Anna", "Marco"}));
    // Zoe paid 12.50 for the user, so the balance is negative. Anna's is 20 and not 40, because
    // only her share of the movement counts.
    EXPECT_EQ(page->people().row(0).balance, dec("-12.50"));
    EXPECT_EQ(page->people().row(1).balance, dec("20"));
    EXPECT_EQ(page->people().row(2).balance, dec("0"));
    EXPECT_EQ(page->people().index(1, 0).data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("Anna, ti deve 20,00\u00a0€"));

    // A share chosen elsewhere shows in the balances at once.
    model->applyChange([&](Ledger& book) { book.addTransaction(sharedExpense("30", "10", march(4), marco)); });
    settle();
    EXPECT_EQ(page->people().row(2).balance, dec("10"));
    EXPECT_EQ(shownNames(*page), (std::vector<std::string> {"Zoe", "Anna", "Marco"}));
}

TEST_F(SharedViewTest, AddingTrimsTheNameRefusesDuplicatesAndKeepsTheSelection)
{
    writePeople();
    auto model = makeModel();
    QWidget window;
    ui::SharedView* page = show(*model, window);
    // A selection made beforehand lets each case check that neither an addition nor a refusal
    // moves it.
    page->select(anna.id);

    // The message serves two purposes: it is the text expected under the field, and when empty it
    // marks the case in which the person is added.
    struct Case {
        const char* typed;
        bool buttonEnabled;
        const char* message; // empty: added
    };
    // The order matters: the first case adds Giulia, and the next two are refused because of her.
    // Names are compared without regard to case or accents, so "GIÙLIA" equals "Giulia" and "Zoé"
    // equals "Zoe". For a blank name the button is off, yet Return still gives a message.
    const Case cases[] = {
        {"  Giulia\t ", true, ""},
        {"giulia", true, "C'è già una persona con questo nome."},
        {"GIÙLIA", true, "C'è già una persona con questo nome."},
        {"Zoé", true, "C'è già una persona con questo nome."},
        {"   \t", false, "Scrivi un nome."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A refused name stays in the field, and type() inserts text rather than replacing it, so
        // each case has to start by clearing.
        page->nameField()->clear();
        type(page->nameField(), QString::fromUtf8(c.typed));
        EXPECT_EQ(page->addButton()->isEnabled(), c.buttonEnabled);
        // Return tries the addition whatever the field holds.
        QTest::keyClick(page->nameField(), Qt::Key_Return);
        settle();
        EXPECT_EQ(page->errorText(), QString::fromUtf8(c.message));
        // Emptied after an addition, left exactly as typed after a refusal, blanks included, so
        // that the user can correct it.
        EXPECT_EQ(page->nameField()->text(), *c.message ? QString::fromUtf8(c.typed) : QString());
        EXPECT_EQ(page->selectedPersonID(), anna.id);
    }
    EXPECT_EQ(shownNames(*page), (std::vector<std::string> {"Zoe", "Anna", "Marco", "Giulia"}));
    model->disk().waitUntilIdle();
    ASSERT_EQ(bookOnDisk().people.size(), 4u);
    EXPECT_EQ(bookOnDisk().people.back().name, "Giulia");

    // The button adds as Return does, and a success clears the last message.
    type(page->nameField(), QStringLiteral("Luca"));
    page->addButton()->click();
    settle();
    EXPECT_EQ(page->errorText(), QString());
    EXPECT_EQ(shownNames(*page).back(), "Luca");
}

TEST_F(SharedViewTest, DeletionAsksFirstAndClearsOnlyItsOwnSelection)
{
    // One flag picks the victim and the road to the deletion, Anna by keyboard or Zoe by the
    // request, and the other picks the answer given to the question.
    struct Case {
        const char* name;
        bool deleteSelected;
        bool confirm;
    };
    const Case cases[] = {
        {"selected person", true, true},
        {"another person", false, true},
        {"cancelled", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The book is written again for each case, since the case before may have deleted someone
        // from it.
        writePeople();
        auto model = makeModel();
        QWidget window;
        ui::SharedView* page = show(*model, window);
        page->select(anna.id);
        ASSERT_TRUE(page->detail());
        const Person& victim = c.deleteSelected ? anna : zoe;

        if (c.deleteSelected) {
            // The keyboard's road: Delete on the list's current row.
            page->peopleList()->setFocus();
            QTest::keyClick(page->peopleList(), Qt::Key_Delete);
        } else {
            // The row's menu, which leaves the selection where it is.
            page->requestDeletion(victim);
        }
        // The request returns with the question still open instead of waiting for the answer,
        // which is why the test can read the box and then answer it.
        QMessageBox* box = page->confirmation();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), QStringLiteral("Eliminare «%1»?").arg(QString::fromStdString(victim.name)));
        EXPECT_EQ(box->informativeText(),
            QStringLiteral(
                "Le sue quote spariscono dalle spese e i suoi pagamenti vengono eliminati. Le spese restano."));
        if (c.confirm) {
            QAbstractButton* destroy = nullptr;
            // The button is found by its role, so neither its label nor its place in the box
            // matters.
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                    destroy = button;
            ASSERT_TRUE(destroy);
            destroy->click();
        } else {
            QTest::keyClick(box, Qt::Key_Escape);
        }
        settle();
        EXPECT_FALSE(page->confirmation());

        const bool gone = c.confirm;
        // rowOf() gives a negative number for an id that is not in the list.
        EXPECT_EQ(page->people().rowOf(victim.id) < 0, gone);
        model->disk().waitUntilIdle();
        const Ledger onDisk = bookOnDisk();
        EXPECT_EQ(onDisk.people.size(), gone ? 2u : 3u);
        // The movements stay; the shares and entries of the person go with them.
        EXPECT_EQ(onDisk.transactions.size(), 1u);
        // Anna had the only share of the only movement, so the movement must be left without
        // shares.
        if (gone && c.deleteSelected) {
            EXPECT_TRUE(onDisk.transactions.front().shares().empty());
        }
        // Zoe's was the only entry in the book, so none may remain.
        if (gone && !c.deleteSelected) {
            EXPECT_TRUE(onDisk.sharedEntries.empty());
        }

        // The selection is lost in one case of the three, when the selected person is really
        // deleted. Deleting Zoe or cancelling leaves Anna selected. The pane follows: the detail
        // when someone is selected, the placeholder otherwise.
        const bool stillSelected = !(gone && c.deleteSelected);
        EXPECT_EQ(page->selectedPersonID().has_value(), stillSelected);
        EXPECT_EQ(page->detail() != nullptr, stillSelected);
        EXPECT_EQ(page->placeholder()->isVisible(), !stillSelected);
        if (stillSelected) {
            EXPECT_EQ(page->detail()->person().id, anna.id);
        }
    }
}

TEST_F(SharedViewTest, ASelectedPersonDeletedElsewhereLeavesNoSelection)
{
    writePeople();
    auto model = makeModel();
    QWidget window;
    ui::SharedView* page = show(*model, window);
    page->select(anna.id);
    // Straight on the model, past the page and its question, as a change from another part of the
    // program would arrive.
    model->deletePerson(anna.id);
    settle();
    EXPECT_FALSE(page->selectedPersonID());
    // The list's own selection is checked besides the page's, as a row left highlighted would
    // contradict the placeholder.
    EXPECT_TRUE(page->peopleList()->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(page->detail(), nullptr);
    EXPECT_TRUE(page->placeholder()->isVisible());
}

TEST_F(SharedViewTest, OneDetailFollowsTheSelectionUntilTheNoteIsShown)
{
    writePeople();
    auto model = makeModel();
    QWidget window;
    ui::SharedView* page = show(*model, window);

    page->select(zoe.id);
    // A QPointer turns null when its object is destroyed, so the test can tell a detail that was
    // kept from one that was replaced.
    QPointer<ui::PersonDetail> first = page->detail();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameLabel()->text(), QStringLiteral("Zoe"));
    type(first->amountField(), QStringLiteral("7,50"));
    type(first->noteField(), QStringLiteral("pizza"));

    // Straight to another person: the same detail, the form as typed.
    page->select(anna.id);
    EXPECT_EQ(page->detail(), first.data());
    EXPECT_EQ(first->nameLabel()->text(), QStringLiteral("Anna"));
    EXPECT_EQ(first->balance(), dec("20"));
    EXPECT_EQ(first->amountField()->text(), QStringLiteral("7,50"));
    EXPECT_EQ(first->noteField()->text(), QStringLiteral("pizza"));

    // Through the note: a new detail with an empty form.
    page->select(std::nullopt);
    // The old detail is deleted through the event loop, so it is gone only after this call.
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(page->placeholder()->isVisible());
    page->select(anna.id);
    ASSERT_TRUE(page->detail());
    EXPECT_EQ(page->detail()->amountField()->text(), QString());
    EXPECT_EQ(page->detail()->noteField()->text(), QString());
}

TEST_F(SharedViewTest, APersonChosenByAScreenReaderKeepsTheFormAndIsTheOneDeleteAsksAbout)
{
    writePeople();
    auto model = makeModel();
    QWidget window;
    ui::SharedView* page = show(*model, window);
    // Zoe is in row 0, and the checks at the end rely on this starting point.
    page->select(zoe.id);
    QPointer<ui::PersonDetail> detail = page->detail();
    ASSERT_TRUE(detail);
    type(detail->amountField(), QStringLiteral("7,50"));

    // A screen reader toggles the row's cell: Qt clears the selection, then selects that row.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(page->peopleList());
    ASSERT_TRUE(list);
    QAccessibleInterface* row = list->child(page->people().rowOf(marco.id));
    ASSERT_TRUE(row && row->actionInterface());
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Marco, In pari"));
    // For a moment nobody is selected. The page must not take that for a return to the
    // placeholder, which would destroy the detail and lose the amount typed.
    row->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();

    EXPECT_EQ(page->selectedPersonID(), marco.id);
    // Stops here if the detail was replaced, because the lines below read the old one.
    ASSERT_EQ(page->detail(), detail.data());
    EXPECT_EQ(detail->nameLabel()->text(), QStringLiteral("Marco"));
    EXPECT_EQ(detail->amountField()->text(), QStringLiteral("7,50"));
    EXPECT_FALSE(page->placeholder()->isVisible());

    // Delete asks about the person shown, not the row the keyboard was on before.
    page->peopleList()->setFocus();
    QTest::keyClick(page->peopleList(), Qt::Key_Delete);
    ASSERT_TRUE(page->confirmation());
    EXPECT_EQ(page->confirmation()->text(), QStringLiteral("Eliminare «Marco»?"));
    QTest::keyClick(page->confirmation(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(bookOnDisk().people.size(), 3u);

    // The arrows go on from the row chosen.
    page->peopleList()->setFocus();
    // Marco is in row 2, so Up leads to Anna in row 1. Had the current row stayed on Zoe in row 0,
    // Up would have had nowhere to go.
    QTest::keyClick(page->peopleList(), Qt::Key_Up);
    settle();
    EXPECT_EQ(page->selectedPersonID(), anna.id);
}

} // namespace
