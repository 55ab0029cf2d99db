// The unemployment editor: what each draft shows, the core's refusals in their order (the sheet stays
// open, grows to show the message and saves nothing), and what a save keeps of the period.

#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/day_field.h"
#include "tests/app/ui/work/work_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace orvanta;

namespace {

class UnemploymentEditorTest : public test::WorkTest {
public:
    // The editor over the model, opened as the page opens it.
    ui::UnemploymentEditor* openEditor(LedgerViewModel& model, QWidget& window, const ui::UnemploymentDraft& draft)
    {
        window.resize(900, 700);
        window.show();
        auto* editor = new ui::UnemploymentEditor(model, draft, &window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->open();
        settle();
        return editor;
    }

    static void pick(ui::DayField* field, Instant day) { field->setDay(day); }
};

TEST_F(UnemploymentEditorTest, AnEndingDraftOffersOnlyTheLastDayAndKeepsStartAndNote)
{
    LedgerData book;
    const UnemploymentPeriod open = period(on(1, 10), std::nullopt, "NASpI da febbraio");
    book.unemploymentPeriods = {open};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    QPointer<ui::UnemploymentEditor> editor = openEditor(*model, window, ui::UnemploymentDraft(open, true, clock));

    EXPECT_EQ(editor->startField(), nullptr);
    EXPECT_EQ(editor->noteField(), nullptr);
    EXPECT_EQ(editor->endToggle(), nullptr);
    EXPECT_EQ(editor->findChildren<ui::DayField*>().size(), 1);
    EXPECT_EQ(editor->endField()->accessibleName(), QStringLiteral("Ultimo giorno di disoccupazione"));
    pick(editor->endField(), march(12));
    editor->confirmButton()->click();
    settle();
    EXPECT_TRUE(editor.isNull());
    model->disk().waitUntilIdle();
    const std::vector<UnemploymentPeriod> expected {{open.id, on(1, 10), march(12), "NASpI da febbraio"}};
    EXPECT_EQ(bookOnDisk().unemploymentPeriods, expected);
}

TEST_F(UnemploymentEditorTest, RefusalsInTheirOrderKeepTheSheetOpenAndTheBookUnchanged)
{
    // Book: an open period from 1 March and a closed one from 5 to 20 January.
    const UnemploymentPeriod open = period(march(1), std::nullopt);
    const UnemploymentPeriod january = period(on(1, 5), on(1, 20));
    struct Case {
        const char* name;
        Instant start;
        std::optional<Instant> end;
        const char* message; // empty: saved
    };
    const Case cases[] = {
        // The first rule that applies wins: an end before the start also overlaps.
        {"end before the start", on(1, 15), on(1, 10), "La fine del periodo deve venire dopo l'inizio."},
        {"a second open period", on(2, 1), std::nullopt, "C'è già un periodo di disoccupazione in corso."},
        {"a second open period that overlaps too", on(1, 10), std::nullopt,
            "C'è già un periodo di disoccupazione in corso."},
        {"touching another on the same day", on(1, 20), on(1, 25),
            "Il periodo si sovrappone a un altro periodo di disoccupazione."},
        {"running into the open period", on(2, 20), march(1),
            "Il periodo si sovrappone a un altro periodo di disoccupazione."},
        {"the day after another", on(1, 21), on(1, 25), ""},
        {"ending on its first day", on(2, 10), on(2, 10), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LedgerData book;
        book.unemploymentPeriods = {open, january};
        writeBook(book);
        auto model = makeModel();
        const Ledger before = model->ledger();
        QWidget window;
        ui::UnemploymentDraft draft = ui::UnemploymentDraft::fresh(clock);
        QPointer<ui::UnemploymentEditor> editor = openEditor(*model, window, draft);
        pick(editor->startField(), c.start);
        if (c.end) {
            QTest::mouseClick(editor->endToggle(), Qt::LeftButton);
            pick(editor->endField(), *c.end);
        }
        QTest::keyClicks(editor->noteField(), "  Fine contratto  ");
        const int closedHeight = editor->height();
        editor->confirmButton()->click();
        settle();
        model->disk().waitUntilIdle();
        if (*c.message == 0) {
            EXPECT_TRUE(editor.isNull());
            EXPECT_EQ(bookOnDisk().unemploymentPeriods.size(), 3u);
            continue;
        }
        ASSERT_FALSE(editor.isNull());
        EXPECT_EQ(editor->error(), QString::fromUtf8(c.message));
        EXPECT_TRUE(editor->errorLabel()->isVisible());
        EXPECT_EQ(editor->errorLabel()->text(), QString::fromUtf8(c.message));
        // The sheet grew to the whole message: nothing under the fields is clipped.
        EXPECT_GT(editor->height(), closedHeight);
        EXPECT_GE(editor->height(), editor->layout()->totalHeightForWidth(editor->width()));
        const QRect label(editor->errorLabel()->mapTo(editor, QPoint(0, 0)), editor->errorLabel()->size());
        EXPECT_TRUE(editor->rect().contains(label));
        EXPECT_GE(editor->errorLabel()->height(), editor->errorLabel()->heightForWidth(editor->errorLabel()->width()));
        EXPECT_TRUE(editor->confirmButton()->isVisible());
        EXPECT_EQ(model->ledger(), before);
        EXPECT_EQ(bookOnDisk(), before);
        // The caption is the sheets' own refusal tone, readable on its card, never the expense colour.
        EXPECT_EQ(editor->refusalTone(), ui::SheetScaffold::RefusalTone::note);
        EXPECT_EQ(editor->errorLabel()->palette().color(QPalette::WindowText), editor->refusalColor());

        // "Annulla" after the refusal leaves the book as it was.
        editor->cancelButton()->click();
        settle();
        EXPECT_TRUE(editor.isNull());
        EXPECT_EQ(model->ledger(), before);
    }
}

TEST_F(UnemploymentEditorTest, TheEndSwitchDecidesWhatIsSavedAndKeepsTheDay)
{
    LedgerData book;
    const UnemploymentPeriod past = period(on(1, 5), on(1, 20), "Vecchio");
    book.unemploymentPeriods = {past};
    writeBook(book);
    auto model = makeModel();
    QWidget window;
    QPointer<ui::UnemploymentEditor> editor = openEditor(*model, window, ui::UnemploymentDraft(past, false, clock));
    ASSERT_TRUE(editor->endToggle()->isChecked());
    ASSERT_TRUE(editor->endField()->isVisible());
    const int withEnd = editor->height();

    // Off hides the day and shrinks the sheet; on again brings the same day back.
    QTest::mouseClick(editor->endToggle(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(editor->endField()->isVisible());
    EXPECT_LT(editor->height(), withEnd);
    QTest::mouseClick(editor->endToggle(), Qt::LeftButton);
    EXPECT_EQ(ui::DayField::dateOf(editor->endField()->day(), calendar), QDate(2026, 1, 20));
    QTest::mouseClick(editor->endToggle(), Qt::LeftButton);

    // Saved open, although a day is still held; a note of spaces is saved empty.
    editor->noteField()->setText(QStringLiteral("   "));
    editor->confirmButton()->click();
    settle();
    EXPECT_TRUE(editor.isNull());
    model->disk().waitUntilIdle();
    const std::vector<UnemploymentPeriod> expected {{past.id, on(1, 5), std::nullopt, ""}};
    EXPECT_EQ(bookOnDisk().unemploymentPeriods, expected);
}

} // namespace
