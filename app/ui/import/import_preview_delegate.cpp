/*
 * Paints a preview row from its two ends inwards: the date takes a fixed width on the left, the
 * amount its measured width on the right, and the note whatever is left between them. Texts come
 * ready from ImportPreviewModel, while colours and fonts come from the theme and the style option
 * on every paint.
 */
#include "app/ui/import/import_preview_delegate.h"

#include "app/ui/import/import_preview_model.h"
#include "app/ui/movements/amount_text.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/text_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace orvanta::ui {

int ImportPreviewDelegate::rowHeight(const QFont& font)
{
    return QFontMetrics(font).height() + 10;
}

QSize ImportPreviewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight(option.font)};
}

void ImportPreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Needs the preview model itself: behind a proxy or with another model the cast gives null and
    // the standard drawing takes over.
    const auto* rows = qobject_cast<const ImportPreviewModel*>(index.model());
    if (rows == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QColor text = option.palette.color(QPalette::Text);
    const QColor secondary = secondaryTextColor();
    // As a QRectF, right() is left plus width; QRect's would be one less and shift the amount.
    const QRectF cell = QRectF(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    const QFont dateFont = withMonospacedDigits(option.font);
    painter->setFont(dateFont);
    painter->setPen(text);
    const QRectF date(cell.left(), cell.top(), dateWidth, cell.height());
    drawTextLine(*painter, date, Qt::AlignLeft | Qt::AlignVCenter, rows->dateText(index.row()));

    const AmountLook look = amountLook(rows->movementAt(index.row()), themePalette(), currentAppearance());
    const qreal amountWidth = amountTextWidth(look, option.font);
    const QRectF amount(cell.right() - amountWidth, cell.top(), amountWidth, cell.height());
    paintAmountText(*painter, amount, look, option.font, secondary, Qt::AlignRight);

    const qreal noteLeft = date.right() + spacing;
    // In a cell from 0 to 400 with an amount 80 wide, the note starts at 108 and gets 320 - 12 -
    // 108 = 200. In a very narrow cell the width stops at zero instead of going negative.
    const qreal noteWidth = std::max<qreal>(0, amount.left() - spacing - noteLeft);
    QString note = rows->noteText(index.row());
    // A line break in the note would not fit the row's single line.
    note.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter->setFont(option.font);
    painter->setPen(secondary);
    drawTextLine(
        *painter, QRectF(noteLeft, cell.top(), noteWidth, cell.height()), Qt::AlignLeft | Qt::AlignVCenter, note);
    painter->restore();
}

} // namespace orvanta::ui
