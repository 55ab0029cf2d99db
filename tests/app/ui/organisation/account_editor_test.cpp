// The account editor: what a new or edited account stores for the typed name, opening balance and
// threshold, the one message of a refusal (amounts first, then the core's name checks) with the sheet
// open as typed, and the texts an existing account opens with.

#include "app/ui/organisation/account_editor.h"
#include "app/ui/organisation/account_row.h"
#include "app/ui/organisation/accounts_view.h"
#include "app/ui/organisation/symbol_grid.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Drives the account editor as a user would, with clicks and typed keys, and compares the page,
// the model's ledger and the book on disk afterwards. Tests write a book first, then make the
// model from it and show the page, because the ledger they compare against is taken from that
// model. The fixture's open() then brings up the sheet for a new or existing account. The
// table-driven test covers storing and refusing typed values, and the tests after it cover opening
// texts, an unchanged save, a retry after a refusal and an account that vanishes during editing.
const char* const openingMessage = "Scrivi il saldo come importo, per esempio 1.250,00 o -300.";
const char* const thresholdMessage = "Scrivi la soglia come importo, per esempio 200.";
const char* const emptyName = "Scrivi un nome per il conto.";
const char* const duplicate = "Esiste già un conto con questo nome.";
const char* const tooLong = "Il nome del conto è troppo lungo (massimo 40 caratteri).";

// The threshold is zero, not absent, so the cases can tell "warn at 0" from "no warning". Defined
// above accountCases, which copies card.id while it is being initialised.
const Account card {"carta", "Carta Visa", "creditcard", dec("-120.5"), dec("0")};

struct AccountCase {
    const char* name;
    std::optional<std::string> editing; // the account edited, else a new one
    std::string typedName;
    const char* opening;
    const char* threshold;
    const char* message; // empty: stored
    // nullptr: the typed name is expected back unchanged, as with the 40 characters built by
    // repeated(). Otherwise it is the trimmed text, " Contanti " becoming "Contanti".
    const char* storedName;
    const char* storedOpening;
    const char* storedThreshold; // nullptr: none
};

// googletest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const AccountCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds the names on either side of the length limit: 40 times "a" is stored, 41 times is
// refused. Zero times gives an empty string.
std::string repeated(const char* piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Typed amounts use the Italian form, stored ones the plain decimal form: "1.250,00" is stored as
// 1250 and "-50,5" as -50.5. A blank opening counts as 0, while a blank threshold means none. In
// refused cases the three stored values are not read. The case with "tanti", "pochi" and no name
// has three errors at once and expects the opening's message, which fixes the order of the checks.
const AccountCase accountCases[] = {
    {"grouped opening, no threshold", std::nullopt, "Carta di credito", "1.250,00", "", "", "Carta di credito", "1250",
        nullptr},
    {"negative opening, threshold 0", std::nullopt, " Contanti ", "-300", "0", "", "Contanti", "-300", "0"},
    {"blank opening, threshold", std::nullopt, "Libretto", "  \t", "200", "", "Libretto", "0", "200"},
    {"negative threshold", std::nullopt, "Fido", "", "-50,5", "", "Fido", "0", "-50.5"},
    {"bad opening before the empty name", std::nullopt, "", "tanti", "pochi", openingMessage, "", "", nullptr},
    {"bad threshold", std::nullopt, "Conto", "10", "pochi", thresholdMessage, "", "", nullptr},
    {"empty name", std::nullopt, "  ", "", "", emptyName, "", "", nullptr},
    {"another account's name in other case and accents", std::nullopt, "CÀRTA visa", "", "", duplicate, "", "",
        nullptr},
    {"41 characters", std::nullopt, repeated("a", 41), "", "", tooLong, "", "", nullptr},
    {"40 characters", std::nullopt, repeated("a", 40), "", "", "", nullptr, "0", nullptr},
    {"main account edited", "principale", "Banca", "100,5", "", "", "Banca", "100.5", nullptr},
    {"own name kept", card.id, "Carta Visa", "-120,5", "0", "", "Carta Visa", "-120.5", "0"},
    {"threshold cleared", card.id, "Carta Visa", "", "", "", "Carta Visa", "0", nullptr},
    {"the main account's name", card.id, "conto principale", "", "", duplicate, "", "", nullptr},
};

// The TEST_F tests below share this parameterised fixture. That works as long as they don't call
// GetParam(), which has a value only inside TEST_P.
class AccountEditorTest : public test::OrganisationTest, public ::testing::WithParamInterface<AccountCase> {
public:
    // Main account first, card second: the stored checks count on two accounts to start with. This
    // overload hides the inherited one that takes a book, hence the qualified call.
    void writeBook()
    {
        LedgerData book;
        book.accounts = {Account::main(), card};
        ModelTest::writeBook(book);
    }

    // Empties the field through key events before typing. With an empty text the field stays
    // blank, which is how the "threshold cleared" case removes the card's "0".
    static void replace(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        type(field, text);
    }

    // Opens the sheet for the given account, or for a new one when there is no id. It returns a
    // value, so it can't use ASSERT_TRUE. A missing sheet is recorded as a failure and returned as
    // null, and callers must assert on the pointer before using it.
    ui::AccountEditor* open(ui::AccountsView& page, const std::optional<std::string>& editing)
    {
        if (editing)
            page.row(*editing)->editButton()->click();
        else
            page.newAccountButton()->click();
        ui::AccountEditor* editor = page.editor();
        EXPECT_TRUE(editor);
        if (editor) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        }
        return editor;
    }
};

