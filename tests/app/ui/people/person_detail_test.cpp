// The person detail: the balance and "Saldo tutto", recording an entry (amounts refused, the note
// trimmed, what the form keeps), a person gone meanwhile, and the history with its order and deletion.

#include "app/ui/people/balance_text.h"
#include "app/ui/people/people_list_model.h"
#include "app/ui/people/person_detail.h"
#include "app/ui/people/shared_history_delegate.h"
#include "app/ui/people/shared_history_model.h"
#include "app/ui/people/shared_history_view.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/elided_label.h"
#include "core/shared_balances.h"
#include "tests/app/ui/people/people_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QComboBox>
#include <QFontMetricsF>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <QScrollArea>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

// Drives the detail pane of one selected person through its own fields and buttons and checks what
// the user sees against the model's ledger and, where it matters, the file on disk. Most tests
// start with showPerson(), which writes a one-person book, loads a model from it, shows the page
// and selects that person. They then act on the form or the history, call settle() so that the
// page catches up with the model, and compare. Tests that read the file first wait for the model's
// disk work to finish. The closing test builds the balance label by itself, without a book or a
// page.
class PersonDetailTest : public test::PeopleTest {
public:
    // The page over a book of one person, with that person selected.
    ui::PersonDetail* showPerson(const std::function<void(LedgerData&)>& fill = {})
    {
        // A test may call this more than once, so the earlier page goes first, while the model it
        // was built on is still alive; the model follows before the book is written anew. The
        // window is kept and receives the next page.
        delete page;
        page = nullptr;
        model.reset();
        LedgerData book;
        // The person is in the book before fill runs, so fill can add shares and entries that
        // refer to her id.
        book.people = {anna};
        if (fill)
            fill(book);
        writeBook(book);
        model = makeModel();
        // The result is dropped on purpose: this look makes the next one count from here, so a
        // test sees the writes caused by its own actions and not those of the set-up.
        writesSinceLastLook(*model);
        page = show(*model, window);
        page->select(anna.id);
        ui::PersonDetail* detail = page->detail();
        // Not an ASSERT, because those return without a value and this function has one to return.
        // After a failure the caller receives null.
        EXPECT_TRUE(detail);
        return detail;
    }

    // The descriptions from the top row to the bottom one, so that a single comparison covers both
    // the content and the order.
    std::vector<std::string> historyTexts(ui::PersonDetail& detail) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < detail.history().rowCount(); ++i)
            texts.push_back(detail.history().row(i).description);
        return texts;
    }

    // The id is drawn once per test, so each book written by showPerson() holds the same person. A
    // test that wants another name must change it before calling showPerson().
    Person anna = person("Anna");
    // Declared before the window because members are destroyed in reverse order: the window goes
    // first and takes its child page with it, while the model the page uses still exists.
    std::unique_ptr<LedgerViewModel> model;
    QWidget window;
    ui::SharedView* page = nullptr;
};

TEST_F(PersonDetailTest, WithoutHistoryTheBalanceIsEvenAndThereIsNothingToSettle)
{
    // No movements and no entries, so this also pins down the form's defaults: a payment received,
    // dated today by the fixed clock.
    ui::PersonDetail* detail = showPerson();
    EXPECT_EQ(detail->balanceText()->text(), QStringLiteral("In pari"));
    EXPECT_FALSE(detail->settleButton()->isVisible());
    EXPECT_EQ(detail->history().rowCount(), 0);
    EXPECT_EQ(detail->kindPicker()->currentText(), QStringLiteral("Mi ha restituito"));
    EXPECT_EQ(detail->dateField()->date(), QDate(2026, 3, 15));
    EXPECT_EQ(detail->errorText(), QString());
}

