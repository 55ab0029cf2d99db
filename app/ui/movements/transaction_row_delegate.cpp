/*
 * Paints the cells of the movements list from the row's Transaction and measures them for the
 * columns. paint draws the panel, picks colours by selection and focus, then draws what the column
 * calls for; a model of another type is left to the base class. sizeHint avoids the base's
 * measuring and shares the padding, badge size and date texts with paint. Both are const, yet both
 * fill dateText's cache through its mutable members.
 */
#include "app/ui/movements/transaction_row_delegate.h"

#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/amount_text.h"
#include "app/ui/movements/category_label.h"
#include "app/ui/movements/transaction_list_model.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/item_panel.h"
#include "app/ui/widgets/text_line.h"
#include "core/formatting.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

// Taken off each side in paint and counted twice in sizeHint, so one change here keeps them in
// step.
constexpr qreal cellPadding = 6;

// On a selected row both colours are the highlighted text colour; prominent further tells the
// amount cell to give up its own colour.
struct CellColors {
    QColor text;
    QColor secondary;
    bool prominent = false; // a selected row of the focused list
};

CellColors cellColors(const QStyleOptionViewItem& option)
{
    const bool selected = option.state & QStyle::State_Selected;
    // State_Active speaks of the window, not of keyboard focus, which is asked of the widget
    // below.
    const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    CellColors colors;
    if (selected) {
        colors.text = option.palette.color(group, QPalette::HighlightedText);
        colors.secondary = colors.text;
        // With no widget to ask, the list counts as focused.
        colors.prominent = option.widget == nullptr || option.widget->hasFocus();
    } else {
        colors.text = option.palette.color(group, QPalette::Text);
        colors.secondary = secondaryTextColor();
    }
    return colors;
}

