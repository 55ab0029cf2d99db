/*
 * Paints the rows of a shared history, measures them and turns clicks on their button into
 * deletion requests. sizeHint() picks one line or two from the list's width, and the geometry
 * functions read that choice back from the row's height alone, so a row must be laid out at the
 * height sizeHint() gave. Painting, tooltips and mouse handling take their rectangles from the
 * same buttonRect() and columns(), which keeps what is drawn and what reacts in step. A press is
 * remembered in pressed_ until the release, and paint() dims the button meanwhile.
 */
#include "app/ui/people/shared_history_delegate.h"

#include "app/model/app_texts.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/people/shared_history_model.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/item_panel.h"
#include "app/ui/widgets/plain_text.h"
#include "app/ui/widgets/text_line.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QtMath>
#include <algorithm>

namespace orvanta::ui {

namespace {

// The gap between neighbouring columns, and between the last column and the button. stacksAt()
// counts the same gaps as columns(), so a change in one needs the other.
constexpr int columnSpacing = 10;
constexpr int lineSpacing = 4;
constexpr int verticalPadding = 6;

QFont calloutFont(const QFont& base)
{
    return textStyleFont(TextStyle::callout, base);
}

// A description on one line: its line breaks read as spaces.
QString shownDescription(const QModelIndex& index)
{
    QString description = index.data(Qt::DisplayRole).toString();
    description.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return description;
}

// Room kept for an effect when deciding between one line and two: a five-figure amount.
qreal effectAllowance(const QFont& font)
{
    return QFontMetricsF(withMonospacedDigits(calloutFont(font))).horizontalAdvance(QStringLiteral("+00.000,00 €"));
}

} // namespace

SharedHistoryDelegate::SharedHistoryDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

// Sixteen average characters: with an average of 7 pixels, 112.
int SharedHistoryDelegate::leastDescriptionWidth(const QFont& font)
{
    return 16 * QFontMetrics(calloutFont(font)).averageCharWidth();
}

// Judged with a sample amount and with room for the button even where a row has none, so the
// answer depends on width and font alone and is the same for each row of a list.
bool SharedHistoryDelegate::stacksAt(int width, const QFont& font)
{
    // The fixed parts take 172 pixels. With a sample amount 90 wide and a least description of
    // 112, a width of 400 leaves 138 and keeps one line, while 360 leaves 98 and takes two.
    const qreal description = width - 2 * sideMargin - buttonSide - columnSpacing - dateWidth - columnSpacing
        - effectAllowance(font) - columnSpacing;
    return description < leastDescriptionWidth(font);
}

int SharedHistoryDelegate::rowHeight(const QFont& font)
{
    return std::max(buttonSide + 8, QFontMetrics(calloutFont(font)).height() + 2 * verticalPadding);
}

int SharedHistoryDelegate::stackedRowHeight(const QFont& font)
{
    return std::max(buttonSide + 8, 2 * QFontMetrics(calloutFont(font)).height() + lineSpacing + 2 * verticalPadding);
}

namespace {

// The two lines of a row of two, centred in it.
std::pair<QRectF, QRectF> stackedLines(const QRect& row, const QFont& font)
{
    const qreal line = QFontMetricsF(calloutFont(font)).height();
    // In a row 48 high with lines of 16, the first line starts 6 below the top and the second 26
    // below it.
    const qreal top = row.top() + (row.height() - 2 * line - lineSpacing) / 2;
    const qreal left = row.left() + SharedHistoryDelegate::sideMargin;
    const qreal width = std::max(0, row.width() - 2 * SharedHistoryDelegate::sideMargin);
    return {QRectF(left, top, width, line), QRectF(left, top + line + lineSpacing, width, line)};
}

} // namespace

QRect SharedHistoryDelegate::buttonRect(const QRect& row, const QFont& font)
{
    // QRect::right() is the last pixel inside, hence the 1: a row 300 wide from 0 has its button
    // at 268 to 289, with 10 pixels free after it.
    const int left = row.right() - sideMargin - buttonSide + 1;
    if (row.height() >= stackedRowHeight(font)) {
        // Beside the description, below the first line's effect.
        const auto [first, second] = stackedLines(row, font);
        // Centred on the second line, but never reaching up into the first, where the effect runs
        // to the same trailing edge.
        const int top = std::max(qCeil(first.bottom()), qRound(second.center().y() - buttonSide / 2.0));
        return {left, top, buttonSide, buttonSide};
    }
    return {left, row.top() + (row.height() - buttonSide) / 2, buttonSide, buttonSide};
}

SharedHistoryDelegate::Columns SharedHistoryDelegate::columns(
    const QRect& row, const QFont& font, bool deletable, const QString& effect)
{
    // The font paint() draws amounts with; measured in another, the effect could outgrow its
    // rectangle.
    const QFont digits = withMonospacedDigits(calloutFont(font));
    const qreal effectText = textLineWidth(digits, effect);
    Columns out;
    if (row.height() >= stackedRowHeight(font)) {
        // Date and effect across the first line; the description and the button on the second.
        auto [first, second] = stackedLines(row, font);
        // The effect is placed first and the date gets what it leaves, down to nothing, so a
        // narrow row loses date before amount.
        const qreal effectWidth = std::clamp(effectText, 0.0, first.width());
        out.effect = QRectF(first.right() - effectWidth, first.top(), effectWidth, first.height());
        out.date = QRectF(first.left(), first.top(),
            std::clamp<qreal>(out.effect.left() - columnSpacing - first.left(), 0, dateWidth), first.height());
        // Moving the right edge can make the width negative in a very narrow row; the description
        // then stays an empty rectangle.
        if (deletable)
            second.setRight(buttonRect(row, font).left() - columnSpacing);
        if (second.width() > 0)
            out.description = second;
        return out;
    }
    // The cell shrinks as columns are taken from it. In a deletable row 400 wide with an effect of
    // 60, it ends at 358, the effect takes 298 to 358, the date 10 to 110, and the description
    // keeps 120 to 288.
    QRectF cell = QRectF(row).adjusted(sideMargin, 0, -sideMargin, 0);
    if (deletable)
        cell.setRight(buttonRect(row, font).left() - columnSpacing);
    // The cell may already be narrower than nothing, and std::clamp needs an upper bound no lower
    // than its lower one.
    const qreal effectWidth = std::clamp(effectText, 0.0, std::max(0.0, cell.width()));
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
    // Rows span the list, so its width decides for every row at once.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The viewport's width leaves out a vertical scroll bar; without a view the option's own
    // rectangle has to do.
    const int width = view ? view->viewport()->width() : option.rect.width();
    return {option.rect.width(), stacksAt(width, option.font) ? stackedRowHeight(option.font) : rowHeight(option.font)};
}

void SharedHistoryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintItemPanel(*painter, option, index);
    paintKeyboardRow(*painter, option);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor text = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const ThemePalette& palette = themePalette();
    const bool deletable = index.data(SharedHistoryModel::deletableRole).toBool();
    const QString effect = index.data(SharedHistoryModel::effectTextRole).toString();
    // The sign comes from the row's amount, not its formatted text. An index from another model,
    // such as a proxy, has no row to ask and gets the expense colour, as zero does.
    const auto* history = qobject_cast<const SharedHistoryModel*>(index.model());
    const bool positive = history && index.row() < history->rowCount() && history->row(index.row()).effect.signum() > 0;
    const QColor effectColor = selected ? text : (positive ? palette.income : palette.expense).color();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont font = calloutFont(option.font);
    const QFont digits = withMonospacedDigits(font);
    const Columns cells = columns(option.rect, option.font, deletable, effect);

