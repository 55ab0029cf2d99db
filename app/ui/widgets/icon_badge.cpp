#include "app/ui/widgets/icon_badge.h"

#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/card_background.h"
#include "app/ui/theme/color_mix.h"

#include <QLinearGradient>
#include <QPainter>

namespace orvanta::ui {

IconBadge::IconBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent)
    : SymbolBadge(symbol, tint, size, parent)
{ }

void IconBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square = badgeRect();
    // The tint's gradient: a touch lighter at the top, the tint itself at the bottom.
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, mixed(tint_, Qt::white, 0.18));
    gradient.setColorAt(1, tint_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawPath(roundedRectPath(square, cornerRadius(size_)));
    const qreal symbol = icons::symbolBox(symbolSize(size_));
    icons::paintSymbol(painter,
        QRectF(square.center().x() - symbol / 2, square.center().y() - symbol / 2, symbol, symbol), symbol_, Qt::white);
}

} // namespace orvanta::ui
