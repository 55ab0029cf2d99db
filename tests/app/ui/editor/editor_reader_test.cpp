// The editor as a screen reader meets it: choices made through the accessibility interfaces (as the bus
// makes them) take effect and reach the book, every control is heard with its value, and long names are
// cut inside the sheet and read whole.

#include "app/ui/editor/attachments_section.h"
#include "app/ui/editor/category_grid.h"
#include "app/ui/editor/category_tile.h"
#include "app/ui/editor/split_section.h"
#include "app/ui/widgets/eliding_combo_box.h"
#include "app/ui/widgets/grouped_form.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/editor/editor_test_support.h"
#include "tests/app/ui/movements/accessible_tree.h"

#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Treats the editor as assistive technology does, through Qt's accessibility interfaces rather
// than mouse and keys. One test makes its choices with accessible actions and follows them through
// the draft to the saved book. Another opens a stored movement rich in detail and compares the
// names heard with the values on screen. The last fills the sheet with overlong names, which may
// be cut to the eye but must stay whole in the accessible name, the tooltip and the picker's own
// text.
class EditorReaderTest : public test::EditorTest {
public:
    Person anna {Uuid::random(), "Anna"};
    Person bruno {Uuid::random(), "Bruno"};

    // What a reader's first action does on the control (its toggle for a choice, its press for a button).
    static void actOverTheBus(QWidget* control)
    {
        // An ASSERT leaves only this helper, not the test that called it; the test goes on and the
        // failure shows again in the checks after the call.
        ASSERT_NE(control, nullptr);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(node, nullptr);
        QAccessibleActionInterface* actions = node->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_FALSE(actions->actionNames().isEmpty());
        // Actions are run by name, and the first one listed is taken as the control's main action.
        actions->doAction(actions->actionNames().first());
    }
};

TEST_F(EditorReaderTest, ChoicesMadeOverTheBusTakeEffectAndReachTheBook)
{
    LedgerData book;
    book.people = {anna, bruno};
    writeBook(book);
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    // The amount comes first so that the share chosen later has something to divide.
    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("100"));

    actOverTheBus(child(*editor, "income"));
    EXPECT_EQ(editor->mode(), TransactionEditorMode::income);
    // A change of kind lands on the first category of the new kind, as it does with the mouse.
    EXPECT_EQ(editor->draft().categoryID, model->ledger().categories(TransactionKind::income).front().id);
    actOverTheBus(child(*editor, "expense"));
    EXPECT_EQ(editor->mode(), TransactionEditorMode::expense);

    actOverTheBus(child(*editor, "category-ristoranti"));
    EXPECT_EQ(editor->draft().categoryID, "ristoranti");

    auto* split = child<ui::SplitSection>(*editor, "splitRows");
    actOverTheBus(split->toggle(anna.id));
    ASSERT_EQ(editor->draft().shares.size(), 1u);
    // 100 between Anna and the user is 50 each; Bruno is in the book but not chosen, so he takes
    // no part.
    EXPECT_EQ(editor->draft().shares.front().amount, dec("50"));

    actOverTheBus(child(*editor, "repeatToggle"));
    EXPECT_TRUE(editor->repeats());
    // A reader picks from a list by making its item the current one; no activation follows.
    auto* frequency = child<QComboBox>(*editor, "frequencyPicker");
    ASSERT_TRUE(shown(frequency));
    // setCurrentIndex emits currentIndexChanged but not activated, so an editor listening only to
    // activated would miss this choice.
    frequency->setCurrentIndex(2);
    EXPECT_EQ(editor->frequency(), RecurringRule::Frequency::yearly);

    actOverTheBus(child(*editor, "confirmButton"));
    // The save may finish after the action returns, so the event loop runs until the draft is
    // gone, for twenty seconds at most.
    ASSERT_TRUE(waitFor([&] { return !model->draft().has_value(); }));
    writesSinceLastLook(*model);
    const Ledger saved = bookOnDisk();
    ASSERT_EQ(saved.transactions.size(), 1u);
    const Transaction& movement = *saved.transactions.begin();
    EXPECT_EQ(movement.categoryID, "ristoranti");
    ASSERT_EQ(movement.shares().size(), 1u);
    EXPECT_EQ(movement.shares().front().personID, anna.id);
    // The repeat toggle and the yearly choice made above must arrive as one rule saved beside the
    // movement.
    ASSERT_EQ(saved.recurringRules.size(), 1u);
    EXPECT_EQ(saved.recurringRules.front().frequency, RecurringRule::Frequency::yearly);
}

