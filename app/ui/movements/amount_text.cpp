/*
 * Turns a movement into an AmountLook, which is then measured, painted or spoken by free functions
 * that a widget and list delegates can share. Measuring and painting use the same fonts and
 * spacing; a change to one must be made in the other, or the text is cut or misplaced. AmountText
 * keeps a copy of the movement and works out the look again whenever it is measured or painted, so
 * a theme change needs no cached colour renewed.
 */
#include "app/ui/movements/amount_text.h"

#include "app/ui/format/screen_format.h"
#include "app/ui/theme/text_styles.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/text_line.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace orvanta::ui {

AmountLook amountLook(const Transaction& transaction, const ThemePalette& palette, Appearance appearance)
{
    AmountLook look;
    // Both the currency and the amount in it must be present; with only one of them the movement
    // shows just its euro amount.
    if (transaction.currency() && transaction.originalAmount())
        look.original = fmt::currency(*transaction.originalAmount(), QString::fromStdString(*transaction.currency()));
    // Tested before the kind, because the other branch colours whatever is not income as an
    // expense.
    if (transaction.isTransfer()) {
        look.euro = fmt::euro(transaction.amount);
        look.color = palette.primaryText.resolve(appearance);
    } else {
        look.euro = fmt::euro(transaction.signedAmount(), fmt::SignDisplay::always);
        look.color
            = (transaction.kind == TransactionKind::income ? palette.income : palette.expense).resolve(appearance);
    }
    return look;
}

QString spokenAmount(const AmountLook& look)
{
    return look.original.isEmpty() ? look.euro : look.original + QStringLiteral(", ") + look.euro;
}

QFont amountFont(const QFont& base)
{
    return withMonospacedDigits(base);
}

QFont amountCaptionFont(const QFont& base)
{
    return textStyleFont(TextStyle::caption, base);
}

// The gap counts only when there are two amounts: 50 for the euros and 30 for the other currency
// make 50 + 6 + 30 = 86.
qreal amountTextWidth(const AmountLook& look, const QFont& base)
{
    qreal width = textLineWidth(amountFont(base), look.euro);
    if (!look.original.isEmpty())
        width += amountSpacing + textLineWidth(amountCaptionFont(base), look.original);
    return width;
}

void paintAmountText(QPainter& painter, const QRectF& rect, const AmountLook& look, const QFont& base,
    const QColor& secondary, Qt::Alignment alignment)
{
    const QFont euroFont = amountFont(base);
    const QFont captionFont = amountCaptionFont(base);
    const qreal euroWidth = textLineWidth(euroFont, look.euro);
    const qreal total = amountTextWidth(look, base);
    // Only the AlignRight bit is looked at; other alignments start at the left. In a rect from 0
    // to 100, a total of 86 starts at 14: the other currency takes 14 to 44, the euros 50 to 100.
    // A total wider than the rect starts left of it, so the euro amount keeps its place at the
    // right edge.
    qreal x = (alignment & Qt::AlignRight) ? rect.right() - total : rect.left();
    painter.save();
    if (!look.original.isEmpty()) {
        // What is left of the total is the caption's width, so it isn't measured a second time.
        const qreal width = total - euroWidth - amountSpacing;
        painter.setFont(captionFont);
        painter.setPen(secondary);
        drawTextLine(painter, QRectF(x, rect.top(), width, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
            look.original, Qt::ElideNone);
        x += width + amountSpacing;
    }
    painter.setFont(euroFont);
    painter.setPen(look.color);
    // Right-aligned in its own box, so a box a little narrower than measured clips at the leading side.
    drawTextLine(painter, QRectF(x, rect.top(), euroWidth, rect.height()), Qt::AlignRight | Qt::AlignVCenter, look.euro,
        Qt::ElideNone);
    painter.restore();
}

AmountText::AmountText(const Transaction& transaction, QWidget* parent)
    : QWidget(parent)
    , transaction_(transaction)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refreshAccessibleName();
}

void AmountText::setTransaction(const Transaction& transaction)
{
    transaction_ = transaction;
    refreshAccessibleName();
    updateGeometry();
    update();
}

// Only the colour changes, so a repaint is enough and the layout is left alone.
void AmountText::setProminent(bool prominent)
{
    if (prominent_ == prominent)
        return;
    prominent_ = prominent;
    update();
}

AmountLook AmountText::look() const
{
    AmountLook look = amountLook(transaction_, themePalette(), currentAppearance());
    if (prominent_)
        look.color = themePalette().primaryText.resolve(currentAppearance());
    return look;
}

QSize AmountText::sizeHint() const
{
    const qreal height = QFontMetricsF(amountFont(font())).height();
    // Rounded up, as a width cut to whole pixels could be a fraction too small for the text.
    return {static_cast<int>(std::ceil(amountTextWidth(look(), font()))), static_cast<int>(std::ceil(height))};
}

void AmountText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintAmountText(painter, QRectF(rect()), look(), font(), secondaryTextColor(), Qt::AlignRight);
}

void AmountText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LocaleChange) {
        refreshAccessibleName();
        update();
    }
}

// Goes past look(), since prominence changes the colour and never the spoken text.
void AmountText::refreshAccessibleName()
{
    setAccessibleName(spokenAmount(amountLook(transaction_, themePalette(), currentAppearance())));
}

} // namespace orvanta::ui
