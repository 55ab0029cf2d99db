#pragma once
// The shared-expenses page: the people the user shares expenses with, in the order they were added,
// each with how the two stand; a field to add a person; the detail of the person selected (or, with
// none, a note on how sharing works). Deleting a person ("Elimina…" in the row's menu, or Delete)
// asks first. Balances come from one pass over the book per change; the page keeps nothing else.
//
// One detail serves while the selection moves from person to person (its form keeps what was typed);
// after the note was shown in between, a new detail starts empty.

#include "app/ui/people/row_actions_list_view.h"
#include "core/shared_expense.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QAction;
class QLineEdit;
class QListView;
class QMessageBox;
class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class EmptyStateView;
class PeopleListModel;
class PersonDetail;
class PersonRowDelegate;
class SecondaryLabel;

class SharedView : public QWidget {
    Q_OBJECT
public:
    static constexpr int listWidth = 300;

    explicit SharedView(LedgerViewModel& model, QWidget* parent = nullptr);

    // Brings the list and the detail up to date now instead of at the next turn (tests and benchmarks).
    void refreshNow();

    // The person selected in the list, if any.
    const std::optional<Uuid>& selectedPersonID() const { return selected_; }
    // Selects the person's row (none: clears the selection).
    void select(const std::optional<Uuid>& id);

    // Adds the typed name, as "Aggiungi" and Return in the field do.
    void addPerson();
    // Asks whether to delete the person; nothing while a confirmation is open.
    void requestDeletion(const Person& person);

    RowActionsListView* peopleList() const { return list_; }
    PeopleListModel& people() const { return *people_; }
    QLineEdit* nameField() const { return nameField_; }
    QPushButton* addButton() const { return add_; }
    // Empty while there is no message.
    QString errorText() const;
    // The detail of the selected person; nullptr while the note is shown.
    PersonDetail* detail() const;
    EmptyStateView* placeholder() const { return placeholder_; }
    QMessageBox* confirmation() const;
    QAction* deleteAction() const { return delete_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildList();
    void scheduleRefresh();
    void selectionMoved();
    void updateDetail();
    void showContextMenu(const QPoint& position);
    void requestDeletionOfCurrent();

    LedgerViewModel& model_;
    PeopleListModel* people_;
    PersonRowDelegate* delegate_ = nullptr;
    RowActionsListView* list_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QPushButton* add_ = nullptr;
    SecondaryLabel* error_ = nullptr;
    QAction* delete_ = nullptr;
    QWidget* detailArea_ = nullptr;
    EmptyStateView* placeholder_ = nullptr;
    QPointer<PersonDetail> detail_;
    QPointer<QMessageBox> confirmation_;
    std::optional<Uuid> selected_;
    std::optional<Person> deleting_;
    bool pending_ = false;
};

} // namespace orvanta::ui
