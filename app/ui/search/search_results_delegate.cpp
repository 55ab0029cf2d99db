/*
 * Draws each result cell straight from the movement behind its row and decides which cells need a
 * tooltip. Painting lays down the row's panel first, then the content of one column. Measuring
 * runs beside it: contentWidth repeats the font, format and look that paint uses for each column,
 * isCut compares that width with the cell, and helpEvent acts on the answer. The switches in
 * contentWidth and paint must therefore change together, or tooltips and measured column widths
 * stop matching what is drawn.
 */
#include "app/ui/search/search_results_delegate.h"

#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/movements/amount_text.h"
#include "app/ui/movements/category_label.h"
#include "app/ui/search/search_results_model.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/item_panel.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/text_line.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace orvanta::ui {

namespace {

// Each line break becomes one space, so a note of two lines, "a" and "b", is both measured and
// drawn as "a b".
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

void paintLine(QPainter& painter, const QRectF& rect, QString text, const QFont& font, const QColor& color)
{
    // Padding can use up a narrow cell: a column 10 pixels wide leaves 10 - 12 = -2, and nothing
    // is drawn.
    if (text.isEmpty() || rect.width() <= 0)
        return;
    text = oneLine(std::move(text));
    painter.setFont(font);
    painter.setPen(color);
    drawTextLine(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

int SearchResultsDelegate::rowHeight(const QFont& font)
{
    // The taller of badge and text decides, so neither is clipped: a font 20 pixels high asks for
    // 30.
    return std::max(static_cast<int>(categoryBadgeSize) + 8, QFontMetrics(font).height() + 10);
}

qreal SearchResultsDelegate::contentWidth(
    const SearchResultsModel& rows, const Transaction& t, int column, const QFont& font)
{
    LedgerViewModel& model = rows.ledgerModel();
    switch (column) {
    case SearchResultsModel::dateColumn:
        // Digits of one width change the length of the text, so the date is measured in the font
        // it is painted with, not in the plain one.
        return QFontMetricsF(withMonospacedDigits(font)).horizontalAdvance(fmt::abbreviatedDate(t.date, model.calendar()));
    case SearchResultsModel::categoryColumn:
        return categoryLabelWidth(categoryLook(model.category(t), themePalette(), currentAppearance()), font);
    case SearchResultsModel::noteColumn:
        return QFontMetricsF(font).horizontalAdvance(oneLine(QString::fromUtf8(t.note.view())));
    case SearchResultsModel::amountColumn:
        return amountTextWidth(amountLook(t, themePalette(), currentAppearance()), font);
    default:
        return 0;
    }
}

bool SearchResultsDelegate::isCut(const QModelIndex& index, const QRect& rect, const QFont& font)
{
    const auto* rows = qobject_cast<const SearchResultsModel*>(index.model());
    // An invalid index, or one from another kind of model such as a proxy, counts as not cut.
    if (rows == nullptr || !index.isValid())
        return false;
    // Content that fits exactly is whole: a cell 100 pixels wide leaves 88 after padding, so 88
    // fits and 88.5 is cut.
    return contentWidth(*rows, rows->row(index.row()), index.column(), font) > rect.width() - 2 * cellPadding;
}

bool SearchResultsDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Only a cut cell has a tooltip: the whole text, never read as markup.
    if (isCut(index, option.rect, option.font))
        QToolTip::showText(event->globalPos(), plainToolTip(oneLine(index.data(Qt::DisplayRole).toString())),
            view->viewport(), option.rect);
    else
        QToolTip::hideText();
    // Handled in both cases: passing the event on would let the base show the model's tooltip,
    // which a note has even when it fits.
    return true;
}

QSize SearchResultsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The base's height is replaced so that content, such as a note with line breaks, can't make
    // one row taller than another.
    return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight(option.font)};
}

void SearchResultsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* rows = qobject_cast<const SearchResultsModel*>(index.model());
    if (rows == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    paintItemPanel(*painter, option, index);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor text = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // On the highlight the secondary colour could be hard to read, so a selected row uses its text
    // colour throughout.
    const QColor secondary = selected ? text : secondaryTextColor();
    // Selected and with the keyboard in the view; an option that carries no widget counts as
    // focused.
    const bool prominent = selected && (option.widget == nullptr || option.widget->hasFocus());

    LedgerViewModel& model = rows->ledgerModel();
    const Transaction& t = rows->row(index.row());
    const QRectF cell = QRectF(option.rect).adjusted(cellPadding, 0, -cellPadding, 0);
    const ThemePalette& palette = themePalette();
    const Appearance appearance = currentAppearance();

    // The view hands the same painter to one cell after another: without save and restore, the
    // font, pen and antialiasing set here would carry over.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (index.column()) {
    case SearchResultsModel::dateColumn:
        paintLine(
            *painter, cell, fmt::abbreviatedDate(t.date, model.calendar()), withMonospacedDigits(option.font), text);
        break;
    case SearchResultsModel::categoryColumn:
        paintCategoryLabel(*painter, cell, categoryLook(model.category(t), palette, appearance), option.font, text);
        break;
    case SearchResultsModel::noteColumn:
        paintLine(*painter, cell, QString::fromUtf8(t.note.view()), option.font, secondary);
        break;
    case SearchResultsModel::amountColumn: {
        AmountLook look = amountLook(t, palette, appearance);
        // The look's own colour gives way on a focused selection, and for a transfer in any state.
        // Other amounts keep it, even on a selected row once the view loses focus.
        if (prominent || t.isTransfer())
            look.color = text;
        paintAmountText(*painter, cell, look, option.font, secondary, Qt::AlignRight);
        break;
    }
    default:
        break;
    }
    painter->restore();
}

} // namespace orvanta::ui
