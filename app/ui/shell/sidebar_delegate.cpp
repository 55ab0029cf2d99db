/*
 * Draws sidebar rows according to the kind read from the model, and explains cut titles in a
 * tooltip. For pages and saved searches paint() lays down the style's background, then the badge
 * or symbol, the count and the title. titleRect() is the shared measure: paint() draws the title
 * inside it and helpEvent() compares the title's width with it, so both judge a cut title by the
 * same space.
 */
#include "app/ui/shell/sidebar_delegate.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/shell/sidebar_model.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/icon_badge.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/text_line.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace orvanta::ui {

namespace {

// The inset at both ends of a row. The painting and titleRect() share it, which keeps the title
// clear of the badge and the count.
constexpr int margin = 10;

SidebarModel::RowKind kindOf(const QModelIndex& index)
{
    return static_cast<SidebarModel::RowKind>(index.data(SidebarModel::KindRole).toInt());
}

void paintCount(QPainter& painter, const QRect& row, int count, const QStyleOptionViewItem& option, bool selected)
{
    QFont font = withMonospacedDigits(textStyleFont(TextStyle::caption, option.font));
    font.setWeight(QFont::DemiBold);
    const QString text = QString::fromStdString(countText(count));
    const QFontMetrics metrics(font);
    const int height = metrics.height() + 2;
    // Never narrower than it is high, so a short number sits in a circle: with a height of 20 and
    // a digit 7 wide, 7 + 12 = 19 is raised to 20.
    const int width = std::max(height, metrics.horizontalAdvance(text) + 12);
    const QRect capsule(row.right() - margin - width, row.center().y() - height / 2 + 1, width, height);
    QColor fill = secondaryTextColor();
    // Translucent, so the row's selection or hover background shows through the capsule.
    fill.setAlphaF(0.22f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(capsule, height / 2.0, height / 2.0);
    painter.setFont(font);
    painter.setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(capsule, Qt::AlignCenter, text);
}

} // namespace

SidebarDelegate::SidebarDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const SidebarModel::RowKind kind = kindOf(index);
    const QRect row = opt.rect;
    // The painter is shared with the rows painted next, so both ways out of this method must
    // restore it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    if (kind == SidebarModel::RowKind::header) {
        QFont font = textStyleFont(TextStyle::caption, opt.font);
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(secondaryTextColor());
        drawTextLine(*painter, QRectF(row.adjusted(margin, 0, -margin, -4)), Qt::AlignLeft | Qt::AlignBottom, opt.text);
        painter->restore();
        return;
    }

    // The selection and hover backgrounds of the style, without its text.
    opt.text.clear();
    // Only the local copy is emptied. The title is read again from the index below, and opt still
    // supplies the font, palette and state.
    opt.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QString title = index.data(Qt::DisplayRole).toString();
    const QString symbol = index.data(SidebarModel::SymbolRole).toString();
    const int x = row.left() + margin;
    if (kind == SidebarModel::RowKind::page) {
        // QRect::center() rounds down: a 30-pixel row starting at 0 gives 14, though its middle is
        // 15. The added half brings the badge nearer to it, from 4.5 to 24.5.
        const QRectF square(x, row.center().y() - badgeSize / 2.0 + 0.5, badgeSize, badgeSize);
        IconBadge::paint(*painter, square, symbol, index.data(SidebarModel::TintRole).value<QColor>());
    } else {
        const int side = 16;
        icons::paintSymbol(*painter, QRectF(x + savedSearchIndent, row.center().y() - side / 2.0, side, side), symbol,
            opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }

    if (const int count = index.data(SidebarModel::BadgeRole).toInt(); count > 0)
        paintCount(*painter, row, count, opt, selected);
    // Set after paintCount(), which leaves its own font and pen on the painter.
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text = titleRect(opt, index);
    // Every row repaints on each page switch: the titles are drawn from kept lines, not shaped anew.
    drawTextLine(*painter, QRectF(text), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter->restore();
}

QRect SidebarDelegate::titleRect(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QRect row = option.rect;
    int x = row.left() + margin;
    // In a row starting at 0, a page's title begins at 10 + 20 + 8 = 38 and a saved search's at 10
    // + 30 + 16 + 8 = 64. The 16 is the symbol's side in paint(), so the two must change together.
    x += kindOf(index) == SidebarModel::RowKind::page ? badgeSize + 8 : savedSearchIndent + 16 + 8;
    int right = row.right() - margin;
    // Makes room for the capsule of paintCount(): its 12 of padding and a gap before it. The
    // number is measured in the row's font, not in the capsule's. For a number 8 wide the title
    // ends 32 earlier.
    if (const int count = index.data(SidebarModel::BadgeRole).toInt(); count > 0)
        right -= QFontMetrics(option.font).horizontalAdvance(QString::fromStdString(countText(count))) + 24;
    // In a sidebar too narrow for any title the width stops at 0 instead of turning negative.
    return {x, row.top(), std::max(0, right - x), row.height()};
}

bool SidebarDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || kindOf(index) == SidebarModel::RowKind::header)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString title = index.data(Qt::DisplayRole).toString();
    // Hiding the tooltip when the title fits clears one left by a neighbouring row.
    if (option.fontMetrics.horizontalAdvance(title) > titleRect(option, index).width())
        QToolTip::showText(event->globalPos(), plainToolTip(title), view->viewport(), option.rect);
    else
        QToolTip::hideText();
    return true;
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int height = kindOf(index) == SidebarModel::RowKind::header ? headerHeight : rowHeight;
    // Large fonts make the row grow: a font 24 high needs 34, more than the fixed 30. The 200
    // serves when the option carries no width yet.
    return {option.rect.width() > 0 ? option.rect.width() : 200, std::max(height, option.fontMetrics.height() + 10)};
}

} // namespace orvanta::ui
