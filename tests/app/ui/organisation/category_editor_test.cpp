// The category editor: names the core accepts or refuses (with the sheet staying open as typed), the
// kind of a new category, the symbol, and a second try after a refusal.

#include "app/ui/organisation/categories_view.h"
#include "app/ui/organisation/category_editor.h"
#include "app/ui/organisation/category_row.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Both categories must stay above nameCases, which copies gym.id while the file's globals are
// initialised. That happens in order of definition, so from below the table would read a string
// not yet built.
const TransactionCategory gym {"custom-palestra", "Palestra", "wallet.bifold", TransactionKind::expense};
const TransactionCategory refunds {"custom-rimborsi", "Rimborsi", "banknote", TransactionKind::income};

// One name typed into the sheet and what becomes of it. A message that isn't empty means a
// refusal, and then stored is not read; in an accepted case a null stored means that the name is
// kept exactly as typed.
struct NameCase {
    const char* name;
    std::optional<std::string> editing; // the category edited, else a new one
    std::string typed;
    TransactionKind kind;
    const char* message; // empty: stored
    const char* stored; // the name in the book
};

// GoogleTest finds this by the type of its argument and prints the case's name; without it a
// failure would show the raw bytes of the struct. It has to stay in the same namespace as
// NameCase.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

// Builds names of a given length; zero times gives an empty string.
std::string repeated(const char* piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

const char* const emptyName = "Scrivi un nome per la categoria.";
const char* const tooLong = "Il nome della categoria è troppo lungo (massimo 40 caratteri).";
const char* const duplicate = "Esiste già una categoria con questo nome.";
// Within this namespace the constant hides the helper function of the same name in
// testing_support, so a test here that needs a movement would have to qualify the call.
const auto expense = TransactionKind::expense;
const auto income = TransactionKind::income;

// "e" with a combining acute accent: one character of the name, two code points.
const std::string accented = "e\xCC\x81";

// The limit counts characters as a reader sees them: 39 letters and the accented one are 40
// characters, though 41 code points and 42 bytes, and pass; one letter more is refused. Duplicates
// ignore case and accents, so "PALÈSTRA" clashes with Palestra, but only within one kind: an
// income category may be called Palestra too. An edited category doesn't clash with itself.
const NameCase nameCases[] = {
    {"empty", std::nullopt, "", expense, emptyName, ""},
    {"spaces only", std::nullopt, "   ", expense, emptyName, ""},
    {"trimmed", std::nullopt, "  Casa al mare ", expense, "", "Casa al mare"},
    {"40 characters", std::nullopt, repeated("a", 39) + accented, expense, "", nullptr},
    {"41 characters", std::nullopt, repeated("a", 40) + accented, expense, tooLong, ""},
    {"another case and accent of a custom one", std::nullopt, "PALÈSTRA", expense, duplicate, ""},
    {"a built-in one in another case", std::nullopt, "svago", expense, duplicate, ""},
    {"the name of the other kind", std::nullopt, "Palestra", income, "", "Palestra"},
    {"a new income name", std::nullopt, "Regali", income, "", "Regali"},
    {"own name on edit", gym.id, "Palestra", expense, "", "Palestra"},
    {"a name of the other kind on edit", gym.id, "Rimborsi", expense, "", "Rimborsi"},
    {"a built-in name on edit", gym.id, "Casa", expense, duplicate, ""},
    {"emptied on edit", gym.id, " ", expense, emptyName, ""},
};

// Serves both the table of names and a single plain test. The plain one must not call GetParam,
// which has no value there.
class CategoryEditorTest : public test::OrganisationTest, public ::testing::WithParamInterface<NameCase> {
public:
    void writeBook()
    {
        LedgerData book;
        book.customCategories = {gym, refunds};
        ModelTest::writeBook(book);
    }
};

TEST_P(CategoryEditorTest, NamesAreStoredOrRefusedWithTheSheetOpen)
{
    const NameCase& c = GetParam();
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);
    // A copy and not a reference, so that it still holds the old state when the refusals are
    // compared with it.
    const Ledger before = model->ledger();

    if (c.editing)
        page->row(*c.editing)->editButton()->click();
    else
        page->newCategoryButton()->click();
    ui::CategoryEditor* editor = page->editor();
    ASSERT_TRUE(editor);
    // The keys below need a sheet that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    editor->nameField()->selectAll();
    // An edited category comes with its name filled in, and some cases type nothing or only
    // spaces, so the field is emptied first.
    QTest::keyClick(editor->nameField(), Qt::Key_Backspace);
    const QString typed = QString::fromStdString(c.typed);
    type(editor->nameField(), typed);
    // The sheet starts on expense, so only income cases click. They are all new categories: when
    // editing, kindControl is null.
    if (c.kind == income)
        editor->kindControl()->findChild<QAbstractButton*>(QStringLiteral("income"))->click();
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    settle();
    model->disk().waitUntilIdle();

    // Tests the first character: the table uses an empty string, not a null pointer, for an
    // accepted name.
    if (*c.message) {
        // An assertion, because the lines below use the editor and a closed sheet would leave a
        // dangling pointer.
        ASSERT_TRUE(page->editor());
        EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(editor->errorLabel()->isVisible());
        EXPECT_EQ(editor->nameField()->text(), typed);
        EXPECT_EQ(model->ledger(), before);
        // Memory and disk are checked apart: a refused name must not reach either.
        EXPECT_EQ(bookOnDisk(), before);
        return;
    }
    EXPECT_FALSE(page->editor());
    const Ledger disk = bookOnDisk();
    EXPECT_EQ(disk, model->ledger());
    // "  Casa al mare " gives "Casa al mare" from stored; the name of 40 characters has a null
    // there and is expected as typed.
    const std::string expected = c.stored ? c.stored : c.typed;
    if (c.editing) {
        // Still two: the edit changes the category in place and adds none.
        ASSERT_EQ(disk.customCategories.size(), 2u);
        const auto edited = disk.category(*c.editing);
        ASSERT_TRUE(edited);
        EXPECT_EQ(edited->name, expected);
        EXPECT_EQ(edited->kind, expense);
        EXPECT_EQ(edited->symbol, "wallet.bifold"); // not among the grid's, kept as it was
        return;
    }
    ASSERT_EQ(disk.customCategories.size(), 3u);
    const TransactionCategory& made = disk.customCategories.back();
    EXPECT_EQ(made.name, expected);
    EXPECT_EQ(made.kind, c.kind);
    // No case touches the grid, so the sheet's default symbol is stored.
    EXPECT_EQ(made.symbol, "tag");
    EXPECT_TRUE(made.isCustom());
    EXPECT_EQ(page->shownIDs(c.kind).back(), made.id);
}

