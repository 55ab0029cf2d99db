#pragma once
// Paints the sidebar's rows: group headers, pages with their tinted badge and the alerts count, and
// saved searches indented under the search page. No widget per row. A title cut short shows whole in
// the row's tooltip.

#include <QStyledItemDelegate>

namespace orvanta::ui {

class SidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int badgeSize = 20;
    static constexpr int rowHeight = 30;
    static constexpr int headerHeight = 30;
    static constexpr int savedSearchIndent = 30;

    explicit SidebarDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // Where a page or saved-search row draws its title.
    static QRect titleRect(const QStyleOptionViewItem& option, const QModelIndex& index);
};

} // namespace orvanta::ui
