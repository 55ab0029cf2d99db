// The movement editor's form: its modes and the rules that keep kind, category and accounts together,
// the amount and its hint, saving (also with a monthly rule), a refusal, deleting and cancelling,
// checked on the draft, on the shown controls and on the book on disk.

#include "app/ui/editor/category_grid.h"
#include "app/ui/editor/category_tile.h"
#include "app/ui/movements/account_picker.h"
#include "tests/app/ui/editor/editor_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Works the sheet's main form end to end: a draft is made or loaded by the model, the editor opens
// on it, controls are pressed or typed into, and the draft, the visible controls and the saved
// book are compared. The draft is the state both sides share, and its absence from the model means
// the sheet has finished, by saving, deleting or cancelling. Kind, category and destination
// account depend on one another, so many tests change one and check the others. Tables of cases
// cover the mode changes and the amount texts.
class TransactionEditorTest : public test::EditorTest {
public:
    // Accounts A (the main one), B and C in this order.
    void writeThreeAccounts()
    {
        LedgerData book;
        // The order matters: a transfer takes its accounts from this list, so the expected
        // destinations below follow from A, B, C.
        book.accounts = {account("principale", "A", "building.columns"), account("b", "B"), account("c", "C")};
        writeBook(book);
    }
    static std::string firstCategory(LedgerViewModel& model, TransactionKind kind)
    {
        return model.ledger().categories(kind).front().id;
    }
    // Chooses an account as a user does in the open list. The id is looked up in the items' data
    // because the visible texts are names.
    static void pickAccount(QComboBox* picker, const char* id)
    {
        const int index = picker->findData(QString::fromLatin1(id));
        ASSERT_GE(index, 0) << id;
        picker->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, the signal Qt keeps for a choice made by
        // the user, so it is sent by hand.
        Q_EMIT picker->activated(index);
    }
};

TEST_F(TransactionEditorTest, TheTransferOfThreeAccountsFollowsItsSourceAccount)
{
    writeThreeAccounts();
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);

    chooseMode(*editor, "transfer");
    EXPECT_EQ(editor->mode(), TransactionEditorMode::transfer);
    // The source is A, the main account, so the destination offered is B, the first that differs
    // from it.
    EXPECT_EQ(editor->draft().transferToAccountID, "b");
    // A transfer is stored as an expense with a category of its own and a destination account;
    // there is no third kind.
    EXPECT_EQ(editor->draft().categoryID, "giroconto");
    EXPECT_EQ(editor->draft().kind, TransactionKind::expense);
    auto* to = child<QComboBox>(*editor, "toAccountPicker");
    EXPECT_EQ(to->currentData().toString(), QStringLiteral("b"));
    EXPECT_FALSE(shown(child(*editor, "categoryGrid")));
    EXPECT_FALSE(shown(child(*editor, "currencyPicker")));

    // B was the destination, and an account can't send money to itself, so the destination moves
    // to A.
    pickAccount(child<QComboBox>(*editor, "fromAccountPicker"), "b");
    EXPECT_EQ(editor->draft().accountID, "b");
    EXPECT_EQ(editor->draft().transferToAccountID, "principale");
    // "Verso" lists every account but the source.
    ASSERT_EQ(to->count(), 2);
    EXPECT_EQ(to->itemText(0), QStringLiteral("A"));
    EXPECT_EQ(to->itemText(1), QStringLiteral("C"));

    // C doesn't clash with the destination, so A stays: the destination changes only when it has
    // to.
    pickAccount(child<QComboBox>(*editor, "fromAccountPicker"), "c");
    EXPECT_EQ(editor->draft().transferToAccountID, "principale");
}

// A path through the mode segments, from the mode the sheet opens in to the state it must end in.
struct ModeCase {
    const char* name;
    TransactionEditorMode start;
    std::vector<const char*> steps; // segments pressed in order
    TransactionEditorMode mode;
    // Whether a destination account is left in the draft, which is so for transfers only.
    bool destination;
    // A function rather than an id, because the first category is read from the ledger of the
    // model that the test makes later.
    std::function<std::string(LedgerViewModel&)> category;
};

// Names the case in GoogleTest's output, which could not print the function in it.
void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModeSwitchTest : public TransactionEditorTest, public ::testing::WithParamInterface<ModeCase> { };

