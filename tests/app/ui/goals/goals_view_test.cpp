// The goals page: the empty state and both "Nuovo obiettivo" buttons, the status line of each kind of
// goal, the history with its signs and colours, deleting contributions and goals at once, and editing a
// goal in place.

#include "app/ui/goals/contribution_history_view.h"
#include "app/ui/goals/contribution_list_model.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goal_editor.h"
#include "app/ui/goals/goal_progress_bar.h"
#include "app/ui/organisation/symbol_grid.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/day_field.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/empty_state_view.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/symbol_view.h"
#include "core/savings_goals.h"
#include "tests/app/ui/goals/goals_test_support.h"
#include "tests/app/ui/search/screen_checks.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <array>

using namespace orvanta;

namespace {

using Status = SavingsGoal::Status;

// Puts books of goals behind a real page in a shown window, works its buttons, keys and model, and
// checks what the widgets show, where the focus lands and what reaches the disk. Changes come
// through the page's own controls or through the model, as if made elsewhere; the page catches up
// from the event loop, so the tests call settle before looking again. Tests that read the saved
// book also wait for the disk to go idle. Cards are looked up by goal id, and some tests keep a
// card's pointer across a change because the page updates that card in place.
class GoalsViewTest : public test::GoalsTest { };

TEST_F(GoalsViewTest, WithoutGoalsBothButtonsOpenTheEditorOnANewGoal)
{
    // Declared before the window: locals are destroyed in reverse, so the page, a child of the
    // window, goes while the model it was given still exists.
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_TRUE(page->newGoalButton()->isVisible());

    // Cancelling ends each round with no editor open, so the second button is tried from the same
    // empty page as the first.
    for (QPushButton* button : {page->emptyStateButton(), page->newGoalButton()}) {
        button->click();
        ui::GoalEditor* editor = page->editor();
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->draft().isNew);
        EXPECT_EQ(editor->symbolGrid()->selection(), QStringLiteral("star"));
        EXPECT_TRUE(editor->deadlineToggle()->isChecked());
        // Six months after the fixed today, 15 March 2026.
        EXPECT_EQ(editor->deadlineField()->date(), QDate(2026, 9, 15));
        EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Crea"));
        EXPECT_TRUE(editor->confirmButton()->isEnabled());
        editor->cancelButton()->click();
        settle();
        EXPECT_FALSE(page->editor());
    }
    EXPECT_TRUE(model->ledger().savingsGoals.empty());
}

// The names of the Tab stops of the window, once round from the first one, as a reader hears them.
QStringList tabStopNames(QWidget& window, std::vector<QWidget*>* stops = nullptr)
{
    QStringList names;
    // From the window itself the first Tab lands on the first stop, wherever the focus was before
    // the call.
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Tab);
    QWidget* const first = QApplication::focusWidget();
    // The cap of 100 ends the walk if Tab falls into a loop that never comes back to the first
    // stop; if no widget has the focus, the list stays empty.
    for (QWidget* at = first; at && names.size() < 100;) {
        names << test::accessibleOf(at)->text(QAccessible::Name);
        if (stops)
            stops->push_back(at);
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
        if (at == first)
            break;
    }
    return names;
}

TEST_F(GoalsViewTest, OneTabStopStartsANewGoalWhetherThePageIsEmptyOrNot)
{
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    const QString start = QStringLiteral("Nuovo obiettivo");

    std::vector<QWidget*> stops;
    // Both buttons are visible on an empty page, so a count of 1 means that one of them is left
    // out of the Tab order.
    EXPECT_EQ(tabStopNames(window, &stops).count(start), 1);
    EXPECT_EQ(stops, std::vector<QWidget*> {page->emptyStateButton()});
    // The page's own button stays in view and clickable.
    EXPECT_TRUE(page->newGoalButton()->isVisible());

    const SavingsGoal only = goal("Vacanza", "900", std::nullopt);
    // saveGoal is expected to give a false result when the save goes through; the goal's arrival
    // then makes the page's button the first stop.
    EXPECT_FALSE(model->saveGoal(only));
    settle();
    stops.clear();
    EXPECT_EQ(tabStopNames(window, &stops).count(start), 1);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.front(), page->newGoalButton());

    // The last goal going while the page's button has the focus: the focus moves to the empty state's.
    page->newGoalButton()->setFocus(Qt::TabFocusReason);
    model->deleteGoal(only.id);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), page->emptyStateButton());
    EXPECT_EQ(tabStopNames(window).count(start), 1);
}

