// A goal card brought up to date in place, as a contribution is added, removed or changed: the window
// shows what a full repaint would (the open history repaints only the rows that moved), the card takes
// the size a freshly made page gives it, and its history the new values.

#include "app/ui/goals/contribution_history_view.h"
#include "app/ui/goals/contribution_list_model.h"
#include "app/ui/goals/goal_card.h"
#include "core/savings_goals.h"
#include "tests/app/support/image_difference.h"
#include "tests/app/ui/goals/goals_test_support.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <functional>

using namespace orvanta;

namespace {

class GoalCardUpdateTest : public test::GoalsTest { };

struct HistoryChange {
    const char* name;
    std::function<void(SavingsGoal&, const test::GoalsTest&)> change;
};

void PrintTo(const HistoryChange& c, std::ostream* out)
{
    *out << c.name;
}

const HistoryChange historyChanges[] = {
    {"added last",
        [](SavingsGoal& g, const test::GoalsTest& t) {
            g.contributions.push_back(test::GoalsTest::contribution(t.day(2026, 3, 14), "12.5"));
        }},
    {"added among the first rows",
        [](SavingsGoal& g, const test::GoalsTest& t) {
            g.contributions.insert(
                g.contributions.begin() + 2, test::GoalsTest::contribution(t.day(2025, 1, 4), "7", "Mancia"));
        }},
    {"removed among the first rows",
        [](SavingsGoal& g, const test::GoalsTest&) { g.contributions.erase(g.contributions.begin() + 1); }},
    {"removed last", [](SavingsGoal& g, const test::GoalsTest&) { g.contributions.pop_back(); }},
    // With as many rows as before the card keeps its size: only the history repaints what moved.
    {"one removed and one added",
        [](SavingsGoal& g, const test::GoalsTest& t) {
            g.contributions.erase(g.contributions.begin() + 1);
            g.contributions.push_back(test::GoalsTest::contribution(t.day(2026, 3, 14), "12.5"));
        }},
    {"moved by a later day",
        [](SavingsGoal& g, const test::GoalsTest& t) {
            SavingsGoal::Contribution moved = g.contributions[1];
            moved.date = t.day(2026, 3, 1);
            g.contributions.erase(g.contributions.begin() + 1);
            g.contributions.push_back(moved);
        }},
    // The changed row is told to the view while the layout for the others is pending.
    {"changed in place with the last one replaced",
        [](SavingsGoal& g, const test::GoalsTest& t) {
            g.contributions[1].amount = Decimal(-3);
            g.contributions[1].note = "Corretto";
            g.contributions.pop_back();
            g.contributions.push_back(test::GoalsTest::contribution(t.day(2026, 3, 14), "40"));
        }},
    {"changed in place with one added last",
        [](SavingsGoal& g, const test::GoalsTest& t) {
            g.contributions[1].amount = Decimal(-3);
            g.contributions.push_back(test::GoalsTest::contribution(t.day(2026, 3, 14), "40"));
        }},
};

class HistoryRepaintTest : public GoalCardUpdateTest, public ::testing::WithParamInterface<HistoryChange> { };

TEST_P(HistoryRepaintTest, TheWindowShowsWhatAFullRepaintWould)
{
    std::vector<SavingsGoal::Contribution> contributions;
    for (int i = 0; i < 30; ++i)
        contributions.push_back(contribution(
            day(2025, 1, 1) + std::chrono::days(i * 7), i % 4 == 3 ? "-5" : "20", i % 3 == 0 ? "Versamento" : ""));
    const SavingsGoal g = goal("Casa", "5000", std::nullopt, contributions);
    writeGoals({g, goal("Auto", "900", std::nullopt)});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    ui::GoalCard* card = page->card(g.id);
    ASSERT_TRUE(card);
    card->setShowsHistory(true);
    settle();
    ASSERT_TRUE(card->historyView() && card->historyView()->isVisible());
    ASSERT_EQ(test::differing(test::onScreen(window), test::repainted(window)), QRect());

    Ledger book = model->ledger();
    GetParam().change(book.savingsGoals.front(), *this);
    const std::size_t rows = book.savingsGoals.front().contributions.size();
    model->setLedger(std::move(book));
    // The card follows its list's new height a few turns later.
    for (int turn = 0; turn < 4; ++turn)
        settle();
    ASSERT_EQ(card->historyRows()->rowCount(), static_cast<int>(rows));
    EXPECT_EQ(test::differing(test::onScreen(window), test::repainted(window)), QRect());
}

INSTANTIATE_TEST_SUITE_P(Changes, HistoryRepaintTest, ::testing::ValuesIn(historyChanges));

// In a narrow window the status wraps: a card whose status changes length takes the height a new page
// gives the same goal, and so do the cards around it.
TEST_F(GoalCardUpdateTest, ACardUpdatedInPlaceTakesTheSizeOfAFreshOne)
{
    const SavingsGoal first = goal("Vacanza", "600", day(2026, 6, 15));
    const SavingsGoal second = goal("Auto", "900", std::nullopt, {contribution(day(2026, 2, 1), "300")});
    writeGoals({first, second});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window, {420, 900});

