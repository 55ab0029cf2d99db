#pragma once
// The valuation editor: a window-modal sheet, 380 wide, headed "Valore di «name»": "Nuovo valore (€)"
// (its prompt the asset's current value) and "Al", a day that may lie in the future. "Salva" is always
// enabled: the model reads the value and records it at noon of the day beside any other of that day.
// On a refusal the sheet stays open with the message under the fields.

#include "core/asset.h"

#include "app/ui/widgets/sheet_scaffold.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace orvanta {
class LedgerViewModel;
}

namespace orvanta::ui {

class DayField;

class ValuationEditor : public SheetScaffold {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 380;

    ValuationEditor(LedgerViewModel& model, const Asset& asset, QWidget* parent = nullptr);

    const std::optional<QString>& error() const { return error_; }
    void save();

    QLineEdit* valueField() const { return value_; }
    DayField* dayField() const { return day_; }
    // The refusal shown under the fields (empty and hidden while there is none).
    QLabel* errorLabel() const;

private:
    LedgerViewModel& model_;
    Asset asset_;
    std::optional<QString> error_;
    QLineEdit* value_ = nullptr;
    DayField* day_ = nullptr;
};

} // namespace orvanta::ui
