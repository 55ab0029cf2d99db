/*
 * Places, paints and hit-tests the icon buttons at the trailing end of a list row. Painting,
 * clicks and tooltips all go through buttonRect() with the list from actions(), so a button
 * answers exactly where it is drawn. A subclass supplies the actions and calls paintBackground()
 * before its own content, or the panel would cover it. Nothing is stored per row: the buttons are
 * worked out again at each call.
 */
#include "app/ui/organisation/row_actions_delegate.h"

#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/color_mix.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/item_panel.h"
#include "app/ui/widgets/plain_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace orvanta::ui {

namespace {

constexpr qreal symbolPointSize = 14;
constexpr qreal disabledOpacity = 0.35;

bool isSelected(const QStyleOptionViewItem& option)
{
    return option.state & QStyle::State_Selected;
}

// Follows the window's active state, so the text colour goes with the highlight of an inactive
// window too.
QPalette::ColorGroup groupOf(const QStyleOptionViewItem& option)
{
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

} // namespace

// Two buttons take 2 * 28 + 2 + 8 = 66. Without buttons the result is 0: the trailing margin goes
// too, and the text may use the whole row.
int RowActionsDelegate::buttonsWidth(int count)
{
    return count <= 0 ? 0 : count * buttonSide + (count - 1) * buttonSpacing + trailingMargin;
}

// In a row 400 wide and 50 high at the origin, the first of two buttons starts at 399 + 1 - 66 =
// 334 and the second at 364, which leaves the margin of 8 after it. The + 1 on the vertical
// position makes up for QRect::center() rounding down: 24 - 14 + 1 = 11 leaves 11 above and 11
// below.
QRect RowActionsDelegate::buttonRect(const QRect& row, int count, int n)
{
    const int left = row.right() + 1 - buttonsWidth(count) + n * (buttonSide + buttonSpacing);
    return {left, row.center().y() - buttonSide / 2 + 1, buttonSide, buttonSide};
}

// The gap between two buttons and the trailing margin belong to no button and give nullopt. A
// disabled action is returned like the others, so the caller has to look at its enabled flag.
std::optional<RowAction> RowActionsDelegate::actionAt(
    const QRect& row, const QModelIndex& index, const QPoint& point) const
{
    const std::vector<RowAction> buttons = actions(index);
    const int count = static_cast<int>(buttons.size());
    for (int n = 0; n < count; ++n)
        if (buttonRect(row, count, n).contains(point))
            return buttons[static_cast<std::size_t>(n)];
    return std::nullopt;
}

bool RowActionsDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Help events other than tooltips go to the base class below.
    if (event && view && event->type() == QEvent::ToolTip) {
        const std::vector<RowAction> buttons = actions(index);
        const int count = static_cast<int>(buttons.size());
        for (int n = 0; n < count; ++n) {
            const QRect cell = buttonRect(option.rect, count, n);
            if (!cell.contains(event->pos()))
                continue;
            // Shown while the pointer stays on that button.
            QToolTip::showText(
                event->globalPos(), plainToolTip(buttons[static_cast<std::size_t>(n)].tooltip), view->viewport(), cell);
            return true;
        }
        // Elsewhere on the row, its whole text: the painted one may be elided.
        QRect text = option.rect;
        // Stops short of the buttons: the tooltip goes away when the pointer leaves this area, and
        // a button can then show its own.
        text.setRight(option.rect.right() - buttonsWidth(count));
        QToolTip::showText(event->globalPos(), plainToolTip(index.data(Qt::AccessibleTextRole).toString()),
            view->viewport(), text);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void RowActionsDelegate::paintBackground(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The panel goes first, so that the mark of the keyboard's row lies on top of it.
    paintItemPanel(*painter, option, index);
    paintKeyboardRow(*painter, option);
}

void RowActionsDelegate::paintButtons(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::vector<RowAction> buttons = actions(index);
    const int count = static_cast<int>(buttons.size());
    const Appearance appearance = currentAppearance();
    // On a selected row ordinary and destructive buttons both take the highlighted text colour, so
    // red does not mark a destructive one there.
    const QColor normal = isSelected(option) ? textColor(option) : themePalette().accent.resolve(appearance);
    const QColor destructive = isSelected(option) ? textColor(option) : namedColor(NamedColor::red, appearance);
    const qreal side = icons::symbolBox(symbolPointSize);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    for (int n = 0; n < count; ++n) {
        const RowAction& action = buttons[static_cast<std::size_t>(n)];
        const QRectF cell = buttonRect(option.rect, count, n);
        QColor tint = action.destructive ? destructive : normal;
        // Checked last, so a disabled destructive button is faded and not red.
        if (!action.enabled)
            tint = withOpacity(secondaryColor(option), disabledOpacity);
        // The symbol's box has its own size and is centred in the cell, so a change of buttonSide
        // moves the symbol without scaling it.
        icons::paintSymbol(*painter, QRectF(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side),
            QString::fromLatin1(action.symbol), tint);
    }
    painter->restore();
}

QColor RowActionsDelegate::textColor(const QStyleOptionViewItem& option)
{
    // Taken from the option's palette, so a palette set on the view holds for its rows.
    return option.palette.color(groupOf(option), isSelected(option) ? QPalette::HighlightedText : QPalette::Text);
}

QColor RowActionsDelegate::secondaryColor(const QStyleOptionViewItem& option)
{
    return isSelected(option) ? textColor(option) : secondaryTextColor();
}

} // namespace orvanta::ui
