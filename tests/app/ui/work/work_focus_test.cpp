// Where the keyboard goes on the work page when the control that has it goes: the day-of-month picker set
// to a quick day hides itself, a past period's "Elimina" takes its row away, and reporting or ending a
// period swaps the buttons of the unemployment section. Each time the keyboard stays on the page, on the
// control that now stands in the gone one's place, never on what lies outside it (the sidebar, in the main
// window).

#include "app/ui/widgets/focus_keeping.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/ui/widgets/tab_stops.h"
#include "tests/app/ui/work/work_test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <algorithm>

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

// A past period deleted from the keyboard: the keyboard goes to "Elimina" of the row now in its place, or
// of the row now last, never up to the reminder's switch; the only one gone, to the button that makes the
// next past period ("Ho ripreso a lavorare" while a period is open, else "Segnala disoccupazione").
TEST_F(WorkFocusTest, DeletingAPastPeriodLeavesTheKeyboardInTheList)
{
    struct Case {
        const char* name;
        int periods;
        int deleted;
        int focused; // the row whose "Elimina" then has the keyboard; -1: the section's button
        bool open; // a period still open
    };
    const Case cases[] = {
        {"the first of three", 3, 0, 0, false},
        {"the middle one of three", 3, 1, 1, false},
        {"the last of three", 3, 2, 1, false},
        {"the only one", 1, 0, -1, false},
        {"the only one, a period open", 1, 0, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        if (c.open)
            book.unemploymentPeriods.push_back(period(march(1), std::nullopt));
        for (int i = 0; i < c.periods; ++i)
            book.unemploymentPeriods.push_back(period(on(2 - i / 2, 20 - 10 * (i % 2)), on(2 - i / 2, 25 - 10 * (i % 2))));
        writeBook(book);
        auto model = makeModel();
        QWidget window;
        ui::WorkView* page = showBesideOutside(*model, window);
        // A control made after the page, as the main window makes the pages after this one: rows made anew
        // must not come after it in the Tab order.
        window.layout()->addWidget(new QPushButton(QStringLiteral("Dopo")));
        ASSERT_EQ(pastRows(*page).size(), static_cast<std::size_t>(c.periods));
        const Uuid gone = model->ledger().unemploymentPeriods[static_cast<std::size_t>(c.deleted + (c.open ? 1 : 0))].id;

        QPushButton* remove = deleteButton(pastRows(*page)[static_cast<std::size_t>(c.deleted)]);
        remove->setFocus(Qt::TabFocusReason);
        QTest::keyClick(remove, Qt::Key_Space);
        settle();

        writesSinceLastLook(*model);
        const Ledger saved = bookOnDisk();
        EXPECT_EQ(saved.unemploymentPeriods.size(), static_cast<std::size_t>(c.periods - 1 + (c.open ? 1 : 0)));
        EXPECT_TRUE(std::none_of(saved.unemploymentPeriods.begin(), saved.unemploymentPeriods.end(),
            [&](const UnemploymentPeriod& p) { return p.id == gone; }));
        const std::vector<QWidget*> rows = pastRows(*page);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.periods - 1));
        QWidget* wanted = c.focused >= 0 ? deleteButton(rows[static_cast<std::size_t>(c.focused)])
            : c.open                     ? static_cast<QWidget*>(page->endButton())
                                         : static_cast<QWidget*>(page->reportButton());
        EXPECT_EQ(QApplication::focusWidget(), wanted) << test::focusDescription();
        const auto* list = page->findChild<ui::RowList*>(QStringLiteral("workPeriods"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->rows(), rows);
        // The rows made anew come in the Tab order where they stand: after the section's button above them.
        if (!rows.empty()) {
            QWidget* above = c.open ? static_cast<QWidget*>(page->editOpenButton()) : page->reportButton();
            above->setFocus(Qt::TabFocusReason);
            QTest::keyClick(above, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), rows.front()->findChild<QPushButton*>(QStringLiteral("editPeriodButton")))
                << test::focusDescription();
        }
    }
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
