#pragma once
// Paints a row of the recurring movements page from its rule: the category label with the line of
// details under it (worked out for the rows painted, with the clock of that moment), the signed amount
// in the income or expense colour, and the buttons "Modifica" and "Elimina".

#include "app/ui/organisation/row_actions_delegate.h"

namespace orvanta::ui {

class RecurringRowDelegate : public RowActionsDelegate {
    Q_OBJECT
public:
    using RowActionsDelegate::RowActionsDelegate;

    static int rowHeight(const QFont& font);

    std::vector<RowAction> actions(const QModelIndex& index) const override;
    // The note, or the category's name when the note is empty.
    QString itemName(const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orvanta::ui
