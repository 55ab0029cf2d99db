#pragma once
// The selection and hover background of a list's cell as the style draws it, without the cell's own
// text or icon, for delegates that draw those themselves.

#include <QModelIndex>
#include <QStyleOptionViewItem>

class QPainter;

namespace orvanta::ui {

// The option is made as QStyledItemDelegate::initStyleOption makes it for a cell with an empty text,
// without asking the model for the cell's data: the models format a cell's text anew on every call,
// and the panel never shows it.
void paintItemPanel(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index);

// Rings the row that has the keyboard while its list has the focus: in the accent, or on a selected row
// in the selection's text colour. Tab into a list makes a row current without selecting it, and a
// selected row looks the same whether its list has the focus or not.
void paintKeyboardRow(QPainter& painter, const QStyleOptionViewItem& option);

} // namespace orvanta::ui
