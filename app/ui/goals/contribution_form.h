#pragma once
// The small form that records one deposit into a goal or one withdrawal from it, shown as a popup
// under the card's "Versa o ritira…" button, on the sheets' own frame (rows, refusal and buttons as every
// editing sheet lays them out). The amount is typed without a sign; the picker says which way it goes.
// Return or the confirm button submits: an amount that is not above zero, or a refusal of the core, stays
// in the form with its message and every typed value; otherwise the contribution is added to a copy of
// the book, the copy stored in the model and saved, and the form closes. Each opening is a new form;
// Escape, "Annulla" and a click outside close it with nothing stored; every closing ends in finished().

#include "app/ui/widgets/sheet_scaffold.h"
#include "core/uuid.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class DayField;
class SegmentedControl;

class ContributionForm : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int formWidth = 300;

    ContributionForm(LedgerViewModel& model, const Uuid& goalID, QWidget* parent = nullptr);

    // Places the popup under `anchor` and shows it with the focus in the amount field.
    void popUp(QWidget* anchor);
    void submit();

    const std::optional<QString>& error() const { return error_; }
    SegmentedControl* kindControl() const { return kind_; }
    QLineEdit* amountField() const { return amount_; }
    DayField* dateField() const { return date_; }
    QLineEdit* noteField() const { return note_; }
    // The refusal shown under the fields (empty and hidden while there is none).
    QLabel* errorLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isWithdrawal() const;

    LedgerViewModel& model_;
    Uuid goalID_;
    std::optional<QString> error_;
    SegmentedControl* kind_;
    QLineEdit* amount_;
    DayField* date_;
    QLineEdit* note_;
};

} // namespace orvanta::ui