// Dates are kept as year, month and day because the table exists before any fixture, and it takes
// a fixture's calendar to turn them into instants.
struct StatusCase {
    const char* name;
    const char* target;
    std::optional<std::array<int, 3>> deadline;
    std::vector<std::pair<std::array<int, 3>, const char*>> contributions;
    const char* text;
    const char* symbol;
    // statusGreen, statusAmber, statusRed or, when none, the palette's accent.
    std::optional<ui::NamedColor> tint;
};

// googletest finds this overload and prints the row's name for the parameter instead of the
// struct's bytes.
void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << c.name;
}

// The clock stands at 15 March 2026. On track: 300 of 600 are missing over the three months to 15
// June, so 100 a month is needed, and the 100 a month saved so far is just enough. Behind: the
// whole 600 over the same three months makes 200, against no savings. Overdue: 150 less 50 leaves
// 100 saved, so 400 of 500 are missing. The reached goal's deadline has passed too, but 60 and 40
// make its 100, and that takes precedence over the date.
const StatusCase statusCases[] = {
    {"reached, whatever its deadline", "100", std::array {2026, 3, 1}, {{{2026, 1, 20}, "60"}, {{2026, 2, 20}, "40"}},
        "Obiettivo raggiunto!", "checkmark.seal.fill", ui::NamedColor::statusGreen},
    {"no deadline, nothing saved", "500", std::nullopt, {},
        "Senza scadenza: fai il primo versamento per vedere quando ci arrivi.", "clock", std::nullopt},
    // 300 over January to March is 100 a month: the 900 missing take nine months from today.
    {"no deadline, a pace", "1200", std::nullopt, {{{2026, 2, 1}, "300"}},
        "Senza scadenza: al ritmo attuale ci arrivi a dicembre 2026.", "clock", std::nullopt},
    {"on track", "600", std::array {2026, 6, 15}, {{{2026, 2, 1}, "300"}},
        "In linea: metti da parte 100,00\u00a0€ al mese fino al 15 giugno 2026.", "checkmark.circle.fill",
        ui::NamedColor::statusGreen},
    {"behind", "600", std::array {2026, 6, 15}, {},
        "Al ritmo attuale non arrivi in tempo: servono 200,00\u00a0€ al mese fino al 15 giugno 2026.",
        "exclamationmark.circle.fill", ui::NamedColor::statusAmber},
    {"overdue", "500", std::array {2026, 3, 10}, {{{2026, 2, 1}, "150"}, {{2026, 2, 9}, "-50"}},
        "La scadenza del 10 marzo 2026 è passata: mancano 400,00\u00a0€.", "exclamationmark.triangle.fill",
        ui::NamedColor::statusRed},
};

class GoalStatusTest : public test::GoalsTest, public ::testing::WithParamInterface<StatusCase> { };