    const auto heightsOf = [](ui::GoalsView& shown, const std::vector<Uuid>& ids) {
        std::vector<std::pair<int, int>> heights;
        for (const Uuid& id : ids)
            heights.emplace_back(shown.card(id)->height(), shown.card(id)->statusLabel()->height());
        return heights;
    };
    for (const char* amount : {"200", "400", "-550"}) {
        SCOPED_TRACE(amount);
        Ledger book = model->ledger();
        addContribution(book, Decimal::parse(amount).value(), first.id, day(2026, 3, 10), "");
        model->setLedger(std::move(book));
        settle();

        QWidget freshWindow;
        freshWindow.resize(window.size());
        auto* fresh = new ui::GoalsView(*model, &freshWindow);
        fresh->resize(freshWindow.size());
        freshWindow.show();
        settle();
        EXPECT_EQ(page->card(first.id)->statusLabel()->text(), fresh->card(first.id)->statusLabel()->text());
        EXPECT_EQ(heightsOf(*page, {first.id, second.id}), heightsOf(*fresh, {first.id, second.id}));
    }
}

// The history's texts are kept per contribution: one changed under the same id shows its new values.
TEST_F(GoalCardUpdateTest, AContributionChangedUnderItsIdShowsItsNewDayAndAmount)
{
    const SavingsGoal g = goal("Bici", "800", std::nullopt,
        {contribution(day(2026, 2, 3), "120", "Tredicesima"), contribution(day(2026, 2, 20), "-20.5")});
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalCard* card = show(*model, window)->card(g.id);
    ASSERT_TRUE(card);
    card->setShowsHistory(true);
    settle();
    ui::ContributionListModel* rows = card->historyRows();
    using Column = ui::ContributionListModel::Column;
    const auto text = [&](int row, int column) { return rows->index(row, column).data().toString(); };
    ASSERT_EQ(text(0, Column::dateColumn), QStringLiteral("3 feb 2026"));
    ASSERT_EQ(text(0, Column::amountColumn), QStringLiteral("+120,00\u00a0€"));

    Ledger book = model->ledger();
    SavingsGoal::Contribution& first = book.savingsGoals.front().contributions.front();
    first.date = day(2026, 2, 4);
    first.amount = Decimal(-7);
    model->setLedger(std::move(book));
    settle();
    EXPECT_EQ(text(0, Column::dateColumn), QStringLiteral("4 feb 2026"));
    EXPECT_EQ(text(0, Column::amountColumn), QStringLiteral("-7,00\u00a0€"));
    EXPECT_EQ(rows->index(0, Column::deleteColumn).data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("Elimina il versamento del 4 feb 2026, -7,00\u00a0€"));
    EXPECT_EQ(text(1, Column::amountColumn), QStringLiteral("-20,50\u00a0€"));
}

} // namespace
