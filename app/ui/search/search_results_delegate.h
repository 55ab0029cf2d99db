#pragma once
// Paints the cells of the search results from the row's movement: the date with digits of one width,
// the category label, the note in the secondary colour, the amount at the trailing edge. Nothing is a
// widget, so a table of any length costs only the rows in view. A cell too narrow for its text shows
// the whole text as its tooltip; one that fits shows none.

#include <QStyledItemDelegate>

namespace orvanta {
struct Transaction;
}

namespace orvanta::ui {

class SearchResultsModel;

class SearchResultsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Space left and right of a cell's content.
    static constexpr qreal cellPadding = 6;

    // Every row is this tall.
    static int rowHeight(const QFont& font);
    // The width the movement's cell in `column` needs to show whole, padding left out.
    static qreal contentWidth(const SearchResultsModel& rows, const Transaction& t, int column, const QFont& font);
    // Whether the cell at `index`, laid out in `rect`, cuts its content.
    static bool isCut(const QModelIndex& index, const QRect& rect, const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};

} // namespace orvanta::ui