TEST_P(AccountEditorTest, TypedAccountsAreStoredOrRefusedWithTheSheetOpen)
{
    const AccountCase& c = GetParam();
    writeBook();
    auto model = makeModel();
    // The result is dropped on purpose: it resets the count, so the later look sees the editor's
    // writes alone.
    writesSinceLastLook(*model);
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);
    const Ledger before = model->ledger();

    ui::AccountEditor* editor = open(*page, c.editing);
    ASSERT_TRUE(editor);
    const QString typedName = QString::fromStdString(c.typedName);
    replace(editor->nameField(), typedName);
    replace(editor->openingField(), QString::fromUtf8(c.opening));
    replace(editor->thresholdField(), QString::fromUtf8(c.threshold));
    // Submits with the keyboard from the last field; the other tests click the confirm button.
    QTest::keyClick(editor->thresholdField(), Qt::Key_Return);
    settle();

    // True when the message's first character isn't the terminator, that is, when the case expects
    // a refusal.
    if (*c.message) {
        // An assertion, not an expectation, because the lines below go on using the editor
        // pointer, which must not be followed once the sheet has closed.
        ASSERT_TRUE(page->editor());
        EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(editor->errorLabel()->isVisible());
        EXPECT_EQ(editor->nameField()->text(), typedName);
        EXPECT_EQ(editor->openingField()->text(), QString::fromUtf8(c.opening));
        EXPECT_EQ(editor->thresholdField()->text(), QString::fromUtf8(c.threshold));
        // A refusal must leave three things alone: the ledger in memory, the count of writes and
        // the file itself.
        EXPECT_EQ(model->ledger(), before);
        EXPECT_EQ(writesSinceLastLook(*model), 0u);
        EXPECT_EQ(bookOnDisk(), before);
        return;
    }
    EXPECT_FALSE(page->editor());
    // One save, the threshold of a new account included.
    EXPECT_EQ(writesSinceLastLook(*model), 1u);
    const Ledger disk = bookOnDisk();
    EXPECT_EQ(disk, model->ledger());
    // The book starts with two accounts, so an edit keeps two and a new account makes three.
    ASSERT_EQ(disk.accounts.size(), c.editing ? 2u : 3u);
    // Refers into disk, so it is valid as long as that copy lives. A new account is expected at
    // the end of the list.
    const Account& stored = c.editing ? *disk.account(*c.editing) : disk.accounts.back();
    // The id of a new account is generated, so its prefix is all that can be checked. The symbol
    // is the preselected one, as this test never touches the grid.
    if (!c.editing) {
        EXPECT_TRUE(stored.id.starts_with("conto-")) << stored.id;
        EXPECT_EQ(stored.symbol, "creditcard");
        EXPECT_EQ(page->shownIDs().back(), stored.id);
    }
    EXPECT_EQ(stored.name, c.storedName ? std::string(c.storedName) : c.typedName);
    EXPECT_EQ(stored.openingBalance, dec(c.storedOpening));
    // nullptr expects no threshold at all, which differs from a stored 0.
    if (c.storedThreshold) {
        EXPECT_EQ(stored.lowBalanceThreshold, dec(c.storedThreshold));
    } else {
        EXPECT_EQ(stored.lowBalanceThreshold, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Accounts, AccountEditorTest, ::testing::ValuesIn(accountCases));

// Amounts open with a decimal comma and no grouping: 1250.5 reads "1250,5". An opening of 0 is
// shown blank, but a threshold of 0 is shown as "0", since a blank there means none.
TEST_F(AccountEditorTest, ExistingAccountsOpenWithTheirAmountsAsPlainNumbers)
{
    LedgerData book;
    book.accounts = {{"principale", "Conto", "building.columns", dec("0"), std::nullopt}, card,
        {"libretto", "Libretto", "banknote", dec("1250.5"), dec("200")}};
    ModelTest::writeBook(book);
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);

    struct Case {
        std::string id;
        const char* opening;
        const char* threshold;
        const char* symbol;
    };
    const Case cases[] = {
        {"principale", "", "", "building.columns"},
        {card.id, "-120,5", "0", "creditcard"},
        {"libretto", "1250,5", "200", "banknote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ui::AccountEditor* editor = open(*page, c.id);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
        EXPECT_EQ(editor->width(), ui::AccountEditor::sheetWidth);
        EXPECT_EQ(editor->openingField()->text(), QString::fromUtf8(c.opening));
        EXPECT_EQ(editor->thresholdField()->text(), QString::fromUtf8(c.threshold));
        EXPECT_EQ(editor->symbolGrid()->selection(), QString::fromUtf8(c.symbol));
        EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Salva"));
        // Closes the sheet before the next pass opens another from the same page.
        QTest::keyClick(editor, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(page->editor());
    }

    ui::AccountEditor* editor = open(*page, std::nullopt);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->nameField()->text(), QString());
    EXPECT_EQ(editor->openingField()->placeholderText(), QStringLiteral("0,00"));
    EXPECT_EQ(editor->thresholdField()->placeholderText(), QStringLiteral("Nessun avviso"));
    EXPECT_EQ(editor->symbolGrid()->selection(), QStringLiteral("creditcard"));
    EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Crea"));
}

// The texts the card opens with, "-120,5" and "0", must read back as the very same amounts, or the
// ledger would differ from the one before. The save is still written once.
TEST_F(AccountEditorTest, AnUnchangedSaveClosesAndSavesOnceMore)
{
    writeBook();
    auto model = makeModel();
    writesSinceLastLook(*model);
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);
    const Ledger before = model->ledger();
    ui::AccountEditor* editor = open(*page, card.id);
    ASSERT_TRUE(editor);
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());
    EXPECT_EQ(writesSinceLastLook(*model), 1u);
    EXPECT_EQ(model->ledger(), before);
}