TEST_P(GoalStatusTest, TheCardSaysWhetherThePaceReachesTheGoal)
{
    const StatusCase& c = GetParam();
    std::vector<SavingsGoal::Contribution> contributions;
    for (const auto& [date, amount] : c.contributions)
        contributions.push_back(contribution(day(date[0], date[1], date[2]), amount));
    std::optional<Instant> deadline;
    if (c.deadline)
        deadline = day((*c.deadline)[0], (*c.deadline)[1], (*c.deadline)[2]);
    const SavingsGoal g = goal("Auto", c.target, deadline, contributions);
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    ui::GoalCard* card = page->card(g.id);
    ASSERT_TRUE(card);

    EXPECT_EQ(card->statusLabel()->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(card->statusSymbol()->symbol(), QString::fromLatin1(c.symbol));
    const ui::Appearance appearance = ui::currentAppearance();
    const QColor tint = c.tint ? ui::namedColor(*c.tint, appearance) : ui::themePalette().accent.resolve(appearance);
    EXPECT_EQ(card->statusSymbol()->shownTint(), tint);
    // Green alone does not mean reached, as the on-track row is green too; the second contribution
    // tells them apart. A new green row with two contributions that is not reached, or a reached
    // one with another number of them, would need this line changed.
    const bool reached = c.tint == ui::NamedColor::statusGreen && c.contributions.size() == 2;
    // The bar leaves the accent only for a reached goal: an on-track, late or overdue one colours
    // its symbol but not its bar.
    EXPECT_EQ(card->progressBar()->color(),
        reached ? ui::namedColor(ui::NamedColor::statusGreen, appearance)
                : ui::themePalette().accent.resolve(appearance));
    // Without contributions there is no history to show.
    EXPECT_EQ(card->historyButton()->isVisible(), !c.contributions.empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, GoalStatusTest, ::testing::ValuesIn(statusCases));

TEST_F(GoalsViewTest, AnEmptyGoalStillShowsTheStartOfItsBar)
{
    const SavingsGoal g = goal("Vacanza", "1000", std::nullopt);
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalCard* card = show(*model, window)->card(g.id);
    ASSERT_TRUE(card);
    // Zero of 1000 is a share of nothing, so the width comes from the bar's minimum and not from
    // the ratio.
    EXPECT_EQ(card->progressBar()->filledWidth(), ui::GoalProgressBar::minimumFill);
    EXPECT_EQ(card->amountsLabel()->text(), QStringLiteral("0,00\u00a0€ su 1.000,00\u00a0€"));
}

// However narrow the page (520 is the narrowest the screenshots show it), each card with its border and
// corners ends clear of the page's scroll bar, and its actions still show their whole text.
TEST_F(GoalsViewTest, CardsEndClearOfThePagesScrollBarAtEveryWidth)
{
    // Six goals make the page taller than its 700 pixels, which the check on the scroll bar below
    // depends on. The name of 300 wide letters and the long status of a past deadline press on the
    // card's width.
    std::vector<SavingsGoal> goals;
    for (int i = 0; i < 6; ++i)
        goals.push_back(goal(std::string(300, 'V').c_str(), "1500", day(2026, 1, 20),
            {contribution(day(2026, 2, 1), "300", "Versamento di febbraio, da dividere con gli altri")}));
    writeGoals(goals);
    // The window's theme, with its fonts.
    ui::ThemeManager manager(settings.store(), ui::ThemeManager::SystemAppearanceSource::manual);
    for (const int width : {520, 600, 1000}) {
        SCOPED_TRACE(width);
        auto model = makeModel();
        QWidget window;
        ui::GoalsView* page = show(*model, window, {width, 700});
        page->card(goals.front().id)->setShowsHistory(true);
        settle();
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("goalsScroll"));
        ASSERT_TRUE(scroll);
        ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
        // Both edges are mapped to the page, since the bar and the cards sit in different parents
        // and their own x values can't be compared.
        const int barLeft = scroll->verticalScrollBar()->mapTo(page, QPoint(0, 0)).x();
        EXPECT_EQ(scroll->widget()->width(), scroll->viewport()->width());
        for (const SavingsGoal& g : goals) {
            const ui::GoalCard* card = page->card(g.id);
            ASSERT_TRUE(card);
            // Width less one is the card's last pixel column: a card from x 10, 400 wide, ends at
            // 409, and that has to lie left of the bar's first column.
            EXPECT_LT(card->mapTo(page, QPoint(card->width() - 1, 0)).x(), barLeft);
            // Nor does any action give up part of its text for it.
            for (QPushButton* button :
                {card->contributeButton(), card->historyButton(), card->editButton(), card->deleteButton()}) {
                // A button paints its text inside the contents rectangle the style leaves after
                // frame and margins, so the text is measured against that and not against the
                // button's width. The style reads the rectangle and state from the option, which
                // initFrom fills from the button.
                QStyleOptionButton option;
                option.initFrom(button);
                option.text = button->text();
                const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
                EXPECT_GE(room.width(), button->fontMetrics().horizontalAdvance(button->text()))
                    << button->text().toStdString();
            }
        }
    }
}

TEST_F(GoalsViewTest, TheHistoryShowsSignedAmountsAndLosesItsButtonWithTheLastContribution)
{
    const SavingsGoal g = goal("Bici", "800", std::nullopt,
        {contribution(day(2026, 2, 3), "120", "Tredicesima"), contribution(day(2026, 2, 20), "-20.5", "Gomme")});
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    ui::GoalCard* card = page->card(g.id);
    ASSERT_TRUE(card);
    // Watches the model from here to the end of the test: a row added or removed with the wrong
    // signals aborts at once, so the deletions below are checked for that as well.
    QAbstractItemModelTester tester(card->historyRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The view may not exist yet, as the card makes it on first showing; either state counts as
    // closed.
    EXPECT_TRUE(!card->historyView() || !card->historyView()->isVisible());
    EXPECT_EQ(card->historyButton()->text(), QStringLiteral("Mostra i versamenti"));

    card->historyButton()->click();
    settle();
    ASSERT_TRUE(card->historyView() && card->historyView()->isVisible());
    EXPECT_EQ(card->historyButton()->text(), QStringLiteral("Nascondi i versamenti"));
    ui::ContributionListModel* rows = card->historyRows();
    ASSERT_EQ(rows->rowCount(), 2);
    const auto cell
        = [&](int row, int column, int role = Qt::DisplayRole) { return rows->index(row, column).data(role); };
    using Column = ui::ContributionListModel::Column;
    EXPECT_EQ(cell(0, Column::dateColumn).toString(), QStringLiteral("3 feb 2026"));
    EXPECT_EQ(cell(0, Column::noteColumn).toString(), QStringLiteral("Tredicesima"));
    EXPECT_EQ(cell(0, Column::amountColumn).toString(), QStringLiteral("+120,00\u00a0€"));
    EXPECT_EQ(cell(1, Column::amountColumn).toString(), QStringLiteral("-20,50\u00a0€"));
    EXPECT_EQ(cell(0, Column::amountColumn, Qt::ForegroundRole).value<QColor>(), ui::themePalette().income.color());
    EXPECT_EQ(cell(1, Column::amountColumn, Qt::ForegroundRole).value<QColor>(), ui::themePalette().expense.color());

    // The minus symbol of the second row, then Delete on the first: each goes at once.
    ui::ContributionHistoryView* view = card->historyView();
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // view.
    const QRect second = view->visualRect(rows->index(1, Column::deleteColumn));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    settle();
    ASSERT_EQ(model->ledger().savingsGoals.front().contributions.size(), 1u);
    EXPECT_EQ(model->ledger().savingsGoals.front().contributions.front().note, "Tredicesima");
    EXPECT_EQ(page->card(g.id), card); // updated in place: the history stays open
    EXPECT_TRUE(card->historyView()->isVisible());

    view->setFocus();
    // Delete acts on the current row, so one has to be set before the key is sent.
    view->setCurrentIndex(rows->index(0, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    settle();
    model->disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().savingsGoals.front().contributions.empty());
    EXPECT_FALSE(card->historyButton()->isVisible());
    EXPECT_EQ(rows->rowCount(), 0);
}

// "Mostra i versamenti" goes with the goal's last contribution, here deleted elsewhere while the button
// has the keys: they wait on the card's "Versa o ritira…" beside it, and come back with a new contribution.
TEST_F(GoalsViewTest, TheHistoryButtonGoneUnderTheKeysLeavesThemBesideItUntilItIsBack)
{
    const SavingsGoal g = goal("Bici", "800", std::nullopt, {contribution(day(2026, 2, 3), "120", "Tredicesima")});
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    ui::GoalCard* card = page->card(g.id);
    card->historyButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(card->historyButton()->hasFocus());

    model->deleteContribution(g.contributions.front().id, g.id);
    settle();
    ASSERT_FALSE(card->historyButton()->isVisible());
    // Left to itself, Qt hands a hidden widget's focus on along the Tab order; the check pins it
    // to this button.
    EXPECT_EQ(QApplication::focusWidget(), card->contributeButton());

    Ledger book = model->ledger();
    addContribution(book, Decimal(50), g.id, day(2026, 3, 1), "");
    model->setLedger(std::move(book));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), card->historyButton());
}

// The amounts' column holds its widest text whichever row that is, also after a contribution makes a
// wider one.
TEST_F(GoalsViewTest, TheHistoryAmountsFitTheirColumn)
{
    // The widest texts, those of 1500 and -1234.56, sit in the middle rows, so a column measured
    // from the first or last row alone would come out too narrow.
    const SavingsGoal g = goal("Casa", "90000", std::nullopt,
        {contribution(day(2026, 1, 3), "5"), contribution(day(2026, 1, 9), "1500"),
            contribution(day(2026, 1, 20), "-1234.56"), contribution(day(2026, 2, 1), "99.9")});
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalCard* card = show(*model, window)->card(g.id);
    ASSERT_TRUE(card);
    card->historyButton()->click();
    settle();
    ui::ContributionHistoryView* view = card->historyView();
    ui::ContributionListModel* rows = card->historyRows();
    using Column = ui::ContributionListModel::Column;
    // Measured with the font each cell itself gives, as another font would give another width.
    const auto widestText = [&] {
        int widest = 0;
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex cell = rows->index(row, Column::amountColumn);
            widest = std::max(
                widest, QFontMetrics(cell.data(Qt::FontRole).value<QFont>()).horizontalAdvance(cell.data().toString()));
        }
        return widest;
    };
    const int before = widestText();
    EXPECT_GE(view->header()->sectionSize(Column::amountColumn), before);
    // The upper bound keeps the first check from passing on a column that is merely too wide: it
    // may exceed the widest text by 24 pixels at most.
    EXPECT_LE(view->header()->sectionSize(Column::amountColumn), before + 24);

    Ledger book = model->ledger();
    addContribution(book, Decimal(25000), g.id, day(2026, 2, 10), "");
    model->setLedger(std::move(book));
    settle();
    ASSERT_EQ(rows->rowCount(), 5);
    // Shows that the text for 25000 really is wider than those before it; otherwise the last check
    // would prove nothing about the column growing.
    EXPECT_GT(widestText(), before);
    EXPECT_GE(view->header()->sectionSize(Column::amountColumn), widestText());
}

