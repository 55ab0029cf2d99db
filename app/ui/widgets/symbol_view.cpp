/*
 * Paints one symbol in a fixed square whose side the constructor derives from the point size,
 * rounded up to whole pixels. The tint is resolved at each paint, so an unset one takes the
 * theme's colour of that moment.
 */
#include "app/ui/widgets/symbol_view.h"

#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/theme_manager.h"
#include "app/ui/widgets/decorative_accessible.h"

#include <QPainter>
#include <cmath>

namespace orvanta::ui {

SymbolView::SymbolView(const QString& symbol, qreal pointSize, std::optional<QColor> tint, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , pointSize_(pointSize)
    , tint_(std::move(tint))
{
    const int side = static_cast<int>(std::ceil(icons::symbolBox(pointSize_)));
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    markDecorative(this);
}

void SymbolView::setSymbol(const QString& symbol)
{
    if (symbol_ == symbol)
        return;
    symbol_ = symbol;
    update();
}

void SymbolView::setTint(std::optional<QColor> tint)
{
    // An empty tint equals only another empty one, so passing nullopt after a colour returns to
    // the theme's colour and repaints.
    if (tint_ == tint)
        return;
    tint_ = std::move(tint);
    update();
}

QColor SymbolView::shownTint() const
{
    return tint_.value_or(secondaryTextColor());
}

QSize SymbolView::sizeHint() const
{
    // setFixedSize() resizes at once, so this is already right before any layout has run;
    // SymbolLabel's constructor relies on that.
    return size();
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    icons::paintSymbol(painter, QRectF(rect()), symbol_, shownTint());
}

} // namespace orvanta::ui
