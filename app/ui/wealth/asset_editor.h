#pragma once
// The asset editor: a window-modal sheet, 420 wide, over a draft: "Nome", for a new asset "Valore di oggi
// (€)", and the symbol grid of the twelve asset symbols. Saving reads the value first (a new asset gets
// one valuation at noon today), then the model checks the name. An existing asset keeps its valuations
// exactly. "Crea" (or "Salva") is always enabled; on a refusal the sheet stays open with the one message
// under the fields. "Annulla" and Escape close it with nothing stored.

#include "app/ui/wealth/asset_draft.h"

#include "app/ui/widgets/sheet_scaffold.h"

#include <QStringList>
#include <optional>

class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class SymbolGrid;

class AssetEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 420;

    AssetEditor(LedgerViewModel& model, const AssetDraft& draft, QWidget* parent = nullptr);

    static const QStringList& assetSymbols();

    const AssetDraft& draft() const { return draft_; }
    const std::optional<QString>& error() const { return error_; }
    void save();

    QLineEdit* nameField() const { return name_; }
    // Only for a new asset.
    QLineEdit* valueField() const { return value_; }
    SymbolGrid* symbolGrid() const { return grid_; }
    // The refusal shown under the fields (empty and hidden while there is none).
    QLabel* errorLabel() const;

private:
    std::optional<QString> store();

    LedgerViewModel& model_;
    AssetDraft draft_;
    std::optional<QString> error_;
    QLineEdit* name_ = nullptr;
    QLineEdit* value_ = nullptr;
    SymbolGrid* grid_ = nullptr;
};

} // namespace orvanta::ui
