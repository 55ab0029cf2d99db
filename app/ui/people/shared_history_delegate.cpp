#include "app/ui/people/shared_history_delegate.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/people/shared_history_model.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/plain_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr int columnSpacing = 10;

QFont calloutFont(const QFont& base)
{
    return textStyleFont(TextStyle::callout, base);
}

} // namespace

SharedHistoryDelegate::SharedHistoryDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

int SharedHistoryDelegate::rowHeight(const QFont& font)
{
    return std::max(buttonSide + 8, QFontMetrics(calloutFont(font)).height() + 12);
}

QRect SharedHistoryDelegate::buttonRect(const QRect& row)
{
    return {
        row.right() - sideMargin - buttonSide + 1, row.top() + (row.height() - buttonSide) / 2, buttonSide, buttonSide};
}

SharedHistoryDelegate::Columns SharedHistoryDelegate::columns(
    const QRect& row, const QFont& font, bool deletable, const QString& effect)
{
    QRectF cell = QRectF(row).adjusted(sideMargin, 0, -sideMargin, 0);
    if (deletable)
        cell.setRight(buttonRect(row).left() - columnSpacing);
    const QFont digits = withMonospacedDigits(calloutFont(font));
    const qreal effectWidth
        = std::clamp(QFontMetricsF(digits).horizontalAdvance(effect), 0.0, std::max(0.0, cell.width()));
    Columns out;
    out.effect = QRectF(cell.right() - effectWidth, cell.top(), effectWidth, cell.height());
    cell.setRight(out.effect.left() - columnSpacing);
    const qreal date = std::clamp<qreal>(cell.width(), 0, dateWidth);
    out.date = QRectF(cell.left(), cell.top(), date, cell.height());
    cell.setLeft(out.date.right() + columnSpacing);
    if (cell.width() > 0)
        out.description = cell;
    return out;
}

QSize SharedHistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), rowHeight(option.font)};
}

void SharedHistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    background.icon = {};
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor text = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const ThemePalette& palette = themePalette();
    const bool deletable = index.data(SharedHistoryModel::deletableRole).toBool();
    const QString effect = index.data(SharedHistoryModel::effectTextRole).toString();
    const auto* history = qobject_cast<const SharedHistoryModel*>(index.model());
    const bool positive = history && index.row() < history->rowCount() && history->row(index.row()).effect.signum() > 0;
    const QColor effectColor = selected ? text : (positive ? palette.income : palette.expense).color();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont font = calloutFont(option.font);
    const QFont digits = withMonospacedDigits(font);
    const QFontMetricsF metrics(font);
    const Columns cells = columns(option.rect, option.font, deletable, effect);

    if (deletable) {
        const QRect button = buttonRect(option.rect);
        QColor tint = selected ? text : secondaryTextColor();
        if (pressed_.isValid() && pressed_ == index)
            tint.setAlphaF(0.5F);
        icons::paintSymbol(*painter, QRectF(button).adjusted(2, 2, -2, -2), QStringLiteral("minus.circle"), tint);
    }

    painter->setFont(digits);
    painter->setPen(text);
    painter->drawText(cells.date, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(digits).elidedText(
            index.data(SharedHistoryModel::dateTextRole).toString(), Qt::ElideRight, cells.date.width()));

    painter->setPen(effectColor);
    painter->drawText(cells.effect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, effect);

    if (!cells.description.isEmpty()) {
        QString description = index.data(Qt::DisplayRole).toString();
        description.replace(QLatin1Char('\n'), QLatin1Char(' '));
        painter->setFont(font);
        painter->setPen(text);
        painter->drawText(cells.description, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            metrics.elidedText(description, Qt::ElideRight, cells.description.width()));
    }
    painter->restore();
}

bool SharedHistoryDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip && index.data(SharedHistoryModel::deletableRole).toBool()
        && buttonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), plainToolTip(appText("Elimina")), view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool SharedHistoryDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool onButton = mouse->button() == Qt::LeftButton && index.data(SharedHistoryModel::deletableRole).toBool()
        && buttonRect(option.rect).contains(mouse->position().toPoint());
    if (type == QEvent::MouseButtonPress) {
        pressed_ = onButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return onButton;
    }
    const bool clicked = onButton && pressed_ == index;
    pressed_ = QPersistentModelIndex();
    if (clicked)
        Q_EMIT deleteRequested(index);
    return clicked;
}

} // namespace orvanta::ui