TEST_F(AccountEditorTest, AfterARefusalTheSymbolAndACorrectedNameAreStored)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);
    ui::AccountEditor* editor = open(*page, std::nullopt);
    ASSERT_TRUE(editor);
    ui::SymbolGrid* grid = editor->symbolGrid();
    // A symbol's position in symbols() is also the number of its cell in the grid.
    const int wallet = static_cast<int>(grid->symbols().indexOf(QStringLiteral("wallet.bifold")));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(wallet).center());
    // Symbol and threshold are set before the refusal and not touched again, so the final checks
    // show that they survived it.
    type(editor->thresholdField(), QStringLiteral("150"));
    editor->confirmButton()->click();
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8(emptyName));

    type(editor->nameField(), QStringLiteral("Portafoglio"));
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());
    // The save must have reached the disk before the book is read back.
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    const Account& made = disk.accounts.back();
    EXPECT_EQ(made.name, "Portafoglio");
    EXPECT_EQ(made.symbol, "wallet.bifold");
    EXPECT_EQ(made.lowBalanceThreshold, dec("150"));
    EXPECT_EQ(page->row(made.id)->nameLabel()->text(), QStringLiteral("Portafoglio"));
}

TEST_F(AccountEditorTest, AnAccountDeletedWhileItIsEditedIsRefusedAndCancelStoresNothing)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::AccountsView>(*model, window);
    ui::AccountEditor* editor = open(*page, card.id);
    ASSERT_TRUE(editor);
    ASSERT_EQ(model->deleteAccount(card.id), std::nullopt);
    model->disk().waitUntilIdle();
    // Taken after the deletion: neither the refused save nor the cancel may bring the card back.
    const Ledger after = model->ledger();
    editor->confirmButton()->click();
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(editor->errorLabel()->text(), QStringLiteral("Il conto non esiste."));

    editor->cancelButton()->click();
    settle();
    EXPECT_FALSE(page->editor());
    EXPECT_EQ(model->ledger(), after);
    EXPECT_EQ(bookOnDisk(), after);
}

} // namespace
