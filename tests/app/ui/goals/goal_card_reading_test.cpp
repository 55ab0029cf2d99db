// A goal card as a reader and a narrow window meet it: a name of any length elides (whole in the tooltip
// and the accessible name) and leaves the amounts and the actions at the trailing edge; the card, its
// progress bar, its buttons and its history rows carry the goal's values and name the goal they act on;
// the page takes no Tab stop of its own.

#include "app/ui/goals/contribution_history_view.h"
#include "app/ui/goals/contribution_list_model.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goal_progress_bar.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/goals/goals_test_support.h"
#include "tests/app/ui/search/screen_checks.h"

#include <QAccessibleValueInterface>
#include <QPushButton>

using namespace orvanta;

namespace {

class GoalCardReadingTest : public test::GoalsTest { };

TEST_F(GoalCardReadingTest, ANameOfAnyLengthLeavesTheAmountsAndActionsAtTheTrailingEdge)
{
    for (const int length : {8, 60, 300}) {
        SCOPED_TRACE(length);
        const std::string name = "Vacanza" + std::string(static_cast<std::size_t>(length - 7), 'x');
        const SavingsGoal g = goal(name.c_str(), "1500", std::nullopt, {contribution(day(2026, 2, 1), "300")});
        const SavingsGoal other = goal("Auto", "900", std::nullopt);
        writeGoals({g, other});
        auto model = makeModel();
        QWidget window;
        ui::GoalsView* page = show(*model, window, {700, 900});
        ui::GoalCard* card = page->card(g.id);
        ui::GoalCard* shortCard = page->card(other.id);
        ASSERT_TRUE(card && shortCard);

        // The card keeps to the page; amounts and buttons end where the short goal's do.
        EXPECT_LE(card->width(), page->width());
        const auto right = [](QWidget* w) { return w->mapTo(w->window(), QPoint(w->width(), 0)).x(); };
        EXPECT_EQ(right(card->amountsLabel()), right(shortCard->amountsLabel()));
        EXPECT_EQ(right(card->deleteButton()), right(shortCard->deleteButton()));
        EXPECT_EQ(card->amountsLabel()->text(), QStringLiteral("300,00\u00a0€ su 1.500,00\u00a0€"));

        // The whole name stays for a reader and in the tooltip when it does not fit.
        ui::ElidedLabel* label = card->nameLabel();
        EXPECT_EQ(label->accessibleName(), QString::fromStdString(name));
        if (length == 8) {
            EXPECT_FALSE(label->isElided());
        }
        if (length == 300) {
            EXPECT_TRUE(label->isElided());
        }
        if (label->isElided()) {
            EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026)));
            EXPECT_EQ(label->toolTip(), ui::plainToolTip(QString::fromStdString(name)));
        } else {
            EXPECT_EQ(label->text(), QString::fromStdString(name));
            EXPECT_TRUE(label->toolTip().isEmpty());
        }
    }
}

TEST_F(GoalCardReadingTest, TheCardItsBarButtonsAndHistoryRowsCarryTheGoalsValues)
{
    const SavingsGoal g = goal("Vacanza", "1500", std::nullopt,
        {contribution(day(2026, 2, 1), "300"), contribution(day(2026, 3, 2), "-50", "Dentista")});
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    ui::GoalCard* card = page->card(g.id);
    ASSERT_TRUE(card);

    EXPECT_EQ(card->accessibleName(), QStringLiteral("Vacanza"));
    EXPECT_TRUE(
        card->accessibleDescription().startsWith(QStringLiteral("250,00\u00a0€ su 1.500,00\u00a0€. Senza scadenza")))
        << card->accessibleDescription().toStdString();

    QAccessibleInterface* bar = test::accessibleOf(card->progressBar());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar->text(QAccessible::Name), QStringLiteral("Avanzamento"));
    EXPECT_EQ(bar->text(QAccessible::Value), QStringLiteral("17%"));
    ASSERT_TRUE(bar->valueInterface());
    EXPECT_NEAR(bar->valueInterface()->currentValue().toDouble(), 100.0 / 6, 0.01);

    struct Named {
        QPushButton* button;
        const char* name;
    };
    for (const Named& n : {Named {card->contributeButton(), "Versa o ritira per «Vacanza»…"},
             Named {card->historyButton(), "Mostra i versamenti di «Vacanza»"},
             Named {card->editButton(), "Modifica «Vacanza»"}, Named {card->deleteButton(), "Elimina «Vacanza»"}})
        EXPECT_EQ(test::accessibleOf(n.button)->text(QAccessible::Name), QString::fromUtf8(n.name));

    card->historyButton()->click();
    settle();
    EXPECT_EQ(test::accessibleOf(card->historyButton())->text(QAccessible::Name),
        QStringLiteral("Nascondi i versamenti di «Vacanza»"));
    ASSERT_TRUE(card->historyView());
    const QAbstractItemModel* rows = card->historyView()->model();
    EXPECT_EQ(rows->index(1, ui::ContributionListModel::deleteColumn).data(Qt::AccessibleTextRole).toString(),
        QStringLiteral("Elimina il versamento del 2 mar 2026, -50,00\u00a0€"));
}

TEST_F(GoalCardReadingTest, ThePageTakesNoTabStopOfItsOwn)
{
    writeGoals({goal("Vacanza", "1500", std::nullopt)});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    EXPECT_EQ(test::containerTabStops(page), QStringList());
}

} // namespace
