/*
 * Offers the euro first, then the common currencies, with each entry's code as its item data.
 * Callers see the euro as no value: setCurrency turns std::nullopt into the euro entry, and
 * currency() turns that entry back into std::nullopt.
 */
#include "app/ui/editor/currency_picker.h"

#include "app/model/app_texts.h"
#include "core/exchange_rates.h"

#include <QSignalBlocker>

namespace orvanta::ui {

namespace {

const QString euroCode = QStringLiteral("EUR");

} // namespace

CurrencyPicker::CurrencyPicker(QWidget* parent)
    : FittedComboBox(parent)
{
    setObjectName(QStringLiteral("currencyPicker"));
    setAccessibleName(appText("Valuta"));
    addItem(appText("EUR – euro"), euroCode);
    insertSeparator(count());
    for (std::string_view code : Currencies::common) {
        const QString text = QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
        addItem(text, text);
    }
    setMaxVisibleItems(16);
    // setCurrency blocks the signals: any other change is the user's choice, by any road.
    connect(this, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT currencyChosen(currency()); });
}

void CurrencyPicker::setCurrency(const std::optional<std::string>& code)
{
    const QSignalBlocker quiet(this);
    const QString shown = code ? QString::fromStdString(*code) : euroCode;
    const int index = findData(shown);
    // A code that is not in the list falls back to index 0, the euro, and currency() then returns
    // no value.
    setCurrentIndex(index >= 0 ? index : 0);
}

std::optional<std::string> CurrencyPicker::currency() const
{
    const QString code = currentData().toString();
    // The data is empty when no entry is current.
    if (code.isEmpty() || code == euroCode)
        return std::nullopt;
    return code.toStdString();
}

} // namespace orvanta::ui
