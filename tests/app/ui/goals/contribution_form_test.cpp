// The contribution form: amounts read or refused, withdrawals up to what is saved, the day at noon, the
// note trimmed, Return submitting, and a fresh form at each opening.

#include "app/ui/goals/contribution_form.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/segmented_control.h"
#include "tests/app/ui/goals/goals_test_support.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvanta;

namespace {

const char* const amountMessage = "Scrivi un importo maggiore di zero, per esempio 12,50.";
const char* const tooLarge = "Non puoi ritirare più di quanto hai messo da parte.";

// One row of the parameterised test: what is typed, which kind is picked, and the outcome expected
// on disk.
struct AmountCase {
    const char* typed;
    bool withdrawal;
    const char* message; // empty: stored
    const char* saved; // the goal's saved amount afterwards (100 before)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AmountCase. It makes a failing row readable, for example "100" withdrawn.
void PrintTo(const AmountCase& c, std::ostream* out)
{
    *out << '"' << c.typed << '"' << (c.withdrawal ? " withdrawn" : "");
}

// The point groups thousands, so 1.500 adds 1500 to the 100 saved. A typed minus is refused for
// both kinds, because the direction comes from the picker alone. Withdrawing exactly 100 is
// allowed and leaves 0; one cent more is refused.
const AmountCase amountCases[] = {
    {"12,50", false, "", "112.5"},
    {"1.500", false, "", "1600"},
    {" € 12 ", false, "", "112"},
    {"", false, amountMessage, "100"},
    {"0", false, amountMessage, "100"},
    {"abc", false, amountMessage, "100"},
    {"-5", false, amountMessage, "100"},
    {"-5", true, amountMessage, "100"},
    {"100", true, "", "0"},
    {"100,01", true, tooLarge, "100"},
};

// Serves both TEST_P and TEST_F tests. Only the former have a parameter, so a TEST_F test must not
// call GetParam().
class ContributionFormTest : public test::GoalsTest, public ::testing::WithParamInterface<AmountCase> {
public:
    // The page shown on a book whose one goal, "Vacanza", has 100 saved, with its card's form opened.
    void openOnSavedGoal()
    {
        // The goal must be written before the model is made, since nothing else here hands it
        // over. Its id then leads to the card.
        const SavingsGoal g = goal("Vacanza", "1000", std::nullopt, {contribution(day(2026, 2, 1), "100")});
        writeGoals({g});
        model = makeModel();
        card = show(*model, window)->card(g.id);
        form = open();
    }

    // Opens the card's form anew.
    ui::ContributionForm* open()
    {
        card->contributeButton()->click();
        ui::ContributionForm* opened = card->contributionForm();
        // ASSERT macros need a function returning void, so a missing form is recorded here and
        // returned as null. Callers stop on it with their own ASSERT_TRUE(form).
        EXPECT_TRUE(opened);
        if (opened) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(opened));
        }
        return opened;
    }

    // Members are destroyed in reverse order, so the window goes before the model that was passed
    // to show() with it. The card and form pointers own nothing, and form must be reassigned after
    // each reopening.
    std::unique_ptr<LedgerViewModel> model;
    QWidget window;
    ui::GoalCard* card = nullptr;
    ui::ContributionForm* form = nullptr;
};