// No name generator is given, so the tests are numbered by their place in the table, and PrintTo
// supplies the readable name.
INSTANTIATE_TEST_SUITE_P(Names, CategoryEditorTest, ::testing::ValuesIn(nameCases));

TEST_F(CategoryEditorTest, ASecondTryAfterARefusalStoresTheChosenSymbol)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::CategoriesView>(*model, window);
    page->newCategoryButton()->click();
    ui::CategoryEditor* editor = page->editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    ui::SymbolGrid* grid = editor->symbolGrid();
    // Looked up by name, so the grid may be reordered without moving the click to another symbol.
    const int pawprint = static_cast<int>(grid->symbols().indexOf(QStringLiteral("pawprint")));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(pawprint).center());
    editor->confirmButton()->click();
    // The name was left empty, so the save is refused, and the same sheet has to stay for the
    // second try.
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8(emptyName));
    // The choice must survive the refusal, or the second save would store "tag".
    EXPECT_EQ(grid->selection(), QStringLiteral("pawprint"));

    // The field is still empty after the refusal, so nothing has to be cleared.
    QTest::keyClicks(editor->nameField(), QStringLiteral("Animali"));
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.customCategories.size(), 3u);
    EXPECT_EQ(disk.customCategories.back().name, "Animali");
    EXPECT_EQ(disk.customCategories.back().symbol, "pawprint");
    EXPECT_EQ(page->row(disk.customCategories.back().id)->countLabel()->text(), QStringLiteral("0 movimenti"));
}

} // namespace
