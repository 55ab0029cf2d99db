#pragma once
// Draws one line of a person's shared history: the date in a 100-point column, the description, the
// signed effect (income colour above zero, expense colour otherwise) and, on entries, a borderless
// "minus.circle" button that asks for the entry's deletion at once. The button and the whole effect keep
// to the trailing edge. Where a list is too narrow to give the description a readable width beside the
// date and the effect, every row takes two lines: date and effect, then the description and the button. A
// description cut short shows whole in the row's tooltip (and the row's accessible name holds it).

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

    // The least width a description gets on the row's one line before rows take two.
    static int leastDescriptionWidth(const QFont& font);
    // Whether rows of a list whose rows are `width` wide take two lines.
    static bool stacksAt(int width, const QFont& font);
    static int rowHeight(const QFont& font);
    static int stackedRowHeight(const QFont& font);
    // Where an entry's button lies in its row's rectangle: at the trailing edge, on the second line of a
    // row of two (`font` is the view's).
    static QRect buttonRect(const QRect& row, const QFont& font = QFont());

    struct Columns {
        QRectF date;
        QRectF description; // empty when nothing is left for it
        QRectF effect;
    };
    // The row's columns in `font` (the font of the view) for an effect text; a row as tall as
    // stackedRowHeight() holds them on two lines.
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
