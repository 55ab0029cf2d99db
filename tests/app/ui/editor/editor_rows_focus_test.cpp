// The editor's lists of rows by keyboard: an attachment removed with the keyboard on its row, or a person
// to split with gone from the book while their toggle has it, hands the keyboard to the same control of
// the row now in its place, else of the row now last; the last attachment gone, to "Aggiungi allegato…".
// The sheet keeps the keyboard: it never goes to a control above the rows.

#include "app/ui/editor/attachment_row.h"
#include "app/ui/editor/attachments_section.h"
#include "app/ui/widgets/focus_keeping.h"
#include "tests/app/ui/editor/editor_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <fstream>

using namespace orvanta;

namespace {

// Removes rows from under the keyboard and checks which control has it afterwards. Attachments go
// by their own remove button, people by a deletion in the model while the sheet is open. Both
// tests run a table of cases, each with a fresh book, model and editor, and compare the
// application's focus widget with the control expected at the surviving index. The window has to
// be active before focus is set, or the application reports no focus widget to compare.
class EditorRowsFocusTest : public test::EditorTest {
public:
    // Makes a one-byte file under the test's own folder and returns its path, so that there is
    // something real to attach.
    std::filesystem::path file(const std::string& name)
    {
        const std::filesystem::path folder = root() / "scelti";
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << "x";
        return path;
    }

    static void activate(ui::TransactionEditor& editor)
    {
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    }

    // Waits until the shared background pool is idle, so that no job started by one test is still
    // running when the next begins.
    void TearDown() override { orvanta::backgroundPool().waitForDone(); }
};

TEST_F(EditorRowsFocusTest, ARemovedAttachmentHandsTheKeyboardToTheRowNowInItsPlace)
{
    // The index expected is the removed one when a row has moved up into it, else the last row
    // left. With three rows, removing row 1 leaves the old row 2 at index 1; removing row 2 leaves
    // nothing there, so index 1, now the last, is expected.
    struct Case {
        const char* name;
        int rows;
        int removed;
        const char* control; // the removed row's button with the keyboard
        int expected; // the row, counted after the removal; -1 for "Aggiungi allegato…"
    };
    const Case cases[] = {
        {"first of three", 3, 0, "removeButton", 0},
        {"middle of three", 3, 1, "removeButton", 1},
        {"last of three", 3, 2, "removeButton", 1},
        {"last of three, its preview button", 3, 2, "previewButton", 1},
        {"the only one", 1, 0, "removeButton", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBook(LedgerData {});
        auto model = makeModel();
        model->newTransaction(TransactionEditorMode::expense);
        auto editor = openEditor(*model);
        activate(*editor);
        QList<QUrl> files;
        for (int i = 0; i < c.rows; ++i)
            files << QUrl::fromLocalFile(QString::fromStdString(file("file" + std::to_string(i) + ".txt").string()));
        // The files go in as a drop, which gives the rows without a file dialog.
        ASSERT_TRUE(editor->dropFiles(files));
        settle();
        auto* section = child<ui::AttachmentsSection>(*editor, "attachmentsRows");
        ASSERT_EQ(section->rows().size(), static_cast<std::size_t>(c.rows));
        // Looks the row up at each call, because the rows may be others after a removal and a kept
        // pointer could be stale.
        const auto button = [&](int row, const char* name) {
            return section->rows().at(static_cast<std::size_t>(row))->findChild<QToolButton*>(QLatin1String(name));
        };
        // Kept by id, since the indexes shift once the row is gone.
        const Uuid gone = section->rows().at(static_cast<std::size_t>(c.removed))->attachment().id;
        QToolButton* focused = button(c.removed, c.control);
        focused->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), focused);
        // With the keyboard on the remove button, Space both presses and keeps focus. For the
        // preview button the removal is done with click(), which moves no focus, so the keyboard
        // is still on the preview button when its row disappears.
        if (QString::fromLatin1(c.control) == QLatin1String("removeButton"))
            QTest::keyClick(focused, Qt::Key_Space);
        else
            button(c.removed, "removeButton")->click();
        settle();

        ASSERT_EQ(editor->draft().attachments.size(), static_cast<std::size_t>(c.rows - 1));
        EXPECT_TRUE(std::none_of(editor->draft().attachments.begin(), editor->draft().attachments.end(),
            [&](const Attachment& attachment) { return attachment.id == gone; }));
        // The expected control is looked up after the removal and has the same name as the one
        // that had the keyboard, so a preview button hands over to a preview button.
        QWidget* expected
            = c.expected < 0 ? static_cast<QWidget*>(section->addButton()) : button(c.expected, c.control);
        EXPECT_EQ(QApplication::focusWidget(), expected) << test::focusDescription();
    }
}

TEST_F(EditorRowsFocusTest, APersonGoneUnderTheSheetHandsTheKeyboardToTheRowNowInTheirPlace)
{
    // Both focused and deleted index the three people at the start, while expected indexes the two
    // left. In "one above the focused" the keyboard is on Carla at 2, Anna at 0 goes, and Carla,
    // now at 1, must still have it.
    struct Case {
        const char* name;
        int focused;
        int deleted;
        int expected; // among the people left
    };
    const Case cases[] = {
        {"the first, focused", 0, 0, 0},
        {"the middle, focused", 1, 1, 1},
        {"the last, focused", 2, 2, 1},
        {"another than the focused", 0, 2, 0},
        {"one above the focused", 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        book.people = {{Uuid::random(), "Anna"}, {Uuid::random(), "Bruno"}, {Uuid::random(), "Carla"}};
        writeBook(book);
        auto model = makeModel();
        model->newTransaction(TransactionEditorMode::expense);
        auto editor = openEditor(*model);
        activate(*editor);
        // Finds the checkbox by the person's id in its object name, so it works the same before
        // and after the rows change.
        const auto toggle = [&](const Person& person) {
            return child<QCheckBox>(*editor, ("share-" + person.id.toString()).c_str());
        };
        toggle(book.people[static_cast<std::size_t>(c.focused)])->setFocus(Qt::TabFocusReason);
        const Person gone = book.people[static_cast<std::size_t>(c.deleted)];
        // The person is deleted through the model, not the sheet, so the editor has to learn of it
        // by itself.
        model->deletePerson(gone.id);
        settle();

        writesSinceLastLook(*model);
        ASSERT_EQ(bookOnDisk().people.size(), 2u);
        // The same removal made on a plain copy gives the order in which the remaining people
        // should stand.
        std::vector<Person> left = book.people;
        left.erase(left.begin() + c.deleted);
        EXPECT_EQ(QApplication::focusWidget(), toggle(left[static_cast<std::size_t>(c.expected)]))
            << test::focusDescription();
    }
}

} // namespace