TEST_P(ModeSwitchTest, EachKindLandsOnItsFirstCategory)
{
    const ModeCase& c = GetParam();
    writeThreeAccounts();
    auto model = makeModel();
    model->newTransaction(c.start);
    // A transfer shows no category grid, so a case starting there has nothing to pick by hand.
    auto editor = openEditor(*model);
    // A category picked by hand is forgotten by a change of kind.
    if (c.start != TransactionEditorMode::transfer) {
        auto* grid = child<ui::CategoryGrid>(*editor, "categoryGrid");
        ASSERT_GE(grid->tiles().size(), 3u);
        // The third tile is clicked so that the draft holds a category other than the first;
        // otherwise a category left over from before could pass for a fresh one. The click lands
        // near the corner, so the whole tile has to answer, not only its middle.
        QTest::mouseClick(grid->tiles()[2], Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(editor->draft().categoryID, grid->tiles()[2]->categoryID().toStdString());
    }
    for (const char* step : c.steps)
        chooseMode(*editor, step);
    EXPECT_EQ(editor->mode(), c.mode);
    // Going back from a transfer must clear the destination, not just hide its picker.
    EXPECT_EQ(editor->draft().transferToAccountID.has_value(), c.destination);
    EXPECT_EQ(editor->draft().categoryID, c.category(*model));
    EXPECT_EQ(shown(child(*editor, "categoryGrid")), c.mode != TransactionEditorMode::transfer);
}

const auto firstExpense = [](LedgerViewModel& m) { return m.ledger().categories(TransactionKind::expense).front().id; };
const auto firstIncome = [](LedgerViewModel& m) { return m.ledger().categories(TransactionKind::income).front().id; };

// The case that goes to income and back shows that the expense category picked at the start isn't
// remembered: it ends on the first expense category, not the third.
INSTANTIATE_TEST_SUITE_P(Modes, ModeSwitchTest,
    ::testing::Values(ModeCase {"expense to income", TransactionEditorMode::expense, {"income"},
                          TransactionEditorMode::income, false, firstIncome},
        ModeCase {"expense to income and back", TransactionEditorMode::expense, {"income", "expense"},
            TransactionEditorMode::expense, false, firstExpense},
        ModeCase {"transfer to income", TransactionEditorMode::transfer, {"income"}, TransactionEditorMode::income,
            false, firstIncome},
        ModeCase {"income to transfer", TransactionEditorMode::income, {"transfer"}, TransactionEditorMode::transfer,
            true, [](LedgerViewModel&) { return std::string("giroconto"); }}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "expense to
        // income" becomes "expense_to_income".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// Going to a transfer drops the shares from the draft for good; coming back to an expense shows
// the split again with nobody chosen.
TEST_F(TransactionEditorTest, ATransferEmptiesTheSharesAndHidesTheSplit)
{
    LedgerData book;
    book.accounts = {account("principale", "A"), account("b", "B")};
    const Person anna {Uuid::random(), "Anna"};
    book.people = {anna};
    writeBook(book);
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("10"));
    // Called on the editor directly, since the toggles themselves are tested with the other share
    // tests.
    editor->toggleShare(anna.id, true);
    ASSERT_EQ(editor->draft().shares.size(), 1u);
    EXPECT_TRUE(shown(child(*editor, "splitSection")));

    chooseMode(*editor, "transfer");
    EXPECT_TRUE(editor->draft().shares.empty());
    EXPECT_FALSE(shown(child(*editor, "splitSection")));

    chooseMode(*editor, "expense");
    EXPECT_TRUE(shown(child(*editor, "splitSection")));
    // The transfer's own category must not stay behind on an expense.
    EXPECT_EQ(editor->draft().categoryID, firstCategory(*model, TransactionKind::expense));
}

TEST_F(TransactionEditorTest, TheTransferSegmentAndTheAccountRowNeedTwoAccounts)
{
    // Both sides of the limit: with one account there is nowhere to transfer to and nothing to
    // choose, so the segment and the account row are hidden.
    for (const bool two : {false, true}) {
        SCOPED_TRACE(two ? "two accounts" : "one account");
        LedgerData book;
        book.accounts = {account("principale", "A")};
        if (two)
            book.accounts.push_back(account("b", "B"));
        writeBook(book);
        auto model = makeModel();
        model->newTransaction(TransactionEditorMode::expense);
        auto editor = openEditor(*model);
        EXPECT_EQ(shown(child(*editor, "transfer")), two);
        EXPECT_EQ(shown(child(*editor, "accountPicker")), two);
        EXPECT_TRUE(shown(child(*editor, "expense")));
        EXPECT_TRUE(shown(child(*editor, "income")));
    }
}

// Saves a rule and its first movement in one go and checks that the two agree on accounts and
// amount and are tied by the rule's id.
TEST_F(TransactionEditorTest, AMonthlyTransferIsSavedWithItsRuleAndLinkedToIt)
{
    writeThreeAccounts();
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::transfer);
    auto editor = openEditor(*model);
    // The frequency shows only once repeating is on, and then starts at monthly, which is why the
    // test never picks one.
    EXPECT_FALSE(shown(child(*editor, "frequencyPicker")));
    QTest::mouseClick(child<QCheckBox>(*editor, "repeatToggle"), Qt::LeftButton);
    ASSERT_TRUE(shown(child(*editor, "frequencyPicker")));
    EXPECT_EQ(child<QComboBox>(*editor, "frequencyPicker")->currentText(), QStringLiteral("Ogni mese"));
    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("250"));
    QTest::mouseClick(child<QPushButton>(*editor, "confirmButton"), Qt::LeftButton);

    // Read before the book is looked at, so that a refusal shows its message here instead of as a
    // missing movement.
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_FALSE(model->draft());
    EXPECT_FALSE(editor->isVisible());
    writesSinceLastLook(*model);
    const Ledger saved = bookOnDisk();
    ASSERT_EQ(saved.recurringRules.size(), 1u);
    const RecurringRule& rule = saved.recurringRules.front();
    EXPECT_EQ(rule.frequency, RecurringRule::Frequency::monthly);
    EXPECT_EQ(rule.accountID, "principale");
    EXPECT_EQ(rule.transferToAccountID, "b");
    EXPECT_EQ(rule.amount, dec("250"));
    // The rule starts on the movement's own date, the fixed clock's today, and has no end unless
    // one is given.
    EXPECT_EQ(rule.startDate, march(15));
    EXPECT_EQ(rule.endDate, std::nullopt);
    ASSERT_EQ(saved.transactions.size(), 1u);
    const Transaction& movement = *saved.transactions.begin();
    // The link is what later tells the editor that a stored movement came from a rule.
    EXPECT_EQ(movement.recurringRuleID, rule.id);
    EXPECT_EQ(movement.transferToAccountID, "b");
    EXPECT_EQ(movement.categoryID, "giroconto");
}