TEST_P(ContributionFormTest, AmountsAreStoredOrRefusedWithTheFormOpen)
{
    const AmountCase& c = GetParam();
    openOnSavedGoal();
    ASSERT_TRUE(form);
    // Taken before submitting, so that a refusal can be shown to leave the ledger untouched.
    const auto revision = model->ledgerRevision();

    if (c.withdrawal)
        form->kindControl()->findChild<QAbstractButton*>(QStringLiteral("withdrawal"))->click();
    type(form->amountField(), QString::fromUtf8(c.typed));
    // The spaces must be gone from a stored note but still be in the field after a refusal.
    form->noteField()->setText(QStringLiteral("  regalo "));
    QTest::keyClick(form->amountField(), Qt::Key_Return);
    settle();
    // The file is read next, so pending disk work has to finish first; otherwise the old book
    // might be compared.
    model->disk().waitUntilIdle();

    const Ledger disk = bookOnDisk();
    EXPECT_EQ(disk.savingsGoals.front().savedAmount(), Decimal::parse(c.saved).value());
    // An empty message marks a row that must be stored, so this tests its first character.
    if (*c.message) {
        ASSERT_TRUE(card->contributionForm());
        EXPECT_EQ(form->errorLabel()->text(), QString::fromUtf8(c.message));
        EXPECT_TRUE(form->errorLabel()->isVisible());
        // Shown as every sheet shows a refusal.
        EXPECT_EQ(form->refusal(), QString::fromUtf8(c.message));
        EXPECT_EQ(form->errorLabel()->palette().color(QPalette::WindowText), form->refusalColor());
        EXPECT_EQ(form->amountField()->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(form->noteField()->text(), QStringLiteral("  regalo "));
        EXPECT_EQ(model->ledgerRevision(), revision);
        return;
    }
    // Asks the card and not the form pointer, which may no longer be valid once the form has
    // closed.
    EXPECT_FALSE(card->contributionForm());
    const SavingsGoal::Contribution& added = disk.savingsGoals.front().contributions.back();
    EXPECT_EQ(added.note, "regalo");
    EXPECT_EQ(added.date, day(2026, 3, 15)); // noon of the day, not the clock's 10:30
    EXPECT_EQ(disk, model->ledger());
}

// Only the TEST_P test is repeated, once for each row.
INSTANTIATE_TEST_SUITE_P(Amounts, ContributionFormTest, ::testing::ValuesIn(amountCases));

TEST_F(ContributionFormTest, EachOpeningStartsFreshAndThePickerNamesTheConfirmation)
{
    openOnSavedGoal();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->confirmButton()->text(), QStringLiteral("Versa"));
    form->kindControl()->findChild<QAbstractButton*>(QStringLiteral("withdrawal"))->click();
    EXPECT_EQ(form->confirmButton()->text(), QStringLiteral("Ritira"));
    // Kind, amount and day are all changed before cancelling, so the checks after reopening would
    // notice anything carried over.
    type(form->amountField(), QStringLiteral("30"));
    form->dateField()->setDate(QDate(2026, 3, 2));
    form->cancelButton()->click();
    settle();
    EXPECT_FALSE(card->contributionForm());

    form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->kindControl()->currentIndex(), 0);
    EXPECT_EQ(form->amountField()->text(), QString());
    EXPECT_EQ(form->dateField()->date(), QDate(2026, 3, 15));
    EXPECT_FALSE(form->errorLabel()->isVisible());
    // A withdrawal on an earlier day, confirmed from the date field.
    form->kindControl()->findChild<QAbstractButton*>(QStringLiteral("withdrawal"))->click();
    type(form->amountField(), QStringLiteral("30"));
    form->dateField()->setDate(QDate(2026, 3, 2));
    QTest::keyClick(form->dateField(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(card->contributionForm());
    const auto& contributions = model->ledger().savingsGoals.front().contributions;
    // The initial 100 and the confirmed withdrawal. A third entry would mean that the cancelled
    // form had stored something.
    ASSERT_EQ(contributions.size(), 2u);
    // A withdrawal is stored as a negative contribution, although 30 was typed without a sign.
    EXPECT_EQ(contributions.back().amount, Decimal(-30));
    EXPECT_EQ(contributions.back().date, day(2026, 3, 2));
}

TEST_F(ContributionFormTest, EveryFieldAndButtonIsShownWholeInsideThePopup)
{
    openOnSavedGoal();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->width(), ui::ContributionForm::formWidth);
    EXPECT_TRUE(form->amountField()->hasFocus());

    // The day of the clock, a month whose name is wider than most.
    const auto* day = form->dateField()->findChild<QLineEdit*>();
    ASSERT_TRUE(day);
    EXPECT_EQ(day->text(), QStringLiteral("15 mar 2026"));
    // The text must fit with at least 4 pixels to spare, or the date could appear cut off.
    EXPECT_GE(day->width(), QFontMetrics(day->font()).horizontalAdvance(day->text()) + 4);

    const QRect inside = form->rect();
    // The element type is spelled out so that pointers to different widget classes convert to one
    // common base.
    for (QWidget* control : std::initializer_list<QWidget*> {form->kindControl(), form->amountField(),
             form->dateField(), form->noteField(), form->cancelButton(), form->confirmButton()}) {
        // A widget's own position is relative to its direct parent, so it is mapped to the form
        // before being compared with the form's rectangle.
        const QRect area(control->mapTo(form, QPoint(0, 0)), control->size());
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        EXPECT_TRUE(inside.contains(area)) << control->objectName().toStdString();
    }
}

TEST_F(ContributionFormTest, AGoalDeletedMeanwhileIsReported)
{
    openOnSavedGoal();
    ASSERT_TRUE(form);
    Ledger without = model->ledger();
    without.savingsGoals.clear();
    // The form is still used after this, so it has to survive a ledger change that removes its
    // goal.
    model->setLedger(without);
    // A valid amount, so the refusal can only come from the missing goal.
    type(form->amountField(), QStringLiteral("5"));
    form->submit();
    EXPECT_EQ(form->errorLabel()->text(), QStringLiteral("L'obiettivo non esiste più."));
    // Submitting must not bring the deleted goal back.
    EXPECT_TRUE(model->ledger().savingsGoals.empty());
}

} // namespace
