// A new category from the editor's popup: the book's refusals under the name with the popup open,
// a created category chosen in the grid and kept when the movement is cancelled.

#include "app/ui/editor/category_grid.h"
#include "app/ui/editor/category_tile.h"
#include "app/ui/editor/new_category_popup.h"
#include "tests/app/ui/editor/editor_test_support.h"

#include <QPushButton>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Drives the popup that makes a category from inside the editor, with the ledger deciding whether
// a name is good. Each case starts from a book holding one custom expense category, "Regali",
// opens a sheet of the case's kind, types the name and presses Return. A refused name must leave
// the popup, the draft and the book on disk as they were. An accepted one must close the popup,
// become the draft's category and outlive the cancelled movement.
class EditorNewCategoryTest : public test::EditorTest {
public:
    std::unique_ptr<LedgerViewModel> makeBookWithGifts()
    {
        LedgerData book;
        book.customCategories.push_back({"custom-regali", "Regali", "gift", TransactionKind::expense});
        writeBook(book);
        return makeModel();
    }
    static ui::NewCategoryPopup* openPopup(ui::TransactionEditor& editor)
    {
        QTest::mouseClick(child<QToolButton>(editor, "newCategoryButton"), Qt::LeftButton);
        ui::NewCategoryPopup* popup = editor.newCategoryPopup();
        EXPECT_NE(popup, nullptr);
        EXPECT_TRUE(popup && popup->isVisible());
        return popup;
    }
};

// One name typed into the popup. Message and stored exclude each other: a refused name has a
// message and stores nothing, an accepted one has an empty message and the name as the book keeps
// it.
struct NameCase {
    const char* name;
    TransactionKind kind;
    const char* message; // empty: created
    const char* stored;
};

// GoogleTest finds this by the type of its argument and names a failing case by its text instead
// of its raw bytes.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << '"' << c.name << '"';
}

class CategoryNameTest : public EditorNewCategoryTest, public ::testing::WithParamInterface<NameCase> { };

TEST_P(CategoryNameTest, TheBookDecidesAndTheEditorShowsIt)
{
    const NameCase& c = GetParam();
    auto model = makeBookWithGifts();
    model->newTransaction(
        c.kind == TransactionKind::income ? TransactionEditorMode::income : TransactionEditorMode::expense);
    auto editor = openEditor(*model);
    // Taken before the popup opens, to show that a refusal leaves the draft's category alone.
    const std::string before = editor->draft().categoryID;
    ui::NewCategoryPopup* popup = openPopup(*editor);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(),
        c.kind == TransactionKind::income ? QStringLiteral("Nuova categoria di entrata")
                                          : QStringLiteral("Nuova categoria di uscita"));
    auto* name = popup->findChild<QLineEdit*>(QStringLiteral("newCategoryName"));
    type(name, QString::fromUtf8(c.name));
    // Return in "Nome" is "Crea".
    QTest::keyClick(name, Qt::Key_Return);

    const std::vector<TransactionCategory> categories = model->ledger().categories(c.kind);
    if (*c.message) {
        EXPECT_EQ(popup->error(), QString::fromUtf8(c.message));
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->name(), QString::fromUtf8(c.name));
        EXPECT_EQ(editor->draft().categoryID, before);
        // One is the "Regali" the book started with, so the refused name never reached the disk.
        EXPECT_EQ(bookOnDisk().customCategories.size(), 1u);
        // Opening again starts empty.
        popup->close();
        // The checks below read the pointer from the first opening, so they count on the editor
        // showing the same popup object again.
        openPopup(*editor);
        EXPECT_EQ(popup->name(), QString());
        EXPECT_EQ(popup->error(), QString());
        return;
    }
    EXPECT_FALSE(popup->isVisible());
    // A new category is expected last among those of its kind, so back() is the one just made.
    EXPECT_EQ(categories.back().name, c.stored);
    EXPECT_EQ(categories.back().symbol, "tag");
    EXPECT_EQ(categories.back().kind, c.kind);
    EXPECT_EQ(editor->draft().categoryID, categories.back().id);
    auto* tile = child<ui::CategoryGrid>(*editor, "categoryGrid")->tile(QString::fromStdString(categories.back().id));
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->isChecked());

    // The category stays when the movement is cancelled.
    QTest::mouseClick(child<QPushButton>(*editor, "cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(model->draft());
    writesSinceLastLook(*model);
    const Ledger saved = bookOnDisk();
    ASSERT_EQ(saved.customCategories.size(), 2u);
    EXPECT_EQ(saved.customCategories.back().name, c.stored);
    EXPECT_TRUE(saved.transactions.empty());
}

// The cases keep only the pointers from c_str(), so these strings live at namespace scope and
// outlast them. Forty characters is the longest name accepted, forty-one the first refused.
const std::string forty(40, 'x');
const std::string fortyOne(41, 'x');

// "règali" meets "Regali" because accents and capitals don't tell names apart, while the same name
// passes as an income because names are compared within one kind. Outer spaces are dropped before
// the checks, so "  Viaggi  " is stored as "Viaggi" and three spaces count as no name.
INSTANTIATE_TEST_SUITE_P(Names, CategoryNameTest,
    ::testing::Values(NameCase {"Regali", TransactionKind::expense, "Esiste già una categoria con questo nome.", ""},
        NameCase {"règali", TransactionKind::expense, "Esiste già una categoria con questo nome.", ""},
        NameCase {"Regali", TransactionKind::income, "", "Regali"},
        NameCase {"   ", TransactionKind::expense, "Scrivi un nome per la categoria.", ""},
        NameCase {"  Viaggi  ", TransactionKind::expense, "", "Viaggi"},
        NameCase {forty.c_str(), TransactionKind::expense, "", forty.c_str()},
        NameCase {fortyOne.c_str(), TransactionKind::expense,
            "Il nome della categoria è troppo lungo (massimo 40 caratteri).", ""}));

} // namespace