// Valid and hint are separate because an empty field is neither good nor wrong: it can't be
// confirmed, yet nothing is said about it.
struct AmountCase {
    const char* text;
    bool valid;
    bool hint;
};

class AmountTest : public TransactionEditorTest, public ::testing::WithParamInterface<AmountCase> { };

TEST_P(AmountTest, TheHintAndTheConfirmButtonFollowTheAmount)
{
    const AmountCase& c = GetParam();
    writeBook(LedgerData {});
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    type(child<QLineEdit>(*editor, "amountField"), QString::fromUtf8(c.text));
    // The draft keeps the text as typed, wrong characters included; reading it as a number is a
    // separate step.
    EXPECT_EQ(editor->draft().amountText, c.text);
    EXPECT_EQ(editor->isAmountValid(), c.valid);
    // The button follows validity alone, so an empty field disables it even though no hint
    // explains why.
    EXPECT_EQ(child<QPushButton>(*editor, "confirmButton")->isEnabled(), c.valid);
    // What is wrong shows as every sheet's refusal: plain, in its readable colour, right under the amount.
    EXPECT_EQ(editor->refusal(),
        c.hint ? QStringLiteral("Scrivi un importo maggiore di zero, per esempio 12,50.") : QString());
    auto* refusal = child<QLabel>(*editor, "refusalLabel");
    EXPECT_EQ(shown(refusal), c.hint);
    // Plain text keeps a message from being read as markup.
    EXPECT_EQ(refusal->textFormat(), Qt::PlainText);
    EXPECT_EQ(refusal->palette().color(QPalette::WindowText), editor->refusalColor());
    if (c.hint) {
        // Heights are mapped to the editor because the widgets may have different parents, whose
        // own coordinates can't be compared.
        const int at = refusal->mapTo(editor.get(), QPoint(0, 0)).y();
        EXPECT_GT(at, child(*editor, "amountField")->mapTo(editor.get(), QPoint(0, 0)).y());
        EXPECT_LT(at, child(*editor, "dateField")->mapTo(editor.get(), QPoint(0, 0)).y());
    }
}

// The comma separates decimals and the point groups thousands, so "1.234,56" is a good amount.
// "12,5a" is refused whole rather than read as 12,5, and "0" is a number but not above zero.
INSTANTIATE_TEST_SUITE_P(Amounts, AmountTest,
    ::testing::Values(AmountCase {"", false, false}, AmountCase {"0", false, true}, AmountCase {"12,50", true, false},
        AmountCase {"1.234,56", true, false}, AmountCase {"12,5a", false, true}));

