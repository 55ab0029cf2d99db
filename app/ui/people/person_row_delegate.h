#pragma once
// Draws a person's row in the shared-expenses list: the person symbol and the name leading, the
// balance's coloured words trailing. On a selected row of the focused list everything takes the
// selection's text colour.

#include <QFont>
#include <QStyledItemDelegate>
#include <optional>
#include <utility>

namespace orvanta::ui {

class PersonRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int sideMargin = 10;

    explicit PersonRowDelegate(QObject* parent = nullptr);

    static int rowHeight(const QFont& font);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The balance's font for rows in `font`.
    const QFont& balanceFont(const QFont& font) const;

    mutable std::optional<std::pair<QFont, QFont>> balanceFont_;
};

} // namespace orvanta::ui
