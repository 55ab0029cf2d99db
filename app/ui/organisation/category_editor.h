#pragma once
// The category editor: a window-modal sheet, 420 wide, over a draft. "Nome", "Tipo" (only for a new
// category: "Uscita" or "Entrata") and the symbol grid over the category symbols. "Crea" (or "Salva"
// for an existing category) is the default button and always enabled: the model validates, and on a
// refusal the sheet stays open with the message under the fields and every field as typed. "Annulla"
// and Escape close it with nothing stored.

#include "app/ui/organisation/category_draft.h"

#include "app/ui/widgets/sheet_scaffold.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class SegmentedControl;
class SymbolGrid;

class CategoryEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 420;

    CategoryEditor(LedgerViewModel& model, const CategoryDraft& draft, QWidget* parent = nullptr);

    const CategoryDraft& draft() const { return draft_; }
    const std::optional<QString>& error() const { return error_; }

    // The confirmation button's action.
    void save();

    QLineEdit* nameField() const { return name_; }
    // Only for a new category.
    SegmentedControl* kindControl() const { return kind_; }
    SymbolGrid* symbolGrid() const { return grid_; }
    QLabel* errorLabel() const;

private:
    LedgerViewModel& model_;
    CategoryDraft draft_;
    std::optional<QString> error_;
    QLineEdit* name_;
    SegmentedControl* kind_ = nullptr;
    SymbolGrid* grid_;
};

} // namespace orvanta::ui
