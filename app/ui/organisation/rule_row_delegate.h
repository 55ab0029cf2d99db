#pragma once
// Paints a row of the categorisation rules page from its rule: the text looked for between « and », an
// arrow, the category label ("Senza categoria" for a category the book no longer has), and the buttons
// "Su" (not on the first row), "Giù" (not on the last), "Modifica" and "Elimina".

#include "app/ui/organisation/row_actions_delegate.h"

namespace orvanta::ui {

class RuleRowDelegate : public RowActionsDelegate {
    Q_OBJECT
public:
    using RowActionsDelegate::RowActionsDelegate;

    static int rowHeight(const QFont& font);

    std::vector<RowAction> actions(const QModelIndex& index) const override;
    // The text looked for.
    QString itemName(const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orvanta::ui