TEST_F(PersonDetailTest, ALongNameGivesWayAndTheFormsButtonsStayInView)
{
    const std::string longName = "Anna Maria Francesca Beatrice de' Medici della Rovere & figli";
    // The name has 61 characters, all ASCII, so size() in bytes is also its length. Its ampersand,
    // which some Qt widgets read as a shortcut mark, has to come through the label unchanged.
    ASSERT_GE(longName.size(), 60u);
    anna.name = longName;
    ui::PersonDetail* detail = showPerson([&](LedgerData& book) {
        // The entry makes the balance -1250, which keeps the settle button on show for the checks
        // below, and gives an amount long enough to need a thousands separator.
        book.sharedEntries.push_back(
            entry(anna, SharedEntry::Kind::theyPaidForMe, "1250", calendar.date(2026, 3, 1, 12), "Caparra"));
    });
    ASSERT_TRUE(detail);
    // A wide page, then narrowed to what the smallest window leaves beside the sidebar.
    for (const int width : {1000, 560}) {
        SCOPED_TRACE(width);
        // Only the page is narrowed, the window stays as it is. The new layout is measured after
        // settle().
        page->resize(width, 800);
        settle();
        const QWidget* viewport = detail->findChild<QScrollArea*>()->viewport();
        for (const QWidget* control : std::initializer_list<const QWidget*> {detail->recordButton(),
                 detail->settleButton(), detail->balanceText(), detail->amountField(), detail->noteField()}) {
            // Positions are taken relative to the scroll area's viewport, because a control pushed
            // past the edge still counts as visible to Qt. QRect::right() is the last column
            // inside the rectangle, so a control filling a 560-pixel viewport ends at 559, hence
            // the width minus one.
            const QRect area(control->mapTo(viewport, QPoint(0, 0)), control->size());
            EXPECT_TRUE(control->isVisibleTo(detail)) << control->objectName().toStdString();
            EXPECT_GE(area.left(), 0) << control->objectName().toStdString();
            EXPECT_LE(area.right(), viewport->width() - 1) << control->objectName().toStdString();
        }
        // The label reports the whole name even when it paints a shortened one, and the accessible
        // name starts with it too, so nothing is lost to a screen reader.
        EXPECT_EQ(detail->nameLabel()->text(), QString::fromStdString(longName));
        EXPECT_TRUE(detail->nameLabel()->accessibleName().startsWith(QString::fromStdString(longName)));
        // Shortening is required at the narrow width alone; whether the name fits at 1000 is left
        // open.
        if (width == 560) {
            EXPECT_TRUE(detail->nameLabel()->isElided());
        }

        // The entry's amount stays whole at the row's trailing edge.
        ui::SharedHistoryView* history = detail->findChild<ui::SharedHistoryView*>();
        ASSERT_TRUE(history);
        const QModelIndex row = history->model()->index(0, 0);
        const QString effect = row.data(ui::SharedHistoryModel::effectTextRole).toString();
        ASSERT_TRUE(effect.contains(QStringLiteral("1.250,00")));
        const QRect rowArea = history->visualRect(row);
        const auto cells = ui::SharedHistoryDelegate::columns(rowArea, history->font(), true, effect);
        // The amount is measured in the callout style with digits of equal width, and its cell
        // must be at least that wide, or part of the figure would be cut off.
        const QFont digits = ui::withMonospacedDigits(ui::textStyleFont(ui::TextStyle::callout, history->font()));
        EXPECT_GE(cells.effect.width(), QFontMetricsF(digits).horizontalAdvance(effect));
        // Clear of the button: beside it on a row of one line, above it on a row of two.
        const QRect button = ui::SharedHistoryDelegate::buttonRect(rowArea);
        EXPECT_TRUE(cells.effect.right() < button.left() || cells.effect.bottom() <= button.top());
        EXPECT_GE(cells.effect.left(), cells.date.right());
        EXPECT_LE(rowArea.right(), history->viewport()->width());
    }
}