// A symbol as large as a glyph of the font, then the text elided to the rest; answers nothing.
void paintSymbolAndText(QPainter& painter, QRectF rect, const QString& symbol, const QColor& tint, const QString& text,
    const QFont& font, const QColor& color, qreal spacing)
{
    if (!symbol.isEmpty()) {
        // pointSizeF is -1 for a font set in pixels, so the pixel size stands in.
        const qreal side = icons::symbolBox(font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize());
        icons::paintSymbol(painter, QRectF(rect.left(), rect.center().y() - side / 2, side, side), symbol, tint);
        // rect is a copy; moving its left edge leaves the text only the room after the symbol.
        rect.setLeft(rect.left() + side + spacing);
    }
    // In a narrow column the symbol can use up the width and then stands alone.
    if (text.isEmpty() || rect.width() <= 0)
        return;
    painter.setFont(font);
    painter.setPen(color);
    drawTextLine(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace

int TransactionRowDelegate::rowHeight(const QFont& font)
{
    // The badge sets the height for small fonts, the text line for large ones: a line of 30 gives
    // 40, unless the badge with its 8 needs more.
    return std::max(static_cast<int>(categoryBadgeSize) + 8, QFontMetrics(font).height() + 10);
}

QSize TransactionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The tree asks it of every column of the first row at each layout of the rows (a month switch is
    // one): the width is the cell's text as painted, from the kept shaped lines, rather than the
    // style's own layout of the text and of every role of the cell.
    const auto* list = qobject_cast<const TransactionListModel*>(index.model());
    // Dates come from the same cache that paint uses; other columns ask the model for their text.
    const QString text = list != nullptr && index.column() == TransactionListModel::dateColumn
        ? dateText(list->transactionAt(index.row()).date, list->ledgerModel().calendar())
        : index.data(Qt::DisplayRole).toString();
    qreal width = 2 * cellPadding + textLineWidth(option.font, text);
    if (index.column() == TransactionListModel::categoryColumn)
        width += categoryBadgeSize + categoryLabelSpacing;
    // Rounded up, since a width cut from 61.2 to 61 would be too narrow for the text.
    return {static_cast<int>(std::ceil(width)), rowHeight(option.font)};
}

QString TransactionRowDelegate::dateText(Instant date, const Calendar& calendar) const
{
    std::string locale = format::currentLocale();
    // A kept text holds only for its zone and locale: the same instant can fall on another day in
    // another zone, so a change of either empties the whole cache.
    if (calendar.zoneName() != datesZone_ || locale != datesLocale_) {
        dates_.clear();
        datesZone_ = calendar.zoneName();
        datesLocale_ = std::move(locale);
    }
    // A few screens of rows are ever painted between two switches; the cap only bounds a long scroll.
    if (dates_.size() > 4096)
        dates_.clear();
    // The key is the exact instant, not the day, so two movements at different times of one day
    // take two entries with the same text.
    const qint64 key = date.time_since_epoch().count();
    auto found = dates_.constFind(key);
    if (found == dates_.constEnd())
        found = dates_.insert(key, fmt::dayMonth(date, calendar));
    // Returned by value: the caller's string outlives a later clearing of the cache.
    return *found;
}

void TransactionRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A proxy model would fail this cast too; its row numbers need not match those transactionAt
    // expects.
    const auto* list = qobject_cast<const TransactionListModel*>(index.model());
    if (list == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The panel goes first, as the cell's content is drawn on top of it.
    paintItemPanel(*painter, option, index);

    LedgerViewModel& model = list->ledgerModel();
    const Transaction& t = list->transactionAt(index.row());
    const CellColors colors = cellColors(option);
    const QRectF cell = QRectF(option.rect).adjusted(cellPadding, 0, -cellPadding, 0);
    const ThemePalette& palette = themePalette();
    const Appearance appearance = currentAppearance();

    // Paired with the restore after the switch. A case must end in break, not return, or its font,
    // pen and render hint would leak into the next cell.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    switch (index.column()) {
    case TransactionListModel::dateColumn:
        // No symbol is passed, so the spacing of 0 is not used.
        paintSymbolAndText(*painter, cell, {}, {}, dateText(t.date, model.calendar()),
            withMonospacedDigits(option.font), colors.text, 0);
        break;
    case TransactionListModel::categoryColumn: {
        // A transfer gets its symbol, colour and caption here; other movements take their look
        // from the category.
        const CategoryLook look = t.isTransfer() ? CategoryLook {QStringLiteral("arrow.left.arrow.right"),
                                      namedColor(NamedColor::blue, appearance), model.accountCaption(t)}
                                                 : categoryLook(model.category(t), palette, appearance);
        paintCategoryLabel(*painter, cell, look, option.font, colors.text);
        break;
    }
    case TransactionListModel::noteColumn: {
        const QString symbol = t.recurringRuleID ? QStringLiteral("arrow.triangle.2.circlepath") : QString();
        paintSymbolAndText(*painter, cell, symbol, colors.secondary, QString::fromUtf8(t.note.view()), option.font,
            colors.secondary, 6);
        break;
    }
    case TransactionListModel::accountColumn:
        // An account that is not found leaves the cell with its panel only.
        if (const std::optional<Account> account = model.ledger().account(t.accountID))
            paintSymbolAndText(*painter, cell, QString::fromStdString(account->symbol), colors.secondary,
                QString::fromStdString(account->name), option.font, colors.secondary, 6);
        break;
    case TransactionListModel::attachmentsColumn:
        // Without attachments nothing is drawn, neither symbol nor zero. The count is the model's
        // display text, so its format is decided in one place.
        if (!t.attachments().empty())
            paintSymbolAndText(*painter, cell, QStringLiteral("paperclip"), colors.secondary,
                index.data(Qt::DisplayRole).toString(), textStyleFont(TextStyle::caption, option.font),
                colors.secondary, 3);
        break;
    case TransactionListModel::amountColumn: {
        // A local copy, so the colour can be replaced below for this cell alone.
        AmountLook look = amountLook(t, palette, appearance);
        // A transfer is in the row's own text colour; on the focused selection every amount is.
        if (colors.prominent || t.isTransfer())
            look.color = colors.text;
        paintAmountText(*painter, cell, look, option.font, colors.secondary, Qt::AlignRight);
        break;
    }
    default:
        break;
    }
    painter->restore();
}

} // namespace orvanta::ui
