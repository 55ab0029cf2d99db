#pragma once
// Paints the cells of the search results from the row's movement: the date with digits of one width,
// the category label, the note in the secondary colour, the amount at the trailing edge. Nothing is a
// widget, so a table of any length costs only the rows in view.

#include <QStyledItemDelegate>

namespace orvanta::ui {

class SearchResultsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every row is this tall.
    static int rowHeight(const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orvanta::ui
