#pragma once
// Paints every cell of the movements list from the row's movement: date, category (or a transfer's
// two accounts), note with the recurring symbol, account, attachment count and amount. Nothing is a
// widget; a cell costs a few lookups and the texts it draws.

#include <QStyledItemDelegate>

namespace orvanta::ui {

class TransactionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every row is this tall (the list uses uniform row heights).
    static int rowHeight(const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orvanta::ui
