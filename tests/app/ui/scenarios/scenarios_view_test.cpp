// The scenarios page on a real model: the three kinds of change with their starting values, the stepper's
// ends, typing an amount, changing a row's category, removing and resetting, coming back to the page,
// and a book without a complete month. The list lives in the model only: the book is never written.

#include "app/ui/scenarios/adjustment_row.h"
#include "app/ui/scenarios/percent_stepper.h"
#include "app/ui/scenarios/saving_tile.h"
#include "app/ui/scenarios/scenario_result_card.h"
#include "app/ui/widgets/menu_button.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/scenarios/scenarios_test_support.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

using namespace orvanta;
using namespace orvanta::testing_support;

namespace {

using ScenariosViewTest = test::ScenariosTest;
using Change = ScenarioAdjustment::Change;

// Chooses an item of "Aggiungi una modifica" as the user does: 0 category, 1 income, 2 monthly expense.
void chooseAddItem(ui::ScenariosView& page, int item)
{
    // Triggers the action without opening the menu. A failed ASSERT here leaves this helper only,
    // and the calling test goes on. The last step lets the page take in the change before the
    // caller reads its rows.
    QMenu* menu = page.addButton()->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions()[item]->trigger();
    test::ScenariosTest::settle();
}

// Types the text key by key, also characters that have no key of their own ("€").
void typeText(QWidget* widget, const QString& text)
{
    // The character travels as the event's text and the key code stays unknown, which is enough
    // for a line edit: it inserts the text of the event.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

TEST_F(ScenariosViewTest, EachMenuItemAddsItsChangeWithItsStartingValue)
{
    // Kept to be compared with the book on disk at the end.
    const LedgerData book = steadyBook();
    auto model = modelWith(book);
    auto page = makePage(*model);
    // The order matters beyond the look: chooseAddItem picks by these positions.
    const QStringList items {QStringLiteral("Spendere di più o di meno in una categoria"),
        QStringLiteral("Entrate diverse"), QStringLiteral("Una spesa mensile nuova")};
    QStringList shownItems;
    for (QAction* action : page->addButton()->menu()->actions())
        shownItems.push_back(action->text());
    EXPECT_EQ(shownItems, items);
    // Without changes there is nothing to reset, yet the result is already shown.
    EXPECT_FALSE(page->resetButton()->isVisible());
    EXPECT_TRUE(page->resultCard()->isVisible());

    // One button face with the arrow beside its label, not Qt's split button with its corner arrow; it
    // opens its menu without waiting in it, and choosing an item closes it again.
    EXPECT_EQ(page->addButton()->popupMode(), QToolButton::InstantPopup);
    // The level before the click. A menu that runs its own event loop inside the click would raise
    // it, and the timer below would fire within that loop.
    const int loops = QThread::currentThread()->loopLevel();
    bool waitedInMenu = false;
    // Tells the two ways of opening apart. If the click waits in the menu, the timer fires there,
    // notes it and hides the menu, so that the click can return and the test does not hang. If it
    // does not wait, the timer fires later, in settle().
    QTimer::singleShot(0, page.get(), [&] {
        waitedInMenu = QThread::currentThread()->loopLevel() > loops;
        if (waitedInMenu)
            page->addButton()->menu()->hide();
    });
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    QMenu* menu = page->addButton()->menu();
    // Checked before any event is processed: the click itself has opened the menu and come back.
    EXPECT_TRUE(menu->isVisible());
    // This runs the timer, without which waitedInMenu would be false simply because nobody had
    // looked.
    settle();
    EXPECT_FALSE(waitedInMenu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(page->addButton()->accessibleName(), QStringLiteral("Aggiungi una modifica"));
    // This also adds the category change, which is why the loop below starts from item 1.
    menu->actions()[0]->trigger();
    EXPECT_FALSE(menu->isVisible());
    settle();
    for (int item = 1; item < 3; ++item)
        chooseAddItem(*page, item);

    // In the order in which they were added. A percent is kept as a fraction, so -20% is -0.2.
    const std::vector<ScenarioAdjustment>& list = model->scenarioAdjustments();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].change, Change(ScenarioAdjustment::Category {"spesa", -0.2}));
    EXPECT_EQ(list[1].change, Change(ScenarioAdjustment::Income {0.1}));
    EXPECT_EQ(list[2].change, Change(ScenarioAdjustment::MonthlyExpense {dec("50")}));

    // The rows follow the order of the model's list. A control that a kind of change does not use
    // is null, so code that handles any row has to check before using one.
    const std::vector<ui::AdjustmentRow*> rows = page->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->categoryPicker()->currentText(), QStringLiteral("Spesa alimentare"));
    EXPECT_EQ(rows[0]->stepper()->text(), QStringLiteral("-20%"));
    EXPECT_EQ(rows[0]->amountField(), nullptr);
    EXPECT_EQ(rows[1]->categoryPicker(), nullptr);
    EXPECT_EQ(rows[1]->stepper()->text(), QStringLiteral("+10%"));
    EXPECT_EQ(rows[2]->stepper(), nullptr);
    EXPECT_EQ(rows[2]->amountField()->text(), QStringLiteral("50"));
    EXPECT_EQ(rows[2]->amountField()->placeholderText(), QStringLiteral("€"));
    // The last row added has the focus, ready for the keyboard.
    EXPECT_EQ(page->focusWidget(), rows[2]->amountField());
    // Each row and its remove button say which change they hold.
    const QStringList summaries {QStringLiteral("Spesa alimentare -20%"), QStringLiteral("Entrate +10%"),
        QStringLiteral("Spesa mensile nuova di 50,00\u00A0€")};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->accessibleName(), summaries[int(i)]);
        EXPECT_EQ(rows[i]->removeButton()->accessibleName(), QStringLiteral("Togli «%1»").arg(summaries[int(i)]));
        EXPECT_EQ(rows[i]->removeButton()->toolTip(), ui::plainToolTip(QStringLiteral("Togli la modifica")));
    }
    // and follow an edit.
    rows[1]->stepper()->stepUp();
    // One step is five points, from +10% to +15%.
    EXPECT_EQ(rows[1]->accessibleName(), QStringLiteral("Entrate +15%"));
    // Back to +10%, which the amounts below count on.
    rows[1]->stepper()->stepDown();
    EXPECT_TRUE(page->resetButton()->isVisible());

    // The card follows: +10 % of 1,500 less 50, 100 a month more than now.
    ui::ScenarioResultCard& card = *page->resultCard();
    // Now: 1,500 - 700 = 800. With all three changes: income 1,650, groceries 400, bills 200 and
    // the new expense 50, so 1,650 - 650 = 1,000. The year's difference is 12 × 200 = 2,400.
    EXPECT_EQ(card.presentTile()->shownAmount(), QStringLiteral("800,00\u00A0€"));
    EXPECT_EQ(card.changedTile()->shownAmount(), QStringLiteral("1.000,00\u00A0€"));
    EXPECT_EQ(card.differenceTile()->shownAmount(), QStringLiteral("+2.400,00\u00A0€"));

    // Both are needed: no write was made, and what is on disk is still the starting book.
    EXPECT_EQ(writesSinceLastLook(*model), 0u);
    EXPECT_EQ(bookOnDisk(), Ledger(book));
}

