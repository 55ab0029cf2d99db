/*
 * Paints two things a delegate needs around its own row content: the style's cell panel and the
 * ring marking keyboard focus. The panel is made from a private copy of the option, filled in from
 * the model and handed to the style. The ring asks neither model nor style and works from the
 * option's state, rectangle and palette plus the theme's accent.
 */
#include "app/ui/widgets/item_panel.h"

#include "app/ui/theme/card_background.h"
#include "app/ui/theme/theme_manager.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QModelRoleData>
#include <QPainter>
#include <QStyle>
#include <array>

namespace orvanta::ui {

void paintItemPanel(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    QStyleOptionViewItem panel = option;
    panel.index = index;
    panel.features |= QStyleOptionViewItem::HasDisplay;
    panel.text.clear();
    panel.icon = {};
    // What places the selection behind the text, and the cell's own background.
    std::array<QModelRoleData, 4> roles {QModelRoleData(Qt::FontRole), QModelRoleData(Qt::TextAlignmentRole),
        QModelRoleData(Qt::CheckStateRole), QModelRoleData(Qt::BackgroundRole)};
    // One call fetches all four roles; a role the model leaves unset stays an invalid variant, and
    // the option then keeps its own value.
    index.multiData(roles);
    if (const QVariant& font = roles[0].data(); font.isValid()) {
        // Attributes the model's font leaves unset come from the option's font, so the metrics
        // have to be taken again from the combined one.
        panel.font = qvariant_cast<QFont>(font).resolve(panel.font);
        panel.fontMetrics = QFontMetrics(panel.font);
    }
    if (const QVariant& alignment = roles[1].data(); alignment.isValid())
        panel.displayAlignment = Qt::Alignment(alignment.toInt());
    if (const QVariant& check = roles[2].data(); check.isValid()) {
        panel.features |= QStyleOptionViewItem::HasCheckIndicator;
        panel.checkState = static_cast<Qt::CheckState>(check.toInt());
    }
    if (const QVariant& background = roles[3].data(); background.isValid())
        panel.backgroundBrush = qvariant_cast<QBrush>(background);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, &painter, widget);
}

void paintKeyboardRow(QPainter& painter, const QStyleOptionViewItem& option)
{
    constexpr qreal radius = 6;
    constexpr qreal width = 2;
    if (!(option.state & QStyle::State_HasFocus))
        return;
    // On the selection the accent would not show: the selection's own text colour does.
    const QColor ring = option.state & QStyle::State_Selected
        ? option.palette.color(QPalette::Active, QPalette::HighlightedText)
        : themePalette().accent.resolve(currentAppearance());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the ring off the row's edges: a row of 200 by 30 gives a rectangle of 196 by
    // 28.
    strokeInside(painter, QRectF(option.rect).adjusted(2, 1, -2, -1), radius, ring, width);
    painter.restore();
}

} // namespace orvanta::ui
