// The rule editor: texts the model trims, takes or refuses (the sheet open as typed), where a new and
// an edited rule stand, the grouped category picker, and a rule whose category is gone.

#include "app/ui/organisation/action_list_view.h"
#include "app/ui/organisation/rule_editor.h"
#include "app/ui/organisation/rule_list_model.h"
#include "app/ui/organisation/rules_view.h"
#include "tests/app/ui/organisation/organisation_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Drives the rule editor with keys and clicks and checks what becomes of the book. The tests write
// a book of two rules, make a model and a page on it, and get the sheet from `open`, either for a
// new rule or for the second one. A table of typed texts runs through one parameterised test; the
// others cover the picker, a category that no longer exists and cancelling. The model saves
// through `disk()`, so the saved book is read only after `waitUntilIdle()`.
const char* const emptyPattern = "Scrivi il testo da cercare nella descrizione.";

// Shared by the whole file because the ids are random: the rules written to the book and those
// compared with it later must be the same objects.
const CategoryRule first {Uuid::random(), "esselunga", "spesa"};
const CategoryRule second {Uuid::random(), "netflix", "abbonamenti"};

struct PatternCase {
    const char* name;
    bool editSecond; // else a new rule
    const char* typed;
    const char* category; // chosen in the picker; nullptr: the one it opens with
    const char* message; // empty: stored
    // This and `position` are read only when `message` is empty; a refused case returns before
    // reaching them.
    const char* stored;
    // Index in the saved rules: 2 is just after the two rules of the book, 1 is the place of the
    // edited one.
    std::size_t position;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// `PatternCase`. It makes a failure show the case's name instead of the raw bytes of the struct.
void PrintTo(const PatternCase& c, std::ostream* out)
{
    *out << c.name;
}

const PatternCase patternCases[] = {
    {"trimmed, added at the end", false, "  Coop  Milano\t", nullptr, "", "Coop  Milano", 2},
    {"an income category", false, "rimborso", "altre-entrate", "", "rimborso", 2},
    {"empty", false, "", nullptr, emptyPattern, "", 0},
    {"spaces and tabs only", false, " \t ", nullptr, emptyPattern, "", 0},
    {"edited in its place", true, "Disney+", "svago", "", "Disney+", 1},
    {"emptied on edit", true, "   ", nullptr, emptyPattern, "", 0},
};

// `WithParamInterface` beside the usual base lets one fixture serve both TEST_P and TEST_F.
// `GetParam()` may be called only in the former.
class RuleEditorTest : public test::OrganisationTest, public ::testing::WithParamInterface<PatternCase> {
public:
    // Hides the base's function of the same name, hence the qualified call at the end. The
    // argument replaces the category of the second rule alone, which is how a rule with an unknown
    // category gets into the book.
    void writeBook(const std::string& secondCategory = second.categoryID)
    {
        LedgerData book;
        CategoryRule edited = second;
        edited.categoryID = secondCategory;
        book.categoryRules = {first, edited};
        ModelTest::writeBook(book);
    }

    // Row 1 holds `second`. ASSERT macros cannot be used in a function that returns a value, so a
    // sheet that fails to open is recorded here and comes back as null: callers have to test the
    // result before using it.
    static ui::RuleEditor* open(ui::RulesView& page, bool editSecond)
    {
        if (editSecond) {
            page.list()->setCurrentIndex(page.listModel()->index(1, 0));
            QTest::keyClick(page.list(), Qt::Key_Return);
        } else {
            page.newButton()->click();
        }
        ui::RuleEditor* editor = page.editor();
        EXPECT_TRUE(editor);
        if (editor) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        }
        return editor;
    }

    static void pick(QComboBox* combo, const char* id)
    {
        const int index = combo->findData(QString::fromUtf8(id));
        ASSERT_GE(index, 0) << id;
        combo->setCurrentIndex(index);
        // Qt sends `activated` only for a choice made by the user, not for `setCurrentIndex`, so
        // it is sent by hand for whoever listens to that signal.
        Q_EMIT combo->activated(index);
    }
};

