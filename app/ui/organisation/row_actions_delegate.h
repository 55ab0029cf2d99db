#pragma once
// The base of the delegates that paint a row of a long list with its buttons at the trailing end:
// borderless icon buttons ("Su", "Giù", "Modifica", "Elimina") that are painted, not widgets, so a
// list of thousands of rows costs nothing per row. Each shows its tooltip on hover; a disabled one is
// faded, a destructive one red. The rest of the row shows the row's whole text as its tooltip, since
// what is painted may be elided. The list view (ActionListView) turns clicks on them, and the keys of
// the current row, into the same actions.

#include <QStyledItemDelegate>
#include <optional>
#include <vector>

namespace orvanta::ui {

struct RowAction {
    enum Kind { moveUp, moveDown, edit, remove };

    Kind kind;
    const char* symbol;
    QString label; // the button's text, which screen readers hear with the row's item: "Su", "Modifica"
    QString tooltip;
    bool enabled = true;
    bool destructive = false;
};

class RowActionsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int buttonSide = 28;
    static constexpr int buttonSpacing = 2;
    static constexpr int trailingMargin = 8;

    using QStyledItemDelegate::QStyledItemDelegate;

    // The buttons of the row, leading to trailing.
    virtual std::vector<RowAction> actions(const QModelIndex& index) const = 0;
    // What the row is about, as its buttons name it ("Modifica «Netflix»").
    virtual QString itemName(const QModelIndex& index) const = 0;

    // The button of that row under `point` (in the view's coordinates), or none.
    std::optional<RowAction> actionAt(const QRect& row, const QModelIndex& index, const QPoint& point) const;
    // Where the n-th of `count` buttons sits in a row.
    static QRect buttonRect(const QRect& row, int count, int n);
    // How much of the row's trailing end the buttons take.
    static int buttonsWidth(int count);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

protected:
    // The selection and hover background as the style draws it, without the item's own text.
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintButtons(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Text colours of the row: ordinary and secondary, both the highlighted text on a selected row.
    static QColor textColor(const QStyleOptionViewItem& option);
    static QColor secondaryColor(const QStyleOptionViewItem& option);
};

} // namespace orvanta::ui
