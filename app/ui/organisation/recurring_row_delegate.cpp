/*
 * Paints a recurring rule's row from the trailing edge inwards: the width of the two buttons is
 * set aside first, then the amount at its full width, and the category label and subtitle share
 * what is left. The rule is read straight from RecurringListModel, not through data(), so the
 * delegate needs that model type. rowHeight() and paint() rely on the same fonts and spacing
 * constants and have to change together.
 */
#include "app/ui/organisation/recurring_row_delegate.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/format/screen_format.h"
#include "app/ui/movements/category_label.h"
#include "app/ui/organisation/recurring_list_model.h"
#include "app/ui/organisation/recurring_subtitle.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/text_line.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

constexpr qreal leading = 12;
constexpr qreal lineSpacing = 3;
constexpr qreal verticalPadding = 7;
constexpr qreal spacing = 12;

} // namespace

// The first line is as tall as the badge or the font, whichever is taller; padding, the gap and
// the caption line are added. With a first line of 24 and a caption of 15.2 that is 7 * 2 + 24 + 3
// + 15.2 = 56.2, rounded up to 57 so the caption is not cut.
int RecurringRowDelegate::rowHeight(const QFont& font)
{
    const qreal caption = QFontMetricsF(textStyleFont(TextStyle::caption, font)).height();
    const qreal top = std::max(categoryBadgeSize, QFontMetricsF(font).height());
    return static_cast<int>(std::ceil(verticalPadding * 2 + top + lineSpacing + caption));
}

// buttonsWidth(2) is 2 * 28 + 2 + 8 = 66, so the hint is 78 wide with the leading inset.
QSize RecurringRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // No wider than the buttons need: the list makes every row as wide as its viewport, so a width taken
    // from the viewport before a scroll bar appeared would reach under that bar.
    return {buttonsWidth(2) + static_cast<int>(leading), rowHeight(option.font)};
}

// The order here is the order on screen, leading to trailing. The number of entries has to match
// the 2 given to buttonsWidth() in sizeHint() and paint(), or the amount would run under the
// buttons or stand too far from them. The two closing flags of the second entry are enabled and
// destructive.
std::vector<RowAction> RecurringRowDelegate::actions(const QModelIndex&) const
{
    return {
        {RowAction::edit, "pencil", appText("Modifica"), appText("Modifica")},
        {RowAction::remove, "trash", appText("Elimina"), appText("Elimina la ricorrenza; i movimenti già creati restano"),
            true, true},
    };
}

QString RecurringRowDelegate::itemName(const QModelIndex& index) const
{
    const auto* list = qobject_cast<const RecurringListModel*>(index.model());
    // Another kind of model or an invalid index gives an empty name, and ruleAt() is not reached.
    if (!list || !index.isValid())
        return {};
    const RecurringRule& rule = list->ruleAt(index.row());
    if (!rule.note.empty())
        return QString::fromStdString(rule.note);
    const std::optional<TransactionCategory> category = list->ledgerModel().category(rule.categoryID);
    return category ? QString::fromStdString(category->name) : appText("Senza categoria");
}

void RecurringRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* list = qobject_cast<const RecurringListModel*>(index.model());
    // Without a RecurringListModel there is no rule to read, so the standard item painting takes
    // over.
    if (list == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    paintBackground(painter, option, index);
    paintButtons(painter, option, index);

    LedgerViewModel& model = list->ledgerModel();
    const RecurringRule& rule = list->ruleAt(index.row());
    const ThemePalette& palette = themePalette();
    const Appearance appearance = currentAppearance();
    const bool selected = option.state & QStyle::State_Selected;

    const QRectF row = QRectF(option.rect).adjusted(leading, verticalPadding, 0, -verticalPadding);
    // QRect::right() is one less than the true edge, hence the + 1. In a row 400 wide starting at
    // 0, the amount ends at 399 + 1 - 66 - 12 = 322.
    const qreal trailing = option.rect.right() + 1 - buttonsWidth(2) - spacing;

    const QFont amountFont = withMonospacedDigits(option.font);
    const QString amount = fmt::euro(signedRuleAmount(rule), fmt::SignDisplay::always);
    // Measured with the very font that draws it, because the amount is not elided: the texts to
    // its left give way instead.
    const qreal amountWidth = QFontMetricsF(amountFont).horizontalAdvance(amount);
    const QRectF amountRect(trailing - amountWidth, row.top(), amountWidth, row.height());
    const qreal textRight = amountRect.left() - spacing;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const std::optional<TransactionCategory> category = model.category(rule.categoryID);
    // The same first-line height as in rowHeight(); the subtitle starts below it.
    const qreal top = std::max(categoryBadgeSize, QFontMetricsF(option.font).height());
    paintCategoryLabel(*painter, QRectF(row.left(), row.top(), textRight - row.left(), top),
        categoryLook(category ? &*category : nullptr, palette, appearance), option.font, textColor(option));

    const QFont caption = textStyleFont(TextStyle::caption, option.font);
    QString subtitle = recurringSubtitle(rule, model.ledger(), model.now(), model.calendar());
    // A note may hold line breaks, and the row has room for a single line.
    subtitle.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QRectF subtitleRect(row.left(), row.top() + top + lineSpacing, textRight - row.left(),
        row.bottom() - row.top() - top - lineSpacing);
    painter->setFont(caption);
    painter->setPen(secondaryColor(option));
    drawTextLine(*painter, subtitleRect, Qt::AlignLeft | Qt::AlignTop, subtitle);

    // A selected row uses the highlighted text colour in place of the income or expense one.
    // Transfers take the expense colour, in step with the minus sign from signedRuleAmount().
    const QColor amountColor = selected
        ? textColor(option)
        : (rule.kind == TransactionKind::income ? palette.income : palette.expense).resolve(appearance);
    painter->setFont(amountFont);
    painter->setPen(amountColor);
    drawTextLine(*painter, amountRect, Qt::AlignRight | Qt::AlignVCenter, amount, Qt::ElideNone);
    painter->restore();
}

} // namespace orvanta::ui
