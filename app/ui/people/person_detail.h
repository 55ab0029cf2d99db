#pragma once
// The detail of one person on the shared-expenses page: how the user and the person stand, the form
// that records a settlement or an advance with them ("Registra"), and their shared history, newest
// first, where recorded entries can be deleted at once.
//
// The page keeps one detail while the selection moves from person to person: setPerson shows the other
// person and leaves the form as typed. Recording adds the entry on a copy of the book through the
// model, which stores and saves it; Return in a field records nothing. The message under the form
// changes only when "Registra" is pressed.

#include "core/decimal.h"
#include "core/shared_expense.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class BalanceText;
class ElidedLabel;
class GroupedFormRow;
class PlainLabel;
class SecondaryLabel;
class SharedHistoryModel;
class SharedHistoryView;

class PersonDetail : public QWidget {
    Q_OBJECT
public:
    PersonDetail(LedgerViewModel& model, const Person& person, QWidget* parent = nullptr);

    const Person& person() const { return person_; }
    // Shows another person; the form keeps what was typed.
    void setPerson(const Person& person);
    // Reads the person's balance and history from the book again.
    void refresh();

    // The balance shown now.
    const Decimal& balance() const;
    // Prepares the entry that brings `balance` to zero; records nothing.
    void settleAll(const Decimal& balance);
    // Records the form's entry, or shows why not and changes nothing.
    void record();

    SharedEntry::Kind kind() const;
    void setKind(SharedEntry::Kind kind);

    ElidedLabel* nameLabel() const { return name_; }
    BalanceText* balanceText() const { return balanceText_; }
    QComboBox* kindPicker() const { return kindPicker_; }
    QLineEdit* amountField() const { return amount_; }
    QDateEdit* dateField() const { return date_; }
    QLineEdit* noteField() const { return note_; }
    // Empty while there is no message.
    QString errorText() const;
    SecondaryLabel* errorLabel() const { return error_; }
    QPushButton* settleButton() const { return settle_; }
    QPushButton* recordButton() const { return record_; }
    SharedHistoryModel& history() const { return *history_; }
    SharedHistoryView* historyView() const { return historyView_; }

private:
    QWidget* buildHeader();
    QWidget* buildForm();
    QWidget* buildHistory();
    void setError(const QString& text);
    void deleteEntry(int row);

    LedgerViewModel& model_;
    Person person_;
    ElidedLabel* name_ = nullptr;
    QWidget* header_ = nullptr;
    BalanceText* balanceText_ = nullptr;
    QComboBox* kindPicker_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QDateEdit* date_ = nullptr;
    QLineEdit* note_ = nullptr;
    SecondaryLabel* error_ = nullptr;
    GroupedFormRow* errorRow_ = nullptr;
    QPushButton* settle_ = nullptr;
    QPushButton* record_ = nullptr;
    SharedHistoryModel* history_ = nullptr;
    SharedHistoryView* historyView_ = nullptr;
};

} // namespace orvanta::ui
