/*
 * Keeps a combo box filled with the ledger's accounts, each item carrying its account id as data.
 * The chosen id lives in selection_, apart from the current index, so it survives the refill at
 * each ledgerChanged.
 */
#include "app/ui/movements/account_picker.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"

#include <QSignalBlocker>

namespace orvanta::ui {

AccountPicker::AccountPicker(LedgerViewModel& model, QWidget* parent)
    : ElidingComboBox(parent)
    , model_(model)
{
    setAccessibleName(appText("Conto"));
    fill();
    connect(&model_, &LedgerViewModel::ledgerChanged, this, &AccountPicker::fill);
    // The picker's own changes are made with its signals blocked.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        selection_ = itemData(index).toString();
        Q_EMIT selectionChanged(selection_);
    });
}

void AccountPicker::setSelection(const QString& accountID)
{
    selection_ = accountID;
    showSelection();
}

void AccountPicker::fill()
{
    // clear() and the first addItem move the current index; unblocked, the handler above would
    // replace selection_ with the first account.
    const QSignalBlocker quiet(this);
    clear();
    for (const Account& account : model_.ledger().accounts) {
        // Item texts of a combo box are never read as markup.
        addItem(icons::symbolIcon(QString::fromStdString(account.symbol)), QString::fromStdString(account.name),
            QString::fromStdString(account.id));
    }
    showSelection();
}

void AccountPicker::showSelection()
{
    const QSignalBlocker quiet(this);
    // An id not in the list gives -1, which shows no item; selection_ is kept, so a later refill
    // containing that account selects it.
    setCurrentIndex(findData(selection_));
}

} // namespace orvanta::ui