TEST_F(PersonDetailTest, SettleAllThenRecordBringsEitherSignToEven)
{
    // Each case starts from a balance of one sign and lists what the settle button must put in the
    // form, then what the recorded entry must look like in the history and on disk.
    struct Case {
        const char* name;
        std::function<void(LedgerData&, const Person&)> fill;
        const char* kindText;
        SharedEntry::Kind kind;
        const char* amountText;
        const char* amount;
        const char* historyText;
        const char* effect;
        bool incomeColour;
    };
    // A positive balance means the person owes the user. A share of 12.50 gives +12.50, and a
    // payment received of 12.50 has the effect -12.50, which brings it to 0. An entry of 30 paid
    // by the person gives -30, and a payment made of 30 adds 30 back.
    const Case cases[] = {
        {"the person owes",
            [this](LedgerData& book, const Person& p) {
                book.transactions.push_back(sharedExpense("25", "12.50", march(2), p, "Cena"));
            },
            "Mi ha restituito", SharedEntry::Kind::paymentReceived, "12,50", "12.50", "Ti ha restituito", "-12.50",
            false},
        {"the user owes",
            [this](LedgerData& book, const Person& p) {
                book.sharedEntries.push_back(entry(p, SharedEntry::Kind::theyPaidForMe, "30", march(3)));
            },
            "Gli ho restituito", SharedEntry::Kind::paymentMade, "30,00", "30", "Gli hai restituito", "30", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a book, model and page of its own, so the settlement of the first cannot
        // leak into the second.
        ui::PersonDetail* detail = showPerson([&](LedgerData& book) { c.fill(book, anna); });
        ASSERT_TRUE(detail->settleButton()->isVisible());
        detail->settleButton()->click();
        EXPECT_EQ(detail->kindPicker()->currentText(), QString::fromUtf8(c.kindText));
        EXPECT_EQ(detail->amountField()->text(), QString::fromUtf8(c.amountText));
        EXPECT_EQ(writesSinceLastLook(*model), 0u); // nothing recorded yet

        detail->recordButton()->click();
        settle();
        EXPECT_EQ(detail->balanceText()->text(), QStringLiteral("In pari"));
        EXPECT_FALSE(detail->settleButton()->isVisible());
        // The list on the left has to agree with the detail, since both show the same person's
        // balance.
        EXPECT_EQ(page->people().row(0).balance, dec("0"));
        ASSERT_GE(detail->history().rowCount(), 2);
        // The settlement is dated 15 March and the line it settles 2 or 3 March, so with the
        // newest first it stands at the top.
        const ui::SharedHistoryRow& top = detail->history().row(0);
        EXPECT_EQ(top.description, c.historyText);
        EXPECT_EQ(top.effect, dec(c.effect));
        EXPECT_TRUE(top.deletable);

        // The file is read only once the model's disk work has finished; before that it could
        // still hold the book without the new entry.
        model->disk().waitUntilIdle();
        const Ledger onDisk = bookOnDisk();
        ASSERT_EQ(onDisk.sharedEntries.size(), model->ledger().sharedEntries.size());
        // A new entry goes to the end of the list, so the last one is the settlement, also in the
        // second case, where the book already had an entry.
        const SharedEntry& recorded = onDisk.sharedEntries.back();
        EXPECT_EQ(recorded.kind, c.kind);
        EXPECT_EQ(recorded.personID, anna.id);
        EXPECT_EQ(recorded.amount, dec(c.amount));
        EXPECT_EQ(recorded.date, calendar.date(2026, 3, 15, 12)); // today at noon
        // Hidden so that the next case shows and activates the window afresh.
        window.hide();
    }
}

TEST_F(PersonDetailTest, AmountsThatAreNotAboveZeroRecordNothingAndKeepTheForm)
{
    ui::PersonDetail* detail = showPerson();
    // Kind, date and note are all set to something other than the form's defaults, so a form that
    // was reset after a refusal would be noticed.
    detail->setKind(SharedEntry::Kind::theyPaidForMe);
    detail->dateField()->setDate(QDate(2026, 2, 1));
    type(detail->noteField(), QStringLiteral("treno"));
    const Ledger before = model->ledger();
    for (const char* typed : {"", "abc", "0", "0,00", "-5"}) {
        SCOPED_TRACE(typed);
        // setText() rather than type(), which sends nothing for an empty string and would add to
        // the text of the case before.
        detail->amountField()->setText(QString::fromUtf8(typed));
        detail->recordButton()->click();
        settle();
        EXPECT_EQ(detail->errorText(), QStringLiteral("Scrivi un importo maggiore di zero, per esempio 12,50."));
        EXPECT_EQ(detail->amountField()->text(), QString::fromUtf8(typed));
        EXPECT_EQ(detail->noteField()->text(), QStringLiteral("treno"));
        EXPECT_EQ(detail->kind(), SharedEntry::Kind::theyPaidForMe);
        EXPECT_EQ(detail->dateField()->date(), QDate(2026, 2, 1));
    }
    // The whole ledger is compared, not just its entries, and no write may have been asked for
    // either.
    EXPECT_EQ(model->ledger(), before);
    EXPECT_EQ(writesSinceLastLook(*model), 0u);
}

TEST_F(PersonDetailTest, ReturnInAFieldRecordsNothing)
{
    ui::PersonDetail* detail = showPerson();
    // A valid amount, so that a Return which did record would succeed: it would leave an entry in
    // the ledger and empty the field, and both checks below would fail.
    type(detail->amountField(), QStringLiteral("5"));
    QTest::keyClick(detail->amountField(), Qt::Key_Return);
    QTest::keyClick(detail->noteField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(model->ledger().sharedEntries.empty());
    EXPECT_EQ(detail->amountField()->text(), QStringLiteral("5"));
}

TEST_F(PersonDetailTest, RecordingTrimsTheNoteEmptiesAmountAndNoteAndKeepsKindAndDate)
{
    ui::PersonDetail* detail = showPerson();
    // A failed attempt first: its message goes with the next success.
    detail->recordButton()->click();
    ASSERT_FALSE(detail->errorText().isEmpty());

    struct Case {
        const char* note;
        const char* stored;
        const char* shown;
    };
    // Blanks are trimmed from both ends before the note is stored. A note of blanks alone is
    // stored as empty, and its history line then falls back to the words for the kind of entry.
    const Case cases[] = {
        {"  cinema\t", "cinema", "cinema"},
        {" \t ", "", "Ha pagato per te"},
    };
    detail->setKind(SharedEntry::Kind::theyPaidForMe);
    detail->dateField()->setDate(QDate(2026, 3, 10));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        detail->amountField()->setText(QStringLiteral("8"));
        detail->noteField()->setText(QString::fromUtf8(c.note));
        detail->recordButton()->click();
        settle();
        EXPECT_EQ(detail->errorText(), QString());
        EXPECT_EQ(detail->amountField()->text(), QString());
        EXPECT_EQ(detail->noteField()->text(), QString());
        EXPECT_EQ(detail->kind(), SharedEntry::Kind::theyPaidForMe);
        EXPECT_EQ(detail->dateField()->date(), QDate(2026, 3, 10));
        const SharedEntry& recorded = model->ledger().sharedEntries.back();
        EXPECT_EQ(recorded.note, c.stored);
        // The form holds only a day; the entry is stored at noon of that day.
        EXPECT_EQ(recorded.date, march(10));
        // Both entries fall on 10 March, and entries of one day keep the order in which they were
        // recorded, so the latest is the last row and not the first.
        EXPECT_EQ(detail->history().row(detail->history().rowCount() - 1).description, c.shown);
    }
    model->disk().waitUntilIdle();
    EXPECT_EQ(bookOnDisk().sharedEntries, model->ledger().sharedEntries);
    // Two entries of 8 paid by the person: -8 - 8 = -16.
    EXPECT_EQ(detail->balance(), dec("-16"));
}

TEST_F(PersonDetailTest, APersonGoneMeanwhileIsReportedAndTheFormKept)
{
    ui::PersonDetail* detail = showPerson();
    type(detail->amountField(), QStringLiteral("4,20"));
    type(detail->noteField(), QStringLiteral("caffè"));
    // Deleted elsewhere before the page caught up.
    model->applyChange([&](Ledger& book) { deletePerson(book, anna.id); });
    // Taken after the deletion, so the comparison at the end shows that the refused attempt itself
    // changed nothing.
    const Ledger before = model->ledger();
    detail->record();
    EXPECT_EQ(detail->errorText(), QStringLiteral("La persona non esiste più."));
    EXPECT_EQ(detail->amountField()->text(), QStringLiteral("4,20"));
    EXPECT_EQ(detail->noteField()->text(), QStringLiteral("caffè"));
    EXPECT_EQ(model->ledger(), before);
}

TEST_F(PersonDetailTest, HistoryIsNewestFirstAndOnlyEntriesCanBeDeleted)
{
    SharedEntry sameDayFirst;
    SharedEntry sameDaySecond;
    ui::PersonDetail* detail = showPerson([&](LedgerData& book) {
        book.transactions.push_back(sharedExpense("50", "25", march(5), anna, "Spesa grande"));
        book.transactions.push_back(sharedExpense("20", "10", march(1), anna)); // no note: the category's name
        sameDayFirst = entry(anna, SharedEntry::Kind::paymentReceived, "5", march(5), "primo");
        sameDaySecond = entry(anna, SharedEntry::Kind::paymentMade, "3", march(5), "secondo");
        book.sharedEntries
            = {sameDayFirst, sameDaySecond, entry(anna, SharedEntry::Kind::theyPaidForMe, "2", march(8))};
    });
    // Checks the model's consistency at each change it signals, so the deletions below are covered
    // as well, and stops the run at the first violation.
    QAbstractItemModelTester tester(&detail->history(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // 8 March comes first and 1 March last. On 5 March the share precedes the two entries, and
    // those keep their order in the book.
    EXPECT_EQ(historyTexts(*detail),
        (std::vector<std::string> {"Ha pagato per te", "Spesa grande", "primo", "secondo", "Ristoranti e bar"}));
    // Shares and payments made count up, payments received and what the person paid count down: 25
    // + 10 - 5 + 3 - 2 = 31.
    EXPECT_EQ(detail->balance(), dec("31"));
    const std::vector<bool> deletable {true, false, true, true, false};
    for (int i = 0; i < detail->history().rowCount(); ++i)
        EXPECT_EQ(detail->history().row(i).deletable, deletable[static_cast<std::size_t>(i)]) << i;

    const QModelIndex share = detail->history().index(1, 0);
    EXPECT_EQ(share.data(ui::SharedHistoryModel::effectTextRole).toString(), QStringLiteral("+25,00\u00a0€"));
    EXPECT_EQ(share.data(ui::SharedHistoryModel::dateTextRole).toString(), QStringLiteral("5 mar 2026"));

    // A click on a share's row deletes nothing; on an entry's button it deletes that entry at once.
    ui::SharedHistoryView* view = detail->historyView();
    // Clicks where the delete button has its place in the given row, whether or not that row can
    // be deleted. The position is worked out at each call, since a deletion moves the rows below
    // it up.
    const auto clickButton = [&](int row) {
        const QRect rect = view->visualRect(detail->history().index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ui::SharedHistoryDelegate::buttonRect(rect).center());
        settle();
    };
    clickButton(1);
    EXPECT_EQ(model->ledger().sharedEntries.size(), 3u);
    // Row 2 is "primo", a payment received of 5. Taking its -5 away raises the balance from 31 to
    // 36.
    clickButton(2);
    EXPECT_EQ(historyTexts(*detail),
        (std::vector<std::string> {"Ha pagato per te", "Spesa grande", "secondo", "Ristoranti e bar"}));
    EXPECT_EQ(detail->balance(), dec("36"));
    EXPECT_EQ(page->people().row(0).balance, dec("36"));

    // The keyboard's road: Delete on the current row, only for an entry.
    view->setFocus();
    // Four rows are left, so row 3 is the share without a note and Delete must leave it alone. Row
    // 0, tried next, is an entry.
    view->setCurrentIndex(detail->history().index(3, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    settle();
    EXPECT_EQ(detail->history().rowCount(), 4);
    view->setCurrentIndex(detail->history().index(0, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    settle();
    EXPECT_EQ(historyTexts(*detail), (std::vector<std::string> {"Spesa grande", "secondo", "Ristoranti e bar"}));

    // A screen reader's road: the row's "Elimina" action, offered only on an entry's row.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->childCount(), 3);
    // The rows are now the big share, "secondo" and the share without a note, so child 0 is a
    // share and child 1 an entry.
    QAccessibleInterface* shareRow = list->child(0);
    ASSERT_TRUE(shareRow && shareRow->actionInterface());
    EXPECT_EQ(shareRow->text(QAccessible::Name), QStringLiteral("5 mar 2026, Spesa grande, +25,00\u00a0€"));
    EXPECT_FALSE(shareRow->actionInterface()->actionNames().contains(QStringLiteral("Elimina")));
    QAccessibleInterface* entryRow = list->child(1);
    ASSERT_TRUE(entryRow && entryRow->actionInterface());
    ASSERT_TRUE(entryRow->actionInterface()->actionNames().contains(QStringLiteral("Elimina")));
    entryRow->actionInterface()->doAction(QStringLiteral("Elimina"));
    settle();
    EXPECT_EQ(historyTexts(*detail), (std::vector<std::string> {"Spesa grande", "Ristoranti e bar"}));
    EXPECT_EQ(list->childCount(), 2);
    model->disk().waitUntilIdle();
    // The three entries went by three different roads, mouse, keyboard and accessible action, and
    // each deletion must have reached the file.
    EXPECT_TRUE(bookOnDisk().sharedEntries.empty());
}

TEST(BalanceText, WordsAndColourFollowTheSign)
{
    struct Case {
        const char* balance;
        const char* text;
        int colour; // 0 secondary, 1 income, -1 expense
    };
    // Zero, a debt of the user and the smallest positive amount in cents: a single cent is already
    // enough to leave "In pari".
    const Case cases[] = {
        {"0", "In pari", 0},
        {"-12.50", "gli devi 12,50\u00a0€", -1},
        {"0.01", "ti deve 0,01\u00a0€", 1},
    };
    const ui::ThemePalette& palette = ui::themePalette();
    const ui::Appearance appearance = ui::currentAppearance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        ui::BalanceText label(dec(c.balance));
        EXPECT_EQ(label.text(), QString::fromUtf8(c.text));
        // The expected colour comes from the palette and appearance in force, so the test holds
        // whichever theme it runs under.
        const QColor expected = c.colour == 0 ? ui::secondaryTextColor(palette, appearance)
            : c.colour > 0                    ? palette.income.resolve(appearance)
                                              : palette.expense.resolve(appearance);
        EXPECT_EQ(label.textColor(), expected);
    }
}

} // namespace
