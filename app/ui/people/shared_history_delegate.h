#pragma once
// Draws one line of a person's shared history: the date in a 100-point column, the description, the
// signed effect (income colour above zero, expense colour otherwise) and, on entries, a borderless
// "minus.circle" button that asks for the entry's deletion at once. A narrow row keeps the button and the
// whole effect at the trailing edge; the date column and then the description give way.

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

    struct Columns {
        QRectF date;
        QRectF description; // empty when nothing is left for it
        QRectF effect;
    };
    // The row's columns in `font` (the callout font of the view) for an effect text.
    static Columns columns(const QRect& row, const QFont& font, bool deletable, const QString& effect);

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
