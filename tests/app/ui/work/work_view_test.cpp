// The work page: the reminder switch and its day (quick days, any day of 1…28, stored days outside the
// choices), the note when nothing can show a notification, and the unemployment periods with their
// titles and immediate deletion.

#include "app/ui/widgets/grouped_form_section.h"
#include "app/ui/widgets/segmented_control.h"
#include "app/ui/widgets/symbol_label.h"
#include "tests/app/ui/search/screen_checks.h"
#include "tests/app/ui/work/work_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

using namespace orvanta;

namespace {

// Adds a lookup of day buttons to the shared work page fixture, so the tests press the button a
// user would press rather than set the day through the model. The suites run the whole path from
// page to model to file, and call settle() after a click before reading the result.
class WorkViewTest : public test::WorkTest {
public:
    // Finds a button by its object name inside the day options. The names are the same strings
    // that currentKey() reports, such as "day5" or "otherDay". findChild gives null when no button
    // has that name, so a mistyped key would pass a null widget to mouseClick.
    static QAbstractButton* segment(ui::WorkView& page, const char* key)
    {
        return page.dayOptions()->findChild<QAbstractButton*>(QLatin1String(key));
    }
};

// The reminder is stored before the model is made, so these cases check how a page opens on a
// given day, not how it reacts to a change.
TEST_F(WorkViewTest, StoredDayShowsItsOptionAndTheDayOfMonthOnlyOutsideTheQuickDays)
{
    struct Case {
        int day;
        const char* option;
        bool dayOfMonth;
        const char* shownDay; // the combo's text; empty: none chosen
    };
    const Case cases[] = {
        {5, "day5", false, "5"},
        {27, "day27", false, "27"},
        {12, "otherDay", true, "12"},
        // Stored by other means: no day of 1…28 is shown and nothing is written until one is picked.
        {31, "otherDay", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        storeReminder(true, c.day);
        auto model = makeModel();
        QWidget window;
        ui::WorkView* page = show(*model, window);
        EXPECT_TRUE(page->reminderToggle()->isChecked());
        EXPECT_TRUE(page->showsDayOptions());
        EXPECT_EQ(page->dayOptions()->currentKey(), QLatin1String(c.option));
        EXPECT_EQ(page->showsDayOfMonth(), c.dayOfMonth);
        EXPECT_EQ(page->dayOfMonthPicker()->currentText(), QLatin1String(c.shownDay));
        // With 31 stored the picker shows no day, yet the model must still report 31: opening the
        // page may not pull the value back into the 1…28 range.
        EXPECT_EQ(model->salaryReminder().day, c.day);
    }

    // The picker offers exactly 1…28.
    storeReminder(false, 27);
    auto model = makeModel();
    QWidget window;
    ui::WorkView* page = show(*model, window);
    QStringList offered;
    for (int i = 0; i < page->dayOfMonthPicker()->count(); ++i)
        offered << page->dayOfMonthPicker()->itemText(i);
    // With "1" first among 28 entries, the index in the picker is the day minus one. The next test
    // relies on this when it selects index 4 to choose the 5th.
    EXPECT_EQ(offered.size(), 28);
    EXPECT_EQ(offered.front(), QStringLiteral("1"));
    EXPECT_EQ(offered.back(), QStringLiteral("28"));
    // Off: only the switch.
    EXPECT_FALSE(page->reminderToggle()->isChecked());
    EXPECT_FALSE(page->showsDayOptions());
    EXPECT_FALSE(page->showsDayOfMonth());
    EXPECT_FALSE(page->showsDeniedNote());
}

TEST_F(WorkViewTest, ChoosingTheDayStoresItAndLeavesTheHourAlone)
{
    // Hour 7 differs from the 9 that storeReminder uses by default, so a day choice that also
    // rewrote the hour would show up in the checks below.
    storeReminder(true, 27, 7);
    auto model = makeModel();
    QWidget window;
    ui::WorkView* page = show(*model, window);

    // "Un altro giorno" from the 27th starts on the 1st.
    QTest::mouseClick(segment(*page, "otherDay"), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->salaryReminder().day, 1);
    EXPECT_TRUE(page->showsDayOfMonth());
    EXPECT_EQ(page->dayOfMonthPicker()->currentText(), QStringLiteral("1"));
    // Compares switch, day and hour together as read back from the file. An absent reminder fails
    // as well, since an empty optional does not equal a value.
    EXPECT_EQ(reminderOnDisk(), SalaryReminder(true, 1, 7));

    // 5 in the day picker is a quick day: the picker goes and "Il 5" is chosen. The choice counts
    // however it is made: here as a reader makes it, on the picker's current item with no click.
    page->dayOfMonthPicker()->setCurrentIndex(4);
    settle();
    EXPECT_EQ(model->salaryReminder().day, 5);
    EXPECT_FALSE(page->showsDayOfMonth());
    EXPECT_EQ(page->dayOptions()->currentKey(), QStringLiteral("day5"));

    QTest::mouseClick(segment(*page, "day27"), Qt::LeftButton);
    settle();
    EXPECT_EQ(reminderOnDisk(), SalaryReminder(true, 27, 7));
    // The fixed clock stands at 15 March, 10:30, so the 27th is still ahead and the pending
    // reminder falls in the same month, at the stored hour of 7.
    EXPECT_EQ(notifier.pendingSalaryReminder(), calendar.date(2026, 3, 27, 7));
}

TEST_F(WorkViewTest, SwitchingOnTellsWhenNothingCanShowANotification)
{
    struct Case {
        const char* name;
        bool sinkAvailable;
        bool note;
    };
    const Case cases[] = {
        {"a notification server", true, false},
        {"no server and no tray", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings and the sink belong to the fixture and outlive a single case, so both are
        // put into a known state before the next model and page are made.
        storeReminder(false, 27);
        sink.available = c.sinkAvailable;
        auto model = makeModel();
        QWidget window;
        ui::WorkView* page = show(*model, window);
        // While the reminder is off the note stays hidden even when the sink is unavailable; it
        // takes switching on to bring it up.
        EXPECT_FALSE(page->showsDeniedNote());

        clickBox(page->reminderToggle());
        settle();
        // A denied notification does not undo the choice: the reminder is switched on and stored
        // in both cases, and the note is the sole difference.
        EXPECT_TRUE(model->salaryReminder().isEnabled);
        EXPECT_EQ(page->notificationsDenied(), c.note);
        EXPECT_EQ(page->showsDeniedNote(), c.note);
        EXPECT_EQ(reminderOnDisk(), SalaryReminder(true, 27, 9));
        if (c.note) {
            EXPECT_EQ(page->deniedNote()->text(),
                QStringLiteral("Le notifiche di Orvanta sono disattivate: resterà solo l'avviso nell'app."));
        }

        // A page opened later with the reminder on reads the state again.
        {
            // The inner scope destroys the second window, and with it the page it owns, before the
            // first page is clicked again. Both pages share one model.
            QWidget second;
            ui::WorkView* again = show(*model, second);
            EXPECT_EQ(again->showsDeniedNote(), c.note);
        }

        // Off hides the day and the note, and asks nothing.
        clickBox(page->reminderToggle());
        settle();
        EXPECT_FALSE(page->showsDeniedNote());
        EXPECT_FALSE(page->notificationsDenied());
        EXPECT_FALSE(page->showsDayOptions());
        // Switching off changes just the flag. Day 27 and hour 9 stay stored, ready for the next
        // time the reminder is switched on.
        EXPECT_EQ(reminderOnDisk(), SalaryReminder(false, 27, 9));
    }
}

// The page shows either the working state or the open period, not both. The book is written before
// the model is made, so the page is built from the periods of the case.
TEST_F(WorkViewTest, UnemploymentSectionFollowsTheOpenPeriod)
{
    struct Case {
        const char* name;
        std::vector<UnemploymentPeriod> periods;
        bool working;
        const char* openText;
        const char* openNote; // empty: no note row
        bool past;
    };
    const Case cases[] = {
        {"empty book", {}, true, "", "", false},
        {"only an open period", {period(march(1), std::nullopt, "Fine contratto <b>")}, false,
            "In disoccupazione dal 1 marzo 2026", "Fine contratto <b>", false},
        {"an open period without note", {period(march(1), std::nullopt)}, false, "In disoccupazione dal 1 marzo 2026",
            "", false},
        {"only a past period", {period(on(1, 5), on(1, 20))}, true, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        book.unemploymentPeriods = c.periods;
        writeBook(book);
        auto model = makeModel();
        QWidget window;
        ui::WorkView* page = show(*model, window);
        EXPECT_EQ(page->showsWorking(), c.working);
        EXPECT_EQ(page->showsOpenPeriod(), !c.working);
        if (!c.working) {
            EXPECT_EQ(page->openPeriodLabel()->text(), QString::fromUtf8(c.openText));
            // isVisibleTo() asks whether the note would show with the page shown, so the answer
            // does not depend on the state of the window around it.
            EXPECT_EQ(page->openPeriodNote()->isVisibleTo(page), *c.openNote != 0);
            if (*c.openNote) {
                EXPECT_EQ(page->openPeriodNote()->text(), QString::fromUtf8(c.openNote));
            }
            // QLabel::text() returns the string as it was set, whatever the format, so comparing
            // the text does not prove how it is drawn. The format check does: as plain text, <b>
            // appears as typed.
            EXPECT_EQ(page->openPeriodNote()->textFormat(), Qt::PlainText);
        }
        // An open period must not be listed among the past ones, which is why the cases holding
        // just an open period expect no titles.
        EXPECT_EQ(!pastTitles(*page).isEmpty(), c.past);
    }
}

TEST_F(WorkViewTest, PastPeriodTitlesCountBothDays)
{
    struct Case {
        const char* name;
        Instant start;
        Instant end;
        const char* title;
    };
    // The count includes the first and the last day: 28, 29 and 30 April plus 1 and 2 May make 5.
    // Rome moves to summer time on 29 March 2026, so noon on the 28th to noon on the 30th is 47
    // hours. Dividing by 24 hours would find one whole day and give 2 instead of 3.
    const Case cases[] = {
        {"same day", march(3), march(3), "Dal 3 mar 2026 al 3 mar 2026 · 1 giorno"},
        {"from the 3rd to the 5th", march(3), march(5), "Dal 3 mar 2026 al 5 mar 2026 · 3 giorni"},
        {"from the 28th of a 30-day month to the 2nd", on(4, 28), on(5, 2), "Dal 28 apr 2026 al 2 mag 2026 · 5 giorni"},
        {"across the clock change", march(28), march(30), "Dal 28 mar 2026 al 30 mar 2026 · 3 giorni"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::WorkView::periodTitle(period(c.start, c.end), calendar), QString::fromUtf8(c.title));
    }
}

TEST_F(WorkViewTest, PastPeriodsNewestFirstAndDeletedAtOnce)
{
    LedgerData book;
    const UnemploymentPeriod older = period(on(1, 5), on(1, 20), "Contratto <i>scaduto</i>");
    const UnemploymentPeriod newer = period(on(2, 1), on(2, 3));
    const UnemploymentPeriod open = period(march(1), std::nullopt);
    // Stored oldest first with the open one in between, so a page that kept the stored order, or
    // listed the open period too, would fail.
    book.unemploymentPeriods = {older, open, newer};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    ui::WorkView* page = show(*model, window);

    EXPECT_EQ(pastTitles(*page),
        (QStringList {QStringLiteral("Dal 1 feb 2026 al 3 feb 2026 · 3 giorni"),
            QStringLiteral("Dal 5 gen 2026 al 20 gen 2026 · 16 giorni")}));
    const auto rows = page->findChildren<QWidget*>(QStringLiteral("pastPeriodRow"));
    // Stops here on a wrong count, since the indexes below would otherwise read past the end.
    // rows[0] is the February period and rows[1] the January one.
    ASSERT_EQ(rows.size(), 2);
    // A period without a note gets no label at all, rather than an empty one.
    EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("periodNote")), nullptr);
    const QLabel* note = rows[1]->findChild<QLabel*>(QStringLiteral("periodNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Contratto <i>scaduto</i>"));
    EXPECT_EQ(note->textFormat(), Qt::PlainText);
    // Icon-only buttons name the period they act on.
    auto* remove = rows[0]->findChild<QPushButton*>(QStringLiteral("deletePeriodButton"));
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Elimina «Dal 1 feb 2026 al 3 feb 2026 · 3 giorni»"));
    EXPECT_EQ(rows[1]->findChild<QPushButton*>(QStringLiteral("editPeriodButton"))->accessibleName(),
        QStringLiteral("Modifica «Dal 5 gen 2026 al 20 gen 2026 · 16 giorni»"));
    // With no text on the button, the accessible name checked above is what a screen reader has to
    // announce.
    EXPECT_TRUE(remove->text().isEmpty());

    // No question: the first delete takes it away, the last one the whole section.
    remove->click();
    settle();
    EXPECT_EQ(pastTitles(*page), QStringList {QStringLiteral("Dal 5 gen 2026 al 20 gen 2026 · 16 giorni")});
    // Looks the rows up again: the refresh after the first delete may have replaced the widgets
    // that the earlier list points to.
    page->findChildren<QWidget*>(QStringLiteral("pastPeriodRow"))
        .constLast()
        ->findChild<QPushButton*>(QStringLiteral("deletePeriodButton"))
        ->click();
    settle();
    EXPECT_TRUE(pastTitles(*page).isEmpty());
    EXPECT_FALSE(page->pastSection()->isVisibleTo(page));
    EXPECT_TRUE(page->showsOpenPeriod());
    // Saving may still be under way after the page has refreshed, so the file is read once the
    // model's disk work has finished.
    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().unemploymentPeriods, std::vector<UnemploymentPeriod> {open});
}

TEST_F(WorkViewTest, ButtonsOpenTheEditorOnTheirDrafts)
{
    LedgerData book;
    const UnemploymentPeriod open = period(march(1), std::nullopt, "NASpI");
    const UnemploymentPeriod past = period(on(1, 5), on(1, 20), "Vecchio");
    book.unemploymentPeriods = {open, past};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    ui::WorkView* page = show(*model, window);

    struct Case {
        const char* name;
        std::function<void()> press;
        ui::UnemploymentDraft expected;
    };
    const Case cases[] = {
        {"ending", [&] { page->endButton()->click(); }, ui::UnemploymentDraft(open, true, clock)},
        {"edit of the open period", [&] { page->editOpenButton()->click(); },
            ui::UnemploymentDraft(open, false, clock)},
        {"edit of a past period",
            [&] {
                // The row is looked up when the button is pressed, not when the table of cases is
                // built. The book has a single past period, so the first match is the right one.
                page->findChild<QWidget*>(QStringLiteral("pastPeriodRow"))
                    ->findChild<QPushButton*>(QStringLiteral("editPeriodButton"))
                    ->click();
            },
            ui::UnemploymentDraft(past, false, clock)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        settle();
        ASSERT_NE(page->editor(), nullptr);
        EXPECT_EQ(page->editor()->draft(), c.expected);
        EXPECT_EQ(page->editor()->windowModality(), Qt::WindowModal);
        // Leaves no editor behind, so the next case cannot pass on the one opened here.
        page->editor()->cancelButton()->click();
        settle();
        EXPECT_EQ(page->editor(), nullptr);
    }
    // The expected drafts above come from the same constructor as these, so a wrong preset could
    // go unnoticed there. These lines pin the values themselves: ending proposes the current time,
    // editing an open period sets no end, and editing a past one keeps its own.
    EXPECT_EQ(ui::UnemploymentDraft(open, true, clock).end, clock);
    EXPECT_EQ(ui::UnemploymentDraft(open, false, clock).hasEnd, false);
    EXPECT_EQ(ui::UnemploymentDraft(past, false, clock).end, *past.end);
}

TEST_F(WorkViewTest, ReportingAPeriodThroughTheEditorShowsItOpen)
{
    auto model = makeModel();
    QWidget window;
    ui::WorkView* page = show(*model, window);
    page->reportButton()->click();
    settle();
    ui::UnemploymentEditor* editor = page->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->draft().isNew);
    EXPECT_EQ(editor->draft().start, clock);
    // With the end switched off, confirming the untouched draft must create an open period.
    EXPECT_FALSE(editor->endToggle()->isChecked());
    editor->confirmButton()->click();
    settle();
    EXPECT_EQ(page->editor(), nullptr);
    EXPECT_TRUE(page->showsOpenPeriod());
    EXPECT_EQ(page->openPeriodLabel()->text(), QStringLiteral("In disoccupazione dal 15 marzo 2026"));
    model->disk().waitUntilIdle();
    ASSERT_EQ(bookOnDisk().unemploymentPeriods.size(), 1u);
    // The draft starts at the clock's 10:30 while march(15) is noon, so the saved start is the
    // chosen day at midday, not the moment of the report.
    EXPECT_EQ(bookOnDisk().unemploymentPeriods[0].start, march(15));
}

TEST_F(WorkViewTest, ThePageTakesNoTabStopOfItsOwn)
{
    // Day 12 brings up the day-of-month picker and the past period brings up its row, so the
    // containers around both are on the page when the tab stops are collected.
    storeReminder(true, 12);
    LedgerData book;
    book.unemploymentPeriods = {period(on(1, 5), on(1, 20), "Vecchio")};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    ui::WorkView* page = show(*model, window);
    EXPECT_EQ(test::containerTabStops(page), QStringList());
}

} // namespace
