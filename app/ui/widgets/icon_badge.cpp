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

void IconBadge::paint(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& tint)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The tint's gradient: a touch lighter at the top, the tint itself at the bottom.
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, mixed(tint, Qt::white, 0.18));
    gradient.setColorAt(1, tint);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    const qreal side = square.width();
    painter.drawPath(roundedRectPath(square, cornerRadius(side)));
    const qreal box = icons::symbolBox(symbolSize(side));
    icons::paintSymbol(
        painter, QRectF(square.center().x() - box / 2, square.center().y() - box / 2, box, box), symbol, Qt::white);
    painter.restore();
}

void IconBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, badgeRect(), symbol(), tint());
}

} // namespace orvanta::ui
