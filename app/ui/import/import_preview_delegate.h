#pragma once
// Draws a row of the import preview: the date in a column of its own with digits of equal width, the
// note on one line in the secondary colour, and the amount as every list of movements shows it.

#include <QStyledItemDelegate>

namespace orvanta::ui {

class ImportPreviewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr qreal dateWidth = 96;
    static constexpr qreal spacing = 12;

    using QStyledItemDelegate::QStyledItemDelegate;
    static int rowHeight(const QFont& font);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orvanta::ui