// The history is made when first shown, so Tab must still reach it right after its card's buttons.
TEST_F(GoalsViewTest, TabGoesFromEliminaIntoThatCardsOpenHistory)
{
    const SavingsGoal first = goal("Casa", "5000", std::nullopt, {contribution(day(2026, 2, 3), "120", "")});
    const SavingsGoal second = goal("Viaggio", "900", std::nullopt, {contribution(day(2026, 2, 4), "30", "")});
    writeGoals({first, second});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    ui::GoalCard* card = page->card(first.id);
    ASSERT_TRUE(card);
    card->historyButton()->click();
    settle();
    ASSERT_TRUE(card->historyView() && card->historyView()->isVisible());

    card->deleteButton()->setFocus();
    QTest::keyClick(card->deleteButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), card->historyView());
    // One Tab has to leave the history, not step through its cells.
    QTest::keyClick(card->historyView(), Qt::Key_Tab);
    EXPECT_TRUE(page->card(second.id)->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(GoalsViewTest, EliminaDeletesTheGoalAtOnceAndTheLastOneBringsBackTheEmptyState)
{
    const SavingsGoal first = goal("Casa & Auto", "5000", std::nullopt);
    const SavingsGoal second = goal("Viaggio", "900", std::nullopt);
    writeGoals({first, second});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    EXPECT_EQ(page->shownIDs(), (std::vector {first.id, second.id}));
    // The ampersand, which Qt reads as a mnemonic mark in some texts, must come through as it is
    // in the goal's name, neither doubled nor dropped.
    EXPECT_EQ(page->card(first.id)->nameLabel()->text(), QStringLiteral("Casa & Auto"));

    page->card(first.id)->deleteButton()->click();
    settle();
    EXPECT_EQ(page->shownIDs(), std::vector {second.id});
    EXPECT_FALSE(page->emptyState()->isVisible());
    page->card(second.id)->deleteButton()->click();
    settle();
    EXPECT_TRUE(page->emptyState()->isVisible());
    model->disk().waitUntilIdle();
    EXPECT_TRUE(bookOnDisk().savingsGoals.empty());
}

// The target as the book has it and as the editor's field shows it: a decimal comma and no
// thousands dot, so 1234.5 appears as 1234,5.
struct TargetCase {
    const char* target;
    const char* shown;
};

TEST_F(GoalsViewTest, EditingKeepsThePlaceTheContributionsAndTheCreationDate)
{
    const TargetCase targets[] = {{"1500", "1500"}, {"1234.5", "1234,5"}, {"0.07", "0,07"}};
    std::vector<SavingsGoal> goals;
    for (const TargetCase& t : targets)
        goals.push_back(goal("Obiettivo", t.target, day(2026, 12, 1), {contribution(day(2026, 2, 1), "10")}));
    writeGoals(goals);
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    for (std::size_t i = 0; i < goals.size(); ++i) {
        page->card(goals[i].id)->editButton()->click();
        ui::GoalEditor* editor = page->editor();
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->targetField()->text(), QString::fromLatin1(targets[i].shown)) << targets[i].target;
        EXPECT_EQ(editor->confirmButton()->text(), QStringLiteral("Salva"));
        editor->cancelButton()->click();
        settle();
    }

    // The middle goal of three: one that lost its place would show up at the front or the end.
    page->card(goals[1].id)->editButton()->click();
    ui::GoalEditor* editor = page->editor();
    ASSERT_TRUE(editor);
    // setText replaces the value the editor opened with; the type helper would send a key press,
    // which inserts at the cursor.
    editor->nameField()->setText(QStringLiteral("  Moto "));
    editor->targetField()->setText(QStringLiteral("2.000"));
    editor->confirmButton()->click();
    settle();
    EXPECT_FALSE(page->editor());
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.savingsGoals.size(), 3u);
    const SavingsGoal& edited = disk.savingsGoals[1];
    EXPECT_EQ(edited.id, goals[1].id);
    EXPECT_EQ(edited.name, "Moto");
    EXPECT_EQ(edited.target, Decimal(2000));
    EXPECT_EQ(edited.createdAt, goals[1].createdAt);
    EXPECT_EQ(edited.contributions, goals[1].contributions);
    EXPECT_EQ(page->shownIDs()[1], goals[1].id);
    EXPECT_EQ(page->card(goals[1].id)->nameLabel()->text(), QStringLiteral("Moto"));
}