// Asks for the same save three times, twice by Return and once by submit(), and wants a single
// movement in the book.
TEST_F(TransactionEditorTest, ReturnAddsTheMovementOnceEvenWhenPressedTwice)
{
    writeBook(LedgerData {});
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    auto* amount = child<QLineEdit>(*editor, "amountField");
    type(amount, QStringLiteral("12,50"));
    type(child<QLineEdit>(*editor, "noteField"), QStringLiteral("  Pane <b>&</b>  "));
    // Typing the note took the focus away, so it goes back to the amount before Return is pressed
    // there.
    amount->setFocus();
    QTest::keyClick(amount, Qt::Key_Return);
    QTest::keyClick(amount, Qt::Key_Return);
    // Goes past the keyboard, so the guard against a second save has to be in the editor or the
    // model and can't rest on the closed window ignoring keys.
    editor->submit();
    settle();

    EXPECT_FALSE(model->draft());
    writesSinceLastLook(*model);
    const Ledger saved = bookOnDisk();
    ASSERT_EQ(saved.transactions.size(), 1u);
    const Transaction& movement = *saved.transactions.begin();
    EXPECT_EQ(movement.amount, dec("12.50"));
    // Outer spaces are trimmed on saving, while the markup inside stays as typed.
    EXPECT_EQ(movement.note, "Pane <b>&</b>");
    EXPECT_EQ(movement.kind, TransactionKind::expense);
    EXPECT_EQ(movement.categoryID, firstCategory(*model, TransactionKind::expense));
    EXPECT_EQ(movement.date, march(15));
}

// The amount is valid, so the confirm button works and the refusal comes from the book, after the
// press.
TEST_F(TransactionEditorTest, ARefusalKeepsTheSheetOpenWithEverythingTyped)
{
    LedgerData book;
    const Person anna {Uuid::random(), "Anna"};
    book.people = {anna};
    writeBook(book);
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    // A cent shared with one person leaves a share of nothing, which the book refuses.
    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("0,01"));
    // 0,01 between two is half a cent, rounded down to 0,00.
    editor->toggleShare(anna.id, true);
    type(child<QLineEdit>(*editor, "noteField"), QStringLiteral("Caffè"));
    // A copy taken just before the press; comparing whole drafts catches any field that a failed
    // save would change.
    const TransactionDraft typed = editor->draft();
    QTest::mouseClick(child<QPushButton>(*editor, "confirmButton"), Qt::LeftButton);

    EXPECT_EQ(model->errorMessage(), QStringLiteral("Le quote degli altri non possono superare la spesa."));
    // The model still holding its draft is what keeps the movement open for another try.
    ASSERT_TRUE(model->draft());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->draft(), typed);
    EXPECT_EQ(child<QLineEdit>(*editor, "noteField")->text(), QStringLiteral("Caffè"));
    EXPECT_TRUE(model->ledger().transactions.empty());
}

// Opens a movement that came from a rule and deletes it; the second movement is there to show that
// only the open one goes.
TEST_F(TransactionEditorTest, AStoredRecurringMovementShowsItsOriginAndIsDeletedAtOnce)
{
    LedgerData book;
    Transaction rent = expense("750", march(1), "casa");
    // The book holds no rule with this id, so the id on the movement is enough to show where it
    // came from.
    rent.recurringRuleID = Uuid::random();
    Transaction other = expense("5", march(2));
    book.transactions.push_back(rent);
    book.transactions.push_back(other);
    writeBook(book);
    auto model = makeModel();
    model->editTransaction(rent.id);
    auto editor = openEditor(*model);

    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Modifica movimento"));
    EXPECT_EQ(child<QPushButton>(*editor, "confirmButton")->text(), QStringLiteral("Salva"));
    EXPECT_TRUE(shown(child(*editor, "recurringOrigin")));
    // A stored movement can't be made to repeat from here, so the toggle gives way to the line
    // about its origin.
    EXPECT_FALSE(shown(child(*editor, "repeatToggle")));
    // The amount was stored as 750 and is shown with two decimals and a comma, the form in which
    // it can be typed again.
    EXPECT_EQ(child<QLineEdit>(*editor, "amountField")->text(), QStringLiteral("750,00"));
    EXPECT_TRUE(child<ui::CategoryGrid>(*editor, "categoryGrid")->tile(QStringLiteral("casa"))->isChecked());

    // "Elimina" stands where the desktop's button box puts a destructive action.
    auto* remove = child<QPushButton>(*editor, "destructiveButton");
    EXPECT_EQ(remove->text(), QStringLiteral("Elimina"));
    EXPECT_EQ(editor->buttonBox()->buttonRole(remove), QDialogButtonBox::DestructiveRole);
    QTest::mouseClick(remove, Qt::LeftButton);
    // Checked right after the click with no events run in between, so no confirmation may stand
    // between the button and the deletion.
    EXPECT_FALSE(model->draft());
    EXPECT_FALSE(editor->isVisible());
    writesSinceLastLook(*model);
    const Ledger saved = bookOnDisk();
    ASSERT_EQ(saved.transactions.size(), 1u);
    EXPECT_EQ(saved.transactions.begin()->id, other.id);
}

