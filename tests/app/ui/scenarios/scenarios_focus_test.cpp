// Where the keyboard goes on the scenarios page: every Tab stop is a control the user sees, named, showing
// its focus; "Togli" and "Azzera", pressed from the keyboard, take away the control that has it, and the
// keyboard stays on the page (the row now in the removed one's place, else "Aggiungi una modifica"),
// never on what lies outside it (the sidebar, in the main window).

#include "app/ui/scenarios/adjustment_row.h"
#include "app/ui/scenarios/percent_stepper.h"
#include "app/ui/widgets/menu_button.h"
#include "tests/app/ui/insights/stop_names.h"
#include "tests/app/ui/scenarios/scenarios_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"
#include "tests/support/language_scope.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <string>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

class ScenariosFocusTest : public test::PageBesideOutside<test::ScenariosTest, ui::ScenariosView> {
public:
    // Space on the control, given the focus first, as the keyboard presses it.
    static void pressWithKeyboard(QWidget* control)
    {
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Space);
        settle();
    }

    // 'c' a category change, 'i' an income change, 'm' a new monthly expense, in order.
    static void addChanges(ui::ScenariosView& page, const std::string& kinds)
    {
        for (const char kind : kinds) {
            if (kind == 'c')
                page.addCategoryChange();
            else if (kind == 'i')
                page.addIncomeChange();
            else
                page.addMonthlyExpense();
            settle();
        }
    }
};

TEST_F(ScenariosFocusTest, EveryTabStopIsANamedShownControlThatShowsItsFocus)
{
    auto model = modelWith(steadyBook());
    for (const int changes : {0, 3}) {
        SCOPED_TRACE(changes);
        QWidget window;
        ui::ScenariosView* page = showBesideOutside(*model, window);
        if (changes) {
            page->addCategoryChange();
            page->addIncomeChange();
            page->addMonthlyExpense();
            settle();
        }
        const test::TabWalk walk = test::walkTabStops(window);
        EXPECT_GE(walk.stops.size(), changes ? 9u : 2u);
        EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ScenariosFocusTest, TogliAndAzzeraFromTheKeyboardKeepTheFocusOnThePage)
{
    struct Case {
        const char* name;
        int changes;
        int removed; // the row whose "Togli" is pressed; -1 for "Azzera"
        int focusedRow; // the row whose "Togli" then has the focus; -1 for "Aggiungi una modifica"
        // The changes added, in order: 'c' a category, 'i' an income, 'm' a monthly expense; none: as
        // many income changes as `changes`.
        const char* kinds = nullptr;
    };
    const Case cases[] = {
        {"the first of two", 2, 0, 0},
        {"the middle one of three", 3, 1, 1},
        {"the last of two", 2, 1, 0},
        {"the last of three", 3, 2, 1},
        {"a new monthly expense after two income changes, the last", 3, 2, 1, "iim"},
        {"a category change before two others, the first", 3, 0, 0, "cim"},
        {"the only one, and Azzera with it", 1, 0, -1},
        {"Azzera", 2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = modelWith(steadyBook());
        QWidget window;
        ui::ScenariosView* page = showBesideOutside(*model, window);
        addChanges(*page, c.kinds ? c.kinds : std::string(static_cast<std::size_t>(c.changes), 'i'));
        ASSERT_EQ(page->rows().size(), static_cast<std::size_t>(c.changes));
        std::vector<ScenarioAdjustment> expected = model->scenarioAdjustments();
        if (c.removed >= 0) {
            expected.erase(expected.begin() + c.removed);
            pressWithKeyboard(page->rows()[static_cast<std::size_t>(c.removed)]->removeButton());
        } else {
            expected.clear();
            pressWithKeyboard(page->resetButton());
        }
        ASSERT_EQ(model->scenarioAdjustments(), expected);
        ASSERT_EQ(page->rows().size(), expected.size());
        // The changes never reach the book.
        EXPECT_EQ(writesSinceLastLook(*model), 0u);
        QWidget* wanted = c.focusedRow >= 0 ? page->rows()[static_cast<std::size_t>(c.focusedRow)]->removeButton()
                                            : static_cast<QWidget*>(page->addButton());
        EXPECT_EQ(QApplication::focusWidget(), wanted) << test::focusDescription();
        EXPECT_EQ(page->resetButton()->isVisible(), !expected.empty());
    }
}

// Every control of a change names the change it acts on, by its category or kind, and changes of one
// subject by their number among them: no two Tab stops of the page read the same, in either language.
// (A category picker reads as the category it shows: Qt names a combo box by its text on this desktop.)
TEST_F(ScenariosFocusTest, NoTwoStopsOfTheChangesReadTheSame)
{
    for (const char* language : {"it", "en"}) {
        SCOPED_TRACE(language);
        const test::LanguageScope scope(language);
        auto model = modelWith(steadyBook());
        QWidget window;
        ui::ScenariosView* page = showBesideOutside(*model, window);
        addChanges(*page, "cimiim");
        const test::TabWalk walk = test::walkTabStops(window);
        EXPECT_EQ(test::sharedNames(walk), QStringList());
    }

    auto model = modelWith(steadyBook());
    QWidget window;
    ui::ScenariosView* page = showBesideOutside(*model, window);
    addChanges(*page, "cimi");
    struct Name {
        std::size_t row;
        std::function<QWidget*(ui::AdjustmentRow&)> control;
        const char* name;
    };
    const auto stepper = [](ui::AdjustmentRow& row) -> QWidget* { return row.stepper(); };
    const auto remove = [](ui::AdjustmentRow& row) -> QWidget* { return row.removeButton(); };
    const Name names[] = {
        {0, stepper, "Variazione percentuale «Spesa alimentare»"},
        {0, [](ui::AdjustmentRow& row) -> QWidget* { return row.categoryPicker(); }, "Categoria «Spesa alimentare»"},
        {1, stepper, "Variazione percentuale «Entrate (1)»"},
        {1, remove, "Togli «Entrate +10% (1)»"},
        {2, [](ui::AdjustmentRow& row) -> QWidget* { return row.amountField(); }, "Spesa mensile nuova di"},
        {3, stepper, "Variazione percentuale «Entrate (2)»"},
    };
    for (const Name& n : names)
        EXPECT_EQ(n.control(*page->rows()[n.row])->accessibleName(), QString::fromUtf8(n.name));
    // One income change left: it needs no number.
    pressWithKeyboard(page->rows()[1]->removeButton());
    ASSERT_EQ(page->rows().size(), 3u);
    EXPECT_EQ(page->rows()[2]->stepper()->accessibleName(), QStringLiteral("Variazione percentuale «Entrate»"));
    EXPECT_EQ(page->rows()[2]->removeButton()->accessibleName(), QStringLiteral("Togli «Entrate +10%»"));
}

} // namespace
