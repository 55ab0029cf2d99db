// The movement editor by keyboard where its parts are made after the rest of the sheet: the category
// tiles, the people to split with and the attachment rows are reached by Tab where they stand, and
// removing an attachment keeps the keyboard in the attachments.

#include "app/ui/editor/attachment_row.h"
#include "app/ui/editor/attachments_section.h"
#include "app/ui/editor/category_grid.h"
#include "app/ui/editor/category_tile.h"
#include "app/ui/editor/split_section.h"
#include "tests/app/ui/editor/editor_test_support.h"
#include "tests/app/ui/widgets/keyboard_walk.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <fstream>

using namespace orvanta;

namespace {

class EditorKeyboardTest : public test::EditorTest {
public:
    const Person anna {Uuid::random(), "Anna"};

    // A new expense in a book with one person, two files attached.
    std::unique_ptr<ui::TransactionEditor> openWithAttachments(LedgerViewModel*& model)
    {
        LedgerData book;
        book.people = {anna};
        writeBook(book);
        model_ = makeModel();
        model = model_.get();
        model->newTransaction(TransactionEditorMode::expense);
        auto editor = openEditor(*model);
        ui::TransactionEditor::PanelResult chosen;
        for (const char* name : {"scontrino.txt", "ricevuta.txt"}) {
            std::filesystem::create_directories(root() / "scelti");
            std::ofstream(root() / "scelti" / name) << "x";
            chosen.files.push_back(root() / "scelti" / name);
        }
        editor->importFiles(chosen);
        settle();
        editor->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        return editor;
    }

    static QWidget* rowButton(ui::AttachmentRow* row, const char* name)
    {
        return row->findChild<QToolButton*>(QString::fromLatin1(name));
    }

private:
    std::unique_ptr<LedgerViewModel> model_;
};

TEST_F(EditorKeyboardTest, TabMeetsTheCategoriesPeopleAndAttachmentsWhereTheyStand)
{
    LedgerViewModel* model = nullptr;
    auto editor = openWithAttachments(model);
    auto* grid = child<ui::CategoryGrid>(*editor, "categoryGrid");
    const std::vector<ui::AttachmentRow*> rows = child<ui::AttachmentsSection>(*editor, "attachmentsRows")->rows();
    ASSERT_EQ(rows.size(), 2u);
    QWidget* add = child<QPushButton>(*editor, "addAttachmentButton");
    const std::vector<QWidget*> expected {grid->tile(QStringLiteral("spesa")), child(*editor, "noteField"),
        child(*editor, "repeatToggle"), child<ui::SplitSection>(*editor, "splitRows")->toggle(anna.id),
        rowButton(rows[0], "previewButton"), rowButton(rows[0], "removeButton"), rowButton(rows[1], "previewButton"),
        rowButton(rows[1], "removeButton"), add};
    ASSERT_TRUE(test::tabTo(*editor, child(*editor, "newCategoryButton")));
    EXPECT_EQ(test::described(test::tabUntil(add)), test::described(expected));

    // The tiles of the other kind are made anew: the grid keeps its place.
    chooseMode(*editor, "income");
    settle();
    ASSERT_TRUE(test::tabTo(*editor, child(*editor, "newCategoryButton")));
    const std::vector<QWidget*> next = test::tabUntil(child(*editor, "noteField"));
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next.front()->parentWidget(), grid) << test::described(next.front()).toStdString();
}

TEST_F(EditorKeyboardTest, RemovingAnAttachmentKeepsTheKeyboardInTheAttachments)
{
    LedgerViewModel* model = nullptr;
    auto editor = openWithAttachments(model);
    auto* section = child<ui::AttachmentsSection>(*editor, "attachmentsRows");
    QWidget* remove = rowButton(section->rows()[0], "removeButton");
    ASSERT_TRUE(test::tabTo(*editor, remove));
    QTest::keyClick(remove, Qt::Key_Space);
    settle();
    ASSERT_EQ(section->rows().size(), 1u);
    // The same button of the row now in its place.
    EXPECT_EQ(QApplication::focusWidget(), rowButton(section->rows()[0], "removeButton"))
        << test::described(QApplication::focusWidget()).toStdString();

    // The last one goes: the button that adds one.
    remove = rowButton(section->rows()[0], "removeButton");
    ASSERT_TRUE(test::tabTo(*editor, remove));
    QTest::keyClick(remove, Qt::Key_Space);
    settle();
    EXPECT_TRUE(section->rows().empty());
    EXPECT_EQ(QApplication::focusWidget(), child(*editor, "addAttachmentButton"))
        << test::described(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(editor->draft().attachments.empty());
}

} // namespace
