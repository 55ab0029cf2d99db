/*
 * Lays a row out from the left as text, arrow and category label, in the room the buttons at the
 * right end leave free. paint() reads the rule from the RuleListModel behind the index, not
 * through data(), and hands an index of a different model to the standard item painting. The
 * number of entries in actions() and the 4 given to buttonsWidth() in sizeHint() and paint() must
 * change together, or the text would run under the buttons or stop short of them.
 */
#include "app/ui/organisation/rule_row_delegate.h"

#include "app/model/app_texts.h"
#include "app/model/ledger_view_model.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/movements/category_label.h"
#include "app/ui/organisation/rule_list_model.h"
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
constexpr qreal spacing = 10;
constexpr qreal verticalPadding = 8;
// The text looked for takes at most this share of the room before the buttons.
constexpr qreal patternShare = 0.55;

} // namespace

int RuleRowDelegate::rowHeight(const QFont& font)
{
    // The tallest of badge, text line and button decides, with 8 added above and below, rounded up
    // so nothing is cut: a tallest part of 22.4 gives 38.4, so a row of 39.
    return static_cast<int>(std::ceil(
        std::max({categoryBadgeSize, QFontMetricsF(font).height(), qreal(buttonSide)}) + verticalPadding * 2));
}

QSize RuleRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // No wider than the buttons need: the list makes every row as wide as its viewport, so a width taken
    // from the viewport before a scroll bar appeared would reach under that bar.
    return {buttonsWidth(4) + static_cast<int>(leading), rowHeight(option.font)};
}

std::vector<RowAction> RuleRowDelegate::actions(const QModelIndex& index) const
{
    // In a list of three, row 0 can move down but not up and row 2 up but not down. An invalid
    // index has no model and row -1, and since -1 > 0 and -1 < 0 - 1 are both false, neither move
    // is enabled.
    const int rows = index.model() ? index.model()->rowCount() : 0;
    return {
        {RowAction::moveUp, "chevron.up", appText("Su"), appText("Sposta su"), index.row() > 0},
        {RowAction::moveDown, "chevron.down", appText("Giù"), appText("Sposta giù"), index.row() < rows - 1},
        {RowAction::edit, "pencil", appText("Modifica"), appText("Modifica")},
        {RowAction::remove, "trash", appText("Elimina"), appText("Elimina"), true, true},
    };
}

QString RuleRowDelegate::itemName(const QModelIndex& index) const
{
    const auto* list = qobject_cast<const RuleListModel*>(index.model());
    // The cast gives null for a different model, which yields an empty name.
    return list && index.isValid() ? QString::fromStdString(list->ruleAt(index.row()).pattern) : QString();
}

void RuleRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* list = qobject_cast<const RuleListModel*>(index.model());
    if (list == nullptr) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    paintBackground(painter, option, index);
    paintButtons(painter, option, index);

    const CategoryRule& rule = list->ruleAt(index.row());
    const QRectF row = QRectF(option.rect).adjusted(leading, 0, 0, 0);
    // QRect::right() is one less than the true edge, hence the 1 added back; the text area ends 10
    // before the first button.
    const qreal right = option.rect.right() + 1 - buttonsWidth(4) - spacing;

    // Restored at the end, so the font, pen and antialiasing set here do not carry over to what is
    // painted next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont patternFont = withWeight(option.font, QFont::Medium);
    QString pattern = appText("«%@»", {textArg(QString::fromStdString(rule.pattern))});
    pattern.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // With 300 of room the text is cut at 165, while one 90 wide takes just 90 and the arrow
    // follows right after it. The inner max keeps the width from going negative in a row narrower
    // than its buttons.
    const qreal patternWidth
        = std::min(textLineWidth(patternFont, pattern), std::max(qreal(0), (right - row.left()) * patternShare));
    painter->setFont(patternFont);
    painter->setPen(textColor(option));
    drawTextLine(
        *painter, QRectF(row.left(), row.top(), patternWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter, pattern);

    // pointSizeF() is -1 for a font sized in pixels, so 13 takes its place.
    const qreal arrowSide = icons::symbolBox(option.font.pointSizeF() > 0 ? option.font.pointSizeF() : 13);
    const qreal arrowLeft = row.left() + patternWidth + spacing;
    icons::paintSymbol(*painter, QRectF(arrowLeft, row.center().y() - arrowSide / 2, arrowSide, arrowSide),
        QStringLiteral("arrow.right"), secondaryColor(option));

    const qreal labelLeft = arrowLeft + arrowSide + spacing;
    // In a narrow row the label is left out, as its rectangle would have no width or a negative
    // one.
    if (right > labelLeft) {
        LedgerViewModel& model = list->ledgerModel();
        const std::optional<TransactionCategory> category = model.category(rule.categoryID);
        paintCategoryLabel(*painter, QRectF(labelLeft, row.top(), right - labelLeft, row.height()),
            categoryLook(category ? &*category : nullptr, themePalette(), currentAppearance()), option.font,
            textColor(option));
    }
    painter->restore();
}

} // namespace orvanta::ui