    if (deletable) {
        const QRect button = buttonRect(option.rect, option.font);
        QColor tint = selected ? text : secondaryTextColor();
        // Half transparent while the press that began on this button is pending.
        if (pressed_.isValid() && pressed_ == index)
            tint.setAlphaF(0.5F);
        icons::paintSymbol(*painter, QRectF(button).adjusted(2, 2, -2, -2), QStringLiteral("minus.circle"), tint);
    }

    painter->setFont(digits);
    painter->setPen(text);
    drawTextLine(*painter, cells.date, Qt::AlignLeft | Qt::AlignVCenter,
        index.data(SharedHistoryModel::dateTextRole).toString());

    painter->setPen(effectColor);
    // Not elided, since an amount cut short would read as another amount.
    drawTextLine(*painter, cells.effect, Qt::AlignRight | Qt::AlignVCenter, effect, Qt::ElideNone);

    if (!cells.description.isEmpty()) {
        const QString description = shownDescription(index);
        painter->setFont(font);
        painter->setPen(text);
        drawTextLine(*painter, cells.description, Qt::AlignLeft | Qt::AlignVCenter, description);
    }
    painter->restore();
}

bool SharedHistoryDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const bool deletable = index.data(SharedHistoryModel::deletableRole).toBool();
    // The button's tip goes before the description's, and only rows that paint a button have one.
    if (deletable && buttonRect(option.rect, option.font).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), plainToolTip(appText("Elimina")), view);
        return true;
    }
    // A description cut short shows whole.
    const QString description = shownDescription(index);
    const Columns cells
        = columns(option.rect, option.font, deletable, index.data(SharedHistoryModel::effectTextRole).toString());
    // Measured in the font paint() uses. A description left without room has width 0, so its text
    // shows here too.
    if (textLineWidth(calloutFont(option.font), description) > cells.description.width()) {
        QToolTip::showText(event->globalPos(), plainToolTip(description), view->viewport(), option.rect);
        return true;
    }
    // Takes down a tip left from another row; true tells the view that the event is dealt with.
    QToolTip::hideText();
    return true;
}

bool SharedHistoryDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The button is just a painted area, so the left mouse button, a deletable row and the
    // position are checked on press and release alike.
    const bool onButton = mouse->button() == Qt::LeftButton && index.data(SharedHistoryModel::deletableRole).toBool()
        && buttonRect(option.rect, option.font).contains(mouse->position().toPoint());
    if (type == QEvent::MouseButtonPress) {
        // A press elsewhere forgets an earlier one. The index is persistent, so it follows its row
        // if rows are inserted or removed before the release.
        pressed_ = onButton ? QPersistentModelIndex(index) : QPersistentModelIndex();
        return onButton;
    }
    // A click needs press and release on the button of the same row; sliding off before letting go
    // cancels it.
    const bool clicked = onButton && pressed_ == index;
    // Cleared before the signal, whose receiver may change the rows at once.
    pressed_ = QPersistentModelIndex();
    if (clicked)
        Q_EMIT deleteRequested(index);
    return clicked;
}

} // namespace orvanta::ui