TEST_F(EditorReaderTest, EveryControlIsHeardWithTheValueItShows)
{
    LedgerData book;
    book.people = {anna, bruno};
    // 91,95 less two shares of 30,65 leaves 30,65 for the user, so all three parts show the same
    // figure and only the names tell them apart.
    Transaction dinner = expense("91.95", march(10), "ristoranti");
    dinner.setCurrency("USD");
    // An original amount in another currency brings in the exchange rate field, whose name is
    // checked below.
    dinner.setOriginalAmount(dec("100"));
    dinner.setShares({{anna.id, dec("30.65")}, {bruno.id, dec("30.65")}});
    dinner.setAttachments({{Uuid::random(), "scontrino.pdf", "a.pdf", 2048, march(10)}});
    dinner.note = "Cena";
    book.transactions.push_back(dinner);
    writeBook(book);
    auto model = makeModel();
    model->editTransaction(dinner.id);
    auto editor = openEditor(*model);

    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // controls lacking a name.
    EXPECT_EQ(test::unnamedAccessibles(editor.get()), QStringList());
    const QStringList names = test::accessibleNames(editor.get());
    EXPECT_TRUE(names.contains(QStringLiteral("Cambio in USD per 1 €")));
    // The amount is set apart from its sign by a no-break space, which an ordinary space in the
    // expected text would not match.
    EXPECT_TRUE(names.contains(QStringLiteral("Anna, 30,65\u00A0€"))) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Bruno, 30,65\u00A0€")));
    // Each share is heard once, in its person's name, not again on its own.
    EXPECT_FALSE(names.contains(QStringLiteral("30,65\u00A0€")));
    // "La tua parte" is heard once, with its amount.
    EXPECT_EQ(names.filter(QStringLiteral("La tua parte")), QStringList {QStringLiteral("La tua parte, 30,65\u00A0€")});
    EXPECT_TRUE(names.contains(QStringLiteral("Categoria, Ristoranti e bar")));
    // The buttons of a row name the file they act on.
    EXPECT_TRUE(names.contains(QStringLiteral("Anteprima «scontrino.pdf»")));
    EXPECT_TRUE(names.contains(QStringLiteral("Rimuovi «scontrino.pdf»")));
}

TEST_F(EditorReaderTest, LongNamesAreCutInsideTheSheetAndReadWhole)
{
    // Two hundred letters without a space give a layout nowhere to break the line, so only eliding
    // can keep such a name inside the sheet.
    const std::string longAccount = "Conto corrente cointestato " + std::string(200, 'x');
    LedgerData book;
    book.accounts = {account("principale", longAccount.c_str()), account("carta", ("Carta " + longAccount).c_str())};
    book.customCategories.push_back(
        {"custom-regali", "Regali per amici e parenti lontanissimi!", "gift", TransactionKind::expense});
    writeBook(book);
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    auto* form = child<ui::GroupedForm>(*editor, "sheetForm");
    // Holds when the sheet has kept its fixed width, the form's content is no wider than its
    // viewport and there is nothing to scroll sideways. Events are settled first because the
    // layout may still be pending after a change of mode.
    const auto fitsTheSheet = [&] {
        settle();
        return editor->width() == ui::TransactionEditor::sheetWidth
            && form->widget()->width() <= form->viewport()->width() && form->horizontalScrollBar()->maximum() == 0;
    };
    EXPECT_TRUE(fitsTheSheet());

    auto* tile = child<ui::CategoryTile>(*editor, "category-custom-regali");
    const QString name = QStringLiteral("Regali per amici e parenti lontanissimi!");
    // The checks after this one mean something only if the tile really cuts its name.
    ASSERT_TRUE(tile->isNameCut());
    EXPECT_EQ(tile->accessibleName(), name);
    EXPECT_EQ(tile->toolTip(), ui::plainToolTip(name));
    // A keyboard user reaches the whole name too.
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
    // The reason tells the tile that focus came from the keyboard, which is when the tooltip has
    // to open without a pointer over it.
    tile->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), tile->toolTip());

    // A transfer puts two account pickers in the sheet, both holding long names, so the width is
    // measured again.
    chooseMode(*editor, "transfer");
    EXPECT_TRUE(fitsTheSheet());
    for (const char* picker : {"fromAccountPicker", "toAccountPicker"}) {
        auto* combo = child<ui::ElidingComboBox>(*editor, picker);
        // The shown text ends in an ellipsis while currentText keeps the letters at the end of the
        // name: the cut is made in painting, not in the item.
        EXPECT_TRUE(combo->shownText().endsWith(QChar(0x2026))) << picker;
        EXPECT_TRUE(combo->currentText().endsWith(QStringLiteral("xxxx"))) << picker;
    }
}

} // namespace
