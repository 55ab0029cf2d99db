#pragma once
// The rule editor: a window-modal sheet, 440 wide, over a draft: "Se la descrizione contiene" and "La
// categoria è", one picker with the expense categories under "Uscite" and the income ones under
// "Entrate" (headers that cannot be chosen). A category the book no longer has shows no choice.
// "Crea" (or "Salva") is the default button and always enabled: the model trims the text and checks
// it and the category; on a refusal the sheet stays open with the message under the picker and the
// fields as typed. "Annulla" and Escape close it with nothing stored.

#include "app/ui/organisation/category_rule_draft.h"

#include "app/ui/widgets/sheet_scaffold.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class RuleEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 440;

    RuleEditor(LedgerViewModel& model, const CategoryRuleDraft& draft, QWidget* parent = nullptr);

    const CategoryRuleDraft& draft() const { return draft_; }
    const std::optional<QString>& error() const { return error_; }

    // The confirmation button's action.
    void save();

    QLineEdit* patternField() const { return pattern_; }
    QComboBox* categoryPicker() const { return category_; }
    QLabel* errorLabel() const;

private:
    void fillCategories();

    LedgerViewModel& model_;
    CategoryRuleDraft draft_;
    std::optional<QString> error_;
    QLineEdit* pattern_;
    QComboBox* category_;
};

} // namespace orvanta::ui
