#pragma once
// The account editor: a window-modal sheet, 420 wide, over a draft: "Nome", "Saldo iniziale (€)",
// "Avvisami se il saldo scende sotto (€)" and the symbol grid over the account symbols. Saving reads
// the opening balance, then the threshold, then applies the core's account operations to a copy of the
// book (a new account gets its threshold in the same save) and hands the copy to the model, which
// stores and saves it. "Crea" (or "Salva") is the default button and always enabled; on a refusal the
// sheet stays open with the one message under the fields and every field as typed. "Annulla" and
// Escape close it with nothing stored.

#include "app/ui/organisation/account_draft.h"

#include "app/ui/widgets/sheet_scaffold.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class SymbolGrid;

class AccountEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 420;

    AccountEditor(LedgerViewModel& model, const AccountDraft& draft, QWidget* parent = nullptr);

    const AccountDraft& draft() const { return draft_; }
    const std::optional<QString>& error() const { return error_; }

    // The confirmation button's action.
    void save();

    QLineEdit* nameField() const { return name_; }
    QLineEdit* openingField() const { return opening_; }
    QLineEdit* thresholdField() const { return threshold_; }
    SymbolGrid* symbolGrid() const { return grid_; }
    QLabel* errorLabel() const;

private:
    // The message of the first check that fails, or nothing once the copy is stored.
    std::optional<QString> store();
    void showError();

    LedgerViewModel& model_;
    AccountDraft draft_;
    std::optional<QString> error_;
    QLineEdit* name_;
    QLineEdit* opening_;
    QLineEdit* threshold_;
    SymbolGrid* grid_;
};

} // namespace orvanta::ui
