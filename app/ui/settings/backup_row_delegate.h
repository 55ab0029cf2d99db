#pragma once
// Draws a backup's row: its date, the owner's badge (purple capsule) when the backup records one, and
// the "Ripristina…" button at the trailing edge, disabled in the sample book. A click on the button
// asks for the restore; the list view gives the keyboard its own road to the same request.

#include <QStyledItemDelegate>

namespace orvanta::ui {

class BackupRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 40;
    static constexpr int sideMargin = 10;

    explicit BackupRowDelegate(QObject* parent = nullptr);

    // Where the row's button lies in the row's rectangle.
    static QRect buttonRect(const QRect& row, const QWidget* widget);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void restoreRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    mutable QPersistentModelIndex pressed_;
};

} // namespace orvanta::ui