TEST_F(ScenariosViewTest, TheStepperStopsExactlyAtBothEnds)
{
    struct Case {
        int item; // 0 category, 1 income
        Qt::Key key;
        int presses; // more than the way to the end
        double end;
        const char* shown;
    };
    // At five points a press, the arrow keys need 16 presses from -20% down to -100%, 58 from +10%
    // up to +300% and 22 from +10% down to -100%. Each count goes beyond that, so the last presses
    // push against the end.
    const Case cases[] {
        {0, Qt::Key_Down, 20, -1.0, "-100%"},
        {0, Qt::Key_PageUp, 10, 3.0, "+300%"},
        {1, Qt::Key_Up, 70, 3.0, "+300%"},
        {1, Qt::Key_Down, 30, -1.0, "-100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto model = modelWith(steadyBook());
        auto page = makePage(*model);
        chooseAddItem(*page, c.item);
        ui::PercentStepper* stepper = page->rows().at(0)->stepper();
        // Created after the change was added, so that only the presses are counted.
        QSignalSpy changes(model.get(), &LedgerViewModel::scenarioAdjustmentsChanged);
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(stepper, c.key);
        // The item chosen decides which kind the variant holds; std::get throws if the row turned
        // out to be of the other kind.
        const Change& change = model->scenarioAdjustments().at(0).change;
        const double percent = c.item == 0 ? std::get<ScenarioAdjustment::Category>(change).percent
                                           : std::get<ScenarioAdjustment::Income>(change).percent;
        // Adding 0.05 over and over would drift by a rounding error and fail here, so the value
        // has to be exact at the ends.
        EXPECT_EQ(percent, c.end); // exactly, not near it
        EXPECT_EQ(stepper->text(), QString::fromUtf8(c.shown));
        // Each step until the end wrote the list once; the presses past the end wrote nothing.
        EXPECT_LT(changes.count(), c.presses);
        // One more press at the end must not signal, which the looser count above cannot show for
        // a single press.
        const auto atEnd = changes.count();
        QTest::keyClick(stepper, c.key);
        EXPECT_EQ(changes.count(), atEnd);
    }
}

TEST_F(ScenariosViewTest, ZeroShowsWithAPlusAndTheStepperCannotBeTypedOver)
{
    auto model = modelWith(steadyBook());
    auto page = makePage(*model);
    chooseAddItem(*page, 1);
    ui::PercentStepper* stepper = page->rows().at(0)->stepper();
    // Two steps of five points, from +10% to zero.
    QTest::keyClick(stepper, Qt::Key_Down);
    QTest::keyClick(stepper, Qt::Key_Down);
    EXPECT_EQ(stepper->text(), QStringLiteral("+0%"));
    // A change of zero stays in the list: stepping to nothing does not remove the row.
    EXPECT_EQ(model->scenarioAdjustments().at(0).change, Change(ScenarioAdjustment::Income {0.0}));
    // Digits and Enter are both tried, since typed text could be taken at once or only when
    // confirmed. The text and the model are then both checked.
    QTest::keyClicks(stepper, QStringLiteral("45"));
    QTest::keyClick(stepper, Qt::Key_Enter);
    EXPECT_EQ(stepper->text(), QStringLiteral("+0%"));
    EXPECT_EQ(model->scenarioAdjustments().at(0).change, Change(ScenarioAdjustment::Income {0.0}));
}

TEST_F(ScenariosViewTest, TypedAmountsThatReadAsNoNumberLeaveTheLastAmountInForce)
{
    auto model = modelWith(steadyBook());
    auto page = makePage(*model);
    chooseAddItem(*page, 2);
    // The field and the tile are fetched once and used through all the steps, so the row must
    // survive the updates that its own typing causes.
    QLineEdit* field = page->rows().at(0)->amountField();
    const ui::SavingTile& changed = *page->resultCard()->changedTile();
    struct Step {
        const char* typed;
        const char* amount; // in force afterwards
        const char* saving; // the changed tile afterwards
    };
    // The steps share one field and their order matters: "abc" and the empty text expect the -80
    // left by the first. The saving is 800 less the amount, so -80 gives 880 and 1,250 gives -450.
    // The point groups thousands, the comma marks decimals, brackets mean a negative amount and a
    // euro sign is passed over.
    const Step steps[] {
        {"-80", "-80", "880,00\u00A0€"},
        {"abc", "-80", "880,00\u00A0€"},
        {"", "-80", "880,00\u00A0€"},
        {"1.250,00", "1250", "-450,00\u00A0€"},
        {"12,", "12", "788,00\u00A0€"}, // "12" was in force before the comma
        {"(12,50)", "-12.5", "812,50\u00A0€"},
        {"€ 30", "30", "770,00\u00A0€"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.typed);
        // Clearing the field does not set the amount to zero: the old one holds until the typed
        // text reads as a number again.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, QString::fromUtf8(step.typed));
        settle();
        // The model's update must not rewrite the field: a tidied "12," would lose its comma
        // before the decimals could be typed.
        EXPECT_EQ(field->text(), QString::fromUtf8(step.typed)); // the text stays as typed
        EXPECT_EQ(
            model->scenarioAdjustments().at(0).change, Change(ScenarioAdjustment::MonthlyExpense {dec(step.amount)}));
        EXPECT_EQ(changed.shownAmount(), QString::fromUtf8(step.saving));
    }
    // Text that is no number is an ordinary state while typing, and is not reported as an error.
    EXPECT_FALSE(model->errorMessage());
}

TEST_F(ScenariosViewTest, ChangingTheCategoryKeepsThePercentAndTwoRowsStayIndependent)
{
    auto model = modelWith(steadyBook());
    auto page = makePage(*model);
    chooseAddItem(*page, 0);
    chooseAddItem(*page, 0);
    std::vector<ui::AdjustmentRow*> rows = page->rows();
    ASSERT_EQ(rows.size(), 2u);
    // From -20% to -15%, so that the two rows differ and a mix-up between them would show in the
    // list.
    QTest::keyClick(rows[0]->stepper(), Qt::Key_Up);
    QComboBox* picker = rows[0]->categoryPicker();
    const int bills = picker->findText(QStringLiteral("Bollette"));
    ASSERT_GE(bills, 0);
    picker->setFocus();
    // Goes down one item at a time, as from the keyboard, so the percent also has to survive the
    // categories passed on the way.
    while (picker->currentIndex() < bills)
        QTest::keyClick(picker, Qt::Key_Down);
    settle();

    // A copy, because the second change is compared with it after the first has been removed.
    const std::vector<ScenarioAdjustment> list = model->scenarioAdjustments();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].change, Change(ScenarioAdjustment::Category {"bollette", -0.15}));
    EXPECT_EQ(list[1].change, Change(ScenarioAdjustment::Category {"spesa", -0.2}));
    // Bills 15 % less: 30 a month saved; groceries 20 % less: 100 more.
    EXPECT_EQ(page->resultCard()->changedTile()->shownAmount(), QStringLiteral("930,00\u00A0€"));

    // Removing the first row leaves the second as it was.
    QTest::mouseClick(rows[0]->removeButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(model->scenarioAdjustments().size(), 1u);
    EXPECT_EQ(model->scenarioAdjustments()[0], list[1]);
    // Fetched again: the first pointer belonged to the removed row. The id proves that the row
    // left is the second one, not the first with new contents.
    rows = page->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->id(), list[1].id);
    EXPECT_EQ(rows[0]->stepper()->text(), QStringLiteral("-20%"));
}