TEST_P(RuleEditorTest, PatternsAreTrimmedStoredInPlaceOrRefused)
{
    const PatternCase& c = GetParam();
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    const Ledger before = model->ledger();

    ui::RuleEditor* editor = open(*page, c.editSecond);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->confirmButton()->text(), c.editSecond ? QStringLiteral("Salva") : QStringLiteral("Crea"));
    // Erases whatever the field opens with, so that the typed text stands alone; in the "empty"
    // case this leaves nothing in it.
    editor->patternField()->selectAll();
    QTest::keyClick(editor->patternField(), Qt::Key_Backspace);
    type(editor->patternField(), QString::fromUtf8(c.typed));
    if (c.category)
        pick(editor->categoryPicker(), c.category);
    QTest::keyClick(editor->patternField(), Qt::Key_Return);
    settle();

    if (*c.message) {
        // Comes before any use of `editor`, which is good only as long as the sheet is open.
        ASSERT_TRUE(page->editor());
        EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(editor->errorLabel()->isVisible());
        // A refused text stays as typed, outer spaces and tabs included; trimming shows only in
        // what is stored.
        EXPECT_EQ(editor->patternField()->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(model->ledger(), before);
        // Without the wait a write still under way would be missed, and the book would look
        // unchanged too early.
        model->disk().waitUntilIdle();
        EXPECT_EQ(bookOnDisk(), before);
        return;
    }
    EXPECT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    // Editing leaves two rules and adding makes three. A wrong size stops the test before
    // `position` is used as an index.
    ASSERT_EQ(disk.categoryRules.size(), c.editSecond ? 2u : 3u);
    const CategoryRule& stored = disk.categoryRules[c.position];
    EXPECT_EQ(stored.pattern, c.stored);
    // "rimborso" has the category picked, "altre-entrate". "Coop  Milano" picks none and gets
    // "spesa", the one a new rule opens with. An edited rule with no pick would keep its own.
    EXPECT_EQ(stored.categoryID, c.category ? c.category : (c.editSecond ? second.categoryID : "spesa"));
    if (c.editSecond) {
        // An edit changes the rule in place and keeps its id; it is not a removal followed by an
        // addition.
        EXPECT_EQ(stored.id, second.id);
    }
    EXPECT_EQ(disk.categoryRules[0], first);
    settle();
    EXPECT_EQ(page->listModel()->ruleAt(static_cast<int>(c.position)).id, stored.id);
}

INSTANTIATE_TEST_SUITE_P(Patterns, RuleEditorTest, ::testing::ValuesIn(patternCases));

TEST_F(RuleEditorTest, ThePickerGroupsExpensesAndIncomeUnderHeadersThatCannotBeChosen)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    ui::RuleEditor* editor = open(*page, false);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->width(), ui::RuleEditor::sheetWidth);
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    QComboBox* picker = editor->categoryPicker();
    auto* items = qobject_cast<QStandardItemModel*>(picker->model());
    ASSERT_TRUE(items);
    // A header, ten expense categories, a header, three income categories; no transfer.
    ASSERT_EQ(picker->count(), 15);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("Uscite"));
    // One header and ten expense categories fill 0 to 10, so the second header is at 11 and the
    // income categories at 12 to 14.
    EXPECT_EQ(picker->itemText(11), QStringLiteral("Entrate"));
    for (int header : {0, 11})
        EXPECT_FALSE(items->item(header)->flags() & (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    EXPECT_EQ(picker->findData(QStringLiteral("giroconto")), -1);
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("spesa"));
    // The keyboard steps over the headers.
    picker->setFocus();
    // 10 is the last expense category and 11 the disabled header, so a single Down has to land on
    // 12.
    picker->setCurrentIndex(10);
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(picker->currentIndex(), 12);
}

TEST_F(RuleEditorTest, ARuleWhoseCategoryIsGoneShowsNoChoiceUntilOneIsPicked)
{
    writeBook("custom-gone");
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    const Ledger before = model->ledger();
    ui::RuleEditor* editor = open(*page, true);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->categoryPicker()->currentIndex(), -1);
    // The picker shows no choice, and the message names the id the rule was stored with: the
    // editor has not put another category in its place.
    editor->confirmButton()->click();
    ASSERT_TRUE(page->editor());
    EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8("La categoria «custom-gone» non esiste."));
    EXPECT_EQ(model->ledger(), before);

    // The same sheet goes on after the refusal; picking a category that exists is enough for it to
    // be stored.
    pick(editor->categoryPicker(), "svago");
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().categoryRules[1].categoryID, "svago");
}

TEST_F(RuleEditorTest, CancelAfterARefusalStoresNothing)
{
    writeBook();
    auto model = makeModel();
    QWidget window;
    auto* page = show<ui::RulesView>(*model, window);
    const Ledger before = model->ledger();
    ui::RuleEditor* editor = open(*page, false);
    ASSERT_TRUE(editor);
    // Confirmed with no text typed, so the sheet stays open with a refusal behind it when Escape
    // comes.
    editor->confirmButton()->click();
    ASSERT_TRUE(page->editor());
    QTest::keyClick(editor, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    EXPECT_EQ(model->ledger(), before);
    EXPECT_EQ(bookOnDisk(), before);
}

} // namespace
