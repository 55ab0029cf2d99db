// A goal card as a reader and a narrow window meet it: a name of any length elides (whole in the tooltip
// and the accessible name) and leaves the amounts and the actions at the trailing edge; the card, its
// progress bar, its buttons and its history rows carry the goal's values and name the goal they act on;
// the page takes no Tab stop of its own.

#include "app/ui/goals/contribution_history_view.h"
#include "app/ui/goals/contribution_list_model.h"
#include "app/ui/goals/goal_card.h"
#include "app/ui/goals/goal_progress_bar.h"
#include "app/ui/widgets/elided_label.h"
#include "app/ui/widgets/plain_text.h"
#include "tests/app/ui/goals/goals_test_support.h"
#include "tests/app/ui/search/screen_checks.h"

#include <QAccessibleValueInterface>
#include <QLabel>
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

// The status line and the actions size themselves as a plain label and a plain flat button would, in the
// same font and style: whatever the text, at every width the card is laid out at.
TEST_F(GoalCardReadingTest, TheStatusAndActionsTakeTheRoomPlainWidgetsWould)
{
    const SavingsGoal g = goal("Vacanza", "1500", std::nullopt, {contribution(day(2026, 2, 1), "300")});
    writeGoals({g});
    auto model = makeModel();
    QWidget window;
    ui::GoalsView* page = show(*model, window);
    ui::GoalCard* card = page->card(g.id);
    ASSERT_TRUE(card);

    QLabel* status = card->statusLabel();
    const QString texts[] = {
        QStringLiteral("Obiettivo raggiunto!"),
        QStringLiteral("Al ritmo attuale non arrivi in tempo: servono 3.333,33\u00a0€ al mese fino al 1 gennaio 2026."),
        QStringLiteral("Unaparolamoltolungasenzaspazichenonsispezzamai e poi parole brevi"),
        QStringLiteral("Due righe\ncon un a capo e altro testo per andare a capo ancora"),
        QStringLiteral("  spazi   multipli   e in fondo   "),
        QStringLiteral("x"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        status->setText(text);
        ui::SecondaryLabel plain(text, ui::TextStyle::callout, card);
        plain.setFont(status->font());
        plain.setWordWrap(true);
        EXPECT_EQ(status->sizeHint(), plain.sizeHint());
        EXPECT_EQ(status->minimumSizeHint(), plain.minimumSizeHint());
        for (const int width : {0, 1, 40, 97, 160, 233, 310, 480, 800, 5000}) {
            SCOPED_TRACE(width);
            EXPECT_EQ(status->heightForWidth(width), plain.heightForWidth(width));
        }
    }

    // Every action, also once the history's text turns to "Nascondi".
    for (const bool shown : {false, true}) {
        card->setShowsHistory(shown);
        for (QPushButton* action :
            {card->contributeButton(), card->historyButton(), card->editButton(), card->deleteButton()}) {
            SCOPED_TRACE(action->text().toStdString());
            QPushButton plain(action->text(), card);
            plain.setFont(action->font());
            plain.setFlat(true);
            plain.setAutoDefault(false);
            EXPECT_EQ(action->sizeHint(), plain.sizeHint());
            EXPECT_LE(action->minimumSizeHint().width(), plain.sizeHint().width());
            EXPECT_EQ(action->minimumSizeHint().height(), plain.sizeHint().height());
        }
    }
}

} // namespace