TEST_F(GoalsViewTest, RenamingAnOverdueGoalKeepsItsDeadline)
{
    // Already past on 15 March 2026, the fixed today. A new goal's field starts at today; the same
    // lower bound here would push the day forward, and a mere rename would then save a changed
    // deadline.
    const Instant deadline = day(2026, 2, 28);
    const SavingsGoal g = goal("Regali", "300", deadline);
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    page->card(g.id)->editButton()->click();
    ui::GoalEditor* editor = page->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->deadlineField()->date(), QDate(2026, 2, 28));
    editor->nameField()->setText(QStringLiteral("Regali di Natale"));
    editor->confirmButton()->click();
    settle();
    model->disk().waitUntilIdle();
    const Ledger disk = bookOnDisk();
    ASSERT_EQ(disk.savingsGoals.size(), 1u);
    EXPECT_EQ(disk.savingsGoals.front().name, "Regali di Natale");
    EXPECT_EQ(disk.savingsGoals.front().deadline, deadline);
}

} // namespace

namespace {

class GoalsRepaintTest : public test::GoalsTest { };

// The window as its own repaints left it, against the page painted afresh: a card growing or shrinking
// with its history repaints what moved, and nothing stale stays behind.
TEST_F(GoalsRepaintTest, TheWindowShowsThePageAsAFreshPaintAfterContributionsComeAndGo)
{
    std::vector<SavingsGoal> goals;
    for (const char* name : {"Vacanza", "Auto", "Casa"})
        goals.push_back(goal(name, "1500", std::nullopt, {contribution(day(2026, 2, 1), "300")}));
    writeGoals(goals);
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window, {800, 600});
    page->card(goals.front().id)->setShowsHistory(true);
    // A failed ASSERT_EQ in here leaves the lambda and not the test, so the steps after the call
    // still run.
    const auto expectAsFresh = [&] {
        settle();
        // grabWindow reads the pixels the window has on screen, while grab below makes the widgets
        // paint again; a region missed by the window's own repaints differs between the two. One
        // pixel format for both keeps the comparison to colours.
        const QImage shown
            = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), fresh.size());
        EXPECT_TRUE(shown == fresh);
    };
    expectAsFresh();
    // A copy with the same id, so saving updates the goal already shown; the list keeps the old
    // values for the way back.
    SavingsGoal grown = goals.front();
    for (int i = 0; i < 3; ++i)
        grown.contributions.push_back(contribution(day(2026, 3, 1 + i), "20", "Stipendio"));
    EXPECT_FALSE(model->saveGoal(grown));
    expectAsFresh();
    // The three rows go again: the goal drops from four contributions to one, and the cards below
    // move up.
    EXPECT_FALSE(model->saveGoal(goals.front()));
    expectAsFresh();
}

} // namespace
