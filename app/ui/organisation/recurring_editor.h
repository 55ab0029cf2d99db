#pragma once
// The recurring movement editor: a window-modal sheet, 440 wide, over a draft. "Tipo" ("Uscita",
// "Entrata" and, with two accounts or on a transfer, "Giroconto"), "Importo (€)", then "Da" and
// "Verso" for a transfer or "Categoria" (and "Conto" with two accounts) otherwise, "Nota"; "Si
// ripete", "La prima volta", "Ha una fine" and "L'ultima volta" (only while it has one), dates only.
// "Crea" (or "Salva") is the default button and always enabled: the amount is checked first, then
// the model checks the rule, stores it and posts what has already fallen due. On a refusal the sheet
// stays open with the message under the dates and every field as typed. "Annulla" and Escape close it
// with nothing stored.

#include "app/ui/organisation/recurring_draft.h"

#include "app/ui/widgets/sheet_scaffold.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AccountPicker;
class GroupedFormRow;
class SegmentedControl;

class RecurringEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 440;

    RecurringEditor(LedgerViewModel& model, const RecurringDraft& draft, QWidget* parent = nullptr);

    const RecurringDraft& draft() const { return draft_; }
    const std::optional<QString>& error() const { return error_; }

    // The confirmation button's action.
    void save();

    SegmentedControl* kindControl() const { return kind_; }
    QLineEdit* amountField() const { return amount_; }
    QComboBox* fromPicker() const { return from_; }
    QComboBox* toPicker() const { return to_; }
    QComboBox* categoryPicker() const { return category_; }
    // Only in a book of two or more accounts.
    AccountPicker* accountPicker() const { return account_; }
    QLineEdit* noteField() const { return note_; }
    QComboBox* frequencyPicker() const { return frequency_; }
    QDateEdit* startField() const { return start_; }
    QCheckBox* endToggle() const { return hasEnd_; }
    QDateEdit* endField() const { return end_; }
    QLabel* errorLabel() const;

private:
    void makeMainSection();
    void makeRepeatSection();
    void setDay(QDateEdit* field, Instant day);
    Instant dayOf(const QDate& date) const;
    // Shows the draft's kind, accounts and category in the fields.
    void showDraft();
    void fillCategories();
    void fillAccounts();

    LedgerViewModel& model_;
    RecurringDraft draft_;
    std::optional<QString> error_;
    bool manyAccounts_;
    SegmentedControl* kind_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
    QComboBox* category_ = nullptr;
    AccountPicker* account_ = nullptr;
    QLineEdit* note_ = nullptr;
    QComboBox* frequency_ = nullptr;
    QDateEdit* start_ = nullptr;
    QCheckBox* hasEnd_ = nullptr;
    QDateEdit* end_ = nullptr;
    GroupedFormRow* fromRow_ = nullptr;
    GroupedFormRow* toRow_ = nullptr;
    GroupedFormRow* categoryRow_ = nullptr;
    GroupedFormRow* accountRow_ = nullptr;
    GroupedFormRow* endRow_ = nullptr;
};

} // namespace orvanta::ui
