#pragma once
// Draws one line of a person's shared history: the date in a 100-point column, the description, the
// signed effect (income colour above zero, expense colour otherwise) and, on entries, a borderless
// "minus.circle" button that asks for the entry's deletion at once.

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace orvanta::ui {

class SharedHistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int sideMargin = 10;
    static constexpr int dateWidth = 100;
    static constexpr int buttonSide = 22;

    explicit SharedHistoryDelegate(QObject* parent = nullptr);

    static int rowHeight(const QFont& font);
    // Where an entry's button lies in its row's rectangle.
    static QRect buttonRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

Q_SIGNALS:
    void deleteRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    QPersistentModelIndex pressed_;
};

} // namespace orvanta::ui
