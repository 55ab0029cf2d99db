#pragma once
// The "Valuta" pop-up: "EUR – euro", a separator, then the 30 common codes, each standing for its
// code. The euro is shown for no currency; choosing it answers none.

#include "app/ui/widgets/fitted_combo_box.h"
#include <optional>
#include <string>

namespace orvanta::ui {

class CurrencyPicker : public FittedComboBox {
    Q_OBJECT
public:
    explicit CurrencyPicker(QWidget* parent = nullptr);

    // None or "EUR" shows the euro.
    void setCurrency(const std::optional<std::string>& code);
    std::optional<std::string> currency() const;

Q_SIGNALS:
    // The user chose an entry: none for the euro.
    void currencyChosen(const std::optional<std::string>& code);
};

} // namespace orvanta::ui
