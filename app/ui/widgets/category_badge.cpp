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
    const QRectF square = badgeRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tint_, backgroundOpacity));
    painter.drawEllipse(square);
    const qreal symbol = icons::symbolBox(symbolSize(size_));
    icons::paintSymbol(painter,
        QRectF(square.center().x() - symbol / 2, square.center().y() - symbol / 2, symbol, symbol), symbol_, tint_);
}

} // namespace orvanta::ui
