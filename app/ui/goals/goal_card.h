#pragma once
// One savings goal on the goals page: name and symbol, what is saved against the target, the progress
// bar, the status line, and the actions "Versa o ritira…" (a fresh contribution form each time),
// "Mostra/Nascondi i versamenti" (only with contributions), "Modifica" and "Elimina" (at once, no
// question). The card is kept per goal id and brought up to date in place, so an open history or form
// stays open across changes of the book.

#include "app/ui/widgets/card_frame.h"
#include "core/savings_goal.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class ContributionForm;
class ContributionHistoryView;
class ContributionListModel;
class ElidedLabel;
class GoalProgressBar;
class PlainLabel;
class SymbolView;

class GoalCard : public CardFrame {
    Q_OBJECT
public:
    GoalCard(LedgerViewModel& model, const SavingsGoal& goal, QWidget* parent = nullptr);

    const SavingsGoal& goal() const { return goal_; }
    // Shows the goal as the book holds it now; an equal goal is drawn again only on another day.
    void setGoal(const SavingsGoal& goal);

    // Opens a new contribution form under "Versa o ritira…"; nothing while one is open.
    void openContributionForm();
    bool showsHistory() const { return showsHistory_; }
    void setShowsHistory(bool shown);

    ElidedLabel* nameLabel() const { return name_; }
    QLabel* amountsLabel() const { return amounts_; }
    GoalProgressBar* progressBar() const { return bar_; }
    SymbolView* statusSymbol() const { return statusSymbol_; }
    QLabel* statusLabel() const { return status_; }
    QPushButton* contributeButton() const { return contribute_; }
    QPushButton* historyButton() const { return history_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    // Null until the history is first shown.
    ContributionHistoryView* historyView() const { return historyView_; }
    ContributionListModel* historyRows() const { return rows_; }
    ContributionForm* contributionForm() const;

Q_SIGNALS:
    void editRequested(const SavingsGoal& goal);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    LedgerViewModel& model_;
    SavingsGoal goal_;
    bool showsHistory_ = false;
    Instant shownAt_ {};
    SymbolView* symbol_;
    ElidedLabel* name_;
    QLabel* amounts_;
    GoalProgressBar* bar_;
    SymbolView* statusSymbol_;
    QLabel* status_;
    QPushButton* contribute_;
    QPushButton* history_;
    QPushButton* edit_;
    QPushButton* delete_;
    ContributionListModel* rows_;
    QVBoxLayout* column_;
    ContributionHistoryView* historyView_ = nullptr;
    QPointer<ContributionForm> form_;
};

} // namespace orvanta::ui