TEST_F(ScenariosViewTest, ResetEmptiesTheListAndTheGoalsShowOnlyWithChanges)
{
    LedgerData book = steadyBook();
    book.savingsGoals.push_back(goal("Vacanza", "3000", "300"));
    auto model = modelWith(book);
    auto page = makePage(*model);
    // The page keeps one card and updates it, so this reference serves for the whole test.
    ui::ScenarioResultCard& card = *page->resultCard();
    EXPECT_FALSE(card.goalsSection()->isVisible()) << "no changes, no goals";
    // With no changes both savings are 800, and a zero difference has no sign.
    EXPECT_EQ(card.differenceTile()->shownAmount(), QStringLiteral("0,00\u00A0€"));

    chooseAddItem(*page, 1);
    chooseAddItem(*page, 2);
    // One goal is open, and it gets one row however many changes there are.
    EXPECT_TRUE(card.goalsSection()->isVisible());
    ASSERT_EQ(card.goalRows().size(), 1u);

    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(model->scenarioAdjustments().empty());
    EXPECT_TRUE(page->rows().empty());
    EXPECT_FALSE(page->resetButton()->isVisible());
    EXPECT_FALSE(card.goalsSection()->isVisible());
    // An empty list must bring the second tile back to the present saving, not leave the last
    // simulated one.
    EXPECT_EQ(card.changedTile()->shownAmount(), card.presentTile()->shownAmount());
}

