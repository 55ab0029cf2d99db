// Where the keyboard goes on the work page when the control that has it goes: the day-of-month picker set
// to a quick day hides itself, a past period's "Elimina" takes its row away, and reporting or ending a
// period swaps the buttons of the unemployment section. Each time the keyboard stays on the page, on the
// control that now stands in the gone one's place, never on what lies outside it (the sidebar, in the main
// window).

#include "app/ui/widgets/segmented_control.h"
#include "tests/app/ui/widgets/tab_stops.h"
#include "tests/app/ui/work/work_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>

using namespace orvanta;

namespace {

class WorkFocusTest : public test::PageBesideOutside<test::WorkTest, ui::WorkView> {
public:
    static std::vector<QWidget*> pastRows(ui::WorkView& page)
    {
        std::vector<QWidget*> rows;
        for (QWidget* row : page.findChildren<QWidget*>(QStringLiteral("pastPeriodRow")))
            if (row->isVisibleTo(&page))
                rows.push_back(row);
        return rows;
    }

    static QPushButton* deleteButton(QWidget* row)
    {
        return row->findChild<QPushButton*>(QStringLiteral("deletePeriodButton"));
    }
};

TEST_F(WorkFocusTest, EveryTabStopIsANamedShownControlThatShowsItsFocus)
{
    storeReminder(true, 12);
    LedgerData book;
    book.unemploymentPeriods = {period(march(1), std::nullopt, "Contratto scaduto"), period(on(1, 5), on(1, 20))};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    showBesideOutside(*model, window);
    const test::TabWalk walk = test::walkTabStops(window);
    EXPECT_GE(walk.stops.size(), 7u);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WorkFocusTest, ADayOfMonthArrowedToAQuickDayHandsTheKeyboardToItsOption)
{
    struct Case {
        int from;
        Qt::Key key;
        const char* option;
    };
    for (const Case& c : {Case {6, Qt::Key_Up, "day5"}, Case {26, Qt::Key_Down, "day27"}}) {
        SCOPED_TRACE(c.option);
        storeReminder(true, c.from);
        auto model = makeModel();
        QWidget window;
        ui::WorkView* page = showBesideOutside(*model, window);
        QComboBox* picker = page->dayOfMonthPicker();
        ASSERT_TRUE(page->showsDayOfMonth());
        picker->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker, c.key);
        settle();
        ASSERT_FALSE(page->showsDayOfMonth());
        ASSERT_EQ(page->dayOptions()->currentKey(), QLatin1String(c.option));
        EXPECT_EQ(QApplication::focusWidget(), page->dayOptions()->findChild<QAbstractButton*>(QLatin1String(c.option)))
            << test::focusDescription();
    }
}

TEST_F(WorkFocusTest, DeletingPastPeriodsFromTheKeyboardKeepsTheFocusOnThePage)
{
    LedgerData book;
    book.unemploymentPeriods = {period(on(2, 1), on(2, 3)), period(on(1, 5), on(1, 20))};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    ui::WorkView* page = showBesideOutside(*model, window);
    ASSERT_EQ(pastRows(*page).size(), 2u);

    // The first of two: the same button of the row now in its place.
    deleteButton(pastRows(*page)[0])->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    ASSERT_EQ(pastRows(*page).size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), deleteButton(pastRows(*page)[0])) << test::focusDescription();

    // The only one, and its section with it: a control of the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    ASSERT_TRUE(pastRows(*page).empty());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget())) << test::focusDescription();
}

TEST_F(WorkFocusTest, ReportingAndEndingAPeriodLeaveTheKeyboardOnTheButtonNowInPlace)
{
    auto model = makeModel();
    QWidget window;
    ui::WorkView* page = showBesideOutside(*model, window);
    const auto confirmFrom = [&](QPushButton* button) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        settle();
        ui::UnemploymentEditor* editor = page->editor();
        ASSERT_NE(editor, nullptr);
        editor->confirmButton()->click();
        settle();
        ASSERT_EQ(page->editor(), nullptr);
        // The window has the keyboard again once the sheet is gone, as the desktop gives it back.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        settle();
    };

    confirmFrom(page->reportButton());
    ASSERT_TRUE(page->showsOpenPeriod());
    EXPECT_EQ(QApplication::focusWidget(), page->endButton()) << test::focusDescription();

    confirmFrom(page->endButton());
    ASSERT_TRUE(page->showsWorking());
    EXPECT_EQ(QApplication::focusWidget(), page->reportButton()) << test::focusDescription();
}

} // namespace
