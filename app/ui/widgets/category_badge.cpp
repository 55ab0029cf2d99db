#include "app/ui/widgets/category_badge.h"

#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/color_mix.h"

#include <QPainter>

namespace orvanta::ui {

CategoryBadge::CategoryBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent)
    : SymbolBadge(symbol, tint, size, parent)
{ }

void CategoryBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBadge(painter, badgeRect(), symbol_, tint_);
}

void CategoryBadge::paintBadge(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& tint)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tint, backgroundOpacity));
    painter.drawEllipse(square);
    const qreal side = icons::symbolBox(symbolSize(square.width()));
    icons::paintSymbol(
        painter, QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side), symbol, tint);
    painter.restore();
}

} // namespace orvanta::ui
