/*
 * Draws a symbol centred on a translucent disc of the same tint. Painting goes through paintBadge,
 * which copies a kept pixmap; drawBadge renders the picture that is kept.
 */
#include "app/ui/widgets/category_badge.h"

#include "app/ui/icons/kept_pixmaps.h"
#include "app/ui/icons/symbol_icons.h"
#include "app/ui/theme/color_mix.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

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

namespace {

void drawBadge(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& tint)
{
    // A pen's outline would spill past the square and be cut off at the edge of an image exactly
    // that size.
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(tint, CategoryBadge::backgroundOpacity));
    painter.drawEllipse(square);
    const qreal side = icons::symbolBox(CategoryBadge::symbolSize(square.width()));
    icons::paintSymbol(
        painter, QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side), symbol, tint);
}

} // namespace

void CategoryBadge::paintBadge(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& tint)
{
    // Lists paint one per row on every repaint: the disc and its symbol are drawn once per look and
    // size, then copied.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The size is in device pixels, so the copy stays sharp on scaled screens; at least one, since
    // a painter cannot open on an empty image.
    const int pixels = std::max(1, static_cast<int>(std::lround(square.width() * dpr)));
    static icons::KeptPixmaps kept;
    const QPixmap pixmap = kept.get(symbol, tint.rgba(), pixels, dpr, [&] {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter onImage(&image);
        onImage.setRenderHint(QPainter::Antialiasing);
        // The disc fills the whole image after rounding: 26 at a ratio of 1.25 is 32.5, so 33
        // pixels, drawn 26.4 wide.
        drawBadge(onImage, QRectF(0, 0, pixels / dpr, pixels / dpr), symbol, tint);
        // The painter must let go of the image before it is moved into the pixmap.
        onImage.end();
        return QPixmap::fromImage(std::move(image));
    });
    painter.drawPixmap(square.topLeft(), pixmap);
}

} // namespace orvanta::ui