TEST_F(ScenariosViewTest, TypingInOneRowSurvivesEditsOfAnotherAndComingBackShowsTheAmount)
{
    auto model = modelWith(steadyBook());
    auto page = makePage(*model);
    chooseAddItem(*page, 2);
    chooseAddItem(*page, 1);
    QLineEdit* field = page->rows().at(0)->amountField();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("-80"));
    // "-80x" is no number, so the text on screen and the amount in force, -80, now differ. The
    // rest of the test depends on that gap.
    QTest::keyClicks(field, QStringLiteral("x"));
    // This changes the model's list and so updates the page. A row that refilled its field from
    // the model at that moment would lose the "x".
    QTest::keyClick(page->rows().at(1)->stepper(), Qt::Key_Up);
    settle();
    EXPECT_EQ(field->text(), QStringLiteral("-80x"));
    EXPECT_EQ(page->rows().at(1)->stepper()->text(), QStringLiteral("+15%"));

    // Another page and back: the list is the model's, the field shows the amount in force again.
    const std::vector<ScenarioAdjustment> list = model->scenarioAdjustments();
    // Destroys the page but not the model. The new page can build its rows only from the list, so
    // it shows "-80" and the half-typed text is gone.
    page.reset();
    auto again = makePage(*model);
    EXPECT_EQ(model->scenarioAdjustments(), list);
    ASSERT_EQ(again->rows().size(), 2u);
    EXPECT_EQ(again->rows()[0]->amountField()->text(), QStringLiteral("-80"));
    EXPECT_EQ(again->rows()[1]->stepper()->text(), QStringLiteral("+15%"));
    EXPECT_TRUE(again->resetButton()->isVisible());
}

