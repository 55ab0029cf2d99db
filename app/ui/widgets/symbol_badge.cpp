/*
 * Keeps a badge's symbol, tint and size, and holds the widget's fixed side in step with that size.
 * Painting is left to subclasses, which draw inside badgeRect(). The setters store the value and
 * schedule a repaint.
 */
#include "app/ui/widgets/symbol_badge.h"

#include "app/ui/widgets/decorative_accessible.h"

#include <algorithm>
#include <cmath>

namespace orvanta::ui {

namespace {

int sideOf(qreal size)
{
    // Rounds up so a fractional badge fits whole: 26.5 gives 27. A negative size gives 0.
    return std::max(0, static_cast<int>(std::ceil(size)));
}

} // namespace

SymbolBadge::SymbolBadge(const QString& symbol, const QColor& tint, qreal size, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , tint_(tint)
    , size_(size)
{
    setFixedSize(sideOf(size_), sideOf(size_));
    setFocusPolicy(Qt::NoFocus);
    // The text beside a badge carries its meaning.
    markDecorative(this);
}

void SymbolBadge::setSymbol(const QString& symbol)
{
    symbol_ = symbol;
    update();
}

void SymbolBadge::setTint(const QColor& tint)
{
    tint_ = tint;
    update();
}

void SymbolBadge::setBadgeSize(qreal size)
{
    size_ = size;
    setFixedSize(sideOf(size_), sideOf(size_));
    update();
}

QSize SymbolBadge::sizeHint() const
{
    return {sideOf(size_), sideOf(size_)};
}

QRectF SymbolBadge::badgeRect() const
{
    const QRectF r(rect());
    // With size_ 26.5 the widget is 27 wide and the square starts at 0.25, the same margin on both
    // sides.
    return QRectF(r.center().x() - size_ / 2, r.center().y() - size_ / 2, size_, size_);
}

} // namespace orvanta::ui
