/*
 * Paints one backup row and turns mouse clicks on its painted button into restoreRequested. The
 * button is not a widget: buttonRect works out its place from the row rectangle, and both paint
 * and editorEvent call it, so the drawn area and the clickable area agree. A left press on the
 * button stores the row in pressed_, paint draws that row's button sunken while it is stored, and
 * the release emits the signal if it lands on the same row's button.
 */
#include "app/ui/settings/backup_row_delegate.h"

#include "app/model/app_texts.h"
#include "app/ui/settings/backup_list_model.h"
#include "app/ui/theme/named_colors.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace orvanta::ui {

namespace {

// Measuring in buttonRect and drawing in paint share this text, so the button's width fits its
// label in whichever language appText gives.
QString buttonText()
{
    return appText("Ripristina…");
}

QFont badgeFont()
{
    return withWeight(textStyleFont(TextStyle::caption), QFont::DemiBold);
}

} // namespace

BackupRowDelegate::BackupRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

QRect BackupRowDelegate::buttonRect(const QRect& row, const QWidget* widget)
{
    QStyleOptionButton button;
    button.text = buttonText();
    if (widget)
        button.initFrom(widget);
    const QFontMetrics metrics(widget ? widget->font() : QApplication::font());
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style adds its own frame and padding around the text size, so the button's size follows
    // the widget's style.
    const QSize size = style->sizeFromContents(
        QStyle::CT_PushButton, &button, QSize(metrics.horizontalAdvance(button.text), metrics.height()), widget);
    // At least 90 pixels wide, and at least 6 pixels lower than the row: in a 40-pixel row the
    // height stops at 34, which leaves 3 above and 3 below.
    const int width = std::max(size.width(), 90);
    const int height = std::min(size.height(), row.height() - 6);
    // QRect::right() is left + width - 1, hence the + 1. For a row at left 0, 400 wide, and a
    // button of 90, the left edge is 399 - 10 - 90 + 1 = 300 and the margin of 10 stays free on
    // the right.
    return {row.right() - sideMargin - width + 1, row.top() + (row.height() - height) / 2, width, height};
}

QSize BackupRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), rowHeight};
}

void BackupRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QWidget* widget = option.widget;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        QColor fill = option.palette.color(QPalette::Highlight);
        // The highlight is translucent, so the text can keep its normal colour on top of it; it is
        // stronger while the row has the keyboard focus.
        fill.setAlphaF(option.state & QStyle::State_HasFocus ? 0.22F : 0.12F);
        painter->fillRect(option.rect, fill);
    }
    const QRect button = buttonRect(option.rect, widget);

    // The date, then the owner's badge after it.
    const QFont body = textStyleFont(TextStyle::body);
    painter->setFont(body);
    painter->setPen(option.palette.color(QPalette::Text));
    const QFontMetrics bodyMetrics(body);
    const QString date = index.data(Qt::DisplayRole).toString();
    QRect text(option.rect.left() + sideMargin, option.rect.top(), 0, option.rect.height());
    // setRight moves the right edge and keeps the left one, which gives the rectangle its width.
    // With the button at 300 the text runs from 10 to 292.
    text.setRight(button.left() - 8);
    const QString shownDate = bodyMetrics.elidedText(date, Qt::ElideRight, text.width());
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownDate);

    const QString owner = index.data(BackupListModel::ownerNameRole).toString();
    // Measured on the date as drawn, possibly elided, so the badge follows the visible text.
    const int badgeLeft = text.left() + bodyMetrics.horizontalAdvance(shownDate) + 8;
    if (!owner.isEmpty() && badgeLeft < text.right()) {
        const QFont font = badgeFont();
        const QFontMetrics metrics(font);
        // The 14 pixels are the capsule's padding, 7 at each end. Close to the button the result
        // can be negative, so it is raised to 0 before eliding.
        const int available = text.right() - badgeLeft - 14;
        const QString name = metrics.elidedText(owner, Qt::ElideRight, std::max(available, 0));
        const QRectF badge(badgeLeft, option.rect.center().y() - (metrics.height() + 4) / 2.0,
            metrics.horizontalAdvance(name) + 14, metrics.height() + 4);
        QColor purple = namedColor(NamedColor::purple);
        painter->setRenderHint(QPainter::Antialiasing);
        QColor fill = purple;
        fill.setAlphaF(0.15F);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(badge, badge.height() / 2, badge.height() / 2);
        painter->setFont(font);
        painter->setPen(purple);
        painter->drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, name);
    }

    QStyleOptionButton face;
    face.rect = button;
    face.text = buttonText();
    face.palette = option.palette;
    face.fontMetrics = widget ? widget->fontMetrics() : option.fontMetrics;
    face.state = QStyle::State_Raised;
    // The state flag and the palette group change together, so both the button's face and its
    // label look disabled when the row cannot be restored.
    if (index.data(BackupListModel::restorableRole).toBool())
        face.state |= QStyle::State_Enabled;
    else
        face.palette.setCurrentColorGroup(QPalette::Disabled);
    if (pressed_.isValid() && pressed_ == index)
        face.state |= QStyle::State_Sunken;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &face, painter, widget);
    painter->restore();
}

bool BackupRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto type = event->type();
    // The second press of a double click arrives as MouseButtonDblClick and goes to the base
    // class; its release then finds pressed_ empty, so one double click asks once.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool onButton = mouse->button() == Qt::LeftButton
        && buttonRect(option.rect, option.widget).contains(mouse->position().toPoint())
        && index.data(BackupListModel::restorableRole).toBool();
    if (type == QEvent::MouseButtonPress) {
        // A press anywhere else clears the earlier one. The persistent index follows its backup
        // when rows are inserted or removed, and becomes invalid when the model resets.
        pressed_ = onButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return false;
    }
    const bool clicked = onButton && pressed_ == index;
    // Cleared before the signal goes out, so a repaint while the receiver runs draws the button
    // raised.
    pressed_ = QPersistentModelIndex();
    if (clicked)
        Q_EMIT restoreRequested(index);
    return clicked;
}

} // namespace orvanta::ui