// Changes the amount and the kind, then leaves by Escape; the edits lived in the draft only and go
// with it.
TEST_F(TransactionEditorTest, CancelLeavesTheStoredMovementAsItWas)
{
    LedgerData book;
    const Transaction stored = expense("20", march(3));
    book.transactions.push_back(stored);
    writeBook(book);
    auto model = makeModel();
    model->editTransaction(stored.id);
    auto editor = openEditor(*model);
    // This movement has no rule, so neither the toggle nor the origin line is shown: the one is
    // for new movements, the other for those made by a rule.
    EXPECT_FALSE(shown(child(*editor, "repeatToggle")));
    EXPECT_FALSE(shown(child(*editor, "recurringOrigin")));
    type(child<QLineEdit>(*editor, "amountField"), QStringLiteral("99"));
    chooseMode(*editor, "income");
    QTest::keyClick(editor.get(), Qt::Key_Escape);

    EXPECT_FALSE(model->draft());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(bookOnDisk().transactions.size(), 1u);
    // Compares the whole movement, so a change to any part of it would show, not only to the
    // amount.
    EXPECT_EQ(*model->ledger().transaction(stored.id), stored);
}

TEST_F(TransactionEditorTest, TheGridListsTheKindsCategoriesAndTilesOfARowShareTheirHeight)
{
    LedgerData book;
    // Too long for two lines of a tile, which forces both the cut and a tall tile.
    book.customCategories.push_back(
        {"custom-lungo", "Una categoria dal nome davvero molto lungo e ancora", "tag", TransactionKind::expense});
    writeBook(book);
    auto model = makeModel();
    model->newTransaction(TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    auto* grid = child<ui::CategoryGrid>(*editor, "categoryGrid");
    const std::vector<TransactionCategory> expected = model->ledger().categories(TransactionKind::expense);
    ASSERT_EQ(grid->tiles().size(), expected.size());
    // Same order as the ledger's list, not just the same members, since other tests take tiles by
    // index.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(grid->tiles()[i]->categoryID().toStdString(), expected[i].id);

    ui::CategoryTile* longest = grid->tile(QStringLiteral("custom-lungo"));
    ASSERT_NE(longest, nullptr);
    // The name is wrapped for the tile's present width and stops at two lines; the ellipsis at the
    // end of the second shows that something was left out.
    EXPECT_EQ(longest->shownLines(longest->width()).size(), 2);
    EXPECT_TRUE(longest->shownLines(longest->width()).back().endsWith(QChar(0x2026)));
    EXPECT_EQ(longest->accessibleName(), QStringLiteral("Una categoria dal nome davvero molto lungo e ancora"));
    for (ui::CategoryTile* tile : grid->tiles()) {
        // Tiles with the same top edge are in one row. The long name makes its tile tall, and its
        // neighbours have to grow with it.
        if (tile->y() == longest->y()) {
            EXPECT_EQ(tile->height(), longest->height()) << tile->name().toStdString();
        }
    }

    // The chosen tile: the kind's tint at 16 % and a border; the others a faint gray and no border.
    ui::CategoryTile* chosen = grid->tile(QString::fromStdString(editor->draft().categoryID));
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(chosen->isChecked());
    // Colour channels are stored as integers, so the opacity read back may differ a little from
    // 0.16.
    EXPECT_NEAR(chosen->fillColor().alphaF(), 0.16, 0.01);
    EXPECT_NE(chosen->borderColor().alpha(), 0);
    EXPECT_EQ(longest->borderColor().alpha(), 0);

    // The arrows move the choice like radio buttons.
    chosen->setFocus();
    QTest::keyClick(chosen, Qt::Key_Right);
    // A new expense starts on the first category, so one step to the right is index 1, and moving
    // there also chooses it.
    EXPECT_EQ(editor->draft().categoryID, expected[1].id);
}

} // namespace
