// The goal editor: refusals stay in the sheet with the values as typed, a new goal's defaults, and the
// deadline toggle.

#include "app/ui/goals/goal_editor.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/widgets/day_field.h"
#include "tests/app/ui/goals/goals_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvanta;

namespace {

// Drives the goal editor through the goals page and checks both the open sheet and the book
// written to disk. Each row of the refusals table types a name and a target, submits, and expects
// the same sheet still open with its message and nothing stored. The plain test creates two goals
// in a row, without and with a deadline, and reads them back. Both tests wait for the model's disk
// work to end before reading the file, since an earlier read could miss a pending write.
struct EditorCase {
    const char* name;
    const char* typedName;
    const char* target;
    const char* message;
};

void PrintTo(const EditorCase& c, std::ostream* out)
{
    *out << c.name;
}

// The blank and the empty name share a message. A sign counts as unreadable: -300 gets the
// example-amount text, while 0 parses and is refused for not being above zero.
const EditorCase refusals[] = {
    {"blank name", "   ", "500", "Scrivi un nome per l'obiettivo."},
    {"empty name", "", "500", "Scrivi un nome per l'obiettivo."},
    {"zero target", "Auto", "0", "La cifra da raggiungere deve essere maggiore di zero."},
    {"empty target", "Auto", "", "Scrivi un importo, per esempio 1.500 o 1500,00."},
    {"unreadable target", "Auto", "mille", "Scrivi un importo, per esempio 1.500 o 1500,00."},
    {"signed target", "Auto", "-300", "Scrivi un importo, per esempio 1.500 o 1500,00."},
};

// TEST_P and TEST_F share this fixture; GetParam belongs to the parameterised test alone, as a
// plain one has no parameter.
class GoalEditorTest : public test::GoalsTest, public ::testing::WithParamInterface<EditorCase> {
public:
    ui::GoalEditor* openNew(ui::GoalsView* page)
    {
        page->newGoalButton()->click();
        ui::GoalEditor* editor = page->editor();
        // EXPECT, not ASSERT: ASSERT returns without a value, which a function giving back a
        // pointer can't do, so callers assert the result before using it.
        EXPECT_TRUE(editor);
        if (editor) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        }
        return editor;
    }
};

TEST_P(GoalEditorTest, RefusalsStayInTheSheetAsTyped)
{
    const EditorCase& c = GetParam();
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    ui::GoalEditor* editor = openNew(page);
    ASSERT_TRUE(editor);
    // An empty string sends no key press, so the empty cases rely on a new editor starting with
    // blank fields.
    type(editor->nameField(), QString::fromUtf8(c.typedName));
    type(editor->targetField(), QString::fromUtf8(c.target));
    QTest::keyClick(editor->targetField(), Qt::Key_Return);
    settle();

    ASSERT_EQ(page->editor(), editor);
    EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8(c.message));
    EXPECT_TRUE(editor->errorLabel()->isVisible());
    EXPECT_EQ(editor->nameField()->text(), QString::fromUtf8(c.typedName));
    EXPECT_EQ(editor->targetField()->text(), QString::fromUtf8(c.target));
    EXPECT_TRUE(model->ledger().savingsGoals.empty());
    model->disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().savingsGoals.empty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, GoalEditorTest, ::testing::ValuesIn(refusals));

TEST_F(GoalEditorTest, ANewGoalKeepsItsDefaultsAndTheDeadlineFollowsTheToggle)
{
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);

    // Toggle off: no deadline, whatever day the field held.
    ui::GoalEditor* editor = openNew(page);
    ASSERT_TRUE(editor);
    type(editor->nameField(), QStringLiteral(" Vacanza estate "));
    type(editor->targetField(), QStringLiteral("1.500"));
    editor->deadlineToggle()->click();
    EXPECT_FALSE(editor->deadlineField()->isVisible());
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());

    // Toggle on: noon of the chosen day; switching off and on again brings the day back.
    editor = openNew(page);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->deadlineField()->minimumDate(), QDate(2026, 3, 15));
    type(editor->nameField(), QStringLiteral("Auto"));
    type(editor->targetField(), QStringLiteral("9000"));
    editor->deadlineField()->setDate(QDate(2026, 11, 30));
    editor->deadlineToggle()->click();
    editor->deadlineToggle()->click();
    EXPECT_EQ(editor->deadlineField()->date(), QDate(2026, 11, 30));
    // The grid is one widget, so the click aims at the centre of the cell at the symbol's index in
    // goalSymbols.
    QTest::mouseClick(editor->symbolGrid(), Qt::LeftButton, {},
        editor->symbolGrid()->cellRect(static_cast<int>(ui::GoalEditor::goalSymbols().indexOf("car"))).center());
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());

    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.savingsGoals.size(), 2u);
    const SavingsGoal& holiday = disk.savingsGoals[0];
    // The spaces typed around the name are trimmed, and 1.500 is read as fifteen hundred: the dot
    // groups thousands.
    EXPECT_EQ(holiday.name, "Vacanza estate");
    EXPECT_EQ(holiday.target, Decimal(1500));
    EXPECT_EQ(holiday.symbol, "star");
    EXPECT_EQ(holiday.deadline, std::nullopt);
    EXPECT_EQ(holiday.createdAt, clock);
    EXPECT_TRUE(holiday.contributions.empty());
    const SavingsGoal& car = disk.savingsGoals[1];
    EXPECT_EQ(car.deadline, day(2026, 11, 30));
    EXPECT_EQ(car.symbol, "car");
    EXPECT_EQ(page->shownIDs(), (std::vector {holiday.id, car.id}));
}

} // namespace
