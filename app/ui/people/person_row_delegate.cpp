/*
 * Paints a person's row from the two ends inwards: the balance is measured and drawn at the right,
 * the symbol at the left, and the name gets what remains between them. Words and amounts come
 * ready from PeopleListModel, while the colour is worked out at each paint so that it follows the
 * theme. One derived font is kept between calls.
 */
#include "app/ui/people/person_row_delegate.h"

#include "app/ui/icons/symbol_icons.h"
#include "app/ui/people/balance_text.h"
#include "app/ui/people/people_list_model.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/item_panel.h"
#include "app/ui/widgets/text_line.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace orvanta::ui {

namespace {

constexpr qreal symbolSpacing = 8;
constexpr qreal balanceSpacing = 10;

} // namespace

PersonRowDelegate::PersonRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

// The returned reference points into the kept pair, so it holds only until a row asks with another
// font.
const QFont& PersonRowDelegate::balanceFont(const QFont& font) const
{
    // Every row asks for the same font: derived once per font of the list.
    if (!balanceFont_ || balanceFont_->first != font)
        balanceFont_.emplace(font, withMonospacedDigits(textStyleFont(TextStyle::callout, font)));
    return balanceFont_->second;
}

int PersonRowDelegate::rowHeight(const QFont& font)
{
    // 14 pixels are added to the line height, with a floor of 32: a height of 16 gives 32, a
    // height of 20 gives 34.
    return std::max(32, QFontMetrics(font).height() + 14);
}

QSize PersonRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), rowHeight(option.font)};
}

void PersonRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* people = qobject_cast<const PeopleListModel*>(index.model());
    // The row data is read straight from PeopleListModel, so an index of another model, such as a
    // proxy, falls back to the standard painting.
    if (people == nullptr || index.row() >= people->rowCount()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    paintItemPanel(*painter, option, index);
    paintKeyboardRow(*painter, option);

    const PersonRow& person = people->row(index.row());
    const bool selected = option.state & QStyle::State_Selected;
    // Colours follow the state of the window, so a selected row in an inactive one takes that
    // group's highlighted text.
    const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor text = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const BalanceLook balance {
        person.balanceText, selected ? text : balanceColor(person.balance, themePalette(), currentAppearance())};

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QRectF cell = QRectF(option.rect).adjusted(sideMargin, 0, -sideMargin, 0);

    const QFont& balanceFont = this->balanceFont(option.font);
    // The balance may take at most 60% of the cell. A row 300 wide has a cell of 280, so long
    // words stop at 168, and 102 remain for symbol and name after the gap of 10.
    const qreal balanceWidth = std::min(textLineWidth(balanceFont, balance.text), cell.width() * 0.6);
    painter->setFont(balanceFont);
    painter->setPen(balance.color);
    drawTextLine(*painter, QRectF(cell.right() - balanceWidth, cell.top(), balanceWidth, cell.height()),
        Qt::AlignRight | Qt::AlignVCenter, balance.text, Qt::ElideLeft);
    cell.setRight(cell.right() - balanceWidth - balanceSpacing);

    // As tall as a line of the name, so the symbol reads beside it.
    const qreal side = QFontMetricsF(option.font).height() + 2;
    icons::paintSymbol(*painter, QRectF(cell.left(), cell.center().y() - side / 2, side, side),
        QStringLiteral("person.crop.circle"), selected ? text : themePalette().accent.color());
    cell.setLeft(cell.left() + side + symbolSpacing);
    // In a narrow list nothing may be left for the name, which is then not drawn.
    if (cell.width() > 0) {
        QString name = QString::fromStdString(person.name);
        // The name is drawn as a single line, so line breaks turn into spaces.
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        painter->setFont(option.font);
        painter->setPen(text);
        drawTextLine(*painter, cell, Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    painter->restore();
}

} // namespace orvanta::ui
