#pragma once
// The "Ricorrenti" page: the book's recurring movements in stored order, each row with its category,
// a line of details, its signed amount and the buttons "Modifica" and "Elimina" (at once, without a
// question: the movements already made stay). "Nuova ricorrenza", here or in the empty page's
// placeholder, opens the editor on a new rule. The page changes the book only through the model.

#include "app/ui/organisation/organisation_page.h"
#include "app/ui/organisation/recurring_draft.h"

#include <QPointer>

class QPushButton;
class QStackedWidget;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class ActionListView;
class EmptyStateView;
class RecurringEditor;
class RecurringListModel;
class RecurringRowDelegate;

class RecurringView : public OrganisationPage {
    Q_OBJECT
public:
    explicit RecurringView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the list up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    // Opens the editor on the draft; nothing while one is open.
    void openEditor(const RecurringDraft& draft);

    RecurringListModel* listModel() const { return rows_; }
    ActionListView* list() const { return list_; }
    EmptyStateView* emptyState() const { return empty_; }
    // Whether the placeholder is shown instead of the list.
    bool showsEmptyState() const;
    QPushButton* newButton() const { return new_; }
    QPushButton* emptyNewButton() const { return emptyNew_; }
    RecurringEditor* editor() const;

private:
    void act(int row, int kind);
    void showState();

    LedgerViewModel& model_;
    RecurringListModel* rows_;
    RecurringRowDelegate* delegate_;
    QPushButton* new_;
    QStackedWidget* stack_;
    EmptyStateView* empty_;
    QPushButton* emptyNew_;
    ActionListView* list_;
    QPointer<RecurringEditor> editor_;
};

} // namespace orvanta::ui
