// Where the keyboard goes on the scenarios page: every Tab stop is a control the user sees, named, showing
// its focus; "Togli" and "Azzera", pressed from the keyboard, take away the control that has it, and the
// keyboard stays on the page (the row now in the removed one's place, else "Aggiungi una modifica"),
// never on what lies outside it (the sidebar, in the main window).

#include "app/ui/scenarios/adjustment_row.h"
#include "app/ui/widgets/menu_button.h"
#include "tests/app/ui/scenarios/scenarios_test_support.h"
#include "tests/app/ui/widgets/tab_stops.h"

#include <QApplication>
#include <QPushButton>
#include <QToolButton>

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
    };
    const Case cases[] = {
        {"the first of two", 2, 0, 0},
        {"the middle one of three", 3, 1, 1},
        {"the last of two", 2, 1, 0},
        {"the last of three", 3, 2, 1},
        {"the only one, and Azzera with it", 1, 0, -1},
        {"Azzera", 2, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = modelWith(steadyBook());
        QWidget window;
        ui::ScenariosView* page = showBesideOutside(*model, window);
        for (int i = 0; i < c.changes; ++i)
            page->addIncomeChange();
        settle();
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
        QWidget* wanted = c.focusedRow >= 0 ? page->rows()[static_cast<std::size_t>(c.focusedRow)]->removeButton()
                                            : static_cast<QWidget*>(page->addButton());
        EXPECT_EQ(QApplication::focusWidget(), wanted) << test::focusDescription();
        EXPECT_EQ(page->resetButton()->isVisible(), !expected.empty());
    }
}

} // namespace
