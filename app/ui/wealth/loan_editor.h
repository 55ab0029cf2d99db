#pragma once
// The loan editor: a window-modal sheet, 460 wide, over a draft. "Nome", "Capitale (€)", "Tasso annuo
// (%)", two steppers on the one number of months (by 12 and by 1, from 1 to 480, or up to a stored
// loan's longer count so opening never shortens it), "Prima rata", and while the texts give a loan the
// instalment and the total interest, computed at each keystroke. Then "Registra le rate come movimenti
// ricorrenti" with, while it is on, the category and (with two accounts or more) the account.
// "Crea" (or "Salva") is always enabled: unreadable figures are refused here with the core's invalid-
// loan message, without calling the model; everything else the model checks. On a refusal the sheet
// stays open with the one message under the recurring settings and every field as typed.

#include "app/ui/wealth/loan_draft.h"

#include "app/ui/widgets/sheet_scaffold.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class AccountPicker;
class DayField;
class GroupedFormRow;
class PlainLabel;

class LoanEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 460;
    static constexpr int usualLongest = 480;

    LoanEditor(LedgerViewModel& model, const LoanDraft& draft, QWidget* parent = nullptr);

    const LoanDraft& draft() const { return draft_; }
    const std::optional<QString>& error() const { return error_; }

    // The confirmation button's action.
    void save();

    // The years of a count of months as the stepper's label writes them ("20", "20,5").
    static QString yearsText(int months);

    QLineEdit* nameField() const { return name_; }
    QLineEdit* principalField() const { return principal_; }
    QLineEdit* rateField() const { return rate_; }
    QSpinBox* yearStepper() const { return byYear_; }
    QSpinBox* monthStepper() const { return byMonth_; }
    PlainLabel* durationLabel() const { return duration_; }
    DayField* firstPaymentField() const { return firstPayment_; }
    // Shown only while the texts give a loan.
    bool showsPreview() const;
    PlainLabel* instalmentLabel() const { return instalment_; }
    PlainLabel* totalInterestLabel() const { return totalInterest_; }
    QCheckBox* recurringToggle() const { return recurring_; }
    QComboBox* categoryPicker() const { return category_; }
    // Only in a book of two or more accounts.
    AccountPicker* accountPicker() const { return account_; }
    bool showsCategoryPicker() const;
    bool showsAccountPicker() const;
    // The refusal shown under the fields (empty and hidden while there is none).
    QLabel* errorLabel() const;

private:
    void makeMainSection();
    void makeRecurringSection();
    void setMonths(int months);
    void updatePreview();
    void showRecurringRows();

    LedgerViewModel& model_;
    LoanDraft draft_;
    std::optional<QString> error_;
    QLineEdit* name_ = nullptr;
    QLineEdit* principal_ = nullptr;
    QLineEdit* rate_ = nullptr;
    QSpinBox* byYear_ = nullptr;
    QSpinBox* byMonth_ = nullptr;
    PlainLabel* duration_ = nullptr;
    DayField* firstPayment_ = nullptr;
    PlainLabel* instalment_ = nullptr;
    PlainLabel* totalInterest_ = nullptr;
    GroupedFormRow* instalmentRow_ = nullptr;
    GroupedFormRow* totalInterestRow_ = nullptr;
    QCheckBox* recurring_ = nullptr;
    QComboBox* category_ = nullptr;
    AccountPicker* account_ = nullptr;
    GroupedFormRow* categoryRow_ = nullptr;
    GroupedFormRow* accountRow_ = nullptr;
};

} // namespace orvanta::ui
