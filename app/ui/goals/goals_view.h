#pragma once
// The "Obiettivi" page: one card per savings goal in the book's order, or, without goals, the empty
// state with its "Nuovo obiettivo" button; the page's own "Nuovo obiettivo" button is always there (a Tab
// stop only while the empty state's is not).
// Both open the goal editor on a new goal; a card's "Modifica" opens it on that goal. Cards are kept per
// goal id and updated in place when the book changes, once per turn of the event loop.

#include "app/ui/goals/goal_draft.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class EmptyStateView;
class GoalCard;
class GoalEditor;
class PageScrollArea;
class RowList;

class GoalsView : public QWidget {
    Q_OBJECT
public:
    explicit GoalsView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the cards up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();
    // Opens the editor on the draft; nothing while one is open.
    void openEditor(const GoalDraft& draft);

    GoalCard* card(const Uuid& goalID) const;
    // Goal ids of the cards, top to bottom.
    std::vector<Uuid> shownIDs() const { return order_; }
    QPushButton* newGoalButton() const { return new_; }
    EmptyStateView* emptyState() const { return empty_; }
    QPushButton* emptyStateButton() const { return emptyAction_; }
    GoalEditor* editor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void scheduleRefresh();
    // The cards shown, top to bottom.
    std::vector<QWidget*> cardsInOrder() const;

    LedgerViewModel& model_;
    QPushButton* new_;
    EmptyStateView* empty_;
    QPushButton* emptyAction_;
    PageScrollArea* scroll_;
    QStackedLayout* stack_;
    QVBoxLayout* cards_;
    RowList* rows_;
    std::map<Uuid, GoalCard*> cardsByID_;
    std::vector<Uuid> order_;
    QPointer<GoalEditor> editor_;
    bool pending_ = false;
};

} // namespace orvanta::ui