TEST_F(ScenariosViewTest, InANarrowWindowTheAmountsNoteIsShownWhole)
{
    auto model = modelWith(steadyBook());
    auto page = makePage(*model, 600);
    chooseAddItem(*page, 2);
    settle();
    QLabel* note = nullptr;
    // The note is looked up by its text, so a change of wording makes the ASSERT below fail, not
    // the size checks.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("€ (con il meno, una spesa che togli)"))
            note = label;
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisible());
    // Either on one line at its full width, or wrapped with the height its lines need.
    EXPECT_TRUE(note->width() >= note->sizeHint().width()
        || (note->wordWrap() && note->height() >= note->heightForWidth(note->width())))
        << note->width() << " of " << note->sizeHint().width();
    const std::vector<ui::AdjustmentRow*> rows = page->rows();
    ASSERT_EQ(rows.size(), 1u);
    // The note's right edge, brought into the row's coordinates, must not run under the remove
    // button.
    EXPECT_LE(note->mapTo(rows[0], QPoint(note->width(), 0)).x(), rows[0]->removeButton()->x());
}

TEST_F(ScenariosViewTest, TabGoesDownTheRowsAndThenToTheButtons)
{
    auto model = modelWith(steadyBook());
    auto page = makePage(*model);
    chooseAddItem(*page, 0);
    chooseAddItem(*page, 2);
    const std::vector<ui::AdjustmentRow*> rows = page->rows();
    ASSERT_EQ(rows.size(), 2u);
    // A category row has three stops and a monthly expense two, then come the page's own buttons.
    // The reset button is a stop here because there are changes; without them it is hidden.
    const std::vector<QWidget*> road {rows[0]->categoryPicker(), rows[0]->stepper(), rows[0]->removeButton(),
        rows[1]->amountField(), rows[1]->removeButton(), page->addButton(), page->resetButton()};
    road.front()->setFocus(Qt::OtherFocusReason);
    for (std::size_t i = 0; i < road.size(); ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // A control may hand the focus to a widget inside it, so a focused descendant counts as
        // the control. The Tab goes to the widget that really has the focus.
        EXPECT_TRUE(focused == road[i] || road[i]->isAncestorOf(focused)) << i;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    for (QWidget* control : road)
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
}

TEST_F(ScenariosViewTest, WithoutACompleteMonthTheCardGivesWayToANoteAndChangesCanStillBeMade)
{
    LedgerData book;
    // Movements of this month only: no complete month before it.
    book.transactions.push_back(expense("40", calendar.date(2026, 3, 2, 12)));
    auto model = modelWith(book);
    auto page = makePage(*model);
    EXPECT_FALSE(page->resultCard()->isVisible());
    EXPECT_TRUE(page->notEnoughData()->isVisible());
    EXPECT_EQ(
        page->notEnoughData()->text(), QStringLiteral("Servono i movimenti di almeno un mese completo per simulare."));
    // Changes can be made before there is anything to compute from; the note stays, since a change
    // adds no complete month.
    chooseAddItem(*page, 0);
    EXPECT_EQ(model->scenarioAdjustments().size(), 1u);
    EXPECT_TRUE(page->notEnoughData()->isVisible());

    // A movement in February brings the card.
    EXPECT_EQ(model->attemptChange([&](Ledger& l) { l.addTransaction(income("900", calendar.date(2026, 2, 20, 12))); }),
        std::nullopt);
    // The page hears of the new movement from the model and swaps the note for the card without
    // being built again.
    settle();
    EXPECT_TRUE(page->resultCard()->isVisible());
    EXPECT_FALSE(page->notEnoughData()->isVisible());
}

} // namespace
